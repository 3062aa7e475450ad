// The Setup screen: the Maximus path and the two default records.
#include "setup/setup_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "config/config.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "fileedit/file_editor.h"
#include "msgedit/msg_editor.h"
#include "terminal/key.h"

namespace qv {

namespace {

constexpr const char* kMenuMarker = "  ***  ";
constexpr int kMarkerCol = 21;
constexpr std::array<int, 3> kItemRows = {8, 10, 12};
constexpr int kItems = static_cast<int>(kItemRows.size());

constexpr int kPathRow = 11;
constexpr int kPathLabelCol = 19;
constexpr int kPathCol = 37;
// The box's right frame stands in column 67; the old path must stop short of it.
constexpr std::size_t kPathShown = 67 - kPathCol;

void DrawSetupMenu(Console& con, int choice) {
  LoadScreenImage(con, kSetupImage);
  SetColours(con, 15, 4);
  PlaceCursor(con, kItemRows[choice - 1], kMarkerCol);
  PrintText(con, kMenuMarker);
}

void EnterMaximusPath(Console& con, Config& cfg) {
  DrawOneLineBox(con);
  PlaceCursor(con, kPathRow, kPathLabelCol);
  PrintText(con, "Path to Maximus :");
  PlaceCursor(con, kPathRow, kPathCol);
  // Cut, not wrapped: a long path would otherwise break the frame and the row below.
  PrintText(con, std::string_view(cfg.MaximusPath).substr(0, kPathShown));
  PlaceCursor(con, kPathRow, kPathCol);
  std::string entry = InputText(con, "");
  if (entry.empty()) return;
  // The control files are named by putting the path right in front of them.
  if (entry.back() != '\\') entry.push_back('\\');
  cfg.MaximusPath = entry;
}

// The selection number is Setup's own, so a second use starts where the first ended.
// The default record is edited in the list's one buffer, on the list's form.
void EditMsgDefaults(MsgEditor ed, int& selection) {
  LoadScreenImage(ed.con, kMsgEditImage);
  ed.cfg.EditingDefaults = 1;
  ApplyMsgDefaults(ed.cfg, ed.msgs.MsgRecordBuffer);
  DrawMsgForm(ed);
  SelectMsgField(ed, selection, 0);
  ed.cfg.EditingDefaults = 0;
  // Whichever way the form was left, the edited record becomes the defaults.
  StoreMsgDefaults(ed.cfg, ed.msgs.MsgRecordBuffer);
}

void EditFileDefaults(FileEditor ed) {
  LoadScreenImage(ed.con, kFileImage);
  ed.cfg.EditingDefaults = 1;
  ApplyFileDefaults(ed.cfg, ed.files.FileRecordBuffer);
  DrawFileForm(ed);
  SelectFileField(ed, 0);
  ed.cfg.EditingDefaults = 0;
  StoreFileDefaults(ed.cfg, ed.files.FileRecordBuffer);
}

}  // namespace

void RunSetup(Console& con, Config& cfg, MsgAreaList& msgs, FileAreaList& files) {
  int choice = 1;
  int msgSelection = 0;
  for (;;) {
    DrawSetupMenu(con, choice);
    switch (ReadKey(con)) {
      case kKeyDown:  // also "P"
        choice = choice % kItems + 1;
        break;
      case kKeyUp:  // also "H"
        choice = (choice + kItems - 2) % kItems + 1;
        break;
      case kKeyEnter:
        if (choice == 1) EnterMaximusPath(con, cfg);
        if (choice == 2) EditMsgDefaults(MsgEditor{con, cfg, msgs}, msgSelection);
        if (choice == 3) EditFileDefaults(FileEditor{con, cfg, files});
        break;
      case kKeyEsc:
        // The new values stay in force either way; the answer only decides the file.
        if (AskSaveChanges(con) == 0) WriteConfiguration(cfg);
        cfg.EditingDefaults = 0;
        return;
      default:
        break;  // every other key just redraws
    }
  }
}

}  // namespace qv
