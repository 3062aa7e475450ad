// How a later-form file lays out its lines, learnt from the file itself, so
// that the lines a save adds or carries look like their neighbours: the
// division lines and where each division is open, the blank lines between
// blocks, each block's indentation and keyword-to-value separator, and the
// spelling the file gives each keyword and Style word.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/later_document.h"

namespace qv::later {

struct KeywordRow;
struct StyleWord;

// A MsgDivisionBegin or MsgDivisionEnd line (File... for files), outside
// every block, and the division in force before and after it (indexes into
// LaterDocument::divisions).
struct DivisionLine {
  std::uint32_t line;
  bool begin;
  std::uint32_t before, after;
};

// How one block writes a keyword line's value after its keyword: a tab,
// blanks to a column, or one blank.
struct Separator {
  enum class Kind { Blank, Tab, Column } kind = Kind::Blank;
  std::string tab;  // the block's own tab separator, for Kind::Tab
  int column = 0;   // where values start, for Kind::Column (tabs count to the next multiple of 8)
  bool tabStops = false;  // every column seen was a multiple of 8: a longer keyword pads to the next
  // The keyword line of a value: indent, keyword, separator, value.
  std::string Line(std::string_view indent, std::string_view keyword, std::string_view value) const;
};

class Layout {
 public:
  explicit Layout(const LaterDocument& doc);

  const std::vector<DivisionLine>& DivisionLines() const { return divisionLines_; }
  // The index of the division of that whole name, or -1 when the file has none.
  int DivisionIndex(std::string_view name) const;
  // The blank lines the file puts most often between two blocks (none when
  // blocks mostly follow each other directly).
  const std::vector<std::string>& Gap() const { return gap_; }
  // The comment lines directly above block b (no blank between) start here.
  std::uint32_t Lead(std::size_t b) const;
  bool BlankLine(std::size_t i) const;
  // The indentation of an opening line at a division's depth: the file's
  // most common at that depth, else derived from the depth above.
  std::string OpenerIndent(std::size_t depth) const;
  // Block b's own opening indentation, its keyword lines' (most of them),
  // and its separator (the file's first block with values when it has none).
  std::string OpenerIndentOf(std::size_t b) const;
  std::string FieldIndentOf(std::size_t b) const;
  Separator SeparatorOf(std::size_t b) const;
  // A keyword as the file writes it most (its case, Desc or Description).
  std::string Spelled(std::size_t row, const KeywordRow& r) const;
  // A Style line's words, each word the file writes otherwise (HighBit for
  // HiBit, Loc for Local) in the file's spelling; words in `keep` stay.
  std::string SpelledStyle(std::string_view words, std::string_view keep = {}) const;

  static std::size_t Depth(std::string_view division) {
    return division.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(division.begin(), division.end(), '.'));
  }

 private:
  const LaterDocument& doc_;
  std::vector<DivisionLine> divisionLines_;
  std::vector<std::string> gap_;
  std::vector<std::string> depthIndent_;  // "" where no block sits at that depth
  std::vector<bool> depthKnown_;
  void LearnSpellings() const;
  mutable bool spellingsKnown_ = false;
  mutable std::vector<std::string> spelling_;  // per keyword row
  mutable std::vector<std::pair<const StyleWord*, std::string>> styleSpelling_;
};

}  // namespace qv::later
