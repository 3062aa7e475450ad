// The two ways of quorvel convert, as convert_forms.h tells.
#include "commands/convert_forms.h"

#include <map>
#include <type_traits>

#include "base/cp437.h"
#include "commands/output_text.h"
#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "ctl/toml_form.h"
#include "records/field_table.h"

namespace qv {

namespace {

// A line no key or keyword of the target holds, kept as a comment of this
// mark that the way back reads as the line again.
constexpr std::string_view kCarried = "# quorvel: ";
// The same mark for lines carried into a control file. CommentText drops only the comment
// character, so the tests for carried lines look for text that starts with a blank: " quorvel: ".
constexpr std::string_view kCarriedCtl = "% quorvel: ";

// A quoted TOML value from CP437 text; TOML files are UTF-8, so the text is converted before it is
// quoted.
std::string Q(std::string_view cp437) { return TomlBasicString(Utf8FromCp437(cp437)); }


// The text of a comment line of the later form after its comment character.
bool CommentText(std::string_view line, std::string& text) {
  // Blanks before the comment character are allowed; an empty line or one that starts otherwise
  // gives false and leaves text alone.
  std::size_t b = later::SkipBlanks(line, 0);
  if (b >= line.size() || !later::IsCommentStart(line[b])) return false;
  // The blank after the comment character stays in the text, so "% Hello" gives " Hello" and
  // becomes "# Hello" with its spacing kept.
  text = std::string(line.substr(b + 1));
  while (!text.empty() && (text.back() == '\r')) text.pop_back();
  return true;
}

// ---- control files into TOML ----

// What the way to the control files carried of the fork's divisions: by the
// path the control file names, the division's own name, key and level.
struct CarriedDivision {
  std::string name, key, level;
};
constexpr std::string_view kCarriedDivision = " quorvel: division name ";

// Each division's opening line, with the division's whole name (its path).
template <class Each>
void ForEachDivision(const LaterDocument& doc, Each each) {
  // A stack of whole paths, the innermost open division last. Inside "os", a division "linux" is
  // pushed as "os.linux", and its End line uncovers "os" again.
  std::vector<std::string> open;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    std::string_view line = doc.Line(i);
    std::vector<later::Word> w = later::Words(line);
    if (w.empty()) continue;
    std::string_view first = line.substr(w[0].begin, w[0].size);
    if (later::SameWord(first, "MsgDivisionEnd") || later::SameWord(first, "FileDivisionEnd")) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (!(later::SameWord(first, "MsgDivisionBegin") || later::SameWord(first, "FileDivisionBegin")) || w.size() < 2)
      continue;
    std::string name(line.substr(w[1].begin, w[1].size));
    open.push_back(open.empty() ? name : open.back() + "." + name);
    each(i, open.back(), line, w);
  }
}

// Collects the carried division comments by path, so that ToToml can restore names and keys that
// the one-word division names could not hold. If a path comes twice, the later comment wins.
std::map<std::string, CarriedDivision> CarriedDivisions(const LaterDocument& doc) {
  std::map<std::string, CarriedDivision> out;
  ForEachDivision(doc, [&](std::size_t i, const std::string& path, std::string_view, const std::vector<later::Word>&) {
    std::string text;
    // Only the line directly below the opening line counts, which is where ToCtl puts the comment.
    if (i + 1 < doc.lines.size() && CommentText(doc.Line(i + 1), text) && text.starts_with(kCarriedDivision)) {
      std::string rest = text.substr(kCarriedDivision.size());
      // Searched from the end, so a name that itself contains " key " still splits rightly. For
      // "Linux Talk key os.linux level 1", k is 10 and l is 23: the name is the first 10
      // characters, the key the 8 from 15, the level what follows from 30.
      std::size_t k = rest.rfind(" key "), l = rest.rfind(" level ");
      if (k != std::string::npos && l != std::string::npos && k < l)
        out[path] = {rest.substr(0, k), rest.substr(k + 5, l - k - 5), rest.substr(l + 7)};
    }
  });
  return out;
}

// Builds one [[area]] table from the record in list.buffer, so LoadRecord must have run for this
// area. The comments gathered above the area are written first and then emptied, so the next area
// does not repeat them. What the record does not hold (comments, notes, the Style words) comes
// from the area's block in the source document, if it has one.
template <class Record>
std::string TableOf(const AreaList<Record>& list, int pos, Told& told, std::string& comments,
                    const std::map<std::string, CarriedDivision>& carriedDivisions) {
  constexpr bool msg = std::is_same_v<Record, MsgAreaRecord>;
  const Record& rec = list.buffer;
  const LaterSlot& slot = list.bufferSlot;
  const LaterDocument* doc = list.later ? &*list.later : nullptr;
  const LaterBlock* blk = doc && slot.source >= 0 ? &doc->blocks[static_cast<std::size_t>(slot.source)] : nullptr;
  std::string inside, carried, extraKeys;
  std::vector<std::string> extraWords;
  std::string owner, attach;
  std::vector<std::string> words, types;
  if (blk) {
    std::vector<bool> isValue(blk->last - blk->first + 1, false);
    for (const LaterValueLine& v : blk->values) isValue[v.line - blk->first] = true;
    for (std::uint32_t i = blk->first + 1; i < blk->last; ++i) {
      std::string text;
      if (isValue[i - blk->first] || !CommentText(doc->Line(i), text)) continue;
      // What the way to the control files carried goes back where it was.
      if (text.starts_with(" quorvel: Style ")) extraWords.push_back(Utf8FromCp437(text.substr(16)));
      else if (text.starts_with(" quorvel: key ")) extraKeys += Utf8FromCp437(text.substr(14)) + "\n";
      else inside += "#" + Utf8FromCp437(text) + "\n";
    }
    // Owner and AttachPath have TOML keys of their own, and a repeated one replaces the earlier.
    // Type lines of a file area add up. Other keywords are reported and kept as carried comments.
    for (const LaterNote& n : blk->notes) {
      if (later::SameWord(n.keyword, "Owner")) owner = n.text;
      else if (later::SameWord(n.keyword, "AttachPath")) attach = n.text;
      else if (later::SameWord(n.keyword, "Type") && !msg) types.push_back(n.text);
      else if (later::SameWord(n.keyword, "Style")) continue;  // the Style line's words come whole below
      else {
        told.Carried(n.line, n.keyword + " " + n.text, "the fork's TOML");
        carried += std::string(kCarried) + Utf8FromCp437(n.keyword + " " + n.text) + "\n";
      }
    }
    // The style words are taken from the source line itself, in their order there. Only an area
    // without such a line gets words worked out from its record.
    if (msg && blk->styleLine >= 0) {
      const std::string_view line = doc->Line(static_cast<std::size_t>(blk->styleLine));
      const std::vector<later::Word> ws = later::Words(line);
      for (std::size_t k = 1; k < ws.size(); ++k) {  // past the keyword
        std::string word(line.substr(ws[k].begin, ws[k].size));
        words.push_back(later::SameWord(word, "*.MSG") ? std::string(kTomlMsg) : Utf8FromCp437(word));
      }
    }
  }
  if constexpr (msg)
    if (!blk || blk->styleLine < 0) words = TomlStyleWords(rec);
  // Words carried in a comment, such as Email, rejoin the list at its end.
  words.insert(words.end(), extraWords.begin(), extraWords.end());
  // Comments and carried lines right below the header, inside the table.
  std::string placeless;
  // Fields that have a keyword in the control file but no TOML key; one with a value is reported
  // and carried, an empty one is passed over.
  for (const FieldRow& s : FieldRowsOf<Record>())
    if (!s.toml && s.later == LaterWay::Keyword)
      if (std::string v = FileValue(rec, slot, s.field); !v.empty()) {
        told.Carried(blk ? static_cast<int>(blk->first + 1) : pos, std::string(s.laterWord) + " " + v,
                     "the fork's TOML");
        placeless += std::string(kCarried) + Utf8FromCp437(std::string(s.laterWord) + " " + v) + "\n";
      }
  std::string out = comments + "[[area]]\n" + inside + placeless + carried;
  comments.clear();
  std::string division = doc && blk ? LaterDivision(*doc, static_cast<std::size_t>(slot.source)) : "";
  // The path in the control file may differ from the fork's key, since ToCtl writes blanks as
  // underscores; a carried comment gives the real key back.
  if (auto it = carriedDivisions.find(division); it != carriedDivisions.end()) division = it->second.key;
  for (const char* key : TomlAreaKeys(msg ? LaterKind::Msg : LaterKind::File)) {
    std::string_view k = key;
    std::string value;
    if (k == "division") value = Q(division);
    else if (k == "owner") value = Q(owner);
    else if (k == "attach_path") value = Q(attach);
    else if (k == "style" || k == "types") {
      std::vector<std::string> ws = k == "style" ? words : std::vector<std::string>();
      if (k == "types")
        for (const std::string& t : types)
          for (const later::Word& w : later::Words(t)) ws.push_back(t.substr(w.begin, w.size));
      value = "[";
      // The list starts as "[", so a length above 1 means a word is already in it and a comma is
      // due.
      for (const std::string& w : ws) value += (value.size() > 1 ? ", " : "") + Q(w);
      value += "]";
    } else {
      for (const FieldRow& s : FieldRowsOf<Record>())
        if (s.toml && k == s.toml && (s.later == LaterWay::Opener || s.later == LaterWay::Keyword)) {
          std::string v = FileValue(rec, slot, s.field);
          // These two are written as bare numbers, with 0 for an empty value; the others are
          // quoted strings.
          const bool number = k == "renum_max" || k == "renum_days";
          value = number ? (v.empty() ? "0" : v) : Q(v);
        }
    }
    out += std::string(k) + " = " + value + "\n";
  }
  // Restored keys follow the standard ones but come before the next header, so they still belong
  // to this table.
  return out + extraKeys + "\n";
}

}  // namespace

