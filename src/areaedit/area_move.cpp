// The move page: its rows, its paging and the move after the answer.
#include "areaedit/area_move.h"

#include "areaedit/area_screens.h"
#include "terminal/key.h"

namespace qv {

namespace {

constexpr int kFirstMoveRow = 5, kLastMoveRow = 19;
constexpr int kPageRows = kLastMoveRow - kFirstMoveRow + 1;
constexpr int kPromptRow = 22, kPromptCol = 30;
constexpr int kPageFg = kYellow, kPageBg = kBlack;

// Pages through positions 1 to the count until the position after the last
// area has been shown or a key other than Space ends the paging. The
// colours go to yellow after every row, so only a first-row colour of the
// kind's own shows, and only on the first row.
template <class Record>
void ListMovePositions(AreaEditor<Record>& ed, int pos) {
  Console& con = ed.con;
  const MovePage<Record>& page = ed.kind.move;
  LoadScreenImage(con, page.image);
  SetColours(con, page.firstRowFg, kPageBg);
  int next = 1;
  for (;;) {
    for (int row = kFirstMoveRow; row <= kLastMoveRow; ++row) {
      LoadRecord(ed.list, next);
      // A later page prints over the one before: a shorter row must not
      // leave the tail of the earlier one standing.
      if (next > kPageRows) BlankMoveRows(con, row, row);
      page.printRow(con, ed.list.buffer, row);
      SetColours(con, kPageFg, kPageBg);
      PlaceCursor(con, kPromptRow, kPromptCol);
      PrintText(con, "Move Area ", Ending::None);
      PrintNumber(con, pos, true);
      if (++next > ed.list.count + 1) {
        // The row just printed showed the position after the last area.
        BlankMoveRows(con, row);
        return;
      }
    }
    if (ReadRawKey(con) != kKeySpace) return;
  }
}

}  // namespace

template <class Record>
void MoveArea(AreaEditor<Record>& ed, int& pos) {
  Console& con = ed.con;
  ListMovePositions(ed, pos);
  SetColours(con, kPageFg, kPageBg);
  PlaceCursor(con, kPromptRow, ed.kind.move.whereCol);
  double answer = InputNumber(con, "Where ? ");
  MoveAreaAnswered(con, ed.list, answer, pos);
  LoadScreenImage(con, ed.kind.image);
}

template void MoveArea(AreaEditor<MsgAreaRecord>&, int&);
template void MoveArea(AreaEditor<FileAreaRecord>&, int&);

}  // namespace qv
