// The fork's divisions, as toml_divisions.h tells.
#include "ctl/toml_divisions.h"

#include <algorithm>

#include "ctl/toml_form.h"
#include "ctl/toml_values.h"

namespace qv {

namespace {

// The keys of a division table in the fork's shipped order.
constexpr const char* kDivisionKeys[] = {"name", "key", "description", "acs", "display_file", "level"};

// Replaces the bytes from begin up to but not including end. Equal ends insert text, and an empty
// text deletes. Offsets count in the document as read, whatever other edits there are.
struct Edit {
  std::uint32_t begin, end;
  std::string text;
};

bool IsString(TomlValueKind k) {
  return k == TomlValueKind::Basic || k == TomlValueKind::Literal || k == TomlValueKind::MultiBasic ||
         k == TomlValueKind::MultiLiteral;
}

// A blank line starting at `at`: where it ends (past its line end).
bool BlankLineAt(std::string_view bytes, std::size_t at, std::size_t& end) {
  std::size_t i = at;
  for (; i < bytes.size() && bytes[i] != '\n'; ++i)
    if (bytes[i] != ' ' && bytes[i] != '\t' && bytes[i] != '\r') return false;
  // At the very end of the bytes there is no line, so that is not a blank one; trailing blanks
  // without a line end still are. end is set only when the result is true.
  if (i >= bytes.size() && i == at) return false;
  end = i < bytes.size() ? i + 1 : i;
  return true;
}

// Gives nullptr for "key" and "level". Change passes over those two, so an edited division keeps
// both as the file has them, and NewTable handles them before it gets here. A key added to
// kDivisionKeys needs a branch here or there, as NewTable dereferences the result.
const std::string* ValueOf(const AreaDivision& d, std::string_view key) {
  if (key == "name") return &d.name;
  if (key == "acs") return &d.acs;
  if (key == "display_file") return &d.displayFile;
  if (key == "description") return &d.description;
  return nullptr;
}

// Gathers all edits against the unchanged bytes, applies them in one pass and parses the result to
// compare it with the divisions wanted. Problems are collected on the way, so one refusal can name
// several.
class Stager {
 public:
  Stager(const TomlDocument& doc, const AreaDivisions& divs, std::span<const LaterSlot> slots, const std::string& file)
      : doc_(doc), divs_(divs), slots_(slots), file_(file) {}

  StagedToml Run() {
    for (const AreaDivision& d : divs_.all) {
      if (d.source < 0 || static_cast<std::size_t>(d.source) >= doc_.divisions.size()) continue;
      const TomlTable& t = doc_.divisions[static_cast<std::size_t>(d.source)];
      // Removal wins over an edit of the same division.
      if (d.removed) Remove(d, t);
      else if (d.edited) Change(d, t);
    }
    std::vector<std::string> added;
    for (const AreaDivision& d : divs_.all)
      if (d.source < 0 && !d.removed) added.push_back(NewTable(d));
    StagedToml out;
    std::string bytes = Applied(added);
    // Applied can find problems of its own, so the check comes after it; text with a dropped edit
    // is not worth parsing.
    if (problems_.empty()) ReadBack(bytes, out);
    out.problems = std::move(problems_);
    // ReadBack may hand over a document and still have noted problems, so it is taken back here: a
    // document in the result means there were none.
    if (!out.problems.empty()) out.doc.reset();
    return out;
  }

 private:
  void Change(const AreaDivision& d, const TomlTable& t) {
    std::string added;
    for (const char* key : kDivisionKeys) {
      const std::string* want = ValueOf(d, key);
      // Values that already match get no edit, so their bytes stay exactly as written.
      if (!want || t.Text(key) == *want) continue;
      if (want->find_first_of("\r\n") != std::string::npos) {
        Problem(t.line, "division " + d.name + ": its " + key + " holds a line end");
        continue;
      }
      if (const TomlEntry* e = t.Find(key)) {
        // Only the value's bytes are replaced, in the string kind the entry has; the key and the
        // rest of the line stay.
        if (!IsString(e->kind)) Problem(e->line, "division " + d.name + ": " + key + " is not a string");
        else edits_.push_back({e->valueBegin, e->valueEnd, toml::StringIn(e->kind, *want)});
      } else {
        // Missing keys are gathered and go in as one edit, in the order of kDivisionKeys.
        added += std::string(key) + " = " + toml::StringIn(TomlValueKind::Basic, *want) + doc_.lineEnd;
      }
    }
    if (added.empty()) return;
    if (t.inlineTable) return Problem(t.line, "division " + d.name + ": a key cannot be added to an inline table");
    // When the table's keys end the file without a line end, one is put in first, or the new key
    // would run on in the last line. Testing keysEnd for 0 first keeps back() off an empty text.
    std::string fix = t.keysEnd > 0 && t.keysEnd == doc_.bytes.size() && doc_.bytes.back() != '\n' ? doc_.lineEnd : "";
    edits_.push_back({t.keysEnd, t.keysEnd, fix + added});
  }

