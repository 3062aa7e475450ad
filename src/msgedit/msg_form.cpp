// The message-area form and the field selection over it.
#include <iterator>

#include "console/console.h"
#include "console/screen_files.h"
#include "msgedit/msg_editor.h"
#include "records/area_list.h"
#include "records/record_ops.h"
#include "shell/app_state.h"

namespace qv {
namespace {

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

enum class Shown { Field, TypeBlock };

struct Selection {
  int row, col;
  FieldRef field;
  Shown shown;
  bool reloadImage;  // the neighbours of the type block wipe its traces
};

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

void DrawMsgHeader(AppState& st, int count) {
  Console& con = st.con;
  BlankHeaderPlace(con);
  int areaNum = st.MsgRecordBuffer.AreaNum.Get();
  if (st.EditingDefaults == 1) {
    PrintText(con, "    Default Record");
  } else if (areaNum > 0) {
    PrintNumberedHeader(con, areaNum, count);
  } else {
    // Only AreaNum above 0 is a live area; anything else is shown as a slot.
    PrintText(con, "*** Deleted ***");
  }
}

void DrawTypeBlock(AppState& st) {
  int row = 5;
  for (const TypeBlockRow& r : kTypeBlock) {
    std::string text = r.before;
    if (r.flag.width > 0) text += GetField(st.MsgRecordBuffer, r.flag);
    text += r.after;
    PrintAt(st.con, row++, 54, text);
  }
}

// Every move of the highlight redraws the whole form, then the highlight.
void DrawSelection(AppState& st, int selection, int count) {
  int shown = (selection >= 2 && selection <= kSelections) ? selection : 1;
  const Selection& s = kMsgSelections[shown - 1];
  if (s.reloadImage) LoadScreenImage(st.con, kMsgEditImage);
  DrawMsgForm(st, count);
  SetColours(st.con, 14, 4);
  if (s.shown == Shown::TypeBlock) {
    DrawTypeBlock(st);
    return;
  }
  if (shown == 1)
    PlaceCursor(st.con, s.row, s.col, 0);
  else
    PlaceCursor(st.con, s.row, s.col);
  PrintText(st.con, GetField(st.MsgRecordBuffer, s.field));
}

}  // namespace

void DrawMsgForm(AppState& st, int count) {
  SetColours(st.con, 14, 1, 0);
  const FormPlace& name = kMsgFormLayout[0];
  PrintAt(st.con, name.row, name.col, GetField(st.MsgRecordBuffer, name.field));
  DrawMsgHeader(st, count);
  for (std::size_t i = 1; i < std::size(kMsgFormLayout); ++i) {
    const FormPlace& p = kMsgFormLayout[i];
    PrintAt(st.con, p.row, p.col, GetField(st.MsgRecordBuffer, p.field));
  }
}

void SelectMsgField(AppState& st, int& selection, int MsgAreaCount, int MsgAreaPos) {
  bool real = st.EditingDefaults == 0;
  DrawSelection(st, selection, MsgAreaCount);
  for (;;) {
    switch (ReadKey(st.con)) {
      case 80:  // Down arrow, "P"
        if (++selection > kSelections) selection = 1;
        break;
      case 72:  // Up arrow, "H"
        if (--selection < 1) selection = kSelections;
        break;
      case 13:
        EditMsgField(st, selection);
        break;
      case 27:  // drop every change since the record was loaded
        if (real) LoadMsgRecord(st, MsgAreaPos);
        LoadScreenImage(st.con, kMsgImage);
        DrawMsgForm(st, MsgAreaCount);
        return;
      case 83:   // "S", Del
      case 115:  // "s", Ctrl+Left
        if (real) StoreMsgRecord(st, MsgAreaPos);
        LoadScreenImage(st.con, kMsgImage);
        DrawMsgForm(st, MsgAreaCount);
        return;
      case 88:  // "X", Shift+F5: leave with the buffer as it is
        LoadScreenImage(st.con, kMsgImage);
        return;
      default:
        continue;  // nothing is redrawn
    }
    DrawSelection(st, selection, MsgAreaCount);
  }
}

}  // namespace qv
