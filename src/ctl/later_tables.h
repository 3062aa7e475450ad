// What the later-form reader, the mapping and the save share: the words of
// a line, the keyword table of each kind and the Style words.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/later_form.h"
#include "records/fields.h"

namespace qv::later {

// Tabs mix freely with blanks; a CR that ends no line reads as one too.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
// A comment starts with any ASCII punctuation; code page bytes are not.
inline bool IsCommentStart(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}
std::size_t SkipBlanks(std::string_view s, std::size_t i);
std::size_t SkipWord(std::string_view s, std::size_t i);
std::string_view TrimBlanks(std::string_view s);

struct Word {
  std::size_t begin, size;  // in the line
};
// The words of s from position `from` on.
std::vector<Word> Words(std::string_view s, std::size_t from = 0);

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
};

struct FormWords {
  const char* area;      // "MsgArea"; its End line is "End MsgArea"
  const char* divBegin;
  const char* divEnd;
  std::span<const KeywordRow> rows;  // the opener at [0]
};

const FormWords& WordsOf(LaterKind kind);

// The row a keyword line fills (opener aside), and where its value starts;
// nullptr for a keyword the records do not hold.
const KeywordRow* FindRow(const FormWords& form, std::string_view line, const std::vector<Word>& words,
                          std::size_t& valueFrom);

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

// The three visibility flags and the two words that stand for them.
struct Visibility {
  bool pub = false, pvt = false;
};
void SetVisibility(MsgAreaRecord& rec, Visibility v);

// The style as a Style line's words give it: the first storage word, the
// flags, the visibility.
void ApplyStyle(MsgAreaRecord& rec, std::string_view line, const std::vector<Word>& words);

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
