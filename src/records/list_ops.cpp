// The shift and the move, for both kinds of list.
#include "records/list_ops.h"

namespace qv {

template <class List>
void ShiftAreas(List& list, int first, int last, int delta) {
  using L = ListAccess<List>;
  for (int i = 0; i <= last - first; ++i) {
    int p = delta > 0 ? last - i : first + i;
    L::Load(list, p);
    AreaNumField& num = L::AreaNum(list);
    if (num.Get() != 0) num.Set(num.Get() + delta);
    L::Store(list, p + delta);
  }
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
