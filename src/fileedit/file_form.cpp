// The file-area form: drawing the record, moving the highlight over its nine
// fields and editing one field in the one-line box.
#include <iterator>
#include <string>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "fileedit/file_editor.h"
#include "records/area_list.h"
#include "records/record_ops.h"
#include "shell/app_state.h"

namespace qv {
namespace {

constexpr int kFormFg = 14, kFormBg = 4;       // yellow on red
constexpr int kHighlightBg = 1;                // yellow on blue

struct FileFormRow {
  FieldRef field;
  int row;
  int col;
  const char* label;  // printed in the edit box at column 20
  int entryCol;       // where typing starts: right after the label...
};

// ...except for FileOverride, whose label has no closing blank and whose
// entry still starts one column on, as the operators know it.
const FileFormRow kFileForm[] = {
    {QV_FILE_FIELD(AreaName), 2, 15, "Area Name : ", 32},
    {QV_FILE_FIELD(FileInfo), 4, 24, "FileInfo : ", 31},
    {QV_FILE_FIELD(Download), 6, 24, "DownLoad Path : ", 36},
    {QV_FILE_FIELD(Upload), 8, 24, "UpLoad Path : ", 34},
    {QV_FILE_FIELD(FileAccess), 10, 24, "FileAccess : ", 33},
    {QV_FILE_FIELD(FileList), 12, 24, "FileList : ", 31},
    {QV_FILE_FIELD(FileBarricade), 14, 24, "FileBarricade : ", 36},
    {QV_FILE_FIELD(FileMenuName), 16, 24, "FileMenuName : ", 35},
    {QV_FILE_FIELD(FileOverride), 18, 24, "FileOveride :", 34},
};
constexpr int kFieldCount = static_cast<int>(std::size(kFileForm));

void DrawFileHeader(AppState& st, int count) {
  Console& con = st.con;
  PlaceCursor(con, kHeaderRow, kHeaderCol);
  if (st.EditingDefaults == 1) {
    PrintText(con, "  Default");
    return;
  }
  int num = st.FileRecordBuffer.AreaNum.Get();
  if (num >= 0) BlankHeaderPlace(con);
  if (num > 0) {
    PrintNumberedHeader(con, num, count);
  } else if (num == 0) {
    PrintText(con, "   ***Deleted***   ");
  }
  // A negative number is no state the editor makes: the header stays as it is.
}

void HighlightFileField(AppState& st, int selection) {
  Console& con = st.con;
  const FileFormRow& f = kFileForm[selection - 1];
  SetColours(con, kFormFg, kHighlightBg);
  // Only the first field hides the cursor; the others leave it as it stands.
  if (selection == 1)
    PlaceCursor(con, f.row, f.col, 0);
  else
    PlaceCursor(con, f.row, f.col);
  PrintText(con, GetField(st.FileRecordBuffer, f.field));
}

}  // namespace

void DrawFileForm(AppState& st, int count) {
  Console& con = st.con;
  SetColours(con, kFormFg, kFormBg, 0);
  const FileFormRow& name = kFileForm[0];
  PlaceCursor(con, name.row, name.col);
  PrintText(con, GetField(st.FileRecordBuffer, name.field));
  DrawFileHeader(st, count);
  for (int i = 1; i < kFieldCount; ++i) {
    const FileFormRow& f = kFileForm[i];
    PlaceCursor(con, f.row, f.col);
    PrintText(con, GetField(st.FileRecordBuffer, f.field));
  }
}

void SelectFileField(AppState& st, int FileAreaCount, int FileAreaPos) {
  Console& con = st.con;
  const bool realArea = st.EditingDefaults == 0;
  int selection = 1;
  for (;;) {
    DrawFileForm(st, FileAreaCount);
    HighlightFileField(st, selection);
    bool redraw = false;
    while (!redraw) {
      switch (ReadKey(con)) {
        case 80:  // Down or "P"
          selection = selection == kFieldCount ? 1 : selection + 1;
          redraw = true;
          break;
        case 72:  // Up or "H"
          selection = selection == 1 ? kFieldCount : selection - 1;
          redraw = true;
          break;
        case 13:
          EditFileField(st, selection);
          DrawFileForm(st, FileAreaCount);
          redraw = true;
          break;
        case 83:   // "S" or Del
        case 115:  // "s"
          if (realArea) StoreFileRecord(st, FileAreaPos);
          LoadScreenImage(con, kFileImage);
          DrawFileForm(st, FileAreaCount);
          return;
        case 27:  // drop every change since the record was loaded
          if (realArea) LoadFileRecord(st, FileAreaPos);
          LoadScreenImage(con, kFileImage);
          DrawFileForm(st, FileAreaCount);
          return;
        case 88:  // "X": leave the changes in the buffer only
          LoadScreenImage(con, kFileImage);
          return;
        default:
          break;
      }
    }
  }
}

void EditFileField(AppState& st, int selection) {
  Console& con = st.con;
  if (selection < 1 || selection > kFieldCount) return;
  const FileFormRow& f = kFileForm[selection - 1];
  std::string answer = AskTextInBox(con, f.label, GetField(st.FileRecordBuffer, f.field), f.entryCol);
  if (!answer.empty()) SetField(st.FileRecordBuffer, f.field, answer);
  LoadScreenImage(con, kFileImage);
}

}  // namespace qv
