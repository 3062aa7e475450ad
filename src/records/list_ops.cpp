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

}  // namespace

// Blocks walk from the far end for an insert and from the near end for a
// kill, so no record is overwritten before it moved.
template <class List>
void ShiftAreas(List& list, int first, int last, int delta) {
  using L = ListAccess<List>;
  using Rec = typename L::Record;
  const int total = last - first + 1;
  if (total <= 0) return;
  const int perBlock = static_cast<int>(kShiftBlockBytes / sizeof(Rec));
  std::vector<Rec> block(static_cast<std::size_t>(std::min(perBlock, total)));
  std::vector<AreaNumField> oldNums(block.size());
  WorkFile& work = L::Work(list);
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
  L::Buffer(list) = delta > 0 ? block[0] : block[static_cast<std::size_t>(n - 1)];
}

template <class List>
MoveOutcome MoveAreaTo(List& list, int target, int& pos) {
  using L = ListAccess<List>;
  int& count = L::Count(list);
  if (target < 1) return MoveOutcome::NothingMoved;
  if (target > count) {
    if (count >= kMaxAreas) return MoveOutcome::ListFull;
    target = ++count;
  } else {
    L::Load(list, target);
    if (L::AreaNum(list).Get() != 0) return MoveOutcome::PositionTaken;
  }
  L::Load(list, pos);
  // An empty slot carries no area: it stays empty wherever it goes.
  if (L::AreaNum(list).Get() != 0) L::AreaNum(list).Set(target);
  L::Store(list, target);
  L::Clear(list);
  L::AreaNum(list).Set(0);
  L::Store(list, pos);
  pos = target;
  return MoveOutcome::Moved;
}

template void ShiftAreas(MsgAreaList&, int, int, int);
template void ShiftAreas(FileAreaList&, int, int, int);
template MoveOutcome MoveAreaTo(MsgAreaList&, int, int&);
template MoveOutcome MoveAreaTo(FileAreaList&, int, int&);

}  // namespace qv
