// Reading access.ctl, the plain part of an ACS, and the three checks.
#include "commands/access_check.h"

#include "base/cp437.h"
#include "commands/board_files.h"
#include "commands/output_text.h"
#include "ctl/ctl_lines.h"
#include "ctl/later_tables.h"
#include "files/dos_files.h"
#include "records/area_values.h"

namespace qv {

namespace {

using namespace later;

std::string Quoted(std::string_view cp437) { return "\"" + ShownText(cp437) + "\""; }

// The classes of a stock board, from the least to the most: compared by
// this order where the board has no access.ctl to give their levels.
constexpr const char* kStockClasses[] = {"Transient", "Demoted", "Limited", "Normal",    "Worthy", "Privil",
                                         "Favored",   "Extra",   "Clerk",   "AsstSysOp", "SysOp",  "Hidden"};

// The limit of five digits keeps std::stol, which the callers run on an accepted text, from
// overflowing. A sign, an empty text or a sixth digit makes it no number, and it is then looked up
// as a level name.
bool IsNumber(std::string_view v) {
  if (v.empty() || v.size() > 5) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// One term of an ACS: its operator, level part and keys ("<=Normal/AB").
struct Term {
  // These are views into the text given to Terms, so that text must outlive the terms.
  std::string_view op, level, keys;
  bool userName = false;  // name= or alias=: no level at all
};

// Splits at & and | and takes each piece apart: "<=Normal/AB|name=Joe" gives op "<=", level
// "Normal", keys "AB", then a term with only userName set. The loop runs while at <= size, so a
// text ending in & or | yields one last empty piece, which is dropped below.
std::vector<Term> Terms(std::string_view acs) {
  std::vector<Term> out;
  for (std::size_t at = 0; at <= acs.size();) {
    std::size_t end = std::min(acs.find_first_of("&|", at), acs.size());
    std::string_view t = acs.substr(at, end - at);
    at = end + 1;
    Term term;
    std::size_t op = 0;
    while (op < t.size() && (t[op] == '<' || t[op] == '>' || t[op] == '=' || t[op] == '!')) ++op;
    term.op = t.substr(0, op);
    t.remove_prefix(op);
    std::size_t eq = t.find('=');
    std::size_t slash = t.find('/');
    // An = that comes before any slash marks a user name. Without a slash, npos is larger than
    // every position, so the same test covers "name=Joe". An = after the slash stays among the
    // keys.
    if (eq != std::string_view::npos && eq < slash) {
      term.userName = true;
    } else {
      term.level = t.substr(0, slash);
      if (slash != std::string_view::npos) term.keys = t.substr(slash + 1);
    }
    // A piece that is empty, or was nothing but operator characters, adds no term.
    if (!t.empty()) out.push_back(term);
  }
  return out;
}

// How much an ACS of one plain term asks: a level, or a stock class's
// place; nothing where it is an expression, another operator than >=, or
// a name the levels do not give.
struct Needs {
  long value;
  // True when value is a place in kStockClasses, false when it is a level number. The two scales
  // have nothing in common, so CheckAccess compares only needs that agree here.
  bool stockOrder;
};
std::optional<Needs> NeedsOf(std::string_view acs, const AccessLevels* levels) {
  std::vector<Term> t = Terms(acs);
  // An empty ACS gives no terms and so ends here as well. A bare "Normal" counts the same as
  // ">=Normal".
  if (t.size() != 1 || t[0].userName || !(t[0].op.empty() || t[0].op == ">=")) return std::nullopt;
  std::string_view level = t[0].level;
  if (IsNumber(level)) return Needs{std::stol(std::string(level)), false};
  if (levels) {
    auto it = levels->levels.find(UpperAscii(level));
    // A level of -1 means the block in access.ctl had no Level line. Comparing with it would rank
    // the class below every other, so it gives no answer instead.
    if (it == levels->levels.end() || it->second < 0) return std::nullopt;
    return Needs{it->second, false};
  }
  // Reached only without access.ctl. The place in the list stands for the level: "Normal" gives 3,
  // "Limited" 2.
  for (std::size_t i = 0; i < std::size(kStockClasses); ++i)
    if (SameWord(level, kStockClasses[i])) return Needs{static_cast<long>(i), true};
  return std::nullopt;
}

// Adds a finding for each level name and each key of the ACS that access.ctl lacks. A term with no
// level, such as "/A", is checked for its keys alone, and numbers and NoAccess need no definition.
void Undefined(std::string_view acs, int line, const AccessLevels& levels, CheckedFile& file) {
  for (const Term& t : Terms(acs)) {
    if (!t.level.empty() && !IsNumber(t.level) && !SameWord(t.level, "NoAccess") &&
        !levels.levels.count(UpperAscii(t.level)))
      file.findings.push_back({line, "acs-level",
                               "ACS " + Quoted(acs) + " names the access level " + Quoted(t.level) + ", which " +
                                   levels.file + " does not define"});
    // Keys are checked only against a file that gives any.
    if (levels.keys.empty()) continue;
    // Keys are single letters, so "AB" is looked up as A and then B, and each unknown one gets its
    // own finding. The ! is skipped because it is not looked up as a key.
    for (char k : t.keys)
      if (k != '!' && levels.keys.find(UpperAscii(std::string(1, k))) == std::string::npos)
        file.findings.push_back({line, "acs-key",
                                 "ACS " + Quoted(acs) + " names the key " + Quoted(std::string(1, k)) +
                                     ", which no level of " + levels.file + " gives"});
  }
}

}  // namespace

std::optional<AccessLevels> ReadAccessLevels(const Config& cfg) {
  const std::string name = CtlFileName(cfg.MaximusPath, "access.ctl");
  if (!DosFileExists(name)) return std::nullopt;
  TrustedTarget(name);  // a link another user made is refused, as the control files' are
  DosFile file = DosFile::OpenRead(name);
  TextLineReader reader(file);
  AccessLevels out;
  out.file = TerminalSafe(CtlDiskPath(cfg, "access.ctl"));
  std::vector<std::string> names;  // of the block at hand
  // Holds -1 until the block gives a Level line, and that value is stored for a block without one.
  long level = -1;
  for (std::string raw; reader.Next(raw);) {
    std::string_view line = raw;
    std::size_t at = SkipBlanks(line, 0);
    if (at == line.size() || IsCommentStart(line[at])) continue;
    Word w[2];
    std::size_t n = 0;
    while (n < 2 && NextWord(line, at, w[n])) ++n;
    std::string_view key = line.substr(w[0].begin, w[0].size);
    // The value runs to the end of the line, not just over the second word, so several letters
    // after Key are all seen.
    std::string_view value = n > 1 ? TrimBlanks(line.substr(w[1].begin)) : std::string_view();
    if (SameWord(key, "Access") || SameWord(key, "Alias")) {
      // A new Access line starts afresh, so nothing of a block left without its End carries over.
      // An Alias line keeps what is there and adds a name.
      if (SameWord(key, "Access")) names.clear(), level = -1;
      if (!value.empty()) names.push_back(UpperAscii(value));
    } else if (SameWord(key, "Level") && IsNumber(value)) {
      level = std::stol(std::string(value));
    } else if (SameWord(key, "Key")) {
      for (char c : value)
        if (!IsBlank(c)) out.keys += UpperAscii(std::string(1, c));
    } else if (SameWord(key, "End")) {
      // Names are entered only at End, so Level may come before or after the Alias lines. "Access
      // Normal", "Alias User", "Level 50", "End Access" puts both NORMAL and USER at 50.
      for (const std::string& nm : names) out.levels[nm] = level;
      names.clear();
    }
  }
  file.Close();
  return out;
}

// Returns one entry per block, in the order of doc.blocks. Lines are counted from 0 in the
// document and from 1 in the findings, hence the + 1.
std::vector<AreaAccess> LaterAreaAccess(const LaterDocument& doc) {
  std::vector<AreaAccess> out;
  const FormWords& form = WordsOf(doc.kind);
  for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
    const LaterBlock& blk = doc.blocks[b];
    AreaAccess a;
    const std::string& division = LaterDivision(doc, b);
    a.division = division;
    for (const LaterValueLine& v : blk.values) {
      std::string value(std::string_view(doc.bytes).substr(v.begin, v.size));
      // Row 0 of the form's words is the area's own name. The division goes in front with a dot,
      // so "net" inside "fido" becomes "fido.net".
      if (v.row == 0) a.name = division.empty() ? value : division + "." + value;
      else if (SameWord(form.rows[v.row].word, "ACS")) a.acs = value, a.acsLine = static_cast<int>(v.line) + 1;
      else if (doc.kind == LaterKind::Msg && SameWord(form.rows[v.row].word, "Tag"))
        a.tag = value, a.tagLine = static_cast<int>(v.line) + 1;
    }
    out.push_back(std::move(a));
  }
  return out;
}

// Walks the lines outside the area blocks and keeps the names of the open divisions on a stack,
// each already joined to its parents'. This needs doc.blocks in the order of their lines, as next
// only moves forward.
std::vector<DivisionAccess> LaterDivisionAccess(const LaterDocument& doc) {
  std::vector<DivisionAccess> out;
  const FormWords& form = WordsOf(doc.kind);
  std::vector<std::string> open;
  std::size_t next = 0;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    if (next < doc.blocks.size() && i == doc.blocks[next].first) {
      // Jumps to the block's last line, and the loop's own step then moves past it, so no line
      // within an area is taken for a division line.
      i = doc.blocks[next++].last;
      continue;
    }
    std::string_view line = doc.Line(i);
    std::size_t at = 0;
    Word w[3];
    std::size_t n = 0;
    while (n < 3 && NextWord(line, at, w[n])) ++n;
    if (n == 0) continue;
    LineWord what = ClassifyWord(form, line.substr(w[0].begin, w[0].size)).what;
    if (what == LineWord::DivEnd && !open.empty()) open.pop_back();
    if (what != LineWord::DivBegin || n < 2) continue;
    std::string name(line.substr(w[1].begin, w[1].size));
    open.push_back(open.empty() ? name : open.back() + "." + name);
    out.push_back({open.back(), n > 2 ? std::string(line.substr(w[2].begin, w[2].size)) : "", static_cast<int>(i) + 1});
  }
  return out;
}