void Told::Carried(int line, const std::string& what, const char* form) {
  err << "quorvel convert: " << TerminalSafe(file) << ":" << line << ": " << TerminalSafe(what)
      << ": no place in " << form << ", carried as a comment\n";
}

// Writes the area tables first, then the division tables, then the comments left over after the
// last area. LoadRecord fills list.buffer and list.bufferSlot for each area, which is why the list
// is not const.
template <class Record>
std::string ToToml(AreaList<Record>& list, Told& told) {
  std::string out, comments;
  const LaterDocument* doc = list.later ? &*list.later : nullptr;
  const std::map<std::string, CarriedDivision> carried = doc ? CarriedDivisions(*doc) : std::map<std::string, CarriedDivision>{};
  std::uint32_t next = 0;  // the first line not yet looked at for comments
  for (int n = 1; n <= list.count; ++n) {
    LoadRecord(list, n);
    // Records without a positive area number get no table.
    if (list.buffer.AreaNum.Get() <= 0) continue;
    if (doc && list.bufferSlot.source >= 0) {
      const LaterBlock& b = doc->blocks[static_cast<std::size_t>(list.bufferSlot.source)];
      // Comments between the previous block and this one go above this area. The carried division
      // lines are left out, as their content returns in the division tables below.
      for (; next < b.first; ++next) {
        std::string text;
        if (CommentText(doc->Line(next), text) && !text.starts_with(kCarriedDivision))
          comments += "#" + Utf8FromCp437(text) + "\n";
      }
      // Past the End line: the comments inside the block are TableOf's to place.
      next = b.last + 1;
    }
    out += TableOf(list, n, told, comments, carried);
  }
  if (doc) {
    for (; next < doc->lines.size(); ++next) {
      std::string text;
      if (CommentText(doc->Line(next), text) && !text.starts_with(kCarriedDivision))
        comments += "#" + Utf8FromCp437(text) + "\n";
    }
    // The divisions, by their whole names, from their opening lines.
    ForEachDivision(*doc, [&](std::size_t, const std::string& path, std::string_view line,
                              const std::vector<later::Word>& w) {
      // A "." holds the place of an empty word in the division line and becomes an empty string.
      auto word = [&](std::size_t k) {
        std::string v = k < w.size() ? std::string(line.substr(w[k].begin, w[k].size)) : "";
        return v == "." ? std::string() : v;
      };
      // The description is the rest of the line from the fifth word on, blanks included. In
      // "MsgDivisionBegin os . . Operating systems" it is "Operating systems".
      std::string desc = w.size() > 4 ? std::string(later::TrimBlanks(line.substr(w[4].begin))) : "";
      // Without a carried comment the path serves as both name and key, and the level is 0.
      CarriedDivision d{path, path, "0"};
      if (auto it = carried.find(path); it != carried.end()) d = it->second;
      out += "[[division]]\nname = " + Q(d.name) + "\nkey = " + Q(d.key) + "\ndescription = " + Q(desc) +
             "\nacs = " + Q(word(2)) + "\ndisplay_file = " + Q(word(3)) + "\nlevel = " +
             (d.level.empty() ? std::string("0") : d.level) + "\n\n";
    });
  }
  return out + comments;
}

