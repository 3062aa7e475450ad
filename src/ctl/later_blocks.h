// The later form's save, one block at a time: what a changed area's block
// becomes field by field, and a new area's block laid out as its
// neighbours. Where the blocks go is later_save.cpp's; both share the
// state of one save. Internal to the save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/later_layout.h"
#include "ctl/later_out.h"
#include "ctl/later_tables.h"
#include "records/later_document.h"

namespace qv::later {

struct ExtraLines;

// A line of the block replaced (or removed), and the lines added before its End.
struct LineEdit {
  std::uint32_t line;
  bool remove;
  std::string text;
};
struct BlockPlan {
  std::vector<LineEdit> edits;
  std::vector<std::string> added;
  bool Empty() const { return edits.empty() && added.empty(); }
};

// What the parts of one save share: the problems found so far, the bytes
// as they are put together (none when the save only checks), and the
// file's layout, learnt once a save places or adds lines.
class SaveState {
 public:
  SaveState(const LaterDocument& doc, bool write);
  const LaterDocument& doc;
  const FormWords& form;
  std::vector<LaterProblem> problems;
  std::optional<Out> out;

  const Layout& L() const {
    if (!layout_) layout_.emplace(doc);
    return *layout_;
  }
  void Problem(int line, std::string what) { problems.push_back({line, std::move(what)}); }

 private:
  mutable std::optional<Layout> layout_;
};

// A line carried to another depth: the block's old indentation replaced
// by the new one. A line indented otherwise than the opening line keeps
// its own, deepened only when the block goes deeper; blank lines stay.
std::string Reindented(std::string_view line, const std::string& from, const std::string& to);

template <class Rec>
class BlockWriter {
 public:
  explicit BlockWriter(SaveState& s) : s_(s), doc_(s.doc), form_(s.form), out_(s.out) {}

  // The area at position pos, whose block starts at line (from 1; 0 for a
  // new one): what the problems found next name.
  void Begin(const Rec& rec, std::size_t pos, int line) {
    rec_ = &rec;
    pos_ = pos;
    line_ = line;
  }
  // The lines of block b that change for the record and its slot.
  BlockPlan Plan(const LaterBlock& b, const Rec& rec, const LaterSlot& slot);
  // A new area's block, opening with indent, laid out as block model
  // (-1: as the file's blocks mostly are).
  void NewBlock(const Rec& rec, const LaterSlot& slot, const std::string& indent, int model);
  // The block's lines, the planned ones changed, carried from one
  // indentation to another when they differ.
  void Emit(const LaterBlock& b, const BlockPlan& plan, const std::string& from, const std::string& to);

 private:
  struct Wanted;
  static Wanted WantedValue(const Rec& rec, FieldRef f, const LaterSlot& slot);
  void Style(const LaterBlock& b, const MsgAreaRecord& rec, BlockPlan& plan, const ExtraLines* extra);
  std::string NewStyleWords(const std::string& recordWords, const ExtraLines* extra) const;
  void Extras(const LaterBlock& b, const ExtraLines& x, BlockPlan& plan);
  std::vector<std::string> ExtraLineTexts(const ExtraLines& x, const Separator& sep, const std::string& indent) const;
  bool TakesNext(const LaterBlock& b, const KeywordRow& row, ExtraLines& x, const std::string& value) const;
  std::vector<int> Ranks(int model) const;
  std::size_t StyleRow() const;
  std::size_t Index(const LaterBlock& b) const { return static_cast<std::size_t>(&b - doc_.blocks.data()); }
  std::string Replaced(const LaterValueLine& v, const std::string& value) const;
  bool Repeated(const LaterBlock& b, const KeywordRow& row, const LaterSlot& slot) const;
  bool Writable(const KeywordRow& row, const std::string& v);
  std::string Label() const;

  SaveState& s_;
  const LaterDocument& doc_;
  const FormWords& form_;
  std::optional<Out>& out_;
  const Rec* rec_ = nullptr;  // the area being planned, and its position
  std::size_t pos_ = 0;
  int line_ = 0;              // its block's first line, 0 for a new one
};

}  // namespace qv::later
