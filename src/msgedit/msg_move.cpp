// Moving the shown area into an empty slot or past the last one, and the
// two-column list of all areas.
#include <string>

#include "console/console.h"
#include "console/screen_files.h"
#include "msgedit/msg_editor.h"
#include "records/area_list.h"
#include "records/record_ops.h"
#include "shell/app_state.h"

namespace qv {
namespace {

constexpr int kFirstMoveRow = 5, kLastMoveRow = 19;
constexpr int kPageRows = kLastMoveRow - kFirstMoveRow + 1;

void PrintMoveRow(AppState& st, int row, int MsgAreaPos) {
  Console& con = st.con;
  const MsgAreaRecord& rec = st.MsgRecordBuffer;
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
void ListMovePages(AppState& st, int MsgAreaCount, int MsgAreaPos) {
  int k = 1;
  for (;;) {
    for (int r = kFirstMoveRow; r <= kLastMoveRow; ++r) {
      LoadMsgRecord(st, k);
      // A later page prints over the one before: a short "Empty" or number
      // must not leave the tail of the earlier row standing.
      if (k > kPageRows) BlankMoveRows(st.con, r, r);
      PrintMoveRow(st, r, MsgAreaPos);
      if (++k > MsgAreaCount + 1) {
        BlankMoveRows(st.con, r);
        return;
      }
    }
    if (ReadRawKey(st.con) != ch::Space) return;
  }
}

}  // namespace

void MoveMsgArea(AppState& st, int& MsgAreaCount, int& MsgAreaPos) {
  Console& con = st.con;
  SetColours(con, 14, 0);
  LoadScreenImage(con, kMsgMoveImage);
  ListMovePages(st, MsgAreaCount, MsgAreaPos);

  SetColours(con, 14, 0);
  PlaceCursor(con, 22, 45);
  double answer = InputNumber(con, "Where ? ");
  MoveAreaTo(st, kMsgAreas, answer, MsgAreaCount, MsgAreaPos);
  LoadScreenImage(con, kMsgImage);
}

void ListMsgAreas(AppState& st, int MsgAreaCount) {
  Console& con = st.con;
  int k = 1;
  for (;;) {
    for (int col : {3, 40}) {
      for (int r = 3; r <= 8; ++r) {
        LoadMsgRecord(st, k);
        PlaceCursor(con, r, col);
        PrintNumber(con, st.MsgRecordBuffer.AreaNum.Get(), false);
        PrintText(con, st.MsgRecordBuffer.AreaName.Get());
        if (k == MsgAreaCount) return;
        ++k;
      }
    }
    if (ReadRawKey(con) != ch::Space) return;
  }
}

}  // namespace qv
