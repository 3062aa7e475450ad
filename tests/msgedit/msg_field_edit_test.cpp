// Editing the items of the message-area form: text dialogue, area-type
// choice and flags.
#include "msg_test_fixture.h"

namespace qv::test {
namespace {

class MsgFieldEditTest : public MsgEditTest {
 protected:
  // Runs the edit with the keys given; the script must end the dialogue.
  void Edit(int selection, const std::string& keys) {
    io.Type(keys);
    EditMsgField(ed, selection);
    EXPECT_EQ(io.Remaining(), 0u);
  }
  // The screen at the dialogue's first wait.
  const Screen& DialogueOf(int selection) {
    io.seen.clear();
    EXPECT_THROW(EditMsgField(ed, selection), Failure);
    return io.seen.front();
  }
};

struct TextCase {
  int selection;
  FieldRef field;
  const char* label;
  int inputCol;
};

const TextCase kTextCases[] = {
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

TEST_F(MsgFieldEditTest, TextDialogueShowsLabelAndValueAndReadsAtTheInputColumn) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.label);
    ClearMsgRecord(st.msgs);
    std::string old = std::string(c.field.width - 1, 'v') + "w";
    SetField(st.msgs.MsgRecordBuffer, c.field, old);
    const Screen& s = DialogueOf(c.selection);
    std::string shown = std::string(c.label) + old;
    int n = static_cast<int>(shown.size());
    EXPECT_EQ(TextAt(s, 11, 20, n), shown);
    EXPECT_TRUE(AttrsAre(s, 11, 20, n, MakeAttr(11, 6)));
    EXPECT_EQ(s.at(12, 17).ch, 200) << "the one-line box";
    EXPECT_EQ(s.cursorRow, 11);
    EXPECT_EQ(s.cursorCol, c.inputCol);
  }
}

TEST_F(MsgFieldEditTest, TheAnswerIsStoredPaddedOrCut) {
  const struct {
    int selection;
    FieldRef field;
    std::string keys, result;
  } cases[] = {
      {1, QV_MSG_FIELD(AreaName), std::string(40, 'n') + "\r", std::string(30, 'n')},
      {12, QV_MSG_FIELD(RenumDays), "12345\r", "123"},
      {13, QV_MSG_FIELD(RenumMax), "abc\r", "abc"},
      {6, QV_MSG_FIELD(Path), "c:\\x\\\r", "c:\\x\\" + std::string(25, ' ')},
      {2, QV_MSG_FIELD(MsgInfo), "\r", Pad("old", 30)},
      {2, QV_MSG_FIELD(MsgInfo), "   \r", Pad("old", 30)},
      {2, QV_MSG_FIELD(MsgInfo), "\" \"\r", std::string(30, ' ')},
      {2, QV_MSG_FIELD(MsgInfo), "\"  Lead\"\r", Pad("Lead", 30)},  // msgarea.ctl keeps no leading blanks
      {9, QV_MSG_FIELD(Origin), "  The board  \r", Pad("The board", 30)},
      {0, QV_MSG_FIELD(AreaName), "Zero\r", Pad("Zero", 30)},
      {23, QV_MSG_FIELD(AreaName), "Past\r", Pad("Past", 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selection << " " << c.keys);
    ClearMsgRecord(st.msgs);
    SetField(st.msgs.MsgRecordBuffer, c.field, "old");
    Edit(c.selection, c.keys);
    EXPECT_EQ(GetField(st.msgs.MsgRecordBuffer, c.field), c.result);
    EXPECT_EQ(ImageOf(Shown()), kEditMark) << "medit.bsv loaded after the edit";
  }
}

std::string TypeFlags(const MsgAreaRecord& r) {
  return {r.Local.c, r.Matrix.c, r.EchoMail.c, r.Conference.c};
}

TEST_F(MsgFieldEditTest, TypeChoiceSetsExactlyOneFlag) {
  const struct {
    const char* what;
    std::vector<Key> keys;
    std::string flags;  // Local, Matrix, EchoMail, Conference
  } cases[] = {
      {"Enter at once is Local", {Key::Char(13)}, "X   "},
      {"Right is NetMail", {Key::Ext(kKeyRight), Key::Char(13)}, " X  "},
      {"M M is EchoMail", {Key::Char('M'), Key::Char('M'), Key::Char(13)}, "  X "},
      {"Left wraps to Conference", {Key::Ext(kKeyLeft), Key::Char(13)}, "   X"},
      {"K is Left", {Key::Char('K'), Key::Char('K'), Key::Char(13)}, "  X "},
      {"Right wraps to Local", {Key::Ext(kKeyRight), Key::Ext(kKeyRight), Key::Ext(kKeyRight),
                                Key::Ext(kKeyRight), Key::Char(13)}, "X   "},
      {"other keys ignored", {Key::Char('n'), Key::Ext(kKeyDown), Key::Char(13)}, "X   "},
      {"Esc changes nothing", {Key::Ext(kKeyRight), Key::Char(27)}, "  XX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMsgRecord(st.msgs);
    st.msgs.MsgRecordBuffer.EchoMail.Set(true);
    st.msgs.MsgRecordBuffer.Conference.Set(true);
    st.msgs.MsgRecordBuffer.Path.Set("c:\\echo");
    st.msgs.MsgRecordBuffer.Type.Set("Squish");
    for (Key k : c.keys) io.Press(k);
    EditMsgField(ed, 5);
    EXPECT_EQ(TypeFlags(st.msgs.MsgRecordBuffer), c.flags);
    EXPECT_EQ(st.msgs.MsgRecordBuffer.Path.Get(), Pad("c:\\echo", 30));
    EXPECT_EQ(st.msgs.MsgRecordBuffer.Type.Get(), Pad("Squish", 15));
    EXPECT_EQ(ImageOf(Shown()), kEditMark);
  }
}

TEST_F(MsgFieldEditTest, TypeChoiceStartsOnLocalAndMovesTheHighlight) {
  ClearMsgRecord(st.msgs);
  st.msgs.MsgRecordBuffer.EchoMail.Set(true);
  io.Ext(kKeyRight);
  EXPECT_THROW(ChooseMsgAreaType(ed), Failure);
  const struct {
    const char* text;
    int col;
  } options[] = {{" Local ", 20}, {" NetMail ", 30}, {" EchoMail ", 42}, {" Conference ", 55}};
  for (int wait = 0; wait < 2; ++wait) {
    const Screen& s = io.seen[wait];
    EXPECT_FALSE(s.cursorVisible);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "wait " << wait << " option " << i);
      int n = static_cast<int>(std::string(options[i].text).size());
      EXPECT_EQ(TextAt(s, 11, options[i].col, n), options[i].text);
      EXPECT_TRUE(AttrsAre(s, 11, options[i].col, n, MakeAttr(14, i == wait ? 4 : 6)));
    }
  }
}

