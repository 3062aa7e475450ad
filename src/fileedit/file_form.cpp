// The file-area form: drawing the record, moving the highlight over its nine
// fields and editing one field in the one-line box.
#include <iterator>
#include <string>

#include "areaedit/area_screens.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "ctl/ctl_lines.h"
#include "fileedit/file_editor.h"
#include "terminal/key.h"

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

void DrawFileHeader(FileEditor& ed) {
  Console& con = ed.con;
  PlaceCursor(con, kHeaderRow, kHeaderCol);
  if (ed.cfg.EditingDefaults == 1) {
    PrintText(con, "  Default");
    return;
  }
  int num = ed.files.FileRecordBuffer.AreaNum.Get();
  if (num >= 0) BlankHeaderPlace(con);
  if (num > 0) {
    PrintNumberedHeader(con, num, ed.files.FileAreaCount);
  } else if (num == 0) {
    PrintText(con, "   ***Deleted***   ");
  }
  // A negative number is no state the editor makes: the header stays as it is.
}

void HighlightFileField(FileEditor& ed, int selection) {
  Console& con = ed.con;
  const FileFormRow& f = kFileForm[selection - 1];
  SetColours(con, kFormFg, kHighlightBg);
  // Only the first field hides the cursor; the others leave it as it stands.
  if (selection == 1)
    PlaceCursor(con, f.row, f.col, 0);
  else
    PlaceCursor(con, f.row, f.col);
  PrintText(con, GetField(ed.files.FileRecordBuffer, f.field));
}

}  // namespace

void DrawFileForm(FileEditor& ed) {
  Console& con = ed.con;
  SetColours(con, kFormFg, kFormBg, 0);
  const FileFormRow& name = kFileForm[0];
  PlaceCursor(con, name.row, name.col);
  PrintText(con, GetField(ed.files.FileRecordBuffer, name.field));
  DrawFileHeader(ed);
  for (int i = 1; i < kFieldCount; ++i) {
    const FileFormRow& f = kFileForm[i];
    PlaceCursor(con, f.row, f.col);
    PrintText(con, GetField(ed.files.FileRecordBuffer, f.field));
  }
}

void SelectFileField(FileEditor& ed, int FileAreaPos) {
  Console& con = ed.con;
  const bool realArea = ed.cfg.EditingDefaults == 0;
  int selection = 1;
  for (;;) {
    DrawFileForm(ed);
    HighlightFileField(ed, selection);
    bool redraw = false;
    while (!redraw) {
      switch (ReadKey(con)) {
        case kKeyDown:  // also "P"
          selection = selection == kFieldCount ? 1 : selection + 1;
          redraw = true;
          break;
        case kKeyUp:  // also "H"
          selection = selection == 1 ? kFieldCount : selection - 1;
          redraw = true;
          break;
        case kKeyEnter:
          EditFileField(ed, selection);
          DrawFileForm(ed);
          redraw = true;
          break;
        case 'S':  // also Del
        case 's':  // also Ctrl+Left
          if (realArea) StoreFileRecord(ed.files, FileAreaPos);
          LoadScreenImage(con, kFileImage);
          DrawFileForm(ed);
          return;
        case kKeyEsc:  // drop every change since the record was loaded
          if (realArea) LoadFileRecord(ed.files, FileAreaPos);
          LoadScreenImage(con, kFileImage);
          DrawFileForm(ed);
          return;
        case 'X':  // also Shift+F5: leave the changes in the buffer only
          LoadScreenImage(con, kFileImage);
          return;
        default:
          break;
      }
    }
  }
}

void EditFileField(FileEditor& ed, int selection) {
  Console& con = ed.con;
  if (selection < 1 || selection > kFieldCount) return;
  const FileFormRow& f = kFileForm[selection - 1];
  std::string answer = AskTextInBox(con, f.label, GetField(ed.files.FileRecordBuffer, f.field), f.entryCol);
  // As in the message areas: filearea.ctl keeps no leading blanks.
  if (!answer.empty()) SetField(ed.files.FileRecordBuffer, f.field, TrimLeadingBlanks(answer));
  LoadScreenImage(con, kFileImage);
}

}  // namespace qv
