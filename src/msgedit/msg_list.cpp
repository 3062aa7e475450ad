// The two-column list of all message areas (Z in the browser).
#include "console/console.h"
#include "msgedit/msg_editor.h"
#include "terminal/key.h"

namespace qv {

void ListMsgAreas(MsgEditor& ed) {
  const int count = ed.list.count;
  Console& con = ed.con;
  int k = 1;
  for (;;) {
    for (int col : {3, 40}) {
      for (int r = 3; r <= 8; ++r) {
        LoadRecord(ed.list, k);
        PlaceCursor(con, r, col);
        PrintNumber(con, ed.list.buffer.AreaNum.Get(), false);
        PrintText(con, ed.list.buffer.AreaName.Get());
        // The browser ends after the list and the main menu is drawn at
        // once: the last page waits for a key, or it could not be read.
        if (k == count) {
          ReadRawKey(con);
          return;
        }
        ++k;
      }
    }
    if (ReadRawKey(con) != kKeySpace) return;
  }
}

}  // namespace qv
