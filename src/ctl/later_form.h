// msgarea.ctl and filearea.ctl in the later form (MsgArea NAME ... End
// MsgArea blocks, divisions, Style words), read into a document that keeps
// every byte of the file, and saved back so that only the lines an edit owns
// change. No screen here: the editors hold the records (in their work files)
// and, per position, a LaterSlot; the save takes both.
//
//   LaterDocument doc = ParseLaterForm(bytes, LaterKind::Msg);
//   for each block b: record b+1 := LaterMsgRecord(doc, b);
//                     slot b := {b, LaterLongValues(doc, b)}
//   ... the sysop edits, kills, inserts, moves (slots move with records) ...
//   if (CheckLaterSave(doc, slots, recordAt).empty())
//     bytes = SaveLaterForm(doc, slots, recordAt);
//   // or written out piece by piece, never built whole:
//   LaterPlan plan = PlanLaterPieces(doc, slots, recordAt);
//   if (plan.problems.empty()) plan.pieces.Each(doc.bytes, write);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ctl/later_pieces.h"
#include "records/area_values.h"
#include "records/file_record.h"
#include "records/later_document.h"
#include "records/msg_record.h"

namespace qv {

// The file's first line that is neither blank nor a comment opens a later
// form block or division: MsgArea, FileArea, MsgDivisionBegin or
// FileDivisionBegin, in any case. Either kind counts for either file.
bool IsLaterForm(std::string_view bytes);

// Reads the bytes as the later form of the kind's file, whatever they hold;
// throws Failure only for a file of 4 GiB or more.
LaterDocument ParseLaterForm(std::string bytes, LaterKind kind);
// The same read with the byte-at-a-time twin of its scanner, for the test
// that holds the two equal.
LaterDocument ParseLaterFormPlain(std::string bytes, LaterKind kind);

// The record of block b, as the forms show it; AreaNum is b + 1. Each value
// is cut to its field as the records cut.
MsgAreaRecord LaterMsgRecord(const LaterDocument& doc, std::size_t b);
FileAreaRecord LaterFileRecord(const LaterDocument& doc, std::size_t b);

// The kind of file a record's areas are kept in, and block b's record of
// that kind.
template <class Rec>
constexpr LaterKind LaterKindOf() {
  return std::is_same_v<Rec, MsgAreaRecord> ? LaterKind::Msg : LaterKind::File;
}
template <class Rec>
Rec LaterRecord(const LaterDocument& doc, std::size_t b) {
  if constexpr (std::is_same_v<Rec, MsgAreaRecord>) return LaterMsgRecord(doc, b);
  else return LaterFileRecord(doc, b);
}

// The whole values of block b that are longer than their fields.
std::vector<LaterWholeValue> LaterLongValues(const LaterDocument& doc, std::size_t b);
inline const std::string& LaterDivision(const LaterDocument& doc, std::size_t b) {
  return doc.divisions[doc.blocks[b].division];
}

// The slots of the areas a save writes, in list order: all of a table, or
// the slots of some positions (1, 2, ...) of a list's table, a position
// past its end a new area's. A save of a list picks its live areas' slots
// so, without a copy of the table.
class LaterSlots {
 public:
  LaterSlots(std::span<const LaterSlot> all) : table_(all), count_(all.size()) {}
  LaterSlots(const std::vector<LaterSlot>& all) : LaterSlots(std::span<const LaterSlot>(all)) {}
  LaterSlots(std::span<const LaterSlot> table, std::span<const int> positions)
      : table_(table), positions_(positions), count_(positions.size()), picked_(true) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const LaterSlot& operator[](std::size_t n) const {
    if (!picked_) return table_[n];
    static const LaterSlot kNew;
    const auto i = static_cast<std::size_t>(positions_[n] - 1);
    return i < table_.size() ? table_[i] : kNew;
  }

 private:
  std::span<const LaterSlot> table_;
  std::span<const int> positions_;
  std::size_t count_ = 0;
  bool picked_ = false;
};

// The record at 0-based position n of the new list.
using LaterMsgAt = std::function<MsgAreaRecord(std::size_t n)>;
using LaterFileAt = std::function<FileAreaRecord(std::size_t n)>;

// The problems that would make a save of these areas, in this order, lose
// something or read back otherwise: the document's own, then those of the
// areas (a block given twice or not in the file, a value with a line end, a
// Type that is no storage word, visibility flags no Style line can say, the
// first of several Override lines cleared). Empty: the save may go ahead.
std::vector<LaterProblem> CheckLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots,
                                         const LaterMsgAt& recordAt);
std::vector<LaterProblem> CheckLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots,
                                         const LaterFileAt& recordAt);

// A block the save wrote itself (a new area's, or an edited one's): the
// position of its area and where its lines lie in the new bytes.
struct LaterWritten {
  std::size_t pos, begin, end;
};

// The save of these areas planned once: its problems as CheckLaterSave
// finds them and, when there are none, the new file's bytes as
// SaveLaterForm writes them and the blocks it wrote itself. Every other
// block is the file's own lines, copied as they were.
struct LaterSave {
  std::vector<LaterProblem> problems;
  std::string bytes;
  std::vector<LaterWritten> written;
};
LaterSave PlanLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterMsgAt& recordAt);
LaterSave PlanLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterFileAt& recordAt);

// The same plan with the new file as pieces of the document's bytes and
// the save's own: what a save writes out without building it whole. The
// pieces hold no bytes of the document; they are put together with its
// bytes (doc.bytes, or those bytes moved out of it).
struct LaterPlan {
  std::vector<LaterProblem> problems;
  LaterPieces pieces;
  std::vector<LaterWritten> written;  // where in the new bytes, as LaterSave's
};
LaterPlan PlanLaterPieces(const LaterDocument& doc, LaterSlots slots, const LaterMsgAt& recordAt);
LaterPlan PlanLaterPieces(const LaterDocument& doc, LaterSlots slots, const LaterFileAt& recordAt);

// The blocks a planned save wrote itself, read back: what one of them
// holds otherwise than its area (not one whole block, a field whose value
// as the file holds it differs, a Style that reads as other flags). Empty:
// the save loses nothing. kind is the file's.
std::vector<LaterProblem> ReadBackProblems(const LaterSave& plan, LaterKind kind, std::span<const LaterSlot> slots,
                                           const LaterMsgAt& recordAt);
std::vector<LaterProblem> ReadBackProblems(const LaterSave& plan, LaterKind kind, std::span<const LaterSlot> slots,
                                           const LaterFileAt& recordAt);
// The same for a plan in pieces, put together with file, the bytes of the
// document it was planned from.
std::vector<LaterProblem> ReadBackProblems(const LaterPlan& plan, std::string_view file, LaterKind kind,
                                           LaterSlots slots, const LaterMsgAt& recordAt);
std::vector<LaterProblem> ReadBackProblems(const LaterPlan& plan, std::string_view file, LaterKind kind,
                                           LaterSlots slots, const LaterFileAt& recordAt);

// The new file's bytes. Lines outside blocks stay; a block whose area is at
// none of the positions goes; an area read and not moved keeps its block,
// changed only in the lines of the fields that changed: an area whose slot
// is not edited keeps its lines, an edited one has each field compared with
// the value read (FileValue: a whole value counts while its field holds its
// cut). Moved and new areas are
// written right after the block of the area before them (before the first
// one's, at position 0). Throws Failure naming the first problem when
// CheckLaterSave finds any.
std::string SaveLaterForm(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterMsgAt& recordAt);
std::string SaveLaterForm(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterFileAt& recordAt);

}  // namespace qv
