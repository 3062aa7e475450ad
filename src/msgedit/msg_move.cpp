// Moving the shown area into an empty slot or past the last one, and the
// two-column list of all areas.
#include <string>

#include "areaedit/area_screens.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "msgedit/msg_editor.h"

namespace qv {
namespace {

constexpr int kFirstMoveRow = 5, kLastMoveRow = 19;
constexpr int kPageRows = kLastMoveRow - kFirstMoveRow + 1;

void PrintMoveRow(MsgEditor& ed, int row, int MsgAreaPos) {
  Console& con = ed.con;
  const MsgAreaRecord& rec = ed.msgs.MsgRecordBuffer;
  int areaNum = rec.AreaNum.Get();
  if (areaNum > 0) {
    PlaceCursor(con, row, 2);
    PrintNumber(con, areaNum, false);
    PrintAt(con, row, 16, rec.AreaName.Get());
    PrintAt(con, row, 49, rec.MsgInfo.Get());
  } else {
    // A number below 0 is no live area either; show it as a slot rather
    // than leave the previous page's row standing.
    for (int col : {3, 16, 49}) PrintAt(con, row, col, "Empty");
  }
  SetColours(con, 14, 0);
  PlaceCursor(con, 22, 30);
  PrintText(con, "Move Area ", Ending::None);
  PrintNumber(con, MsgAreaPos, true);
}

// Pages through the list until the position after the last area has been
// passed or a key other than Space ends the paging.
void ListMovePages(MsgEditor& ed, int MsgAreaPos) {
  const int MsgAreaCount = ed.msgs.MsgAreaCount;
  int k = 1;
  for (;;) {
    for (int r = kFirstMoveRow; r <= kLastMoveRow; ++r) {
      LoadMsgRecord(ed.msgs, k);
      // A later page prints over the one before: a short "Empty" or number
      // must not leave the tail of the earlier row standing.
      if (k > kPageRows) BlankMoveRows(ed.con, r, r);
      PrintMoveRow(ed, r, MsgAreaPos);
      if (++k > MsgAreaCount + 1) {
        BlankMoveRows(ed.con, r);
        return;
      }
    }
    if (ReadRawKey(ed.con) != kKeySpace) return;
  }
}

}  // namespace

void MoveMsgArea(MsgEditor& ed, int& MsgAreaPos) {
  Console& con = ed.con;
  SetColours(con, 14, 0);
  LoadScreenImage(con, kMsgMoveImage);
  ListMovePages(ed, MsgAreaPos);

  SetColours(con, 14, 0);
  PlaceCursor(con, 22, 45);
  double answer = InputNumber(con, "Where ? ");
  MoveAreaAnswered(con, ed.msgs, answer, MsgAreaPos);
  LoadScreenImage(con, kMsgImage);
}

void ListMsgAreas(MsgEditor& ed) {
  const int MsgAreaCount = ed.msgs.MsgAreaCount;
  Console& con = ed.con;
  int k = 1;
  for (;;) {
    for (int col : {3, 40}) {
      for (int r = 3; r <= 8; ++r) {
        LoadMsgRecord(ed.msgs, k);
        PlaceCursor(con, r, col);
        PrintNumber(con, ed.msgs.MsgRecordBuffer.AreaNum.Get(), false);
        PrintText(con, ed.msgs.MsgRecordBuffer.AreaName.Get());
        if (k == MsgAreaCount) return;
        ++k;
      }
    }
    if (ReadRawKey(con) != kKeySpace) return;
  }
}

}  // namespace qv
