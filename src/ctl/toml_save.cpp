// The fork's TOML area files saved: a save that copies every byte it has
// no reason to change, and changes a value's text, a table or a word of an
// array where the sysop changed something.
#include <algorithm>

#include "ctl/toml_table_edits.h"

namespace qv {

namespace {

using namespace toml;

bool BlankAt(std::string_view bytes, std::size_t at, std::size_t& end) {
  std::size_t i = at;
  for (; i < bytes.size() && bytes[i] != '\n'; ++i)
    if (bytes[i] != ' ' && bytes[i] != '\t' && bytes[i] != '\r') return false;
  if (i >= bytes.size() && i == at) return false;  // no line at all
  end = i < bytes.size() ? i + 1 : i;
  return true;
}

}  // namespace

template <class Rec>
TomlSave PlanTomlSave(const TomlDocument& doc, std::span<const LaterSlot> slots, const TomlAt<Rec>& at,
                      const std::string& file) {
  TomlSave save;
  Planner<Rec> plan(doc);
  for (const LaterProblem& p : doc.problems) plan.problems.push_back(p);
  const std::size_t n = slots.size(), areas = doc.areas.size();
  // Which positions keep their table where it stands: those whose area
  // comes later in the file than the one before them kept.
  std::vector<int> placeOf(areas, -1);
  std::vector<bool> inPlace(n, false);
  bool unchanged = n == areas;
  int last = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const int src = slots[k].source;
    if (src >= 0 && static_cast<std::size_t>(src) < areas) {
      if (placeOf[static_cast<std::size_t>(src)] >= 0) {
        plan.problems.push_back({0, "position " + std::to_string(k + 1) + " holds an area given twice"});
        continue;
      }
      if (src > last) {
        inPlace[k] = true;
        placeOf[static_cast<std::size_t>(src)] = static_cast<int>(k);
        last = src;
      }
    }
    if (!inPlace[k] || slots[k].edited || static_cast<std::size_t>(src) != k) unchanged = false;
  }
  if (!plan.problems.empty()) {
    save.problems = std::move(plan.problems);
    return save;
  }
  // Nothing edited, killed or moved: the file as it is, already read.
  if (unchanged) {
    save.bytes = doc.bytes;
    return save;
  }
  std::vector<Rec> recs(n);
  for (std::size_t k = 0; k < n; ++k) recs[k] = at(k);
  // Each position's division: its table's, or for a new area the one of the
  // area before it (after it, at the top), where the file shows it.
  std::vector<std::string> division(n);
  for (std::size_t k = 0; k < n; ++k) {
    const int src = slots[k].source;
    if (slots[k].placed) division[k] = slots[k].division;  // given another division by the sysop
    else if (src >= 0 && static_cast<std::size_t>(src) < areas) division[k] = doc.DivisionOf(static_cast<std::size_t>(src));
    else division[k] = "\x01";
  }
  for (std::size_t k = 0; k < n; ++k)
    if (division[k] == "\x01") {
      std::string d;
      bool found = false;
      for (std::size_t j = k; j-- > 0 && !found;)
        if (division[j] != "\x01") d = division[j], found = true;
      for (std::size_t j = k + 1; j < n && !found; ++j)
        if (division[j] != "\x01") d = division[j], found = true;
      division[k] = d;
    }
  // The text of every position not kept in place: a moved area's table as
  // edited, a new area's laid out as the table of the area before it.
  std::vector<std::string> moved(n);
  const TomlTable* firstTable = areas ? &doc.areas[0] : nullptr;
  for (std::size_t k = 0; k < n; ++k) {
    plan.CheckPlaceless(recs[k], k);
    if (inPlace[k]) continue;
    const int src = slots[k].source;
    if (src >= 0 && static_cast<std::size_t>(src) < areas) {
      const TomlTable& t = doc.areas[static_cast<std::size_t>(src)];
      if (t.inlineTable) plan.problems.push_back({static_cast<int>(t.line), plan.Name(recs[k], k) + ": an inline table cannot be moved"});
      std::vector<Edit> edits = slots[k].edited ? plan.EditsOf(t, recs[k], slots[k], k) : std::vector<Edit>{};
      plan.DivisionEdit(t, division[k], edits);
      moved[k] = plan.Applied(t, edits);
      if (moved[k].empty() || moved[k].back() != '\n') moved[k] += doc.lineEnd;
    } else {
      const TomlTable* tmpl = firstTable;
      for (std::size_t j = k; j-- > 0;)
        if (int s = slots[j].source; s >= 0 && static_cast<std::size_t>(s) < areas) {
          tmpl = &doc.areas[static_cast<std::size_t>(s)];
          break;
        }
      if (tmpl && tmpl->inlineTable) tmpl = nullptr;
      moved[k] = plan.NewTable(recs[k], slots[k], division[k], tmpl, k);
    }
  }
  const std::string gap = doc.blankBetween ? doc.lineEnd : std::string();
  const std::string_view bytes = doc.bytes;
  std::string out;
  out.reserve(bytes.size() + 256);
  std::uint32_t cur = 0;
  std::size_t k = 0;  // the next position to write
  auto insertsUpTo = [&](std::size_t stop, bool before) {
    for (; k < stop; ++k) {
      if (before) out += moved[k] + gap;
      else {
        if (!out.empty() && out.back() != '\n') out += doc.lineEnd;
        out += gap + moved[k];
      }
    }
  };
  std::size_t firstKept = n;
  for (std::size_t j = 0; j < n; ++j)
    if (inPlace[j]) {
      firstKept = j;
      break;
    }
  bool wroteFirst = false;
  for (std::size_t a = 0; a < areas; ++a) {
    const TomlTable& t = doc.areas[a];
    const int p = placeOf[a];
    if (p < 0) {
      if (t.inlineTable) {
        plan.problems.push_back({static_cast<int>(t.line), "an area of an inline array cannot be removed or moved"});
        continue;
      }
      // Its table and one blank line beside it.
      std::uint32_t b = t.begin, e = t.end;
      std::size_t blankEnd = 0;
      if (BlankAt(bytes, e, blankEnd)) {
        e = static_cast<std::uint32_t>(blankEnd);
      } else if (b > cur) {
        std::size_t prev = b >= 2 ? bytes.rfind('\n', b - 2) : std::string_view::npos;
        prev = prev == std::string_view::npos ? 0 : prev + 1;
        if (prev >= cur && BlankAt(bytes, prev, blankEnd) && blankEnd == b) b = static_cast<std::uint32_t>(prev);
      }
      out.append(bytes.substr(cur, b - cur));
      cur = std::max(cur, e);
      continue;
    }
    const std::size_t pos = static_cast<std::size_t>(p);
    out.append(bytes.substr(cur, t.begin - cur));
    if (!wroteFirst) {
      insertsUpTo(firstKept, true);
      wroteFirst = true;
    }
    std::vector<Edit> edits = slots[pos].edited ? plan.EditsOf(t, recs[pos], slots[pos], pos) : std::vector<Edit>{};
    plan.DivisionEdit(t, division[pos], edits);
    out += plan.Applied(t, edits);
    cur = t.end;
    k = pos + 1;
    std::size_t next = pos + 1;
    while (next < n && !inPlace[next]) ++next;
    insertsUpTo(next, false);
  }
  out.append(bytes.substr(cur));
  if (!wroteFirst) insertsUpTo(n, false);
  if (!plan.problems.empty()) {
    save.problems = std::move(plan.problems);
    return save;
  }
  // Read back by the library, area by area, before anything is written.
  try {
    TomlDocument back = ParseTomlAreas(out, doc.kind, file);
    if (back.areas.size() != n) {
      save.problems.push_back({0, "the saved file would hold " + std::to_string(back.areas.size()) + " areas, not " +
                                      std::to_string(n)});
    }
    for (std::size_t j = 0; j < n && j < back.areas.size(); ++j) {
      // A table copied as it was must read back as the same text.
      if (inPlace[j] && !slots[j].edited) {
        const TomlTable& was = doc.areas[static_cast<std::size_t>(slots[j].source)];
        const TomlTable& now = back.areas[j];
        if (std::string_view(out).substr(now.begin, now.end - now.begin) !=
            std::string_view(doc.bytes).substr(was.begin, was.end - was.begin))
          save.problems.push_back({0, plan.Name(recs[j], j) + " would not read back as its own table"});
        continue;
      }
      const Rec got = TomlRecord<Rec>(back, j);
      const LaterSlot gotSlot{0, TomlLongValues<Rec>(back, j)};
      const char* lost = nullptr;
      for (const FieldRow& s : FieldRowsOf<Rec>())
        if (ValueField(s) && MeantValue(recs[j], slots[j], s) != MeantValue(got, gotSlot, s)) lost = s.toml;
      if constexpr (std::is_same_v<Rec, MsgAreaRecord>)
        if (!SameStyleFields(recs[j], got)) lost = "style";
      if (back.DivisionOf(j) != division[j]) lost = "division";
      if (slots[j].extras && ExtrasMeaning(*slots[j].extras) != ExtrasMeaning(TomlTableExtras(back, j))) lost = "second-page";
      if (lost) save.problems.push_back({0, plan.Name(recs[j], j) + " would read back with another " + lost + " value"});
    }
    if (save.problems.empty()) save.saved = std::move(back);
  } catch (const TomlSyntaxError& e) {
    save.problems.push_back({e.line, "the saved file would not read as TOML: " + e.text});
  }
  if (save.problems.empty()) save.bytes = std::move(out);
  return save;
}

#define QV_TOML_FOR(Rec)                                                                              \
  template TomlSave PlanTomlSave<Rec>(const TomlDocument&, std::span<const LaterSlot>, const TomlAt<Rec>&, \
                                      const std::string&);

QV_TOML_FOR(MsgAreaRecord)
QV_TOML_FOR(FileAreaRecord)

#undef QV_TOML_FOR

}  // namespace qv
