// The file-area browser: one area at a time on the form, and a key for
// every operation on the list.
#include <array>

#include "areaedit/save_prompt.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/positions.h"
#include "console/screen_files.h"
#include "ctl/filearea_ctl.h"
#include "fileedit/file_editor.h"
#include "platform/key.h"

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

// Key values are shared between letters and extended keys (see key.h),
// which is why Down steps back (it is "P"), PgUp inserts (it is "I") and Del
// reshows (it is "S"). Kill and move answer only to lowercase: "K" and "M"
// are the Left and Right arrows, which step.
constexpr BrowseKey kBrowseKeys[] = {
    {{'N', 'n', kKeyRight}, Action::Next, Then::Redraw},
    {{kKeyDown, 'p', kKeyLeft}, Action::Previous, Then::Redraw},
    {{kKeyEnter, -1, -1}, Action::Select, Then::ReadKey},
    {{kKeyEsc, 'X', 'x'}, Action::Leave, Then::Leave},
    {{'A', 'a', -1}, Action::Add, Then::Redraw},
    {{'J', 'j', -1}, Action::Jump, Then::ReloadImage},
    {{kKeySpace, kKeyDel, 's'}, Action::Reshow, Then::Redraw},
    {{'m', -1, -1}, Action::Move, Then::Redraw},  // the move ends with file.bsv loaded
    {{kKeyPgUp, 'i', -1}, Action::Insert, Then::ReloadImage},
    {{'k', -1, -1}, Action::Kill, Then::ReloadImage},
    {{'/', '?', -1}, Action::Help, Then::ReloadImage},
};

const BrowseKey* FindBrowseKey(int value) {
  for (const BrowseKey& k : kBrowseKeys)
    for (int v : k.values)
      if (v == value) return &k;
  return nullptr;
}

void JumpFileArea(FileEditor& ed, int& FileAreaPos) {
  const int FileAreaCount = ed.files.FileAreaCount;
  Console& con = ed.con;
  DrawOneLineBox(con);
  PlaceCursor(con, 11, 25, 1);
  SetColours(con, 11, 6);
  PrintText(con, "Jump where ? 1 to", Ending::None);
  PrintNumber(con, FileAreaCount, false);
  PrintText(con, " :", Ending::None);
  FileAreaPos = JumpPosition(InputNumber(con, ""), FileAreaCount);
}

void RunBrowseAction(FileEditor& ed, Action action, int& pos) {
  Console& con = ed.con;
  const int count = ed.files.FileAreaCount;
  switch (action) {
    case Action::Next:
      if (pos < count) ++pos;
      break;
    case Action::Previous:
      if (--pos < 1) pos = 1;
      break;
    case Action::Select:
      LoadScreenImage(con, kFileImage);
      DrawFileForm(ed);
      SelectFileField(ed, pos);
      break;
    case Action::Leave:
      // A failed save shows its own notice; the browser is left either way.
      if (AskSaveChanges(con) == 0)
        SaveWhenAsked(con, CtlSavePlan(ed.cfg.MaximusPath, "filearea"), ed.files.CtlRead,
                      [&] { return WriteFileAreaCtl(con, ed.cfg, ed.files); });
      break;
    case Action::Add:
      AddFileArea(ed, pos);
      break;
    case Action::Jump:
      JumpFileArea(ed, pos);
      break;
    case Action::Reshow:
      break;
    case Action::Move:
      MoveFileArea(ed, pos);
      break;
    case Action::Insert:
      if (AskYesNo(con, "Insert Area?") == 1) InsertFileArea(ed, pos);
      break;
    case Action::Kill:
      if (AskYesNo(con, "Kill Area? ") == 1) KillFileArea(ed.files, pos);
      break;
    case Action::Help:
      LoadScreenImage(con, kHelpImage);
      WaitForKey(con);
      break;
  }
}

}  // namespace

void BrowseFileAreas(FileEditor& ed) {
  const int& FileAreaCount = ed.files.FileAreaCount;
  Console& con = ed.con;
  int FileAreaPos = 1;
  LoadScreenImage(con, kFileImage);
  Then then = Then::Redraw;
  for (;;) {
    if (then == Then::ReloadImage) LoadScreenImage(con, kFileImage);
    if (then != Then::ReadKey) {
      LoadFileRecord(ed.files, FileAreaPos);
      DrawFileForm(ed);
    }
    const BrowseKey* key = FindBrowseKey(ReadKey(con));
    if (!key) {
      then = Then::ReadKey;  // unknown keys, Up among them, draw nothing
      continue;
    }
    int before = FileAreaCount;
    RunBrowseAction(ed, key->action, FileAreaPos);
    if (key->then == Then::Leave) return;
    then = key->then;
    // Append only redraws the form; a refused one left its notice box.
    if (key->action == Action::Add && FileAreaCount == before) then = Then::ReloadImage;
  }
}

}  // namespace qv