  // Its table and one blank line beside it, as an area's goes.
  void Remove(const AreaDivision& d, const TomlTable& t) {
    if (t.inlineTable) return Problem(t.line, "division " + d.name + ": a table of an inline array cannot be removed");
    // Only the slots handed in are looked at, and of those only areas that come from the file and
    // are not marked placed; each is compared by the division's id, the key it was read with.
    for (const LaterSlot& s : slots_)
      if (s.source >= 0 && static_cast<std::size_t>(s.source) < doc_.areas.size() && !s.placed &&
          doc_.DivisionOf(static_cast<std::size_t>(s.source)) == d.id) {
        const TomlTable& a = doc_.areas[static_cast<std::size_t>(s.source)];
        return Problem(a.line, "division " + d.name + " cannot be removed while this area names it");
      }
    std::string_view bytes = doc_.bytes;
    std::uint32_t b = t.begin, e = t.end;
    std::size_t blankEnd = 0;
    // The blank line after the table goes with it; only when there is none is the one before
    // tried.
    if (BlankLineAt(bytes, e, blankEnd)) {
      e = static_cast<std::uint32_t>(blankEnd);
    } else if (b > 0) {
      // Byte b - 1 ends the previous line, so the search for that line's start begins at b - 2. In
      // "a=1\n\n[[division]]" the table begins at 5, the search finds the line end at 3, and the
      // blank line is 4 to 5, so b becomes 4.
      std::size_t prev = b >= 2 ? bytes.rfind('\n', b - 2) : std::string_view::npos;
      prev = prev == std::string_view::npos ? 0 : prev + 1;
      if (BlankLineAt(bytes, prev, blankEnd) && blankEnd == b) b = static_cast<std::uint32_t>(prev);
    }
    edits_.push_back({b, e, ""});
  }

  // Every key written, as the fork's own files have them; in the order of
  // the file's first division table where it has one.
  std::string NewTable(const AreaDivision& d) {
    // A first table with key, name and a key of its own gives the order key, name, description,
    // acs, display_file, level; the key not in kDivisionKeys is not copied.
    std::vector<std::string> order;
    if (!doc_.divisions.empty() && !doc_.divisions.front().inlineTable)
      for (const TomlEntry& e : doc_.divisions.front().entries)
        if (std::find(std::begin(kDivisionKeys), std::end(kDivisionKeys), std::string_view(e.key)) != std::end(kDivisionKeys))
          order.push_back(e.key);
    for (const char* k : kDivisionKeys)
      if (std::find(order.begin(), order.end(), k) == order.end()) order.emplace_back(k);
    std::string out = "[[division]]" + doc_.lineEnd;
    for (const std::string& key : order) {
      std::string value = key == "level" ? "0"
                          : key == "key" ? toml::StringIn(TomlValueKind::Basic, d.key)
                                         : toml::StringIn(TomlValueKind::Basic, *ValueOf(d, key));
      out += key + " = " + value + doc_.lineEnd;
    }
    return out;
  }

