// The screen pieces both area editors share.
#include "areaedit/area_screens.h"

#include <string>
#include <utility>

#include "console/boxes.h"
#include "ctl/area_codec.h"
#include "records/list_ops.h"
#include "records/positions.h"

namespace qv {

bool RefuseFullList(Console& con, int count, std::string_view nothingDone) {
  if (count < kMaxAreas) return false;
  ShowNotice(con, "The area list is full (" + std::to_string(kMaxAreas) + " areas).", nothingDone);
  return true;
}

template <class Record>
void MoveAreaAnswered(Console& con, AreaList<Record>& list, double answer, int& pos) {
  int target = MoveTarget(answer, list.count);
  switch (MoveAreaTo(list, target, pos)) {
    case MoveOutcome::ListFull:
      // Passing the limit itself as the count makes the notice certain, so the result needs no
      // look.
      RefuseFullList(con, kMaxAreas, "Nothing was moved.");
      break;
    case MoveOutcome::PositionTaken:
      // A lossless form keeps the file's order, so an area can stand
      // anywhere: before the one at the position asked.
      if (CodecOf(list).lossless) {
        // Only a yes goes on to the move; any other answer ends here without a further notice.
        if (AskYesNo(con, "Move before area " + std::to_string(target) + "?") == Answer::Yes)
          MoveAreaBefore(list, target, pos);
        break;
      }
      ShowNotice(con, "Position " + std::to_string(target) + " holds an area: nothing moved.",
                 "Choose an empty slot or a number past the last.");
      break;
    case MoveOutcome::Moved:
    case MoveOutcome::NothingMoved:
      break;
  }
}

template void MoveAreaAnswered(Console&, MsgAreaList&, double, int&);
template void MoveAreaAnswered(Console&, FileAreaList&, double, int&);

void BlankMoveRows(Console& con, int fromRow, int toRow) {
  for (int row = fromRow; row <= toRow; ++row) {
    // Three fields, columns 2 to 11, 16 to 45 and 49 to 78; what stands between them is left
    // alone. A fromRow past toRow blanks nothing.
    for (auto [col, width] : {std::pair{2, 10}, std::pair{16, 30}, std::pair{49, 30}})
      PrintAt(con, row, col, std::string(width, ' '));
  }
}

// Printing the 22 blanks moves the cursor on, so it is placed a second time for the header that
// follows.
void BlankHeaderPlace(Console& con) {
  PlaceCursor(con, kHeaderRow, kHeaderCol);
  PrintText(con, std::string(kHeaderWidth, ' '), Ending::None);
  PlaceCursor(con, kHeaderRow, kHeaderCol);
}

// Prints from where the cursor stands, so it must be placed first. The numbers bring their own
// blanks: area 3 of 12 reads "File # 3 of 12 ".
void PrintNumberedHeader(Console& con, int areaNum, int count) {
  PrintText(con, "File #", Ending::None);
  PrintNumber(con, areaNum, false);
  PrintText(con, "of", Ending::None);
  PrintNumber(con, count, true);
}

}  // namespace qv
