// Conditions and settings: their words, their checks, and what they do to
// one area.
#include "commands/area_select.h"

#include <charconv>
#include <optional>
#include <type_traits>

#include "base/cp437.h"
#include "commands/output_text.h"
#include "records/area_values.h"
#include "ctl/ctl_lines.h"

namespace qv {

namespace {

bool Same(std::string_view a, std::string_view b) { return UpperAscii(a) == UpperAscii(b); }

std::optional<Subject> Special(std::string_view name) {
  struct Named {
    const char* word;
    SubjectKind kind;
  };
  static constexpr Named kSpecial[] = {{"division", SubjectKind::Division},
                                       {"position", SubjectKind::Position},
                                       {"style", SubjectKind::Style},
                                       {"flag", SubjectKind::AnyFlag}};
  for (const Named& n : kSpecial)
    if (Same(name, n.word)) return Subject{n.kind, {0, 0}, nullptr, std::string(name)};
  return std::nullopt;
}

// A field by its record name, its later keyword ("Renum Days" also as
// RenumDays), or for a message area a Style word.
std::optional<Subject> FindSubject(LaterKind kind, std::string_view name) {
  // The order of the lookups decides a name that fits more than one: the special words, then the
  // record's field names, the later form's keywords, and last the Style words.
  if (auto s = Special(name)) return s;
  auto field = [&](FieldRef f) {
    // A field one byte wide is an X or blank mark and is handled as on or off; wider ones hold
    // text.
    return Subject{f.width == 1 ? SubjectKind::Flag : SubjectKind::Text, f, nullptr, std::string(name)};
  };
  for (const NamedField& f : kind == LaterKind::Msg ? MsgFieldNames() : FileFieldNames())
    if (Same(name, f.name)) return field(f.field);
  for (const later::KeywordRow& row : later::WordsOf(kind).rows) {
    // "Style" itself was answered by Special, and its words are looked up further down, so this
    // row gives no field of its own.
    if (row.role == later::Role::Style) continue;
    if (row.sub) {
      if (Same(name, std::string(row.word) + row.sub) || Same(name, std::string(row.word) + " " + row.sub))
        return field(row.field);
    } else if (Same(name, row.word) || (row.alias && Same(name, row.alias))) {
      return field(row.field);
    }
  }
  if (kind == LaterKind::Msg)
    if (const later::StyleWord* w = later::FindStyleWord(name)) {
      // A Style word that is just one flag field becomes the same kind of subject as that field
      // under its record name. The others, for visibility and storage, keep their StyleWord
      // because setting them may touch more than a single mark.
      if (w->group == later::StyleGroup::Flag) return field(w->flag);
      return Subject{SubjectKind::Word, {0, 0}, w, std::string(name)};
    }
  return std::nullopt;
}

std::string Unknown(LaterKind kind, std::string_view name) {
  return "no field '" + TerminalSafe(name) + "' (the names 'quorvel list " +
         (kind == LaterKind::Msg ? "messages" : "files") + "' prints, or the later form's keywords" +
         (kind == LaterKind::Msg ? ", or a Style word)" : ")");
}

// The command line's text as the file's bytes: UTF-8 converted as the
// editor converts typed text, anything else taken as code page 437; no
// control byte (a tab, a line end) gets through.
std::string Cp437Value(std::string_view text, std::string& out) {
  // The byte is read as unsigned, so code page 437 bytes from 80 hex up are not taken for control
  // characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return "'" + TerminalSafe(text) + "' holds a control character (a tab or a line end)";
  if (IsUtf8(text)) {
    std::u32string missing;
    // The '?' is a placeholder that goes no further: when anything is missing, the message is
    // returned and the callers give up the value.
    out = Cp437FromUtf8(text, '?', missing);
    if (!missing.empty()) return "'" + TerminalSafe(text) + "' holds a character code page 437 has no glyph for";
  } else {
    out = std::string(text);
  }
  return "";
}

// An empty value counts as off, which lets "FIELD=" clear a flag just as it clears a text field.
std::string OnOff(std::string_view value, bool& on) {
  if (value.empty() || Same(value, "off")) on = false;
  else if (Same(value, "on")) on = true;
  else return "a flag is on or off, not '" + TerminalSafe(value) + "'";
  return "";
}

bool IsFlagLike(const Subject& s) { return s.kind == SubjectKind::Flag || s.kind == SubjectKind::Word; }

// A Style word or flag named in a value (flag=Pvt, style~Echo).
std::string FlagNamed(LaterKind kind, std::string_view value, Subject& out) {
  std::optional<Subject> s = FindSubject(kind, value);
  if (!s || !IsFlagLike(*s)) return "'" + TerminalSafe(value) + "' names no flag or Style word";
  out = *s;
  return "";
}

// The whole text must be digits used up by the conversion, so "5x" fails, as does a number too
// large for int. A minus sign parses but then fails the test for 1 or more.
bool Number(std::string_view s, int& n) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && end == s.data() + s.size() && n >= 1;
}

// "3..7" gives from 3 and to 7, and a lone "5" gives 5 and 5, so Holds needs only one range test.
// "7..3" is refused.
std::string Positions(std::string_view value, Condition& c) {
  std::size_t dots = value.find("..");
  std::string_view from = value.substr(0, dots), to = dots == std::string_view::npos ? from : value.substr(dots + 2);
  if (!Number(from, c.from) || !Number(to, c.to) || c.to < c.from)
    return "a position is N or N..M, counted from 1, not '" + TerminalSafe(value) + "'";
  return "";
}

// Reads the mark straight from the record's bytes at the field's offset, so f must be a flag field
// of this same record type.
template <class Record>
bool FlagOn(const Record& rec, FieldRef f) {
  return reinterpret_cast<const char*>(&rec)[f.offset] == 'X';
}

// A file area has no Style words, so the test is compiled out for its record and the answer is
// false.
template <class Record>
bool HasWord(const Record& rec, const later::StyleWord& w) {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) {
    switch (w.group) {
      case later::StyleGroup::Flag: return FlagOn(rec, w.flag);
      // PublicAndPrivate counts for both words, so an area marked with it answers yes to Pub and
      // to Pvt.
      case later::StyleGroup::Pub: return rec.PublicOnly.IsSet() || rec.PublicAndPrivate.IsSet();
      case later::StyleGroup::Pvt: return rec.PrivateOnly.IsSet() || rec.PublicAndPrivate.IsSet();
      case later::StyleGroup::Storage: return Same(LaterValue(rec.Type.Get()), w.word);
    }
  }
  return false;
}

