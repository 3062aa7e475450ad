// The message-area browser: one area at a time on the form, and the list
// operations (append, insert, kill, jump) started from it.
#include <string>

#include "areaedit/area_screens.h"
#include "areaedit/save_prompt.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/positions.h"
#include "console/screen_files.h"
#include "ctl/msgarea_ctl.h"
#include "msgedit/msg_editor.h"
#include "platform/key.h"

namespace qv {
namespace {

struct Browse {
  MsgEditor& ed;
  int pos;
  int Count() const { return ed.msgs.MsgAreaCount; }
};

// What the browser does once an action is done.
enum class Then { Redraw, ReloadRedraw, Wait, Leave };

using Action = Then (*)(Browse&);

Then Next(Browse& b) {
  if (b.pos < b.Count()) ++b.pos;
  return Then::Redraw;
}

Then Previous(Browse& b) {
  if (--b.pos < 1) b.pos = 1;
  return Then::Redraw;
}

Then EditFields(Browse& b) {
  LoadScreenImage(b.ed.con, kMsgEditImage);
  int selection = 1;
  // Leaves msg.bsv loaded and, unless left with "X", the form drawn.
  SelectMsgField(b.ed, selection, b.pos);
  return Then::Wait;
}

Then Leave(Browse& b) {
  if (AskSaveChanges(b.ed.con) == 0)
    SaveWhenAsked(b.ed.con, CtlSavePlan(b.ed.cfg.MaximusPath, "msgarea"), b.ed.msgs.CtlRead,
                  [&] { return WriteMsgAreaCtl(b.ed.con, b.ed.cfg, b.ed.msgs); });
  return Then::Leave;
}

Then Append(Browse& b) {
  int before = b.Count();
  AddMsgArea(b.ed, b.pos);
  // A refused append left a notice box on the screen.
  return b.Count() == before ? Then::ReloadRedraw : Then::Redraw;
}

Then Jump(Browse& b) {
  Console& con = b.ed.con;
  DrawOneLineBox(con);
  PlaceCursor(con, 11, 25, 1);
  PrintText(con, "Jump Where? 1 to", Ending::None);
  PrintNumber(con, b.Count(), false);
  PrintText(con, ":", Ending::None);
  b.pos = JumpPosition(InputNumber(con, ""), b.Count());
  return Then::ReloadRedraw;
}

Then Move(Browse& b) {
  MoveMsgArea(b.ed, b.pos);
  return Then::ReloadRedraw;
}

Then List(Browse& b) {
  ListMsgAreas(b.ed);
  return Then::Leave;  // without the Save Changes prompt
}

Then Insert(Browse& b) {
  if (AskYesNo(b.ed.con, "Insert Area?") == 1) InsertMsgArea(b.ed, b.pos);
  return Then::ReloadRedraw;
}

Then Kill(Browse& b) {
  if (AskYesNo(b.ed.con, "Kill Area? ") == 1) KillMsgArea(b.ed.msgs, b.pos);
  return Then::ReloadRedraw;
}

Then Help(Browse& b) {
  LoadScreenImage(b.ed.con, kHelpImage);
  WaitForKey(b.ed.con);
  return Then::ReloadRedraw;
}

struct KeyAction {
  int key;
  Action action;
};

// Key values, not keys: an extended key acts as the character sharing its
// value (see key.h), so the Down arrow steps back with "P", the Right arrow
// steps on with "M", the Left arrow steps back with "K", F5 is "?" and F7 is
// "A". The Up arrow and PgUp share "H" and "I", which do nothing; that is
// why move and insert answer only to lowercase "m" and "i".
constexpr KeyAction kMsgBrowserKeys[] = {
    {'N', Next},          {'n', Next},      {kKeyRight, Next},     // Right is "M"
    {kKeyDown, Previous}, {'p', Previous},  {kKeyLeft, Previous},  // Down is "P", Left "K"
    {kKeyEnter, EditFields},
    {kKeyEsc, Leave},
    {'A', Append},        {'a', Append},  // "A" is F7 too
    {'J', Jump},          {'j', Jump},
    {'m', Move},
    {'Z', List},          {'z', List},
    {'i', Insert},
    {'k', Kill},
    {'/', Help},          {kKeyF5, Help},  // F5 is "?"
};

Action FindAction(int key) {
  for (const KeyAction& k : kMsgBrowserKeys)
    if (k.key == key) return k.action;
  return nullptr;
}

}  // namespace

void BrowseMsgAreas(MsgEditor& ed) {
  Browse b{ed, 1};
  LoadScreenImage(ed.con, kMsgImage);
  Then then = Then::Redraw;
  for (;;) {
    if (then == Then::ReloadRedraw) LoadScreenImage(ed.con, kMsgImage);
    if (then != Then::Wait) {
      LoadMsgRecord(ed.msgs, b.pos);
      DrawMsgForm(ed);
    }
    Action action = nullptr;
    while (!action) action = FindAction(ReadKey(ed.con));
    then = action(b);
    if (then == Then::Leave) return;
  }
}

void AddMsgArea(MsgEditor& ed, int& MsgAreaPos) {
  int& MsgAreaCount = ed.msgs.MsgAreaCount;
  if (RefuseFullList(ed.con, MsgAreaCount, "Nothing was added.")) return;
  AppendMsgArea(ed.cfg, ed.msgs);
  MsgAreaPos = MsgAreaCount;
}

void InsertMsgArea(MsgEditor& ed, int MsgAreaPos) {
  int& MsgAreaCount = ed.msgs.MsgAreaCount;
  if (RefuseFullList(ed.con, MsgAreaCount, "Nothing was added.")) return;
  ShiftAreas(ed.msgs, MsgAreaPos, MsgAreaCount, +1);
  ++MsgAreaCount;
  ClearMsgRecord(ed.msgs);
  ed.msgs.MsgRecordBuffer.AreaNum.Set(MsgAreaPos);
  ApplyMsgDefaults(ed.cfg, ed.msgs.MsgRecordBuffer);
  StoreMsgRecord(ed.msgs, MsgAreaPos);
}

void KillMsgArea(MsgAreaList& msgs, int& MsgAreaPos) {
  int& MsgAreaCount = msgs.MsgAreaCount;
  if (MsgAreaCount > 0) {
    ShiftAreas(msgs, MsgAreaPos + 1, MsgAreaCount, -1);
    // The old last record stays in the file, past the new count.
    --MsgAreaCount;
    --MsgAreaPos;
  }
  if (MsgAreaPos < 1) MsgAreaPos = 1;
}

}  // namespace qv
