// The later form of a control file as the editors keep it beside their
// records: every byte of the file, its blocks, divisions, the lines no field
// holds, and what the save knows of each position. Plain data: reading,
// mapping and saving are in ctl/later_form.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/area_extras.h"
#include "records/fields.h"

namespace qv {

enum class LaterKind { Msg, File };

// One line of the file. Only LF ends a line (CR LF is one end of two bytes);
// a CR elsewhere is a byte of the line, read as a blank between words. The
// last line may have no end at all. The size of its end is
// LaterDocument::EndSize.
struct LaterLine {
  std::uint32_t begin;   // offset in LaterDocument::bytes
  std::uint32_t size;    // without its end
};

// The file's lines, each right after the end of the one before: a line
// is kept as its first byte's offset and a bit for a CR LF end, and its
// size follows from where the next one begins. Half of a table of
// LaterLine, for the file of half a million lines that is a large board's.
class LaterLines {
 public:
  class Iterator {
   public:
    using value_type = LaterLine;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const LaterLines* lines, std::size_t i) : lines_(lines), i_(i) {}
    LaterLine operator*() const { return (*lines_)[i_]; }
    Iterator& operator++() { return ++i_, *this; }
    Iterator operator++(int) { Iterator was = *this; ++i_; return was; }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    const LaterLines* lines_ = nullptr;
    std::size_t i_ = 0;
  };

  // The next line of the file: it begins right after the end of the last.
  void push_back(LaterLine l) {
    if (!begins_.empty()) crlf_.push_back(l.begin - begins_.back() - lastSize_ == 2);
    begins_.push_back(l.begin);
    lastSize_ = l.size;
  }
  LaterLine operator[](std::size_t i) const {
    if (i + 1 == begins_.size()) return {begins_[i], lastSize_};
    return {begins_[i], begins_[i + 1] - begins_[i] - (crlf_[i] ? 2u : 1u)};
  }
  LaterLine back() const { return (*this)[size() - 1]; }
  std::size_t size() const { return begins_.size(); }
  bool empty() const { return begins_.empty(); }
  void reserve(std::size_t n) { begins_.reserve(n), crlf_.reserve(n); }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::vector<std::uint32_t> begins_;
  std::vector<bool> crlf_;  // per line but the last: it ends in CR LF
  std::uint32_t lastSize_ = 0;
};

// A line the records do not hold but the form shows, read-only: Owner,
// AttachPath, Style words without a field, a file area's Type, a second
// Override, unknown keywords. line counts from 1.
struct LaterNote {
  std::string keyword;  // as written ("Style" for each word of a Style line)
  std::string text;     // the rest of the line, or the one Style word
  int line = 0;
};

// Something a save could not keep, or a save that would not read back as
// the sysop left it. line counts from 1; 0 when no line of the file is meant.
struct LaterProblem {
  int line = 0;
  std::string what;
};

// A keyword line that fills a field: which row of the kind's keyword table,
// and where its value lies in the bytes (trimmed of blanks at both ends; at
// the end of the line when it has none).
struct LaterValueLine {
  std::uint8_t row;
  std::uint32_t line;
  std::uint32_t begin, size;
};

// What a block's Style line says, taken as the line is read so that the
// records and the save need not read it again.
struct LaterStyle {
  std::uint32_t typeBegin = 0;  // the first storage word, in LaterDocument::bytes
  std::uint8_t typeSize = 0;    // 0: the line has none
  bool pub = false, pvt = false;
  std::uint16_t flags = 0;      // a bit per flag field its words set
};

// One area's block, from its MsgArea / FileArea line to its End line.
struct LaterBlock {
  std::uint32_t first = 0, last = 0;  // line indexes, both in the block
  std::uint32_t division = 0;         // index into LaterDocument::divisions
  std::int32_t styleLine = -1;        // the Style line's index, -1 for none
  LaterStyle style;                   // of the Style line; all clear without one
  bool closed = false;                // last is its End line
  // The opening line's name first; they stand in LaterDocument::values.
  std::span<const LaterValueLine> values;
  std::vector<LaterNote> notes;
};

struct LaterDocument {
  LaterKind kind = LaterKind::Msg;
  std::string bytes;                   // the file as read
  LaterLines lines;
  std::vector<LaterBlock> blocks;      // the areas, in the file's order
  // Every block's values, block after block: one array, not one per block.
  std::vector<LaterValueLine> values;
  std::vector<std::string> divisions;  // full paths ("cars.luxury"); [0] is "" (none)
  std::vector<LaterProblem> problems;  // in the file itself; every save is refused
  std::string lineEnd;                 // for new lines: the file's more common end
  std::string blockIndent;             // what most opening lines have before the keyword
  std::string fieldIndent;             // what most keyword lines inside blocks have

  LaterDocument() = default;
  LaterDocument(LaterDocument&&) noexcept = default;
  LaterDocument& operator=(LaterDocument&&) noexcept = default;
  // A copy's blocks have their values in the copy.
  LaterDocument(const LaterDocument& o);
  LaterDocument& operator=(const LaterDocument& o);

  std::string_view Line(std::size_t i) const {
    const LaterLine l = lines[i];
    return std::string_view(bytes).substr(l.begin, l.size);
  }
  // Line i's end: 1 LF, 2 CR LF, 0 none (the last line only).
  std::size_t EndSize(std::size_t i) const {
    const LaterLine l = lines[i];
    std::size_t past = std::size_t{l.begin} + l.size;
    return past == bytes.size() ? 0 : bytes[past] == '\r' ? 2 : 1;
  }
};

// A field's whole value, where it is longer than the field.
struct LaterWholeValue {
  FieldRef field;
  std::string value;
};

// What the save knows of the area at one position beside its record.
inline constexpr int kLaterNewArea = -1;
struct LaterSlot {
  int source = kLaterNewArea;         // the block it was read from, or a new area
  std::vector<LaterWholeValue> whole; // values the sysop gave longer than their fields
  // Stored since it was read or last saved: the save plans its block's lines
  // field by field; an area not edited keeps its block's lines as they are.
  bool edited = false;
  // Put at its position by the sysop since the read (moved, added, or given
  // another division): its block goes into `division` at its new place,
  // wherever its old one was; an area not placed keeps its block's place.
  bool placed = false;
  std::string division{};  // the whole name ("fido.retro"), "" for none; for a placed area
  // The second page's entries once the sysop changed one (until then the
  // codec gives them from the file): the first Override and the whole
  // values stay in the record and `whole`.
  HeldExtras extras{};
};

}  // namespace qv