template <class Record>
void SetWord(Record& rec, const later::StyleWord& w, bool on) {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) {
    // The three visibility marks are read as two independent halves, so one can change while the
    // other stays. +Pvt on a PublicOnly area gives pub and pvt both true, and SetVisibility writes
    // that pair back.
    later::Visibility v{rec.PublicOnly.IsSet() || rec.PublicAndPrivate.IsSet(),
                        rec.PrivateOnly.IsSet() || rec.PublicAndPrivate.IsSet()};
    switch (w.group) {
      case later::StyleGroup::Flag: SetField(rec, w.flag, on ? "X" : " "); break;
      case later::StyleGroup::Pub: v.pub = on, later::SetVisibility(rec, v); break;
      case later::StyleGroup::Pvt: v.pvt = on, later::SetVisibility(rec, v); break;
      case later::StyleGroup::Storage:
        // Type holds one storage word at a time. Turning one on replaces the other, while turning
        // off a word that is not the one held must leave Type alone.
        if (on) rec.Type.Set(w.word);
        else if (HasWord(rec, w)) rec.Type.Set("");
        break;
    }
  }
}

// For subjects of kind Flag or Word only: a Word has a StyleWord behind it, but for the remaining
// kinds s.word is null.
template <class Record>
bool State(const Record& rec, const Subject& s) {
  return s.kind == SubjectKind::Flag ? FlagOn(rec, s.field) : HasWord(rec, *s.word);
}

bool Compared(Compare c, std::string_view held, std::string_view value) {
  switch (c) {
    case Compare::Equal: return Same(held, value);
    case Compare::NotEqual: return !Same(held, value);
    // The condition's value is the pattern and the area's is the text, the reverse of the order in
    // the lines above.
    case Compare::Glob: return GlobMatch(value, held);
  }
  return false;
}

// Folds a to z only. Letters beyond ASCII in code page 437 match just their own byte.
char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The set at p[0] ('[') against c; p moves past it. False when the set
// has no end: '[' is then a plain byte.
bool InSet(std::string_view p, std::size_t& i, char c, bool& found) {
  std::size_t j = i + 1;
  bool negate = j < p.size() && (p[j] == '!' || p[j] == '^');
  if (negate) ++j;
  bool hit = false;
  for (std::size_t k = j; k < p.size(); ++k) {
    // A ] right after the opening, or after its ! or ^, is a member of the set and does not close
    // it.
    if (p[k] == ']' && k > j) {
      found = hit != negate;
      i = k + 1;
      return true;
    }
    // A - makes a range only with a byte other than ] after it, so in "[a-]" it is a plain member.
    if (k + 2 < p.size() && p[k + 1] == '-' && p[k + 2] != ']') {
      hit |= Folded(p[k]) <= Folded(c) && Folded(c) <= Folded(p[k + 2]);
      k += 2;
    } else {
      hit |= Folded(p[k]) == Folded(c);
    }
  }
  return false;
}


