// Moving a file area into an empty slot or past the last area, after a list
// of the positions so the operator can see where there is room.
#include <string>

#include "areaedit/area_screens.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "fileedit/file_editor.h"

namespace qv {
namespace {

constexpr int kFirstListRow = 5;
constexpr int kRowsPerPage = 15;
constexpr int kPromptRow = 22;
constexpr int kNumberCol = 2, kNameCol = 16, kInfoCol = 49;

void PrintMoveRow(FileEditor& ed, int row) {
  Console& con = ed.con;
  const FileAreaRecord& rec = ed.files.FileRecordBuffer;
  int num = rec.AreaNum.Get();
  if (num == 0) {
    PrintAt(con, row, 3, "Empty");
    PrintAt(con, row, kNameCol, "Empty                  ");
    PrintAt(con, row, kInfoCol, "Empty                  ");
  } else if (num > 0) {
    PlaceCursor(con, row, kNumberCol);
    PrintNumber(con, num, false);
    PrintText(con, "     ");
    PrintAt(con, row, kNameCol, rec.AreaName.Get());
    PrintAt(con, row, kInfoCol, rec.FileInfo.Get());
  }
}

// Pages through positions 1 to the count, 15 rows at a time. The colours
// are set to bright white once and to yellow after every row, so only the
// very first row comes out white.
void ListFileMovePositions(FileEditor& ed, int pos) {
  const int count = ed.files.FileAreaCount;
  Console& con = ed.con;
  LoadScreenImage(con, kFileMoveImage);
  SetColours(con, 15, 0);
  int next = 1;
  for (;;) {
    for (int r = 0; r < kRowsPerPage; ++r) {
      int row = kFirstListRow + r;
      LoadFileRecord(ed.files, next);
      // A later page prints over the one before: a shorter row must not
      // leave the tail of the earlier one standing.
      if (next > kRowsPerPage) BlankMoveRows(con, row, row);
      PrintMoveRow(ed, row);
      SetColours(con, 14, 0);
      PlaceCursor(con, kPromptRow, 30);
      PrintText(con, "Move Area ", Ending::None);
      PrintNumber(con, pos, true);
      if (++next > count + 1) {
        // The row just printed showed the position after the last area.
        BlankMoveRows(con, row);
        return;
      }
    }
    if (ReadRawKey(con) != ' ') return;
  }
}

}  // namespace

void MoveFileArea(FileEditor& ed, int& FileAreaPos) {
  Console& con = ed.con;
  ListFileMovePositions(ed, FileAreaPos);
  SetColours(con, 14, 0);
  PlaceCursor(con, kPromptRow, 35);
  double answer = InputNumber(con, "Where ? ");
  MoveAreaAnswered(con, ed.files, answer, FileAreaPos);
  LoadScreenImage(con, kFileImage);
}

}  // namespace qv
