// The message-area form, its header and the field selection over it.
#include "msg_test_fixture.h"

namespace qv::test {
namespace {

struct Place {
  int row, col;
  FieldRef field;
};

const Place kLayout[] = {
    {2, 14, QV_MSG_FIELD(AreaName)},       {4, 23, QV_MSG_FIELD(MsgInfo)},
    {5, 23, QV_MSG_FIELD(MsgAccess)},      {5, 68, QV_MSG_FIELD(Local)},
    {6, 23, QV_MSG_FIELD(Type)},           {7, 23, QV_MSG_FIELD(Path)},
    {7, 68, QV_MSG_FIELD(Matrix)},         {8, 23, QV_MSG_FIELD(MsgBarricade)},
    {9, 23, QV_MSG_FIELD(MsgMenuName)},    {9, 68, QV_MSG_FIELD(EchoMail)},
    {10, 23, QV_MSG_FIELD(Origin)},        {11, 23, QV_MSG_FIELD(MsgName)},
    {11, 68, QV_MSG_FIELD(Conference)},    {12, 23, QV_MSG_FIELD(MsgOverride)},
    {13, 32, QV_MSG_FIELD(RenumDays)},     {13, 60, QV_MSG_FIELD(RenumMax)},
    {15, 32, QV_MSG_FIELD(Alias)},         {15, 62, QV_MSG_FIELD(PublicOnly)},
    {16, 32, QV_MSG_FIELD(Anonymous)},     {16, 62, QV_MSG_FIELD(PrivateOnly)},
    {17, 32, QV_MSG_FIELD(UseRealName)},   {17, 62, QV_MSG_FIELD(PublicAndPrivate)},
    {18, 32, QV_MSG_FIELD(NoRealNameKludge)}, {18, 62, QV_MSG_FIELD(ReadOnly)},
    {20, 47, QV_MSG_FIELD(HighBitAllowed)},
};

// Selection number -> where its highlight stands (selection 5, the
// area-type block, is checked on its own).
const Place kSelections[] = {
    {0, 0, {0, 0}},
    {2, 14, QV_MSG_FIELD(AreaName)},         {4, 23, QV_MSG_FIELD(MsgInfo)},
    {5, 23, QV_MSG_FIELD(MsgAccess)},        {6, 23, QV_MSG_FIELD(Type)},
    {0, 0, {0, 0}},                          {7, 23, QV_MSG_FIELD(Path)},
    {8, 23, QV_MSG_FIELD(MsgBarricade)},     {9, 23, QV_MSG_FIELD(MsgMenuName)},
    {10, 23, QV_MSG_FIELD(Origin)},          {11, 23, QV_MSG_FIELD(MsgName)},
    {12, 23, QV_MSG_FIELD(MsgOverride)},     {13, 32, QV_MSG_FIELD(RenumDays)},
    {13, 60, QV_MSG_FIELD(RenumMax)},        {15, 32, QV_MSG_FIELD(Alias)},
    {15, 62, QV_MSG_FIELD(PublicOnly)},      {16, 32, QV_MSG_FIELD(Anonymous)},
    {16, 62, QV_MSG_FIELD(PrivateOnly)},     {17, 32, QV_MSG_FIELD(UseRealName)},
    {17, 62, QV_MSG_FIELD(PublicAndPrivate)}, {18, 32, QV_MSG_FIELD(NoRealNameKludge)},
    {18, 62, QV_MSG_FIELD(ReadOnly)},        {20, 47, QV_MSG_FIELD(HighBitAllowed)},
};

constexpr std::uint8_t kForm = MakeAttr(14, 1), kHigh = MakeAttr(14, 4);

int CellsWith(const Screen& s, std::uint8_t attr) {
  int n = 0;
  for (const Cell& c : s.cells) n += c.attr == attr;
  return n;
}

class MsgFormTest : public MsgEditTest {
 protected:
  // Every field a different letter, so a field at a wrong place shows.
  void FillDistinct() {
    char letter = 'A';
    for (const Place& p : kLayout) SetField(st.msgs.MsgRecordBuffer, p.field, std::string(p.field.width, letter++));
    st.msgs.MsgRecordBuffer.AreaNum.Set(3);
  }
  // The screen at SelectMsgField's first wait.
  const Screen& HighlightOf(int selection) {
    io.seen.clear();
    st.msgs.MsgAreaCount = 5;
    EXPECT_THROW(SelectMsgField(ed, selection, 3), Failure);
    return io.seen.front();
  }
};

TEST_F(MsgFormTest, EveryFieldAtItsPlaceInYellowOnBlue) {
  LoadScreenImage(st.con, "msg.bsv");
  FillDistinct();
  st.msgs.MsgAreaCount = 5;
  DrawMsgForm(ed);
  const Screen& s = Shown();
  for (const Place& p : kLayout) {
    SCOPED_TRACE(testing::Message() << "row " << p.row << " col " << p.col);
    EXPECT_EQ(TextAt(s, p.row, p.col, p.field.width), GetField(st.msgs.MsgRecordBuffer, p.field));
    EXPECT_TRUE(AttrsAre(s, p.row, p.col, p.field.width, kForm));
  }
  EXPECT_EQ(s.border, 0);
  // Nothing else printed: only the fields, the header and what their line
  // ends leave untouched.
  int fieldCells = 0;
  for (const Place& p : kLayout) fieldCells += p.field.width;
  EXPECT_EQ(CellsWith(s, kForm), fieldCells + 22) << DumpScreen(s);  // the header place
}

TEST_F(MsgFormTest, HeaderVariants) {
  const struct {
    int editingDefaults, areaNum, count;
    std::string header;
  } cases[] = {
      {0, 3, 5, "File # 3 of 5 "},
      {0, 12, 140, "File # 12 of 140 "},
      {0, 1, 0, "File # 1 of 0 "},
      {0, 0, 5, "*** Deleted ***"},
      {0, -4, 5, "*** Deleted ***"},
      {1, 3, 5, "    Default Record"},
      {1, 0, 5, "    Default Record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    LoadScreenImage(st.con, "msg.bsv");
    st.cfg.EditingDefaults = c.editingDefaults;
    st.msgs.MsgRecordBuffer.AreaNum.Set(c.areaNum);
    st.msgs.MsgAreaCount = c.count;
    DrawMsgForm(ed);
    // The header place is blanked to the longest header first, so a short
    // header leaves nothing of a longer one behind.
    std::string place = c.header + std::string(22 - c.header.size(), ' ');
    EXPECT_EQ(TextAt(Shown(), 2, 45, 22), place);
    EXPECT_TRUE(AttrsAre(Shown(), 2, 45, 22, kForm));
    EXPECT_EQ(Shown().at(2, 45 + 22).ch, kMsgMark) << "nothing after the header place";
  }
}

TEST_F(MsgFormTest, EachSelectionHighlightsItsItemAlone) {
  FillDistinct();
  for (int sel = 1; sel <= 22; ++sel) {
    if (sel == 5) continue;
    SCOPED_TRACE(sel);
    const Place& p = kSelections[sel];
    const Screen& s = HighlightOf(sel);
    EXPECT_EQ(TextAt(s, p.row, p.col, p.field.width), GetField(st.msgs.MsgRecordBuffer, p.field));
    EXPECT_TRUE(AttrsAre(s, p.row, p.col, p.field.width, kHigh));
    EXPECT_EQ(CellsWith(s, kHigh), p.field.width);
  }
}

TEST_F(MsgFormTest, SelectionFiveIsTheAreaTypeBlock) {
  FillDistinct();
  st.msgs.MsgRecordBuffer.Local.Set(true);
  st.msgs.MsgRecordBuffer.Matrix.Set(false);
  st.msgs.MsgRecordBuffer.EchoMail.Set(true);
  st.msgs.MsgRecordBuffer.Conference.Set(false);
  const Screen& s = HighlightOf(5);
  const char* rows[] = {"   Local     (X) ", nullptr, "   NetMail   ( ) ", nullptr,
                        "   EchoMail  (X) ", nullptr, " Conference  ( ) "};
  std::string blanks(17, ' ');
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(5 + i);
    EXPECT_EQ(TextAt(s, 5 + i, 54, 17), i % 2 ? blanks : std::string(rows[i]));
    EXPECT_TRUE(AttrsAre(s, 5 + i, 54, 17, kHigh));
  }
  EXPECT_EQ(CellsWith(s, kHigh), 7 * 17);
}

TEST_F(MsgFormTest, OnlySelectionOneHidesTheCursor) {
  st.con.screen.cursorVisible = true;
  EXPECT_TRUE(HighlightOf(2).cursorVisible);
  EXPECT_FALSE(HighlightOf(1).cursorVisible);
}

TEST_F(MsgFormTest, NumbersOutsideTheTableShowSelectionOne) {
  FillDistinct();
  for (int sel : {0, -3, 23, 100}) {
    SCOPED_TRACE(sel);
    const Screen& s = HighlightOf(sel);
    EXPECT_TRUE(AttrsAre(s, 2, 14, 30, kHigh));
    EXPECT_EQ(CellsWith(s, kHigh), 30);
  }
}

TEST_F(MsgFormTest, UpAndDownWrapAround) {
  MakeAreas(3);
  LoadMsgRecord(st.msgs, 3);
  const struct {
    int start;
    const char* keys;
    int end;
  } cases[] = {{1, "H", 22}, {22, "P", 1}, {0, "P", 1}, {0, "H", 22}, {3, "PPH", 4}, {21, "PP", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.keys);
    int sel = c.start;
    io.Type(c.keys).Type("X");
    st.msgs.MsgAreaCount = 3;
    SelectMsgField(ed, sel, 3);
    EXPECT_EQ(sel, c.end);
  }
  // The arrows are the same values.
  int sel = 1;
  io.Ext(kKeyUp).Ext(kKeyUp).Ext(kKeyDown).Type("X");
  st.msgs.MsgAreaCount = 3;
  SelectMsgField(ed, sel, 3);
  EXPECT_EQ(sel, 22);
}

TEST_F(MsgFormTest, NeighboursOfTheTypeBlockReloadTheImage) {
  for (const char* key : {"H", "P"}) {
    SCOPED_TRACE(key);
    LoadScreenImage(st.con, "medit.bsv");
    int sel = 5;
    io.seen.clear();
    io.Type(key);
    st.msgs.MsgAreaCount = 3;
    EXPECT_THROW(SelectMsgField(ed, sel, 3), Failure);
    ASSERT_EQ(io.seen.size(), 2u);
    EXPECT_TRUE(AttrsAre(io.seen[0], 8, 54, 17, kHigh));
    EXPECT_EQ(TextAt(io.seen[1], 8, 54, 17), std::string(17, kEditMark)) << "no trace of the block";
  }
}

TEST_F(MsgFormTest, EscDropsTheEditsAndSavingKeysStoreThem) {
  const struct {
    const char* what;
    Key key;
    bool stored;
  } cases[] = {
      {"Esc", Key::Char(27), false},     {"S", Key::Char('S'), true},
      {"s", Key::Char('s'), true},       {"Del", Key::Ext(kKeyDel), true},
      {"Ctrl+Left", Key::Ext(kKeyCtrlLeft), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeAreas(3);
    LoadMsgRecord(st.msgs, 2);
    LoadScreenImage(st.con, "medit.bsv");
    int sel = 2;
    // Two edits: MsgInfo, then AreaName.
    io.Type("\rNew info\r").Ext(kKeyUp).Type("\rNew name\r").Press(c.key);
    io.seen.clear();
    st.msgs.MsgAreaCount = 3;
    SelectMsgField(ed, sel, 2);
    EXPECT_EQ(NameAt(2), c.stored ? "New name" : "Area 2");
    EXPECT_EQ(Rec(2).MsgInfo.Get(), Pad(c.stored ? "New info" : "Info 2", 30));
    EXPECT_EQ(Rec(2).AreaNum.Get(), 2);
    EXPECT_EQ(NameAt(3), "Area 3") << "no other record touched";
    // Both leave msg.bsv with the form drawn (from the file's record).
    LoadMsgRecord(st.msgs, 2);
    EXPECT_EQ(ImageOf(Shown()), kMsgMark);
    EXPECT_EQ(TextAt(Shown(), 2, 14, 30), st.msgs.MsgRecordBuffer.AreaName.Get());
    EXPECT_TRUE(AttrsAre(Shown(), 2, 14, 30, kForm));
  }
}

TEST_F(MsgFormTest, XLeavesAtOnceWithTheBufferUnsaved) {
  for (Key x : {Key::Char('X'), Key::Ext(kKeyShiftF1 + 4)}) {
    MakeAreas(2);
    LoadMsgRecord(st.msgs, 2);
    LoadScreenImage(st.con, "medit.bsv");
    int sel = 1;
    io.Type("\rKept\rx").Press(x);
    st.msgs.MsgAreaCount = 2;
    SelectMsgField(ed, sel, 2);
    EXPECT_EQ(st.msgs.MsgRecordBuffer.AreaName.Get(), Pad("Kept", 30));
    EXPECT_EQ(NameAt(2), "Area 2");
    EXPECT_EQ(RowText(Shown(), 2), std::string(80, kMsgMark)) << "the form is not drawn";
    EXPECT_EQ(io.Remaining(), 0u) << "small x does nothing";
  }
}

TEST_F(MsgFormTest, SavingAnEmptySlotKeepsItEmpty) {
  MakeAreas(3, {2});
  LoadMsgRecord(st.msgs, 2);
  LoadScreenImage(st.con, "medit.bsv");
  int sel = 2;
  io.Type("\rSomething\rS");
  st.msgs.MsgAreaCount = 3;
  SelectMsgField(ed, sel, 2);
  EXPECT_EQ(AreaNumAt(2), 0);
  EXPECT_EQ(TextAt(Shown(), 2, 45, 15), "*** Deleted ***");
}

TEST_F(MsgFormTest, DefaultRecordNeverTouchesTheWorkFile) {
  MakeAreas(2);
  std::string before = ReadFile(kMsgWorkFile);
  st.cfg.EditingDefaults = 1;
  for (const char* leave : {"\x1b", "S", "X"}) {
    SCOPED_TRACE(leave);
    ClearMsgRecord(st.msgs);
    LoadScreenImage(st.con, "medit.bsv");
    int sel = 1;
    io.Type("\rDefault name\r").Type(leave);
    st.msgs.MsgAreaCount = 2;
    SelectMsgField(ed, sel, 1);
    EXPECT_EQ(st.msgs.MsgRecordBuffer.AreaName.Get(), Pad("Default name", 30));
    EXPECT_EQ(ReadFile(kMsgWorkFile), before);
    EXPECT_EQ(ImageOf(Shown()), kMsgMark);
    if (leave[0] != 'X') {
      EXPECT_EQ(TextAt(Shown(), 2, 45, 18), "    Default Record");
    }
  }
}

}  // namespace
}  // namespace qv::test
