// The pieces of the area lists that both editors share.
#include "records/area_list.h"

#include <string>

#include "console/boxes.h"
#include "console/positions.h"
#include "records/fields.h"

namespace qv {

// Edits an area list through the one record buffer its AreaFile functions share, so the same steps
// serve message and file areas; each load replaces what the buffer held. Shifting positions 3 to 5
// by +1 copies 5, 4, 3 to 6, 5, 4, and position 3 keeps its old record until something else is
// stored there.
void ShiftAreas(AppState& st, const AreaFile& list, int first, int last, int delta) {
  for (int i = 0; i <= last - first; ++i) {
    int p = delta > 0 ? last - i : first + i;
    list.load(st, p);
    AreaNumField& num = list.areaNum(st);
    if (num.Get() != 0) num.Set(num.Get() + delta);
    list.store(st, p + delta);
  }
}

bool RefuseFullList(Console& con, int count, std::string_view nothingDone) {
  // A count of 32766 still passes, as the new area can take 32767.
  if (count < kMaxAreas) return false;
  ShowNotice(con, "The area list is full (" + std::to_string(kMaxAreas) + " areas).", nothingDone);
  return true;
}

void MoveAreaTo(AppState& st, const AreaFile& list, double answer, int& count, int& pos) {
  int target = MoveTarget(answer, count);
  if (target < 1) return;
  if (target > count) {
    if (RefuseFullList(st.con, count, "Nothing was moved.")) return;
    ++count;
  } else {
    list.load(st, target);
    if (list.areaNum(st).Get() != 0) {
      ShowNotice(st.con, "Position " + std::to_string(target) + " holds an area: nothing moved.",
                 "Choose an empty slot or a number past the last.");
      return;
    }
  }
  // Looking at the target's record overwrote the buffer, so the area to move is loaded only now.
  list.load(st, pos);
  // An empty slot carries no area: it stays empty wherever it goes.
  if (list.areaNum(st).Get() != 0) list.areaNum(st).Set(target);
  list.store(st, target);
  list.clear(st);
  // The clear need not touch AreaNum, which may still hold target; only 0 marks the old position
  // empty.
  list.areaNum(st).Set(0);
  list.store(st, pos);
  pos = target;
}

void BlankMoveRows(Console& con, int fromRow, int toRow) {
  for (int row = fromRow; row <= toRow; ++row) {
    for (auto [col, width] : {std::pair{2, 10}, std::pair{16, 30}, std::pair{49, 30}})
      PrintAt(con, row, col, std::string(width, ' '));
  }
}

void BlankHeaderPlace(Console& con) {
  PlaceCursor(con, kHeaderRow, kHeaderCol);
  PrintText(con, std::string(kHeaderWidth, ' '), Ending::None);
  // Printing 22 blanks from column 45 moved the cursor on.
  PlaceCursor(con, kHeaderRow, kHeaderCol);
}

void PrintNumberedHeader(Console& con, int areaNum, int count) {
  PrintText(con, "File #", Ending::None);
  PrintNumber(con, areaNum, false);
  PrintText(con, "of", Ending::None);
  PrintNumber(con, count, true);
}

}  // namespace qv
