// The message-area browser: one area at a time on the form, and the list
// operations (append, insert, kill, jump) started from it.
#include <string>

#include "console/boxes.h"
#include "console/console.h"
#include "console/positions.h"
#include "console/screen_files.h"
#include "ctl/msgarea_ctl.h"
#include "msgedit/msg_editor.h"
#include "records/area_list.h"
#include "records/record_ops.h"
#include "setup/config.h"
#include "shell/app_state.h"

namespace qv {
namespace {

struct Browse {
  AppState& st;
  int& count;
  int pos;
};

// What the browser does once an action is done.
enum class Then { Redraw, ReloadRedraw, Wait, Leave };

using Action = Then (*)(Browse&);

Then Next(Browse& b) {
  if (b.pos < b.count) ++b.pos;
  return Then::Redraw;
}

Then Previous(Browse& b) {
  if (--b.pos < 1) b.pos = 1;
  return Then::Redraw;
}

Then EditFields(Browse& b) {
  LoadScreenImage(b.st.con, kMsgEditImage);
  int selection = 1;
  // Leaves msg.bsv loaded and, unless left with "X", the form drawn.
  SelectMsgField(b.st, selection, b.count, b.pos);
  return Then::Wait;
}

Then Leave(Browse& b) {
  if (AskSaveChanges(b.st.con) == 0) WriteMsgAreaCtl(b.st, b.count);
  return Then::Leave;
}

Then Append(Browse& b) {
  int before = b.count;
  AddMsgArea(b.st, b.count, b.pos);
  // A refused append left a notice box on the screen.
  return b.count == before ? Then::ReloadRedraw : Then::Redraw;
}

Then Jump(Browse& b) {
  Console& con = b.st.con;
  DrawOneLineBox(con);
  PlaceCursor(con, 11, 25, 1);
  PrintText(con, "Jump Where? 1 to", Ending::None);
  PrintNumber(con, b.count, false);
  PrintText(con, ":", Ending::None);
  b.pos = JumpPosition(InputNumber(con, ""), b.count);
  return Then::ReloadRedraw;
}

Then Move(Browse& b) {
  MoveMsgArea(b.st, b.count, b.pos);
  return Then::ReloadRedraw;
}

Then List(Browse& b) {
  ListMsgAreas(b.st, b.count);
  return Then::Leave;  // without the Save Changes prompt
}

Then Insert(Browse& b) {
  if (AskYesNo(b.st.con, "Insert Area?") == 1) InsertMsgArea(b.st, b.count, b.pos);
  return Then::ReloadRedraw;
}

Then Kill(Browse& b) {
  if (AskYesNo(b.st.con, "Kill Area? ") == 1) KillMsgArea(b.st, b.count, b.pos);
  return Then::ReloadRedraw;
}

Then Help(Browse& b) {
  LoadScreenImage(b.st.con, kHelpImage);
  WaitForKey(b.st.con);
  return Then::ReloadRedraw;
}

struct KeyAction {
  int key;
  Action action;
};

// Key values, not keys: an extended key acts as the character sharing its
// value, so Down arrow (80, "P") steps back, Right arrow (77, "M") steps on,
// Left arrow (75, "K") steps back, F5 (63) is "?" and F7 (65) is "A". Up
// arrow (72) and PgUp (73) share "H" and "I", which do nothing; that is why
// move and insert answer only to lowercase "m" and "i".
constexpr KeyAction kMsgBrowserKeys[] = {
    {78, Next},    {110, Next},     {77, Next},     {80, Previous}, {112, Previous},
    {75, Previous}, {13, EditFields}, {27, Leave},  {65, Append},   {97, Append},
    {74, Jump},    {106, Jump},     {109, Move},    {90, List},     {122, List},
    {105, Insert}, {107, Kill},     {47, Help},     {63, Help},
};

Action FindAction(int key) {
  for (const KeyAction& k : kMsgBrowserKeys)
    if (k.key == key) return k.action;
  return nullptr;
}

}  // namespace

void BrowseMsgAreas(AppState& st, int& MsgAreaCount) {
  Browse b{st, MsgAreaCount, 1};
  LoadScreenImage(st.con, kMsgImage);
  Then then = Then::Redraw;
  for (;;) {
    if (then == Then::ReloadRedraw) LoadScreenImage(st.con, kMsgImage);
    if (then != Then::Wait) {
      LoadMsgRecord(st, b.pos);
      DrawMsgForm(st, b.count);
    }
    Action action = nullptr;
    while (!action) action = FindAction(ReadKey(st.con));
    then = action(b);
    if (then == Then::Leave) return;
  }
}

void AddMsgArea(AppState& st, int& MsgAreaCount, int& MsgAreaPos) {
  if (RefuseFullList(st.con, MsgAreaCount, "Nothing was added.")) return;
  ++MsgAreaCount;
  // A record past the end of the file reads as zero bytes; a leftover of a
  // killed area is overwritten in every field that is shown or written.
  LoadMsgRecord(st, MsgAreaCount);
  st.MsgRecordBuffer.AreaNum.Set(MsgAreaCount);
  ApplyMsgDefaults(st);
  StoreMsgRecord(st, MsgAreaCount);
  MsgAreaPos = MsgAreaCount;
}

void InsertMsgArea(AppState& st, int& MsgAreaCount, int MsgAreaPos) {
  if (RefuseFullList(st.con, MsgAreaCount, "Nothing was added.")) return;
  ShiftAreas(st, kMsgAreas, MsgAreaPos, MsgAreaCount, +1);
  ++MsgAreaCount;
  ClearMsgRecord(st);
  st.MsgRecordBuffer.AreaNum.Set(MsgAreaPos);
  ApplyMsgDefaults(st);
  StoreMsgRecord(st, MsgAreaPos);
}

void KillMsgArea(AppState& st, int& MsgAreaCount, int& MsgAreaPos) {
  if (MsgAreaCount > 0) {
    ShiftAreas(st, kMsgAreas, MsgAreaPos + 1, MsgAreaCount, -1);
    // The old last record stays in the file, past the new count.
    --MsgAreaCount;
    --MsgAreaPos;
  }
  if (MsgAreaPos < 1) MsgAreaPos = 1;
}

}  // namespace qv