  std::string Applied(const std::vector<std::string>& added) {
    // At the same begin an insertion sorts ahead of a removal. An insertion at 50 and a removal of
    // 50 to 80 both apply; the other way round cur would be 80 and the insertion would count as an
    // overlap.
    std::stable_sort(edits_.begin(), edits_.end(),
                     [](const Edit& a, const Edit& b) { return a.begin != b.begin ? a.begin < b.begin : a.end < b.end; });
    std::string out;
    std::uint32_t cur = 0;
    for (const Edit& e : edits_) {
      // Edits that merely touch are fine. An overlapping one is left out, and the problem noted
      // makes Run give up the whole text.
      if (e.begin < cur) {
        Problem(0, "two changes of the division tables would overlap");
        continue;
      }
      out.append(doc_.bytes, cur, e.begin - cur);
      out += e.text;
      cur = e.end;
    }
    out.append(doc_.bytes, cur);
    if (added.empty()) return out;
    // After the last table, with the blank lines the file puts between
    // tables, and the file's own ending kept.
    const std::string& nl = doc_.lineEnd;
    // Taken before anything is added, as it describes the file's own ending. If the file ends in a
    // blank line, that line parts it from the first new table and another is added at the end;
    // otherwise the blank goes in before the first table and the file ends with the last one.
    const bool endsBlank = out.size() >= 2 * nl.size() && out.ends_with(nl + nl);
    if (!out.empty() && out.back() != '\n') out += nl;
    if (!out.empty() && doc_.blankBetween && !endsBlank) out += nl;
    for (std::size_t i = 0; i < added.size(); ++i) out += (i && doc_.blankBetween ? nl : "") + added[i];
    if (endsBlank) out += nl;
    return out;
  }

  void ReadBack(std::string& bytes, StagedToml& out) {
    try {
      TomlDocument back = ParseTomlAreas(bytes, doc_.kind, file_);
      // Staging touches division tables only, so the number of areas and the division of each must
      // come back the same.
      if (back.areas.size() != doc_.areas.size())
        return Problem(0, "the division tables would read back with " + std::to_string(back.areas.size()) + " areas, not " +
                              std::to_string(doc_.areas.size()));
      for (std::size_t a = 0; a < doc_.areas.size(); ++a)
        if (back.DivisionOf(a) != doc_.DivisionOf(a)) Problem(doc_.areas[a].line, "this area would read back in another division");
      for (const AreaDivision& d : divs_.all) {
        if (d.removed) continue;
        // Looked up by key, so this covers new divisions as well as those from the file. t points
        // into back, which is why back is moved out only after the loop.
        const TomlTable* t = back.Division(d.key);
        if (!t || t->Text("name") != d.name || t->Text("acs") != d.acs || t->Text("display_file") != d.displayFile ||
            t->Text("description") != d.description)
          Problem(0, "division " + d.name + " would not read back as edited");
      }
      out.doc = std::move(back);
    } catch (const TomlSyntaxError& e) {
      // The line counts in the edited text, which may differ from the file on disk.
      Problem(e.line, "the division tables would not read as TOML: " + e.text);
    }
  }

  void Problem(std::uint32_t line, std::string what) { problems_.push_back({static_cast<int>(line), std::move(what)}); }

  // These refer to the caller's objects; the Stager lives only for the one call in
  // StageTomlDivisions.
  const TomlDocument& doc_;
  const AreaDivisions& divs_;
  std::span<const LaterSlot> slots_;
  const std::string& file_;
  std::vector<Edit> edits_;
  std::vector<LaterProblem> problems_;
};

}  // namespace

AreaDivisions TomlDivisionModel(const TomlDocument& doc) {
  AreaDivisions divs;
  divs.present = true;
  divs.rules = {.nests = false, .blanksInNames = true, .acsRequired = false, .keyed = true};
  for (std::size_t i = 0; i < doc.divisions.size(); ++i) {
    const TomlTable& t = doc.divisions[i];
    AreaDivision d;
    // The index leads back to the table when the edits are staged. It fits only the document the
    // model was made from, so a new document needs a new model.
    d.source = static_cast<int>(i);
    d.id = d.key = t.Text("key");
    d.name = t.Text("name");
    d.acs = t.Text("acs");
    d.displayFile = t.Text("display_file");
    d.description = t.Text("description");
    divs.all.push_back(std::move(d));
  }
  return divs;
}

StagedToml StageTomlDivisions(const TomlDocument& doc, const AreaDivisions& divs, std::span<const LaterSlot> slots,
                              const std::string& file) {
  return Stager(doc, divs, slots, file).Run();
}

}  // namespace qv
