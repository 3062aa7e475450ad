// The file-area browser: one area at a time on the form, and a key for
// every operation on the list.
#include <array>

#include "console/boxes.h"
#include "console/console.h"
#include "console/positions.h"
#include "console/screen_files.h"
#include "ctl/filearea_ctl.h"
#include "fileedit/file_editor.h"
#include "records/record_ops.h"
#include "shell/app_state.h"

namespace qv {
namespace {

enum class Action { Next, Previous, Select, Leave, Add, Jump, Reshow, Move, Insert, Kill, Help };

// Where the loop goes on after an action.
enum class Then {
  Redraw,          // load the record at the position and draw it
  ReloadImage,     // load file.bsv first, then redraw
  ReadKey,         // wait for the next key, drawing nothing
  Leave,
};

struct BrowseKey {
  std::array<int, 3> values;  // -1 pads a row with fewer keys
  Action action;
  Then then;
};

// Key values are shared between letters and extended keys, which is why
// Down steps back (80 is "P"), PgUp inserts (73 is "I") and Del reshows (83
// is "S"). Kill and move answer only to lowercase: 75 and 77 step.
constexpr BrowseKey kBrowseKeys[] = {
    {{78, 110, 77}, Action::Next, Then::Redraw},
    {{80, 112, 75}, Action::Previous, Then::Redraw},
    {{13, -1, -1}, Action::Select, Then::ReadKey},
    {{27, 88, 120}, Action::Leave, Then::Leave},
    {{65, 97, -1}, Action::Add, Then::Redraw},
    {{74, 106, -1}, Action::Jump, Then::ReloadImage},
    {{32, 83, 115}, Action::Reshow, Then::Redraw},
    {{109, -1, -1}, Action::Move, Then::Redraw},  // the move ends with file.bsv loaded
    {{73, 105, -1}, Action::Insert, Then::ReloadImage},
    {{107, -1, -1}, Action::Kill, Then::ReloadImage},
    {{47, 63, -1}, Action::Help, Then::ReloadImage},
};

const BrowseKey* FindBrowseKey(int value) {
  for (const BrowseKey& k : kBrowseKeys)
    for (int v : k.values)
      if (v == value) return &k;
  return nullptr;
}

void JumpFileArea(AppState& st, int FileAreaCount, int& FileAreaPos) {
  Console& con = st.con;
  DrawOneLineBox(con);
  PlaceCursor(con, 11, 25, 1);
  SetColours(con, 11, 6);
  PrintText(con, "Jump where ? 1 to", Ending::None);
  PrintNumber(con, FileAreaCount, false);
  PrintText(con, " :", Ending::None);
  FileAreaPos = JumpPosition(InputNumber(con, ""), FileAreaCount);
}

void RunBrowseAction(AppState& st, Action action, int& count, int& pos) {
  Console& con = st.con;
  switch (action) {
    case Action::Next:
      if (pos < count) ++pos;
      break;
    case Action::Previous:
      if (--pos < 1) pos = 1;
      break;
    case Action::Select:
      LoadScreenImage(con, kFileImage);
      DrawFileForm(st, count);
      SelectFileField(st, count, pos);
      break;
    case Action::Leave:
      // A failed save shows its own notice; the browser is left either way.
      if (AskSaveChanges(con) == 0) WriteFileAreaCtl(st, count);
      break;
    case Action::Add:
      AddFileArea(st, count, pos);
      break;
    case Action::Jump:
      JumpFileArea(st, count, pos);
      break;
    case Action::Reshow:
      break;
    case Action::Move:
      MoveFileArea(st, count, pos);
      break;
    case Action::Insert:
      if (AskYesNo(con, "Insert Area?") == 1) InsertFileArea(st, count, pos);
      break;
    case Action::Kill:
      if (AskYesNo(con, "Kill Area? ") == 1) KillFileArea(st, count, pos);
      break;
    case Action::Help:
      LoadScreenImage(con, kHelpImage);
      WaitForKey(con);
      break;
  }
}

}  // namespace

void BrowseFileAreas(AppState& st, int& FileAreaCount) {
  Console& con = st.con;
  int FileAreaPos = 1;
  LoadScreenImage(con, kFileImage);
  Then then = Then::Redraw;
  for (;;) {
    if (then == Then::ReloadImage) LoadScreenImage(con, kFileImage);
    if (then != Then::ReadKey) {
      LoadFileRecord(st, FileAreaPos);
      DrawFileForm(st, FileAreaCount);
    }
    const BrowseKey* key = FindBrowseKey(ReadKey(con));
    if (!key) {
      then = Then::ReadKey;  // unknown keys, Up among them, draw nothing
      continue;
    }
    int before = FileAreaCount;
    RunBrowseAction(st, key->action, FileAreaCount, FileAreaPos);
    if (key->then == Then::Leave) return;
    then = key->then;
    // Append only redraws the form; a refused one left its notice box.
    if (key->action == Action::Add && FileAreaCount == before) then = Then::ReloadImage;
  }
}

}  // namespace qv
