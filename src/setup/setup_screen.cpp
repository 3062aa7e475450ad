// The Setup screen: the Maximus path and the two default records.
#include "setup/setup_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "areaedit/area_form.h"
#include "config/config.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "ctl/area_codec.h"
#include "files/dos_files.h"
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

constexpr int kNoBoardRow = 17;

void DrawSetupMenu(Console& con, int choice, const Config& cfg) {
  LoadScreenImage(con, kSetupImage);
  SetColours(con, kWhite, kRed);
  PlaceCursor(con, kItemRows[choice - 1], kMarkerCol);
  PrintText(con, kMenuMarker);
  // Said as soon as such a path is entered, before anything is saved there.
  if (!DosFileExists(cfg.MaximusPath + "msgarea.ctl") && !DosFileExists(cfg.MaximusPath + "filearea.ctl") &&
      !ForkBoard(cfg.MaximusPath)) {
    std::string line = " Neither msgarea.ctl nor filearea.ctl is in " + cfg.MaximusPath;
    line = line.substr(0, kCols - 1) + " ";
    SetColours(con, kYellow, kRed);
    PlaceCursor(con, kNoBoardRow, static_cast<int>((kCols - line.size()) / 2) + 1);
    PrintText(con, line, Ending::None);
  }
}

// A path as Unix writes it (a slash, no backslash, no drive) ends in a
// slash; any other in a backslash, as the control files' names are put
// right after it.
std::string WithFinalSeparator(std::string path) {
  if (path.back() == '\\' || path.back() == '/') return path;
  bool unixPath = path.find('/') != std::string::npos && path.find('\\') == std::string::npos &&
              !(path.size() >= 2 && path[1] == ':');
  path.push_back(unixPath ? '/' : '\\');
  return path;
}

void EnterMaximusPath(Console& con, Config& cfg) {
  ShowTypingReplaces(con);
  DrawOneLineBox(con);
  PlaceCursor(con, kPathRow, kPathLabelCol);
  PrintText(con, "Path to Maximus :");
  PlaceCursor(con, kPathRow, kPathCol);
  // Cut, not wrapped: a long path would otherwise break the frame and the row below.
  const std::string_view shown = std::string_view(cfg.MaximusPath).substr(0, kPathShown);
  PrintText(con, shown);
  PlaceCursor(con, kPathRow, kPathCol);
  std::string entry = InputTextOver(con, "", static_cast<int>(shown.size()));
  if (entry.empty()) return;
  // The control files are named by putting the path right in front of them.
  cfg.MaximusPath = WithFinalSeparator(entry);
}

// The default record is edited in the list's one buffer, on the list's
// form; whichever way the form was left, the edited record becomes the
// defaults.
template <class Record>
void EditDefaultRecord(AreaEditor<Record> ed, int& selection) {
  LoadScreenImage(ed.con, ed.kind.form.image);
  ApplyDefaults(ed.cfg, ed.list.buffer);
  DrawForm(ed, FormTarget::DefaultRecord());
  SelectField(ed, selection, FormTarget::DefaultRecord());
  StoreDefaults(ed.cfg, ed.list.buffer);
}

}  // namespace

void RunSetup(Console& con, Config& cfg, MsgAreaList& msgs, FileAreaList& files) {
  int choice = 1;
  // The message form comes back on the item it was left on (Setup's own
  // number, from 0: shown as 1); the file form starts on its first field
  // every time.
  int msgSelection = 0;
  for (;;) {
    DrawSetupMenu(con, choice, cfg);
    switch (ReadKey(con)) {
      case kKeyDown:  // also "P"
        choice = choice % kItems + 1;
        break;
      case kKeyUp:  // also "H"
        choice = (choice + kItems - 2) % kItems + 1;
        break;
      case kKeyEnter:
        if (choice == 1) EnterMaximusPath(con, cfg);
        if (choice == 2) EditDefaultRecord(MsgEditor{con, cfg, msgs, kMsgAreas}, msgSelection);
        if (choice == 3) {
          int fileSelection = 1;
          EditDefaultRecord(FileEditor{con, cfg, files, kFileAreas}, fileSelection);
        }
        break;
      case kKeyEsc:
        // The new values stay in force either way; the answer only decides the file.
        if (AskSaveChanges(con) == SaveAnswer::Save) WriteConfiguration(cfg);
        return;
      default:
        break;  // every other key just redraws
    }
  }
}

}  // namespace qv
