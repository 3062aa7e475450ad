// The message-area form, its header and the field selection over it.
#include <span>
#include <vector>

#include "msg_test_fixture.h"
#include "records/field_names.h"

namespace qv::test {
namespace {

// DrawForm and SelectField are tested here: where the fields and header are printed, how the
// highlight moves, and which keys store or drop an edit. Expected places come from the form's own
// row table and are compared by text and by colour. A test fills or loads the record buffer, sets
// st.msgs.count, queues keys and runs SelectField, which works on the buffer and moves the
// selection passed to it. When the keys run out it raises Failure, and HighlightOf uses this to
// get the screen at the first wait.
const std::span<const FormRow> kRows = kMsgAreas.form.rows;
// Kept as an int because selections are ints and the tests also try values below 1.
const int kItems = static_cast<int>(kRows.size());

// The selection of the area-type block.
int ChoiceSelection() {
  for (int i = 0; i < kItems; ++i)
    if (kRows[static_cast<std::size_t>(i)].kind == FieldKind::Choice) return i + 1;
  return 0;
}

// An option's text comes first in the block and its flag cell directly after, so this width is the
// flag's distance from the block's left column.
int BlockTextWidth(const ChoiceOption& o) { return static_cast<int>(std::string(o.blockText).size()); }

// The highlight keeps the yellow text and changes only the background, from blue to red.
constexpr std::uint8_t kForm = MakeAttr(14, 1), kHigh = MakeAttr(14, 4);

// Counts over the whole screen, so a test can show that a colour appears nowhere beyond the
// expected cells.
int CellsWith(const Screen& s, std::uint8_t attr) {
  int n = 0;
  for (const Cell& c : s.cells) n += c.attr == attr;
  return n;
}

class MsgFormTest : public MsgEditTest {
 protected:
  // Every field a different letter, so a field at a wrong place shows.
  void FillDistinct() {
    // There are 21 single-field rows and 4 type flags, so the letters run from A to Y without
    // repeating.
    char letter = 'A';
    for (const NamedField& f : MsgFieldNames()) SetField(st.msgs.buffer, f.field, std::string(f.field.width, letter++));
    // A positive number is needed, as the header shows a record numbered 0 or less as deleted.
    st.msgs.buffer.AreaNum.Set(3);
  }
  // The screen at SelectMsgField's first wait.
  const Screen& HighlightOf(int selection) {
    // Clearing first makes front() the first wait of this call and not of an earlier one.
    io.seen.clear();
    st.msgs.count = 5;
    EXPECT_THROW(SelectField(ed, selection, FormTarget::AreaAt(3)), Failure);
    return io.seen.front();
  }
};

// The form's items where its table puts them (which the screen-image test
// checks against msg.bsv); the area type as its four flags in the block.
TEST_F(MsgFormTest, EveryFieldAtItsPlaceInYellowOnBlue) {
  // The form is printed over whatever is on the screen, so the image has to be loaded first.
  LoadScreenImage(st.con, "msg.bsv");
  FillDistinct();
  st.msgs.count = 5;
  DrawForm(ed, FormTarget::AreaAt(3));
  const Screen& s = Shown();
  struct Place {
    int row, col;
    FieldRef field;
  };
  std::vector<Place> places;
  for (const FormRow& r : kRows) {
    if (r.kind != FieldKind::Choice) {
      places.push_back({r.row, r.col, r.field});
      continue;
    }
    // The type row stands for four flags, two screen rows apart, with each flag printed after its
    // option's text.
    int row = r.row;
    for (const ChoiceOption& o : kMsgAreas.form.choice) {
      places.push_back({row, r.col + BlockTextWidth(o), o.flag});
      row += 2;
    }
  }
  EXPECT_EQ(places.size(), MsgFieldNames().size()) << "every named field is on the form";
  // Summed to compare with the number of cells in the form's colour, which may exceed it only by
  // the 22 cells of the header.
  int fieldCells = 0;
  for (const Place& p : places) {
    SCOPED_TRACE(testing::Message() << "row " << p.row << " col " << p.col);
    EXPECT_EQ(TextAt(s, p.row, p.col, p.field.width), GetField(st.msgs.buffer, p.field));
    EXPECT_TRUE(AttrsAre(s, p.row, p.col, p.field.width, kForm));
    fieldCells += p.field.width;
  }
  EXPECT_EQ(s.border, 0);
  // Nothing else printed: only the fields, the header and what their line
  // ends leave untouched.
  EXPECT_EQ(CellsWith(s, kForm), fieldCells + 22) << DumpScreen(s);  // the header place
}

TEST_F(MsgFormTest, HeaderVariants) {
  const FormTarget area = FormTarget::AreaAt(1), defaults = FormTarget::DefaultRecord();
  // The number shown comes from the record's AreaNum and not from the target: AreaAt(1) with
  // number 12 gives "File # 12 of 140". Zero or less means deleted, but the default record keeps
  // its own header whatever the number is.
  const struct {
    FormTarget target;
    int areaNum, count;
    std::string header;
  } cases[] = {
      {area, 3, 5, "File # 3 of 5 "},
      {area, 12, 140, "File # 12 of 140 "},
      {area, 1, 0, "File # 1 of 0 "},
      {area, 0, 5, "*** Deleted ***"},
      {area, -4, 5, "*** Deleted ***"},
      {defaults, 3, 5, "    Default Record"},
      {defaults, 0, 5, "    Default Record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    // A fresh image in each case keeps the cell after the header place at the image's mark.
    LoadScreenImage(st.con, "msg.bsv");
    st.msgs.buffer.AreaNum.Set(c.areaNum);
    st.msgs.count = c.count;
    DrawForm(ed, c.target);
    // The header place is blanked to the longest header first, so a short
    // header leaves nothing of a longer one behind.
    std::string place = c.header + std::string(22 - c.header.size(), ' ');
    // The widest header is "File # 32767 of 32767 ", which is exactly 22 characters.
    EXPECT_EQ(TextAt(Shown(), 2, 45, 22), place);
    EXPECT_TRUE(AttrsAre(Shown(), 2, 45, 22, kForm));
    EXPECT_EQ(Shown().at(2, 45 + 22).ch, kMsgMark) << "nothing after the header place";
  }
}

TEST_F(MsgFormTest, EachSelectionHighlightsItsItemAlone) {
  FillDistinct();
  for (int sel = 1; sel <= kItems; ++sel) {
    const FormRow& p = kRows[static_cast<std::size_t>(sel - 1)];
    // The area type is highlighted as a block and has a test of its own.
    if (p.kind == FieldKind::Choice) continue;
    SCOPED_TRACE(sel);
    const Screen& s = HighlightOf(sel);
    EXPECT_EQ(TextAt(s, p.row, p.col, p.field.width), GetField(st.msgs.buffer, p.field));
    EXPECT_TRUE(AttrsAre(s, p.row, p.col, p.field.width, kHigh));
    // The count equals the item's own width, so no other cell is lit.
    EXPECT_EQ(CellsWith(s, kHigh), p.field.width);
  }
}

TEST_F(MsgFormTest, TheAreaTypeIsOneSelectionAsABlock) {
  // Pins the block's place in the order: the fifth item.
  ASSERT_EQ(ChoiceSelection(), 5);
  FillDistinct();
  // FillDistinct put letters into these flags, so each is set again to give a plain X or blank;
  // alternating them shows whether an option reads the wrong flag.
  st.msgs.buffer.Local.Set(true);
  st.msgs.buffer.Matrix.Set(false);
  st.msgs.buffer.EchoMail.Set(true);
  st.msgs.buffer.Conference.Set(false);
  const Screen& s = HighlightOf(ChoiceSelection());
  // The block is 7 rows of 17 cells. The rows between the options are blank but highlighted too,
  // hence 119 lit cells.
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

// Down walks the items in the operators' order: the area type between Type
// and Path, each pair of options left before right.
TEST_F(MsgFormTest, DownWalksTheItemsInTheirOrder) {
  const std::vector<std::string> order = {
      "AreaName",    "MsgInfo",    "MsgAccess",   "Type",          "area type",        "Path",
      "MsgBarricade", "MsgMenuName", "Origin",    "MsgName",       "MsgOverride",      "RenumDays",
      "RenumMax",    "Alias",      "PublicOnly",  "Anonymous",     "PrivateOnly",      "UseRealName",
      "PublicAndPrivate", "NoRealNameKludge", "ReadOnly", "HighBitAllowed"};
  MakeAreas(1);
  LoadRecord(st.msgs, 1);
  // One Down for each of the 22 items, so the last one wraps back to the first.
  for (std::size_t k = 0; k < order.size(); ++k) io.Ext(kKeyDown);
  io.Type("X");
  int sel = 1;
  io.seen.clear();
  SelectField(ed, sel, FormTarget::AreaAt(1));
  // One wait for the starting item and one after each Down: 23 screens.
  ASSERT_EQ(io.seen.size(), order.size() + 1);
  for (std::size_t k = 0; k <= order.size(); ++k) {
    SCOPED_TRACE(k);
    std::vector<std::string> lit;
    for (const FormRow& r : kRows) {
      int width = r.kind == FieldKind::Choice ? 17 : r.field.width;
      // For the type block only the first of its rows is tested, which is enough to tell that it
      // is lit.
      if (!AttrsAre(io.seen[k], r.row, r.col, width, kHigh)) continue;
      const NamedField* f = FindNamedField(MsgFieldNames(), r.field);
      lit.push_back(r.kind == FieldKind::Choice ? "area type" : f ? f->name : "?");
    }
    // The list must hold exactly one name, so two lit items fail as well as a wrong one. At k = 22
    // the remainder is 0 and AreaName is expected again.
    EXPECT_EQ(lit, std::vector<std::string>{order[k % order.size()]});
  }
}

TEST_F(MsgFormTest, OnlySelectionOneHidesTheCursor) {
  st.con.screen.cursorVisible = true;
  // Selection 2 goes first because selection 1 switches the cursor off and nothing here turns it
  // on again.
  EXPECT_TRUE(HighlightOf(2).cursorVisible);
  EXPECT_FALSE(HighlightOf(1).cursorVisible);
}

TEST_F(MsgFormTest, NumbersOutsideTheTableShowSelectionOne) {
  FillDistinct();
  // The form has 22 items, so 23 is the first number past the end.
  for (int sel : {0, -3, 23, 100}) {
    SCOPED_TRACE(sel);
    const Screen& s = HighlightOf(sel);
    EXPECT_TRUE(AttrsAre(s, 2, 14, 30, kHigh));
    EXPECT_EQ(CellsWith(s, kHigh), 30);
  }
}

TEST_F(MsgFormTest, UpAndDownWrapAround) {
  MakeAreas(3);
  LoadRecord(st.msgs, 3);
  // H acts as Up and P as Down. From 0, P gives 1 and H goes to the last item; from the last but
  // one, PP passes the last and wraps to 1.
  const struct {
    int start;
    const char* keys;
    int end;
  } cases[] = {{1, "H", kItems},     {kItems, "P", 1}, {0, "P", 1},
               {0, "H", kItems},     {3, "PPH", 4},    {kItems - 1, "PP", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.keys);
    // SelectField changes this variable, so it holds the final item after X.
    int sel = c.start;
    io.Type(c.keys).Type("X");
    st.msgs.count = 3;
    SelectField(ed, sel, FormTarget::AreaAt(3));
    EXPECT_EQ(sel, c.end);
  }
  // The arrows are the same values.
  int sel = 1;
  // From 1 the two Ups give 22 and then 21, and Down returns to 22.
  io.Ext(kKeyUp).Ext(kKeyUp).Ext(kKeyDown).Type("X");
  st.msgs.count = 3;
  SelectField(ed, sel, FormTarget::AreaAt(3));
  EXPECT_EQ(sel, kItems);
}

TEST_F(MsgFormTest, NeighboursOfTheTypeBlockReloadTheImage) {
  for (const char* key : {"H", "P"}) {
    SCOPED_TRACE(key);
    LoadScreenImage(st.con, "medit.bsv");
    int sel = ChoiceSelection();
    io.seen.clear();
    io.Type(key);
    st.msgs.count = 3;
    EXPECT_THROW(SelectField(ed, sel, FormTarget::AreaAt(3)), Failure);
    // One wait on the block and one on its neighbour.
    ASSERT_EQ(io.seen.size(), 2u);
    EXPECT_TRUE(AttrsAre(io.seen[0], 8, 54, 17, kHigh));
    // Row 8 is a blank row inside the block where no field is printed, so only a reload of the
    // image can bring its mark back.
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
    LoadRecord(st.msgs, 2);
    LoadScreenImage(st.con, "medit.bsv");
    // Starts on MsgInfo; the Up between the two edits moves to AreaName, so a store has to carry
    // changes made on different items.
    int sel = 2;
    // Two edits: MsgInfo, then AreaName.
    io.Type("\rNew info\r").Ext(kKeyUp).Type("\rNew name\r").Press(c.key);
    io.seen.clear();
    st.msgs.count = 3;
    SelectField(ed, sel, FormTarget::AreaAt(2));
    EXPECT_EQ(NameAt(2), c.stored ? "New name" : "Area 2");
    EXPECT_EQ(Rec(2).MsgInfo.Get(), Pad(c.stored ? "New info" : "Info 2", 30));
    // The stored record must keep its number, or the area would count as another one or as an
    // empty slot.
    EXPECT_EQ(Rec(2).AreaNum.Get(), 2);
    EXPECT_EQ(NameAt(3), "Area 3") << "no other record touched";
    // Both leave msg.bsv with the form drawn (from the file's record).
    LoadRecord(st.msgs, 2);
    EXPECT_EQ(ImageOf(Shown()), kMsgMark);
    EXPECT_EQ(TextAt(Shown(), 2, 14, 30), st.msgs.buffer.AreaName.Get());
    EXPECT_TRUE(AttrsAre(Shown(), 2, 14, 30, kForm));
  }
}

TEST_F(MsgFormTest, XLeavesAtOnceWithTheBufferUnsaved) {
  for (Key x : {Key::Char('X'), Key::Ext(kKeyShiftF1 + 4)}) {
    MakeAreas(2);
    LoadRecord(st.msgs, 2);
    LoadScreenImage(st.con, "medit.bsv");
    int sel = 1;
    // The small x comes before the real leaving key and has to be ignored, or that key would be
    // left over.
    io.Type("\rKept\rx").Press(x);
    st.msgs.count = 2;
    SelectField(ed, sel, FormTarget::AreaAt(2));
    // The edit survives in the buffer while the file still has the old name; the caller decides
    // what becomes of it.
    EXPECT_EQ(st.msgs.buffer.AreaName.Get(), Pad("Kept", 30));
    EXPECT_EQ(NameAt(2), "Area 2");
    EXPECT_EQ(RowText(Shown(), 2), std::string(80, kMsgMark)) << "the form is not drawn";
    EXPECT_EQ(io.Remaining(), 0u) << "small x does nothing";
  }
}

TEST_F(MsgFormTest, SavingAnEmptySlotKeepsItEmpty) {
  MakeAreas(3, {2});
  LoadRecord(st.msgs, 2);
  LoadScreenImage(st.con, "medit.bsv");
  int sel = 2;
  // S stores the buffer, but the slot's number stays 0, so the typed name does not turn it into a
  // live area.
  io.Type("\rSomething\rS");
  st.msgs.count = 3;
  SelectField(ed, sel, FormTarget::AreaAt(2));
  EXPECT_EQ(AreaNumAt(2), 0);
  EXPECT_EQ(TextAt(Shown(), 2, 45, 15), "*** Deleted ***");
}

TEST_F(MsgFormTest, DefaultRecordNeverTouchesTheWorkFile) {
  MakeAreas(2);
  // The whole file is kept for comparison, so a write to any record would show.
  std::string before = ReadFile(kMsgWorkFile);
  for (const char* leave : {"\x1b", "S", "X"}) {
    SCOPED_TRACE(leave);
    ClearRecord(st.msgs);
    LoadScreenImage(st.con, "medit.bsv");
    int sel = 1;
    io.Type("\rDefault name\r").Type(leave);
    st.msgs.count = 2;
    SelectField(ed, sel, FormTarget::DefaultRecord());
    // With the default record the edit stays in the buffer even after Esc, whereas Esc on an area
    // restores the file's record.
    EXPECT_EQ(st.msgs.buffer.AreaName.Get(), Pad("Default name", 30));
    EXPECT_EQ(ReadFile(kMsgWorkFile), before);
    EXPECT_EQ(ImageOf(Shown()), kMsgMark);
    // X leaves without drawing the form, so there is no header to compare.
    if (leave[0] != 'X') {
      EXPECT_EQ(TextAt(Shown(), 2, 45, 18), "    Default Record");
    }
  }
}

}  // namespace
}  // namespace qv::test
