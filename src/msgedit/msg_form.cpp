// The message-area form and the field selection over it.
#include <iterator>

#include "areaedit/area_screens.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "msgedit/msg_editor.h"
#include "terminal/key.h"

namespace qv {
namespace {

// Draws the message-area form over its screen image and runs the key loop that moves a highlight
// across its 22 selections. SelectMsgField holds the loop: a handled key that does not leave ends
// in DrawSelection, which repaints the form through DrawMsgForm and then prints the chosen item in
// the highlight colours. The values come from MsgRecordBuffer and edits stay there unless S stores
// them, so the record has to be in the buffer beforehand. One table places the fields, the other
// orders the highlight's stops, and their coordinates must agree.
struct FormPlace {
  int row, col;
  FieldRef field;
};

// Every field the form shows, in the order it is printed; the header comes
// right after AreaName.
constexpr FormPlace kMsgFormLayout[] = {
    {2, 14, QV_MSG_FIELD(AreaName)},
    {4, 23, QV_MSG_FIELD(MsgInfo)},
    {5, 23, QV_MSG_FIELD(MsgAccess)},
    {5, 68, QV_MSG_FIELD(Local)},
    {6, 23, QV_MSG_FIELD(Type)},
    {7, 23, QV_MSG_FIELD(Path)},
    {7, 68, QV_MSG_FIELD(Matrix)},
    {8, 23, QV_MSG_FIELD(MsgBarricade)},
    {9, 23, QV_MSG_FIELD(MsgMenuName)},
    {9, 68, QV_MSG_FIELD(EchoMail)},
    {10, 23, QV_MSG_FIELD(Origin)},
    {11, 23, QV_MSG_FIELD(MsgName)},
    {11, 68, QV_MSG_FIELD(Conference)},
    {12, 23, QV_MSG_FIELD(MsgOverride)},
    {13, 32, QV_MSG_FIELD(RenumDays)},
    {13, 60, QV_MSG_FIELD(RenumMax)},
    {15, 32, QV_MSG_FIELD(Alias)},
    {15, 62, QV_MSG_FIELD(PublicOnly)},
    {16, 32, QV_MSG_FIELD(Anonymous)},
    {16, 62, QV_MSG_FIELD(PrivateOnly)},
    {17, 32, QV_MSG_FIELD(UseRealName)},
    {17, 62, QV_MSG_FIELD(PublicAndPrivate)},
    {18, 32, QV_MSG_FIELD(NoRealNameKludge)},
    {18, 62, QV_MSG_FIELD(ReadOnly)},
    {20, 47, QV_MSG_FIELD(HighBitAllowed)},
};

// For TypeBlock the selection's own field is not read: the four type flags are printed from
// kTypeBlock instead.
enum class Shown { Field, TypeBlock };

// Row and col repeat the field's place on the form, so the highlight overprints the plain value.
// The type block differs: it starts at column 54, while its flags stand in column 68.
struct Selection {
  int row, col;
  FieldRef field;
  Shown shown;
  bool reloadImage;  // the neighbours of the type block wipe its traces
};

// EditMsgField uses the same numbering and the same upper limit, so a new selection has to be
// added there as well.
constexpr int kSelections = 22;

// Index 0 is selection 1.
constexpr Selection kMsgSelections[kSelections] = {
    {2, 14, QV_MSG_FIELD(AreaName), Shown::Field, false},
    {4, 23, QV_MSG_FIELD(MsgInfo), Shown::Field, false},
    {5, 23, QV_MSG_FIELD(MsgAccess), Shown::Field, false},
    {6, 23, QV_MSG_FIELD(Type), Shown::Field, true},
    {5, 54, QV_MSG_FIELD(Local), Shown::TypeBlock, false},
    {7, 23, QV_MSG_FIELD(Path), Shown::Field, true},
    {8, 23, QV_MSG_FIELD(MsgBarricade), Shown::Field, false},
    {9, 23, QV_MSG_FIELD(MsgMenuName), Shown::Field, false},
    {10, 23, QV_MSG_FIELD(Origin), Shown::Field, false},
    {11, 23, QV_MSG_FIELD(MsgName), Shown::Field, false},
    {12, 23, QV_MSG_FIELD(MsgOverride), Shown::Field, false},
    {13, 32, QV_MSG_FIELD(RenumDays), Shown::Field, false},
    {13, 60, QV_MSG_FIELD(RenumMax), Shown::Field, false},
    {15, 32, QV_MSG_FIELD(Alias), Shown::Field, false},
    {15, 62, QV_MSG_FIELD(PublicOnly), Shown::Field, false},
    {16, 32, QV_MSG_FIELD(Anonymous), Shown::Field, false},
    {16, 62, QV_MSG_FIELD(PrivateOnly), Shown::Field, false},
    {17, 32, QV_MSG_FIELD(UseRealName), Shown::Field, false},
    {17, 62, QV_MSG_FIELD(PublicAndPrivate), Shown::Field, false},
    {18, 32, QV_MSG_FIELD(NoRealNameKludge), Shown::Field, false},
    {18, 62, QV_MSG_FIELD(ReadOnly), Shown::Field, false},
    {20, 47, QV_MSG_FIELD(HighBitAllowed), Shown::Field, false},
};

struct TypeBlockRow {
  const char* before;
  FieldRef flag;  // width 0: a row of blanks only
  const char* after;
};

// Seventeen characters a row; each flag lands in column 68 as on the form.
constexpr TypeBlockRow kTypeBlock[] = {
    {"   Local     (", QV_MSG_FIELD(Local), ") "},
    {"                 ", {0, 0}, ""},
    {"   NetMail   (", QV_MSG_FIELD(Matrix), ") "},
    {"                 ", {0, 0}, ""},
    {"   EchoMail  (", QV_MSG_FIELD(EchoMail), ") "},
    {"                 ", {0, 0}, ""},
    {" Conference  (", QV_MSG_FIELD(Conference), ") "},
};

// EditingDefaults is tested before the area number, so the default record gets its own header
// whatever AreaNum it holds.
void DrawMsgHeader(MsgEditor& ed) {
  Console& con = ed.con;
  BlankHeaderPlace(con);
  int areaNum = ed.msgs.MsgRecordBuffer.AreaNum.Get();
  if (ed.cfg.EditingDefaults == 1) {
    PrintText(con, "    Default Record");
  } else if (areaNum > 0) {
    PrintNumberedHeader(con, areaNum, ed.msgs.MsgAreaCount);
  } else {
    // Only AreaNum above 0 is a live area; anything else is shown as a slot.
    PrintText(con, "*** Deleted ***");
  }
}

// Prints seven rows, 5 to 11, with the flags on 5, 7, 9 and 11 as on the form. The text before a
// flag is 14 characters long, which puts the flag in column 54 + 14 = 68.
void DrawTypeBlock(MsgEditor& ed) {
  int row = 5;
  for (const TypeBlockRow& r : kTypeBlock) {
    std::string text = r.before;
    if (r.flag.width > 0) text += GetField(ed.msgs.MsgRecordBuffer, r.flag);
    text += r.after;
    PrintAt(ed.con, row++, 54, text);
  }
}

// Every move of the highlight redraws the whole form, then the highlight.
void DrawSelection(MsgEditor& ed, int selection) {
  // A selection outside 1 to 22 is shown as 1, the same fallback EditMsgField uses, and the table
  // index stays in range.
  int shown = (selection >= 2 && selection <= kSelections) ? selection : 1;
  const Selection& s = kMsgSelections[shown - 1];
  // Must come before the form is drawn, or the image would cover the values. From selection 5 the
  // arrows lead to 4 or 6, and DrawMsgForm repaints no labels or blank rows, so the highlighted
  // block would otherwise stay.
  if (s.reloadImage) LoadScreenImage(ed.con, kMsgEditImage);
  DrawMsgForm(ed);
  SetColours(ed.con, 14, 4);
  if (s.shown == Shown::TypeBlock) {
    DrawTypeBlock(ed);
    return;
  }
  if (shown == 1)
    PlaceCursor(ed.con, s.row, s.col, 0);
  else
    PlaceCursor(ed.con, s.row, s.col);
  PrintText(ed.con, GetField(ed.msgs.MsgRecordBuffer, s.field));
}

}  // namespace

// Prints values only; the labels must already be on the screen from the image. The loop starts at
// 1 because AreaName was printed ahead of the header.
void DrawMsgForm(MsgEditor& ed) {
  SetColours(ed.con, 14, 1, 0);
  const FormPlace& name = kMsgFormLayout[0];
  PrintAt(ed.con, name.row, name.col, GetField(ed.msgs.MsgRecordBuffer, name.field));
  DrawMsgHeader(ed);
  for (std::size_t i = 1; i < std::size(kMsgFormLayout); ++i) {
    const FormPlace& p = kMsgFormLayout[i];
    PrintAt(ed.con, p.row, p.col, GetField(ed.msgs.MsgRecordBuffer, p.field));
  }
}

void SelectMsgField(MsgEditor& ed, int& selection, int MsgAreaPos) {
  // While the default record is edited, neither Esc nor S touches the area list: the buffer goes
  // back as it stands.
  bool real = ed.cfg.EditingDefaults == 0;
  DrawSelection(ed, selection);
  for (;;) {
    switch (ReadKey(ed.con)) {
      case kKeyDown:  // also "P"
        // Wraps at both ends: Down on 22 goes to 1, Up on 1 goes to 22. The caller's variable is
        // changed directly, so it keeps the last position.
        if (++selection > kSelections) selection = 1;
        break;
      case kKeyUp:  // also "H"
        if (--selection < 1) selection = kSelections;
        break;
      case kKeyEnter:
        // Returns with a clean edit image loaded, which the DrawSelection after the switch fills
        // again.
        EditMsgField(ed, selection);
        break;
      case kKeyEsc:  // drop every change since the record was loaded
        if (real) LoadMsgRecord(ed.msgs, MsgAreaPos);
        LoadScreenImage(ed.con, kMsgImage);
        DrawMsgForm(ed);
        return;
      case 'S':  // also Del
      case 's':  // also Ctrl+Left
        if (real) StoreMsgRecord(ed.msgs, MsgAreaPos);
        LoadScreenImage(ed.con, kMsgImage);
        DrawMsgForm(ed);
        return;
      case 'X':  // also Shift+F5: leave with the buffer as it is
        LoadScreenImage(ed.con, kMsgImage);
        return;
      default:
        continue;  // nothing is redrawn
    }
    DrawSelection(ed, selection);
  }
}

}  // namespace qv
