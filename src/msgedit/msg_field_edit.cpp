// Editing one item of the message-area form: a text in a one-line box, the
// area type as a choice of four, a flag as a plain Yes/No.
#include <iterator>
#include <string>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "ctl/ctl_lines.h"
#include "msgedit/msg_editor.h"
#include "terminal/key.h"

namespace qv {
namespace {

struct TextEdit {
  int selection;
  FieldRef field;
  const char* label;
  int inputCol;  // right after the label, except Origin's (no blank in its label)
};

constexpr TextEdit kMsgTextEdits[] = {
    {1, QV_MSG_FIELD(AreaName), "Area Name : ", 32},
    {2, QV_MSG_FIELD(MsgInfo), "MsgInfo : ", 30},
    {3, QV_MSG_FIELD(MsgAccess), "Message Access : ", 37},
    {4, QV_MSG_FIELD(Type), "Type : ", 27},
    {6, QV_MSG_FIELD(Path), "Path/Filename : ", 36},
    {7, QV_MSG_FIELD(MsgBarricade), "MsgBarricade : ", 35},
    {8, QV_MSG_FIELD(MsgMenuName), "MsgMenuName : ", 34},
    {9, QV_MSG_FIELD(Origin), "Origin :", 29},
    {10, QV_MSG_FIELD(MsgName), "Msg Name : ", 31},
    {11, QV_MSG_FIELD(MsgOverride), "MsgOverRide : ", 34},
    {12, QV_MSG_FIELD(RenumDays), " Renumber Days : ", 37},
    {13, QV_MSG_FIELD(RenumMax), "Renumber Max Messages : ", 44},
};

struct FlagEdit {
  int selection;
  FieldRef flag;
};

constexpr FlagEdit kMsgFlagEdits[] = {
    {14, QV_MSG_FIELD(Alias)},
    {15, QV_MSG_FIELD(PublicOnly)},
    {16, QV_MSG_FIELD(Anonymous)},
    {17, QV_MSG_FIELD(PrivateOnly)},
    {18, QV_MSG_FIELD(UseRealName)},
    {19, QV_MSG_FIELD(PublicAndPrivate)},
    {20, QV_MSG_FIELD(NoRealNameKludge)},
    {21, QV_MSG_FIELD(ReadOnly)},
    {22, QV_MSG_FIELD(HighBitAllowed)},
};

struct TypeOption {
  const char* text;
  int col;
  FieldRef flag;  // the one flag this choice sets
};

constexpr TypeOption kMsgTypeOptions[] = {
    {" Local ", 20, QV_MSG_FIELD(Local)},
    {" NetMail ", 30, QV_MSG_FIELD(Matrix)},
    {" EchoMail ", 42, QV_MSG_FIELD(EchoMail)},
    {" Conference ", 55, QV_MSG_FIELD(Conference)},
};
constexpr int kTypeOptions = static_cast<int>(std::size(kMsgTypeOptions));

void EditMsgText(MsgEditor& ed, const TextEdit& e) {
  // An empty answer is how the operator cancels.
  std::string answer = AskTextInBox(ed.con, e.label, GetField(ed.msgs.MsgRecordBuffer, e.field), e.inputCol);
  // Quotes can keep leading blanks, which msgarea.ctl cannot: the value is
  // stored as a save will read it back.
  if (!answer.empty()) SetField(ed.msgs.MsgRecordBuffer, e.field, TrimLeadingBlanks(answer));
}

void EditMsgFlag(MsgEditor& ed, const FlagEdit& e) {
  SetField(ed.msgs.MsgRecordBuffer, e.flag, AskYesNoPlain(ed.con) == 1 ? "X" : " ");
}

void DrawTypeOptions(Console& con, int choice) {
  for (int i = 0; i < kTypeOptions; ++i) {
    SetColours(con, 14, i + 1 == choice ? 4 : 6);
    PlaceCursor(con, 11, kMsgTypeOptions[i].col, 0);
    PrintText(con, kMsgTypeOptions[i].text, Ending::None);
  }
}

}  // namespace

void ChooseMsgAreaType(MsgEditor& ed) {
  DrawOneLineBox(ed.con);
  int choice = 1;  // whatever type the area has
  DrawTypeOptions(ed.con, choice);
  for (;;) {
    switch (ReadKey(ed.con)) {
      case kKeyLeft:  // also "K"
        if (--choice < 1) choice = kTypeOptions;
        break;
      case kKeyRight:  // also "M"
        if (++choice > kTypeOptions) choice = 1;
        break;
      case kKeyEsc:
        return;
      case kKeyEnter:
        for (int i = 0; i < kTypeOptions; ++i)
          SetField(ed.msgs.MsgRecordBuffer, kMsgTypeOptions[i].flag, i + 1 == choice ? "X" : " ");
        return;
      default:
        continue;
    }
    DrawTypeOptions(ed.con, choice);
  }
}

void EditMsgField(MsgEditor& ed, int selection) {
  if (selection < 1 || selection > 22) selection = 1;
  if (selection == 5) ChooseMsgAreaType(ed);
  for (const TextEdit& e : kMsgTextEdits)
    if (e.selection == selection) EditMsgText(ed, e);
  for (const FlagEdit& e : kMsgFlagEdits)
    if (e.selection == selection) EditMsgFlag(ed, e);
  // The caller redraws the form and the highlight over a clean image.
  LoadScreenImage(ed.con, kMsgEditImage);
}

}  // namespace qv
