// What the second page's entries, held in an area's slot, change in its
// block of a later-form file: the lines no field holds, each changed,
// removed or added on its own, and the words of the Style or Type line.
// The block's planner turns this into its lines, laid out as the block's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/later_document.h"

namespace qv::later {

struct ExtraLines {
  // Lines of the block with their new text; an empty text removes the line.
  std::vector<std::pair<std::uint32_t, std::string>> changed;
  // New lines, keyword and value, in the order of the entries.
  std::vector<std::pair<std::string, std::string>> added;
  // The Style line's words that go and that come (message areas): the
  // line itself is the field planner's as well.
  std::vector<std::string> styleGone, styleAdded;
  // Type words no Type line of the block holds yet (file areas).
  std::vector<std::string> typeAdded;
  std::string typeKeyword = "Type";  // for a new Type line
  // New lines and words are spelled as the file's other blocks spell them.
  bool Empty() const { return changed.empty() && added.empty() && styleGone.empty() && styleAdded.empty() && typeAdded.empty(); }
};

// The changes that give block b the held entries (LaterBlockExtras's kind
// of list: lines, words, further Overrides, what is kept).
ExtraLines PlanExtraLines(const LaterDocument& doc, std::size_t b, const std::vector<AreaExtra>& held);

// A keyword line's words edited: each word of `gone` removed (the first of
// its spelling, case aside, after the keyword), `added` after the last one
// with a blank before each; the blanks around the others and after the
// last as they were. Empty when no word is left.
std::string EditLineWords(std::string_view line, const std::vector<std::string>& gone,
                          const std::vector<std::string>& added);

// The held entries say that an Override line stays besides the first.
bool FurtherOverrides(const std::vector<AreaExtra>& held);

}  // namespace qv::later
