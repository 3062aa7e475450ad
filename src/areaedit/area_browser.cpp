// The browser loop, its actions and the list operations behind them.
#include "areaedit/area_browser.h"

#include "areaedit/area_form.h"
#include "areaedit/area_move.h"
#include "areaedit/division_page.h"
#include "areaedit/area_screens.h"
#include "areaedit/later_screens.h"
#include "areaedit/save_prompt.h"
#include "areaedit/second_page.h"
#include "console/boxes.h"
#include "ctl/area_codec.h"
#include "console/screen_files.h"
#include "ctl/later_form.h"
#include "records/area_values.h"
#include "records/list_ops.h"
#include "records/positions.h"

namespace qv {

namespace {

// Searches the kind's key rows in order, so the first row with a matching key wins. A null result
// means the key has no action, and BrowseAreas then reads another.
template <class Record>
BrowseAction<Record> FindAction(const AreaKind<Record>& kind, int key) {
  for (const BrowseKey<Record>& k : kind.keys)
    if (k.key == key) return k.action;
  return nullptr;
}

template <class Record>
int Count(const Browse<Record>& b) {
  return b.ed.list.count;
}

char UpperOf(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperOf(c);
  return out;
}

// The record in the buffer holds the text (in capitals) in a find field:
// a later-form value longer than its field is looked at whole, and the
// name (the first field) with its division too, as "fido.chat".
template <class Record>
bool HoldsText(const AreaList<Record>& list, std::span<const FieldRef> fields, const std::string& upper) {
  for (FieldRef f : fields) {
    std::string value = FileValue(list, f);
    if (f.offset == fields[0].offset && CodecOf(list).lossless) {
      // A moved area's name is the one it will have in its new division.
      const LaterSlot& slot = list.bufferSlot;
      const std::string d = slot.placed ? slot.division : SourceDivision(list, slot.source);
      if (!d.empty()) value = d + "." + value;
    }
    if (Upper(value).find(upper) != std::string::npos) return true;
  }
  return false;
}

template <class Record>
Then FindText(Browse<Record>& b) {
  AreaList<Record>& list = b.ed.list;
  const std::string upper = Upper(b.lastFind);
  for (int step = 1; step <= list.count; ++step) {
    int n = (b.pos - 1 + step) % list.count + 1;
    LoadRecord(list, n);
    if (list.buffer.AreaNum.Get() > 0 && HoldsText(list, b.ed.kind.findFields, upper)) {
      b.pos = n;
      return Then::ReloadRedraw;
    }
  }
  ShowNotice(b.ed.con, "Not found:", b.lastFind);
  return Then::ReloadRedraw;
}

}  // namespace

// Each turn of the loop shows the area at b.pos, runs one action and lets its Then value decide
// how much is redrawn. Actions get b by reference, so a change to b.pos takes effect at the next
// load.
template <class Record>
void BrowseAreas(AreaEditor<Record>& ed) {
  Browse<Record> b{ed, 1};
  LoadScreenImage(ed.con, ed.kind.image);
  Then then = Then::Redraw;
  for (;;) {
    // ReloadRedraw also passes the next test, so the image is loaded first and the form drawn over
    // it.
    if (then == Then::ReloadRedraw) LoadScreenImage(ed.con, ed.kind.image);
    if (then != Then::Wait) {
      // DrawForm prints the list's buffer, so the record must be loaded before it.
      LoadRecord(ed.list, b.pos);
      DrawForm(ed, FormTarget::AreaAt(b.pos));
    }
    // Keys the table does not name, Up among them, draw nothing.
    BrowseAction<Record> action = nullptr;
    while (!action) action = FindAction(ed.kind, ReadKey(ed.con));
    then = action(b);
    if (then == Then::Leave) return;
  }
}

namespace browse {

// Stays put on the last area; in an empty list position 1 also stays, since 1 < 0 is false.
template <class Record>
Then Next(Browse<Record>& b) {
  if (b.pos < Count(b)) ++b.pos;
  return Then::Redraw;
}

template <class Record>
Then Previous(Browse<Record>& b) {
  if (--b.pos < 1) b.pos = 1;
  return Then::Redraw;
}

template <class Record>
Then EditFields(Browse<Record>& b) {
  LoadScreenImage(b.ed.con, b.ed.kind.form.image);
  // A local, so every visit starts on the first item.
  int selection = 1;
  // Leaves the browser's image loaded and, unless left with "X", the form drawn.
  SelectField(b.ed, selection, FormTarget::AreaAt(b.pos));
  // Redraw would load the record again and discard the edits that leaving with "X" keeps in the
  // buffer.
  return Then::Wait;
}

template <class Record>
Then Leave(Browse<Record>& b) {
  // A failed save shows its own notice, and a file changed on disk is asked
  // about first; the browser is left either way.
  if (AskSaveChanges(b.ed.con) == SaveAnswer::Save)
    SaveWhenAsked(b.ed.con, AreaSavePlan(b.ed.cfg.MaximusPath, b.ed.kind.ctlStem), b.ed.list.readFrom,
                  b.ed.list.form,
                  [&] { return b.ed.kind.saveCtl(b.ed.con, b.ed.cfg, b.ed.list); });
  return Then::Leave;
}

template <class Record>
Then Append(Browse<Record>& b) {
  // AddArea returns nothing, so an unchanged count is the sign that it refused.
  int before = Count(b);
  AddArea(b.ed, b.pos);
  // A refused append left a notice box on the screen.
  return Count(b) == before ? Then::ReloadRedraw : Then::Redraw;
}

template <class Record>
Then Jump(Browse<Record>& b) {
  Console& con = b.ed.con;
  DrawOneLineBox(con);
  PlaceCursor(con, 11, 25, Cursor::Shown);
  SetColours(con, kLightCyan, kBrown);  // the box's own
  PrintText(con, b.ed.kind.jump.before, Ending::None);
  PrintNumber(con, Count(b), false);
  PrintText(con, b.ed.kind.jump.after, Ending::None);
  b.pos = JumpPosition(InputNumber(con, ""), Count(b));
  return Then::ReloadRedraw;
}

template <class Record>
Then Move(Browse<Record>& b) {
  MoveArea(b.ed, b.pos);
  return Then::Redraw;  // the move page ends with the browser's image loaded
}

template <class Record>
Then Insert(Browse<Record>& b) {
  // The position goes by value and stays as it is, so the redraw shows the new area, which now
  // stands there.
  if (AskYesNo(b.ed.con, "Insert Area?") == Answer::Yes) InsertArea(b.ed, b.pos);
  return Then::ReloadRedraw;
}

template <class Record>
Then Kill(Browse<Record>& b) {
  if (AskYesNo(b.ed.con, "Kill Area? ") == Answer::Yes) KillArea(b.ed, b.pos);
  return Then::ReloadRedraw;
}

template <class Record>
Then Help(Browse<Record>& b) {
  LoadScreenImage(b.ed.con, kHelpImage);
  // d moves an area between the divisions of a later-form file only.
  if (CodecOf(b.ed.list).lossless) PrintLaterHelp(b.ed.con, b.ed.list.later.has_value());
  WaitForKey(b.ed.con);
  return Then::ReloadRedraw;
}

template <class Record>
Then ShowAgain(Browse<Record>&) {
  return Then::Redraw;
}

template <class Record>
Then Division(Browse<Record>& b) {
  if (!b.ed.list.later) return Then::Wait;  // as a key the table does not name
  ChooseDivision(b.ed, b.pos);
  return Then::ReloadRedraw;
}

template <class Record>
Then Find(Browse<Record>& b) {
  std::string typed = AskTextInBox(b.ed.con, "Find : ", b.lastFind, 27);
  std::size_t first = typed.find_first_not_of(' '), last = typed.find_last_not_of(' ');
  if (first != std::string::npos) b.lastFind = typed.substr(first, last - first + 1);
  // Enter alone: the last text again, or nothing before the first find.
  if (b.lastFind.empty()) return Then::ReloadRedraw;
  return FindText(b);
}

template <class Record>
Then FindAgain(Browse<Record>& b) {
  return b.lastFind.empty() ? Find(b) : FindText(b);
}

template <class Record>
Then LaterLines(Browse<Record>& b) {
  if (!CodecOf(b.ed.list).lossless) return Then::Wait;  // as a key the table does not name
  EditSecondPage(b.ed, b.pos);
  return Then::ReloadRedraw;
}

}  // namespace browse

template <class Record>
void AddArea(AreaEditor<Record>& ed, int& pos) {
  if (RefuseFullList(ed.con, ed.list.count, "Nothing was added.")) return;
  AppendArea(ed.cfg, ed.list);
  pos = ed.list.count;
  PlaceArea(ed.list, pos);
}

template <class Record>
void InsertArea(AreaEditor<Record>& ed, int pos) {
  AreaList<Record>& list = ed.list;
  if (RefuseFullList(ed.con, list.count, "Nothing was added.")) return;
  ShiftAreas(list, pos, list.count, +1);
  ++list.count;
  ClearRecord(list);
  list.buffer.AreaNum.Set(pos);
  ApplyDefaults(ed.cfg, list.buffer);
  StoreRecord(list, pos);
  PlaceArea(list, pos);
}

// With 5 areas and pos 3, records 4 and 5 move to 3 and 4 and the count becomes 4. Killing the
// last area gives the shift an empty range, 6 to 5, and only the count drops.
template <class Record>
void KillArea(AreaEditor<Record>& ed, int& pos) {
  AreaList<Record>& list = ed.list;
  // The browser stands at position 1 even in an empty list, so without this test the count would
  // fall to -1.
  if (list.count == 0) return;
  ShiftAreas(list, pos + 1, list.count, -1);
  // The old last record stays in the file, past the new count.
  --list.count;
  // The landing function expects the count already lowered.
  pos = ed.kind.afterKill(pos, list.count);
}

// Killing 3 lands on 2, and killing 1 stays on 1.
int ShowPreviousAfterKill(int pos, int) { return pos > 1 ? pos - 1 : 1; }

int ShowNextAfterKill(int pos, int count) {
  if (pos <= count) return pos;
  return count > 0 ? count : 1;
}

#define QV_BROWSER_FOR(Record)                                     \
  template void BrowseAreas(AreaEditor<Record>&);                  \
  template Then browse::Next(Browse<Record>&);                     \
  template Then browse::Previous(Browse<Record>&);                 \
  template Then browse::EditFields(Browse<Record>&);               \
  template Then browse::Leave(Browse<Record>&);                    \
  template Then browse::Append(Browse<Record>&);                   \
  template Then browse::Jump(Browse<Record>&);                     \
  template Then browse::Move(Browse<Record>&);                     \
  template Then browse::Insert(Browse<Record>&);                   \
  template Then browse::Kill(Browse<Record>&);                     \
  template Then browse::Help(Browse<Record>&);                     \
  template Then browse::ShowAgain(Browse<Record>&);                \
  template Then browse::Find(Browse<Record>&);                     \
  template Then browse::FindAgain(Browse<Record>&);                \
  template Then browse::LaterLines(Browse<Record>&);               \
  template Then browse::Division(Browse<Record>&);                \
  template void AddArea(AreaEditor<Record>&, int&);                \
  template void InsertArea(AreaEditor<Record>&, int);              \
  template void KillArea(AreaEditor<Record>&, int&);

QV_BROWSER_FOR(MsgAreaRecord)
QV_BROWSER_FOR(FileAreaRecord)

#undef QV_BROWSER_FOR

}  // namespace qv