// Whether the pattern's element at pi takes the text's byte c; next is
// then past the element.
bool TakesByte(std::string_view p, std::size_t pi, char c, std::size_t& next) {
  bool hit = false;
  next = pi;
  if (p[pi] == '[' && InSet(p, next, c, hit)) return hit;
  next = pi + 1;
  return p[pi] == '?' || Folded(p[pi]) == Folded(c);
}

}  // namespace

// Backtracks only to the last *, which suffices for a pattern of *, ?
// and sets: a later * can take all an earlier one would.
bool GlobMatch(std::string_view p, std::string_view t) {
  std::size_t pi = 0, ti = 0, starP = std::string_view::npos, starT = 0;
  while (ti < t.size()) {
    std::size_t next = 0;
    if (pi < p.size() && p[pi] == '*') {
      // Notes the pattern just after the * and the text position where the * begins, at first
      // taking no bytes.
      starP = ++pi, starT = ti;
    } else if (pi < p.size() && TakesByte(p, pi, t[ti], next)) {
      pi = next, ++ti;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last * takes one byte more and the rest of the pattern is tried again.
      // With "a*b" on "axbb" the * first grows over x, then over the first b, so that the last b
      // ends both.
      pi = starP, ti = ++starT;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The text is used up here, so whatever the pattern still holds, apart from trailing stars,
  // means no match.
  return pi == p.size();
}

std::string ParseCondition(LaterKind kind, std::string_view text, Condition& c) {
  // The first operator character splits the text, so a value may itself contain =, ~ or !. A !
  // counts only with = right behind it.
  std::size_t op = text.find_first_of("=~!");
  if (op == std::string_view::npos || op == 0 || (text[op] == '!' && (op + 1 >= text.size() || text[op + 1] != '=')))
    return "a condition is FIELD=VALUE, FIELD!=VALUE or FIELD~GLOB, not '" + TerminalSafe(text) + "'";
  c.compare = text[op] == '=' ? Compare::Equal : text[op] == '~' ? Compare::Glob : Compare::NotEqual;
  std::string_view name = text.substr(0, op), raw = text.substr(op + (c.compare == Compare::NotEqual ? 2 : 1));
  std::optional<Subject> s = FindSubject(kind, name);
  if (!s) return Unknown(kind, name);
  c.subject = *s;
  // The converted value is what Text and Division conditions compare with. The other kinds parse
  // raw, but still pass this check for control characters and missing glyphs.
  if (std::string bad = Cp437Value(raw, c.value); !bad.empty()) return bad;
  switch (s->kind) {
    case SubjectKind::Text:
    case SubjectKind::Division: return "";
    case SubjectKind::Position:
      if (c.compare == Compare::Glob) return "a position is compared by = or !=";
      return Positions(raw, c);
    case SubjectKind::Flag:
    case SubjectKind::Word:
      if (c.compare == Compare::Glob) return "a flag is compared by =on, =off or !=";
      return OnOff(raw, c.on);
    case SubjectKind::Style:
    // The flag named goes into target, since the subject is the word "flag" or "style" itself.
    // Here ~ means the same as =, as Holds asks only whether the comparison is !=.
    case SubjectKind::AnyFlag: return FlagNamed(kind, raw, c.target);
  }
  return "";
}

std::string ParseSetting(LaterKind kind, std::string_view text, Setting& s) {
  // The signed form is tried first, so a text starting with + or - does not reach the FIELD=VALUE
  // part unless it is that one character.
  if (text.size() > 1 && (text[0] == '+' || text[0] == '-')) {
    std::optional<Subject> w = FindSubject(kind, text.substr(1));
    if (!w || !IsFlagLike(*w))
      return kind == LaterKind::Msg ? "'" + TerminalSafe(text.substr(1)) + "' is no Style word or flag"
                                    : "a file area has no Style words: set a field as FIELD=VALUE";
    s.subject = *w;
    s.change = text[0] == '+' ? Change::On : Change::Off;
    return "";
  }
  std::size_t eq = text.find('=');
  // A ~ or ! before the = shows a condition given where a setting belongs, such as "Tag!=X". After
  // the = both are ordinary characters of the value.
  if (eq == std::string_view::npos || eq == 0 || text.find_first_of("~!") < eq)
    return "a setting is FIELD=VALUE, FIELD= (clear), +WORD or -WORD, not '" + TerminalSafe(text) + "'";
  std::string_view name = text.substr(0, eq), raw = text.substr(eq + 1);
  std::optional<Subject> subject = FindSubject(kind, name);
  if (!subject) return Unknown(kind, name);
  s.subject = *subject;
  switch (subject->kind) {
    case SubjectKind::Text: {
      std::string bad = Cp437Value(raw, s.value);
      s.value = std::string(TrimLeadingBlanks(s.value));  // as the form's entry takes it
      return bad;
    }
    case SubjectKind::Flag:
    case SubjectKind::Word: {
      bool on = false;
      std::string bad = OnOff(raw, on);
      s.change = on ? Change::On : Change::Off;
      return bad;
    }
    case SubjectKind::Style:
      if (kind != LaterKind::Msg) return "a file area has no Style";
      // An empty list is accepted, and Apply then only clears. The first unknown word ends the
      // parse with s.words partly filled, so s must not be used after an error.
      for (const later::Word& w : later::Words(raw)) {
        Subject word;
        if (std::string bad = FlagNamed(kind, raw.substr(w.begin, w.size), word); !bad.empty()) return bad;
        s.words.push_back(word);
      }
      return "";
    case SubjectKind::Division:
    case SubjectKind::Position:
    case SubjectKind::AnyFlag: break;
  }
  return "'" + TerminalSafe(name) + "' selects areas and cannot be set";
}

// Tells a setting such as "+Pvt" from other words that begin with a sign. Only message areas have
// Style words, hence the fixed kind.
bool IsWordSetting(std::string_view word) {
  if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) return false;
  std::optional<Subject> s = FindSubject(LaterKind::Msg, word.substr(1));
  return s && IsFlagLike(*s);
}

// Measures the text in the form it will be written in, since LaterValue may change its length.
// Flags and words have no length to check.
std::string CheckSetting(LaterKind kind, bool later, const Setting& s) {
  if (s.subject.kind != SubjectKind::Text) return "";
  std::size_t limit = ValueLimit(kind, later, s.subject.field);
  std::size_t size = later ? LaterValue(s.value).size() : s.value.size();
  if (size > limit)
    return "the value of " + TerminalSafe(s.subject.name) + " has " + std::to_string(size) +
           " characters; the field takes " + std::to_string(limit);
  return "";
}

// The yes or no cases compute the plain answer and flip it for != by comparing the two booleans.
// At position 4, "position!=3..5" gives true != true, so the area is not selected.
template <class Record>
bool Holds(const Condition& c, const AreaAt<Record>& a) {
  switch (c.subject.kind) {
    case SubjectKind::Text: return Compared(c.compare, FileValue(a.rec, a.slot, c.subject.field), c.value);
    case SubjectKind::Division: return Compared(c.compare, a.division, c.value);
    case SubjectKind::Position: return (a.position >= c.from && a.position <= c.to) != (c.compare == Compare::NotEqual);
    case SubjectKind::Flag:
    case SubjectKind::Word: return (State(a.rec, c.subject) == c.on) != (c.compare == Compare::NotEqual);
    case SubjectKind::Style:
    case SubjectKind::AnyFlag: return State(a.rec, c.target) != (c.compare == Compare::NotEqual);
  }
  return false;
}

// Expects a setting that ParseSetting accepted. Lengths are not tested here, so CheckSetting has
// to come first.
template <class Record>
void Apply(const Setting& s, AreaAt<Record>& a) {
  switch (s.subject.kind) {
    case SubjectKind::Text: SetFileValue(a.rec, a.slot, s.subject.field, s.value); break;
    case SubjectKind::Flag: SetField(a.rec, s.subject.field, s.change == Change::On ? "X" : " "); break;
    case SubjectKind::Word: SetWord(a.rec, *s.subject.word, s.change == Change::On); break;
    case SubjectKind::Style:
      // Every word a field holds goes; the words given come back.
      for (const later::StyleWord& w : later::StyleWords()) SetWord(a.rec, w, false);
      // This must follow the clearing, which would otherwise undo it. Words add up: "Style=Pub
      // Pvt" sets pub first, and the second word keeps it and adds pvt.
      for (const Subject& w : s.words) {
        if (w.kind == SubjectKind::Flag) SetField(a.rec, w.field, "X");
        else SetWord(a.rec, *w.word, true);
      }
      break;
    // ParseSetting refuses these kinds, as they only select areas.
    case SubjectKind::Division:
    case SubjectKind::Position:
    case SubjectKind::AnyFlag: break;
  }
}

// The template bodies are in this file, so other files can link only to the instantiations named
// here. Another record type would need its own pair of lines.
template bool Holds(const Condition&, const AreaAt<MsgAreaRecord>&);
template bool Holds(const Condition&, const AreaAt<FileAreaRecord>&);
template void Apply(const Setting&, AreaAt<MsgAreaRecord>&);
template void Apply(const Setting&, AreaAt<FileAreaRecord>&);

}  // namespace qv