// Duplicate tags are looked for with or without access.ctl. Undefined levels and keys need it, and
// the comparison with the division falls back on the stock order. The maps hold pointers into
// facts, which must not change during the call.
void CheckAccess(const AccessFacts& facts, const AccessLevels* levels, CheckedFile& file) {
  std::map<std::string, const DivisionAccess*> byName;
  for (const DivisionAccess& d : facts.divisions) {
    // The names are folded to capitals here and in the lookup, so case does not matter. emplace
    // keeps the first division of a repeated name.
    byName.emplace(UpperAscii(d.name), &d);
    if (levels && !d.acs.empty()) Undefined(d.acs, d.line, *levels, file);
  }
  std::map<std::string, const AreaAccess*> tags;
  for (const AreaAccess& a : facts.areas) {
    if (levels && !a.acs.empty()) Undefined(a.acs, a.acsLine, *levels, file);
    if (!a.tag.empty()) {
      // The first area with a tag stays in the map, so a third one is also reported against the
      // first.
      auto [it, fresh] = tags.emplace(UpperAscii(a.tag), &a);
      if (!fresh)
        file.findings.push_back({a.tagLine, "duplicate-tag",
                                 "Tag " + Quoted(a.tag) + " is already the tag of area " + ShownText(it->second->name) +
                                     " (line " + std::to_string(it->second->tagLine) +
                                     "): the mail of both would go into one"});
    }
    auto d = byName.find(UpperAscii(a.division));
    if (a.division.empty() || d == byName.end() || a.acs.empty()) continue;
    std::optional<Needs> area = NeedsOf(a.acs, levels), division = NeedsOf(d->second->acs, levels);
    // Without access.ctl, an area at "Limited" (2) in a division at "Normal" (3) is reported,
    // while equal places pass. An area at "50" in that division is left alone, since a number and
    // a stock place cannot be ranked against each other.
    if (area && division && area->stockOrder == division->stockOrder && area->value < division->value)
      file.findings.push_back({a.acsLine, "acs-division",
                               "ACS " + Quoted(a.acs) + " lets in more callers than the ACS " +
                                   Quoted(d->second->acs) + " of its division " + ShownText(d->second->name) +
                                   " (line " + std::to_string(d->second->line) +
                                   "): an area should be at least as restrictive as its division"});
  }
}

}  // namespace qv
