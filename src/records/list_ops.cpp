// The shift and the move, for both kinds of list.
#include "records/list_ops.h"

#include <algorithm>
#include <vector>

#include "base/failure.h"

namespace qv {

namespace {

// Writes the renumbered block to its new place. A write that stops partway
// (a full disk, an I/O error) has put a first part of the block in place.
// Moving down, each record it overwrote had already been put one position
// lower (by this write or an earlier one), so every area is still whole in
// the file. Moving up, the record where the write stopped was overwritten
// before its own copy reached the file: so the block goes back where it
// came from, and the file is as the record-by-record shift left it when it
// failed: the records above shifted, the rest in place, the record between
// them twice (or torn, and whole beside it). Only if that write fails too
// can one record be lost. Either way the failure ends the run with the count
// unchanged and the control file untouched; the next start fills the work
// file anew from it.
template <class Rec>
void StoreShifted(WorkFile& work, int from, int delta, std::vector<Rec>& block, int n,
                  const std::vector<AreaNumField>& oldNums) {
  try {
    work.StoreBlock(from + delta, n, block.data());
  } catch (const Failure&) {
    if (delta > 0) {
      for (int i = 0; i < n; ++i) block[i].AreaNum = oldNums[i];
      try {
        work.StoreBlock(from, n, block.data());
      } catch (const Failure&) {
        // The first failure is the one to report.
      }
    }
    throw;
  }
}

// The slots go with their records; the positions left behind (the insert's
// own, the kill's last) hold a new area.
template <class Record>
void ShiftSlots(AreaList<Record>& list, int first, int last, int delta) {
  if (!list.keepsSlots) return;
  SlotFor(list, std::max(last, last + delta));
  auto at = list.slots.begin();
  if (delta > 0) {
    std::move_backward(at + (first - 1), at + last, at + last + delta);
    for (int p = first; p < first + delta; ++p) list.slots[static_cast<std::size_t>(p - 1)] = {};
  } else {
    std::move(at + (first - 1), at + last, at + (first - 1 + delta));
    for (int p = last + delta + 1; p <= last; ++p) list.slots[static_cast<std::size_t>(p - 1)] = {};
  }
}

}  // namespace

// Blocks walk from the far end for an insert and from the near end for a
// kill, so no record is overwritten before it moved.
template <class Record>
void ShiftAreas(AreaList<Record>& list, int first, int last, int delta) {
  const int total = last - first + 1;
  if (total < 0) return;
  // An insert or kill at the end moves no record, but its position changes
  // hands all the same.
  if (total == 0) return ShiftSlots(list, first, last, delta);
  const int perBlock = static_cast<int>(kShiftBlockBytes / sizeof(Record));
  std::vector<Record> block(static_cast<std::size_t>(std::min(perBlock, total)));
  std::vector<AreaNumField> oldNums(block.size());
  WorkFile& work = list.work;
  int n = 0;
  for (int done = 0; done < total; done += n) {
    n = std::min(perBlock, total - done);
    int from = delta > 0 ? last - done - n + 1 : first + done;
    work.LoadBlock(from, n, block.data());
    for (int i = 0; i < n; ++i) {
      AreaNumField& num = block[i].AreaNum;
      oldNums[i] = num;
      if (num.Get() != 0) num.Set(num.Get() + delta);
    }
    StoreShifted(work, from, delta, block, n, oldNums);
  }
  // The last record moved: the lowest for an insert, the highest for a kill.
  list.buffer = delta > 0 ? block[0] : block[static_cast<std::size_t>(n - 1)];
  ShiftSlots(list, first, last, delta);
}

namespace {

// Whether position pos holds an area; the buffer stays as it is.
template <class Record>
bool Live(const AreaList<Record>& list, int pos) {
  Record r;
  const_cast<WorkFile&>(list.work).Load(pos, &r);
  return r.AreaNum.Get() != 0;
}

}  // namespace

template <class Record>
MoveOutcome MoveAreaTo(AreaList<Record>& list, int target, int& pos) {
  int& count = list.count;
  if (target < 1) return MoveOutcome::NothingMoved;
  if (target > count) {
    if (count >= kMaxAreas) return MoveOutcome::ListFull;
    target = ++count;
  } else {
    LoadRecord(list, target);
    if (list.buffer.AreaNum.Get() != 0) return MoveOutcome::PositionTaken;
  }
  LoadRecord(list, pos);
  AreaNumField& num = list.buffer.AreaNum;
  // An empty slot carries no area: it stays empty wherever it goes.
  if (num.Get() != 0) num.Set(target);
  StoreRecord(list, target);
  ClearRecord(list);
  num.Set(0);
  StoreRecord(list, pos);  // a later-form slot went with the record, and the clear left a new one
  pos = target;
  if (list.keepsSlots && Live(list, target)) PlaceArea(list, target);
  return MoveOutcome::Moved;
}

template <class Record>
MoveOutcome MoveAreaBefore(AreaList<Record>& list, int before, int& pos) {
  if (before < 1 || before > list.count + 1 || before == pos || before == pos + 1) return MoveOutcome::NothingMoved;
  LoadRecord(list, pos);
  Record moving = list.buffer;
  LaterSlot slot = list.bufferSlot;
  // The areas between close up: towards the old place, one position each.
  int target = before < pos ? before : before - 1;
  if (before < pos) ShiftAreas(list, before, pos - 1, +1);
  else ShiftAreas(list, pos + 1, before - 1, -1);
  list.buffer = moving;
  list.bufferSlot = std::move(slot);
  if (list.buffer.AreaNum.Get() != 0) list.buffer.AreaNum.Set(target);
  StoreRecord(list, target);
  if (list.buffer.AreaNum.Get() != 0) PlaceArea(list, target);
  pos = target;
  return MoveOutcome::Moved;
}

template <class Record>
std::string SourceDivision(const AreaList<Record>& list, int source) {
  if (source < 0) return {};
  const auto s = static_cast<std::size_t>(source);
  // Through the divisions as edited: a renamed one renames its areas.
  const AreaDivisions& divs = list.divisions;
  if (list.later) return s < list.later->blocks.size() ? divs.Now(list.later->divisions[list.later->blocks[s].division]) : "";
  if (list.toml) return s < list.toml->areas.size() ? divs.Now(list.toml->DivisionOf(s)) : "";
  return {};
}

template <class Record>
std::string DivisionOf(const AreaList<Record>& list, const LaterSlot& slot, int pos) {
  if (!list.keepsSlots) return {};
  if (slot.placed) return slot.division;
  if (slot.source >= 0) return SourceDivision(list, slot.source);
  // A new area nobody placed follows the area before it (the first one's,
  // at the top), as the save writes it.
  for (int p = pos - 1; p >= 1; --p)
    if (Live(list, p)) return DivisionAt(list, p);
  for (int p = pos + 1; p <= list.count; ++p)
    if (const LaterSlot& s = SlotAt(list, p); (s.placed || s.source >= 0) && Live(list, p)) return DivisionAt(list, p);
  return {};
}

template <class Record>
std::string DivisionAt(const AreaList<Record>& list, int pos) {
  return DivisionOf(list, SlotAt(list, pos), pos);
}

template <class Record>
void PlaceArea(AreaList<Record>& list, int pos) {
  // Only where an area's place in the file says its division; a fork's
  // area names its own by a key, whatever its place.
  if (!list.keepsSlots || !list.divisions.present || list.divisions.rules.keyed) return;
  std::string division;
  bool found = false;
  for (int p = pos + 1; p <= list.count && !found; ++p)
    if (Live(list, p)) division = DivisionAt(list, p), found = true;
  for (int p = pos - 1; p >= 1 && !found; --p)
    if (Live(list, p)) division = DivisionAt(list, p), found = true;
  LaterSlot& slot = SlotFor(list, pos);
  slot.placed = true;
  slot.division = std::move(division);
  if (list.buffer.AreaNum.Get() == pos) list.bufferSlot = slot;
}

template void ShiftAreas(MsgAreaList&, int, int, int);
template void ShiftAreas(FileAreaList&, int, int, int);
template MoveOutcome MoveAreaTo(MsgAreaList&, int, int&);
template MoveOutcome MoveAreaTo(FileAreaList&, int, int&);
template MoveOutcome MoveAreaBefore(MsgAreaList&, int, int&);
template MoveOutcome MoveAreaBefore(FileAreaList&, int, int&);
template std::string SourceDivision(const MsgAreaList&, int);
template std::string SourceDivision(const FileAreaList&, int);
template std::string DivisionAt(const MsgAreaList&, int);
template std::string DivisionAt(const FileAreaList&, int);
template std::string DivisionOf(const MsgAreaList&, const LaterSlot&, int);
template std::string DivisionOf(const FileAreaList&, const LaterSlot&, int);
template void PlaceArea(MsgAreaList&, int);
template void PlaceArea(FileAreaList&, int);

}  // namespace qv
