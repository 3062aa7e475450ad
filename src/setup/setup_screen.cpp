// The Setup screen: the Maximus path and the two default records.
#include "setup/setup_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "fileedit/file_editor.h"
#include "msgedit/msg_editor.h"
#include "platform/key.h"
#include "setup/config.h"
#include "shell/app_state.h"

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

void EnterMaximusPath(AppState& st) {
  Console& con = st.con;
  DrawOneLineBox(con);
  PlaceCursor(con, kPathRow, kPathLabelCol);
  PrintText(con, "Path to Maximus :");
  PlaceCursor(con, kPathRow, kPathCol);
  // Cut, not wrapped: a long path would otherwise break the frame and the row below.
  PrintText(con, std::string_view(st.MaximusPath).substr(0, kPathShown));
  PlaceCursor(con, kPathRow, kPathCol);
  std::string entry = InputText(con, "");
  if (entry.empty()) return;
  // The control files are named by putting the path right in front of them.
  if (entry.back() != '\\') entry.push_back('\\');
  st.MaximusPath = entry;
}

// The selection number is Setup's own, so a second use starts where the first ended.
void EditMsgDefaults(AppState& st, int& selection) {
  LoadScreenImage(st.con, kMsgEditImage);
  st.EditingDefaults = 1;
  ApplyMsgDefaults(st);
  DrawMsgForm(st, 0);
  SelectMsgField(st, selection, 0, 0);
  st.EditingDefaults = 0;
  // Whichever way the form was left, the edited record becomes the defaults.
  StoreMsgDefaults(st);
}

void EditFileDefaults(AppState& st) {
  LoadScreenImage(st.con, kFileImage);
  st.EditingDefaults = 1;
  ApplyFileDefaults(st);
  DrawFileForm(st, 0);
  SelectFileField(st, 0, 0);
  st.EditingDefaults = 0;
  StoreFileDefaults(st);
}

}  // namespace

void RunSetup(AppState& st) {
  int choice = 1;
  int msgSelection = 0;
  for (;;) {
    DrawSetupMenu(st.con, choice);
    switch (ReadKey(st.con)) {
      case pc::Down:  // also "P"
        choice = choice % kItems + 1;
        break;
      case pc::Up:  // also "H"
        choice = (choice + kItems - 2) % kItems + 1;
        break;
      case ch::Enter:
        if (choice == 1) EnterMaximusPath(st);
        if (choice == 2) EditMsgDefaults(st, msgSelection);
        if (choice == 3) EditFileDefaults(st);
        break;
      case ch::Esc:
        // The new values stay in force either way; the answer only decides the file.
        if (AskSaveChanges(st.con) == 0) WriteConfiguration(st);
        st.EditingDefaults = 0;
        return;
      default:
        break;  // every other key just redraws
    }
  }
}

}  // namespace qv