TEST_F(MsgFieldEditTest, FlagsAreAnsweredYesOrNoOneByOne) {
  const struct {
    int selection;
    FieldRef flag;
  } flags[] = {
      {14, QV_MSG_FIELD(Alias)},       {15, QV_MSG_FIELD(PublicOnly)},
      {16, QV_MSG_FIELD(Anonymous)},   {17, QV_MSG_FIELD(PrivateOnly)},
      {18, QV_MSG_FIELD(UseRealName)}, {19, QV_MSG_FIELD(PublicAndPrivate)},
      {20, QV_MSG_FIELD(NoRealNameKludge)}, {21, QV_MSG_FIELD(ReadOnly)},
      {22, QV_MSG_FIELD(HighBitAllowed)},
  };
  for (const auto& f : flags) {
    SCOPED_TRACE(f.selection);
    ClearMsgRecord(st.msgs);
    MsgAreaRecord before = st.msgs.MsgRecordBuffer;
    Edit(f.selection, "\r");
    EXPECT_EQ(GetField(st.msgs.MsgRecordBuffer, f.flag), "X");
    SetField(before, f.flag, "X");
    EXPECT_EQ(std::memcmp(&before, &st.msgs.MsgRecordBuffer, sizeof before), 0) << "only this flag changes";
    EXPECT_EQ(ImageOf(Shown()), kEditMark);

    io.Ext(kKeyRight).Type("\r");
    EditMsgField(ed, f.selection);
    EXPECT_EQ(GetField(st.msgs.MsgRecordBuffer, f.flag), " ");
  }
  // Esc answers with the highlighted Yes; the other access flags stay.
  ClearMsgRecord(st.msgs);
  st.msgs.MsgRecordBuffer.PublicOnly.Set(true);
  Edit(17, "\x1b");
  EXPECT_TRUE(st.msgs.MsgRecordBuffer.PrivateOnly.IsSet());
  EXPECT_TRUE(st.msgs.MsgRecordBuffer.PublicOnly.IsSet());
}

}  // namespace
}  // namespace qv::test
