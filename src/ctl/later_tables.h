// What the later-form reader, the mapping and the save share: the words of
// a line, the keyword table of each kind and the Style words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/later_form.h"
#include "ctl/packed_words.h"
#include "records/fields.h"

namespace qv::later {

// Tabs mix freely with blanks; a CR that ends no line reads as one too.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
// A comment starts with any ASCII punctuation; code page bytes are not.
constexpr bool IsCommentStart(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}
// Equal but for the case of ASCII letters; w is a word of the tables, so no
// length is counted for it (this runs for every line of the file).
inline bool SameWord(std::string_view s, const char* w) {
  std::size_t i = 0;
  for (; w[i]; ++i) {
    if (i == s.size()) return false;
    auto x = static_cast<unsigned char>(s[i]), y = static_cast<unsigned char>(w[i]);
    if (x != y && ((x | 0x20) != (y | 0x20) || (y | 0x20) < 'a' || (y | 0x20) > 'z')) return false;
  }
  return i == s.size();
}
inline std::size_t SkipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}
inline std::size_t SkipWord(std::string_view s, std::size_t i) {
  while (i < s.size() && !IsBlank(s[i])) ++i;
  return i;
}
std::string_view TrimBlanks(std::string_view s);
// Equal, for the short words and indentations compared on every line: a
// loop the compiler inlines beats a call to memcmp there.
inline bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

struct Word {
  std::size_t begin, size;  // in the line
};
// The words of s from position `from` on.
std::vector<Word> Words(std::string_view s, std::size_t from = 0);
// The next word at or after i, i then past it; false when none is left.
inline bool NextWord(std::string_view s, std::size_t& i, Word& w) {
  i = SkipBlanks(s, i);
  if (i >= s.size()) return false;
  std::size_t e = SkipWord(s, i);
  w = {i, e - i};
  i = e;
  return true;
}

enum class Role : unsigned char { Opener, Value, Style };

// One keyword the records hold. The table's order is the order of a new
// block's lines.
struct KeywordRow {
  Role role;
  const char* word;   // as new lines spell it
  const char* alias;  // another spelling read, or nullptr
  const char* sub;    // the second word ("Renum Max"), or nullptr
  FieldRef field;
  bool repeats;       // further lines are shown, not a problem (Override)
  // The longest value the board takes, in characters: what the form's entry
  // takes, check allows and import cuts to. 0 for none but the field's own
  // width (Style, whose words the records hold as flags).
  std::uint16_t limit = 0;
};

// No kind has more rows: the reader and the save keep one entry per row.
inline constexpr std::size_t kMostRows = 16;

struct FormWords {
  const char* area;      // "MsgArea"; its End line is "End MsgArea"
  const char* divBegin;
  const char* divEnd;
  std::span<const KeywordRow> rows;  // the opener at [0]
};

const FormWords& WordsOf(LaterKind kind);

// The row of the kind's keyword table that holds a text field, nullptr for
// a field no keyword line holds.
const KeywordRow* RowOfField(LaterKind kind, FieldRef field);

// A text field as the later form writes it: its keyword ("Renum Days"; a
// message area's Type is the Style line's storage word) and the longest
// value it takes. keyword empty for a field the form has no place for.
struct LaterFieldWord {
  std::string keyword;
  std::size_t limit = 0;
};
LaterFieldWord LaterWordOf(LaterKind kind, FieldRef field);

// What a line's first word makes of it, the case aside.
enum class LineWord : unsigned char { Other, Area, End, DivBegin, DivEnd, Include, Keyword };
struct FirstWord {
  LineWord what;
  std::size_t row;       // for a Keyword: the first row of that keyword
  std::size_t rows = 1;  // and how many rows it has ("Renum Days", "Renum Max")
};
FirstWord ClassifyWord(const FormWords& form, std::string_view word);
// The first words of the kind's lines, for a reader that looks them up in place.
const PackedWords<FirstWord>& FirstWordsOf(LaterKind kind);
// The second words that decide a line: the area word after End (as
// kAreaWord) and the sub words of keyword rows (as their row).
inline constexpr std::size_t kAreaWord = ~std::size_t{0};
const PackedWords<std::size_t>& SecondWordsOf(LaterKind kind);

// Style words of a message area.
enum class StyleGroup : unsigned char { Storage, Flag, Pub, Pvt };
struct StyleWord {
  const char* word;
  StyleGroup group;
  FieldRef flag;   // for Flag
  bool canonical;  // the spelling a new word takes
};
std::span<const StyleWord> StyleWords();
const StyleWord* FindStyleWord(std::string_view word);  // nullptr: a word no field owns
// The Style words with the bit of LaterStyle::flags each sets (0 for no flag).
struct StyleHit {
  const StyleWord* word;
  std::uint16_t bit;
};
const PackedWords<StyleHit>& StyleWordTable();
// One word of a Style line into what the line says; begin is where the
// word lies in the bytes the style is read from.
inline void AddStyleWord(LaterStyle& style, const StyleHit& hit, std::size_t begin, std::size_t size) {
  switch (hit.word->group) {
    case StyleGroup::Storage:
      if (!style.typeSize) {
        style.typeBegin = static_cast<std::uint32_t>(begin);
        style.typeSize = static_cast<std::uint8_t>(size);
      }
      break;
    case StyleGroup::Flag: style.flags |= hit.bit; break;
    case StyleGroup::Pub: style.pub = true; break;
    case StyleGroup::Pvt: style.pvt = true; break;
  }
}
// What a Style line says, its words' places counted in the line.
LaterStyle ReadStyle(std::string_view line);

// The three visibility flags and the two words that stand for them.
struct Visibility {
  bool pub = false, pvt = false;
};
void SetVisibility(MsgAreaRecord& rec, Visibility v);

// The style as a Style line's words give it: the first storage word, the
// flags, the visibility. bytes are what the style was read from.
void ApplyStyle(MsgAreaRecord& rec, const LaterStyle& style, std::string_view bytes);
void ApplyStyle(MsgAreaRecord& rec, std::string_view line);
// The record says what the Style line says (no line: nothing).
bool SameStyle(const LaterStyle& style, std::string_view bytes, const MsgAreaRecord& rec);
// The field holds the value as cut to its width.
template <class Rec>
bool HoldsCut(const Rec& rec, FieldRef f, std::string_view v) {
  const char* p = reinterpret_cast<const char*>(&rec) + f.offset;
  std::size_t n = v.size() < f.width ? v.size() : f.width;
  if (n && std::memcmp(p, v.data(), n) != 0) return false;
  for (std::size_t i = n; i < f.width; ++i)
    if (p[i] != ' ') return false;
  return true;
}

// The Style line a message area's record wants, given the block's Style
// line (empty for none): changed false when the line stays as it is; else
// text is the new line (empty: remove it) or, with no line, the words a new
// one holds (empty: none needed). A record no Style line can say sets
// problem.
struct StyleChange {
  bool changed = false;
  std::string text;
};
StyleChange PlanStyle(std::string_view line, const MsgAreaRecord& rec, std::string& problem);

}  // namespace qv::later