namespace {

// ---- TOML into the later form of the control files ----

}  // namespace

// Needs list.toml to be set, as it is read without a test. The source is walked by byte offset:
// text before an area's table and text inside it are searched for comments separately, and the
// divisions are opened and closed as the areas' keys change.
template <class Record>
std::string ToCtl(const AreaList<Record>& list, Told& told) {
  constexpr bool msg = std::is_same_v<Record, MsgAreaRecord>;
  const TomlDocument& doc = *list.toml;
  const char* opener = msg ? "MsgArea" : "FileArea";
  const char* divWord = msg ? "MsgDivision" : "FileDivision";
  std::string out;
  std::vector<std::string> open;  // the division path open, part by part
  std::uint32_t at = 0;
  // Gathers the lines from one byte offset up to another whose first character after blanks is
  // '#'; a comment behind a value is not taken. A carried line loses its mark and is a plain line
  // again, others start with '%'. Characters CP437 lacks become '?'.
  auto comments = [&](std::uint32_t from, std::uint32_t to, const std::string& indent) {
    std::string got;
    for (std::uint32_t i = from; i < to;) {
      std::size_t nl = doc.bytes.find('\n', i);
      std::size_t end = nl == std::string::npos ? doc.bytes.size() : nl;
      std::string_view line = std::string_view(doc.bytes).substr(i, end - i);
      while (!line.empty() && (line.back() == '\r')) line.remove_suffix(1);
      std::size_t b = line.find_first_not_of(" \t");
      if (b != std::string_view::npos && line[b] == '#') {
        std::string_view text = line.substr(b);
        std::u32string missing;
        if (text.starts_with(kCarried)) got += indent + Cp437FromUtf8(text.substr(kCarried.size()), '?', missing) + "\n";
        else got += indent + "%" + Cp437FromUtf8(text.substr(1), '?', missing) + "\n";
      }
      i = static_cast<std::uint32_t>(nl == std::string::npos ? doc.bytes.size() : nl + 1);
    }
    return got;
  };
  for (std::size_t a = 0; a < doc.areas.size(); ++a) {
    const TomlTable& t = doc.areas[a];
    out += comments(at, t.begin, "");
    // The divisions to close and to open: a key's dots nest them.
    std::vector<std::string> want;
    std::string key = doc.DivisionOf(a);
    // Splits the key at its dots. For "os.linux", b is 0 and e is 2, giving "os"; then b is 3 and
    // e is 8, giving "linux"; b is then 9, past the size of 8, and the loop ends. An empty key
    // gives no parts.
    for (std::size_t b = 0, e; !key.empty() && b <= key.size(); b = e + 1) {
      e = key.find('.', b);
      if (e == std::string::npos) e = key.size();
      want.push_back(key.substr(b, e - b));
    }
    // Counts the leading parts both paths share, so that only the rest is closed and opened. Going
    // from os.linux to os.dos the count is 1: one End line, then one Begin line.
    std::size_t same = 0;
    while (same < open.size() && same < want.size() && open[same] == want[same]) ++same;
    while (open.size() > same) {
      out += std::string(divWord) + "End\n";
      open.pop_back();
    }
    for (; open.size() < want.size();) {
      std::string path;
      for (std::size_t k = 0; k <= open.size(); ++k) path += (k ? "." : "") + want[k];
      // Null when the key has no division table of its own; the division is still opened, with
      // empty texts.
      const TomlTable* d = doc.Division(path);
      std::string part = want[open.size()];
      std::string name = part;
      // The name must be a single word in the control file, or the words after it would shift.
      for (char& c : name)
        if (c == ' ' || c == '\t') c = '_';
      if (name != part) told.Carried(static_cast<int>(d ? d->line : t.line), "division key \"" + path + "\"", "msgarea.ctl's one-word division names");
      auto text = [&](const char* k) { return d ? d->Text(k) : std::string(); };
      std::string acs = text("acs"), shown = text("display_file");
      out += std::string(divWord) + "Begin " + name + " " + (acs.empty() ? "." : acs) + " " +
             (shown.empty() ? "." : shown) + " " + text("description") + "\n";
      // Carried only if the Begin line alone could not give it back: the name is not the path,
      // blanks were replaced, or the level is not 0. The comment must come right after the Begin
      // line, where CarriedDivisions looks for it.
      if (d && (d->Text("name") != path || name != part || (d->Find("level") && d->Text("level") != "0"))) {
        told.Carried(static_cast<int>(d->line), "division " + path + ": name, key and level", "the control files");
        out += std::string(kCarriedCtl) + "division name " + d->Text("name") + " key " + path + " level " +
               d->Text("level") + "\n";
      }
      // The part as the key has it, not the name with underscores, since the next area's key is
      // compared with it.
      open.push_back(part);
    }
    const Record rec = TomlRecord<Record>(doc, a);
    const std::vector<LaterWholeValue> whole = TomlLongValues<Record>(doc, a);
    const LaterSlot slot{0, whole};
    std::string block = std::string(opener) + " " + FileValue(rec, slot, FieldRowsOf<Record>()[0].field) + "\n";
    for (const FieldRow& s : FieldRowsOf<Record>()) {
      if (!s.toml || s.later != LaterWay::Keyword) continue;
      std::string v = FileValue(rec, slot, s.field);
      const bool number = std::string_view(s.toml) == "renum_max" || std::string_view(s.toml) == "renum_days";
      // ToToml writes 0 for a renumbering value that is absent, so a 0 here gets no line.
      if (v.empty() || (number && v == "0")) continue;
      block += "    " + std::string(s.laterWord) + (s.laterSub ? std::string(" ") + s.laterSub : "") + " " + v + "\n";
    }
    for (const char* k : {"owner", "attach_path"})
      if (const TomlEntry* e = t.Find(k); e && !LaterValue(e->text).empty())
        block += std::string("    ") + (std::string_view(k) == "owner" ? "Owner " : "AttachPath ") + e->text + "\n";
    if (const TomlEntry* e = t.Find(msg ? "style" : "types"); e && !e->words.empty()) {
      std::string line = msg ? "    Style" : "    Type";
      for (const std::string& w : e->words) {
        // Email is left off the Style line and carried in a comment of its own below it, which
        // TableOf reads back.
        if (msg && SameLetters(w, "Email")) {
          told.Carried(static_cast<int>(e->line), "style word Email", "the control files");
          continue;
        }
        std::u32string missing;
        line += " " + (msg && SameLetters(w, kTomlMsg) ? std::string("*.MSG") : Cp437FromUtf8(w, '?', missing));
      }
      block += line + "\n";
      if (msg)
        for (const std::string& w : e->words)
          if (SameLetters(w, "Email")) block += std::string("    ") + std::string(kCarriedCtl) + "Style Email\n";
    }
    // Keys that neither fill a field nor are standard ones keep their value exactly as it stands
    // in the source, quotes included.
    for (const TomlEntry& e : t.entries)
      if (e.fieldRow < 0 && !StandardTomlKey(doc.kind, e.key)) {
        told.Carried(static_cast<int>(e.line), "key " + e.key, "the control files");
        block += "    " + std::string(kCarriedCtl) + "key " + e.key + " = " +
                 std::string(std::string_view(doc.bytes).substr(e.valueBegin, e.valueEnd - e.valueBegin)) + "\n";
      }
    block += comments(t.begin, t.end, "    ");
    out += block + "End " + opener + "\n\n";
    // The next search for comments starts behind this table, so none is written twice.
    at = t.end;
  }
  // Closes what the last area left open, one End line for each level.
  while (!open.empty()) {
    out += std::string(divWord) + "End\n";
    open.pop_back();
  }
  return out + comments(at, static_cast<std::uint32_t>(doc.bytes.size()), "");
}

// The templates are defined in this file alone, so callers elsewhere can link only to the
// instances named here; another record type would need its own lines.
template std::string ToToml(MsgAreaList&, Told&);
template std::string ToToml(FileAreaList&, Told&);
template std::string ToCtl(const MsgAreaList&, Told&);
template std::string ToCtl(const FileAreaList&, Told&);

}  // namespace qv
