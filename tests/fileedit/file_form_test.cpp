// The file-area form: layout and colours, header, the highlight, the edit
// box, and the ways out of field selection with and without the work file.
#include <span>
#include <string>

#include "console/console.h"
#include "console/screen_files.h"
#include "file_fixture.h"
#include "terminal/key.h"

namespace qv::test {
namespace {

// Checks the form used for one file-area record, by calling DrawForm, EditField and SelectField
// directly instead of going through the browser. The expected places and labels come from the
// form's own row table, so the tests follow the layout. Edits go into the shared buffer first, and
// the key that ends field selection decides whether they reach the work file, are dropped or stay
// in the buffer alone. Each check therefore compares up to three things: the screen, the buffer
// and the work file.
const std::span<const FormRow> kRows = kFileAreas.form.rows;

// 30 characters, the last one not a blank, so that a field printed short
// shows at once.
std::string ValueOf(int i) { return std::string(29, static_cast<char>('A' + i)) + "!"; }

// Every test starts with the same record at position 2 of the work file and in the buffer, so any
// difference between the two afterwards comes from the keys typed.
class FileFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileAreaRecord r = FileBench::MakeArea(2, "x");
    for (int i = 0; i < 9; ++i) SetField(r, kRows[i].field, ValueOf(i));
    b.Put(2, r);
    b.st.files.count = 4;
    b.st.files.buffer = r;
    // The image fills the screen with 'f', so a cell the form did not write can be told from one
    // it blanked.
    LoadScreenImage(b.st.con, kFileImage);
  }
  // The browser's way in: the first field, the area at position 2.
  void Select() { SelectAt(FormTarget::AreaAt(2)); }
  void SelectAt(FormTarget target) {
    // Starts at 1 on each call and is then thrown away, so no highlight position carries over
    // between selections.
    int selection = 1;
    SelectField(b.ed, selection, target);
  }
  std::string FieldShown(const Screen& s, int i) { return TextAt(s, kRows[i].row, kRows[i].col, 30); }

  FileBench b;
};

// The fields where the form's table puts them (which the screen-image test
// checks against file.bsv).
TEST_F(FileFormTest, DrawPrintsEveryFieldWholeInYellowOnRed) {
  ASSERT_EQ(kRows.size(), 9u);
  for (std::size_t i = 1; i < kRows.size(); ++i) EXPECT_GT(kRows[i].row, kRows[i - 1].row) << "top to bottom";
  // Any colour but 0 will do, so that the check at the end proves DrawForm resets the border.
  b.st.con.screen.border = 5;
  DrawForm(b.ed, FormTarget::AreaAt(2));
  const Screen& s = b.st.con.screen;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(kRows[i].label);
    const FormRow& f = kRows[i];
    EXPECT_EQ(TextAt(s, f.row, f.col, 30), ValueOf(i));
    EXPECT_TRUE(AttrsAre(s, f.row, f.col, 30, MakeAttr(14, 4)));
    EXPECT_EQ(TextAt(s, f.row, f.col - 1, 1), "f");
    // The name in row 2 fills columns 15 to 44 and the header starts in 45, so no image cell is
    // left directly after it.
    if (f.row > 2) {
      EXPECT_EQ(TextAt(s, f.row, f.col + 30, 1), "f");
    }
  }
  EXPECT_EQ(s.border, 0);
}

struct HeaderCase {
  bool defaults;
  int areaNum, count;
  std::string shows;
};

TEST_F(FileFormTest, HeaderTellsNumberSlotOrDefault) {
  const HeaderCase cases[] = {
      {false, 2, 4, "File # 2 of 4 "},        {false, 12, 340, "File # 12 of 340 "},
      {false, 0, 4, "   ***Deleted***   "},   {true, 2, 4, "  Default"},
      {true, 0, 4, "  Default"},              {false, -3, 4, ""},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.shows);
    // Loaded afresh for each case, or blanks from the header before would hide one that is too
    // short or too long.
    LoadScreenImage(b.st.con, kFileImage);
    b.st.files.buffer.AreaNum.Set(c.areaNum);
    b.st.files.count = c.count;
    DrawForm(b.ed, c.defaults ? FormTarget::DefaultRecord() : FormTarget::AreaAt(2));
    const Screen& s = b.st.con.screen;
    // A numbered or deleted header first blanks the header place to the
    // longest header, so a short one leaves nothing of a longer one behind.
    std::string place = c.shows;
    // The longest header, "File # 32767 of 32767 ", has 22 characters. "File # 2 of 4 " has 14, so
    // 8 blanks follow it. The default header is printed without this blanking, and a negative
    // number prints nothing at all.
    if (!c.defaults && c.areaNum >= 0) place.resize(22, ' ');
    int n = static_cast<int>(place.size());
    EXPECT_EQ(TextAt(s, 2, 45, n), place);
    EXPECT_TRUE(AttrsAre(s, 2, 45, n, MakeAttr(14, 4)));
    EXPECT_EQ(TextAt(s, 2, 45 + n, 1), "f");  // nothing more
  }
}

TEST_F(FileFormTest, HighlightWalksTheNineFieldsAndWrapsBothWays) {
  // "P" shares its value with Down, "H" with Up.
  for (int i = 0; i < 9; ++i) i == 4 ? b.io.Type("P") : b.io.Ext(kKeyDown);
  // "X" is the twelfth key and ends the selection; the expected list has one entry for each key.
  b.io.Ext(kKeyUp).Type("HX");
  Select();
  // Selections seen before each key: 1..9, Down wraps to 1, Up wraps to 9, H.
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 9, 8};
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    const Screen& s = b.Seen(k);
    for (int i = 0; i < 9; ++i) {
      bool lit = i + 1 == expected[k];
      // Moving the highlight may change colours only, so all nine values are read again on every
      // screen.
      EXPECT_EQ(FieldShown(s, i), ValueOf(i));
      EXPECT_TRUE(AttrsAre(s, kRows[i].row, kRows[i].col, 30, lit ? MakeAttr(14, 1) : MakeAttr(14, 4)))
          << "field " << i + 1;
    }
  }
  EXPECT_FALSE(b.Seen(0).cursorVisible);
}

TEST_F(FileFormTest, EditBoxShowsLabelAndValueAndTypesAtTheEntryColumn) {
  for (int i = 0; i < 9; ++i) {
    const FormRow& f = kRows[i];
    SCOPED_TRACE(f.label);
    // Makes Seen(0) the edit box of this field and not that of the first one.
    b.io.seen.clear();
    b.io.Type("\r");
    EditField(b.ed, i + 1);
    const Screen& s = b.Seen(0);
    int n = static_cast<int>(std::string(f.label).size());
    EXPECT_EQ(TextAt(s, 11, 20, n), f.label);
    EXPECT_EQ(TextAt(s, 11, 20 + n, 30), ValueOf(i));
    EXPECT_TRUE(AttrsAre(s, 11, 20, n + 30, MakeAttr(11, 6)));
    EXPECT_EQ(s.cursorRow, 11);
    EXPECT_EQ(s.cursorCol, f.entryCol);
    // One blank after the label's colon, whatever blanks the label ends with.
    EXPECT_EQ(f.entryCol, 20 + static_cast<int>(std::string(f.label).find_last_not_of(' ')) + 2);
    EXPECT_TRUE(s.cursorVisible);
    EXPECT_EQ(GetField(b.st.files.buffer, f.field), ValueOf(i));  // empty answer keeps it
    EXPECT_EQ(TextAt(b.st.con.screen, 11, 17, 51), std::string(51, 'f'));  // image loaded again
  }
}

TEST_F(FileFormTest, AnswersArePaddedOrCut) {
  // The order matters: the empty answer keeps the present value, which is the one from SetUp only
  // until the next case replaces it. Quotes are taken off and let a comma through, and quoted
  // blanks are the way to clear a field.
  const std::pair<std::string, std::string> cases[] = {
      {"", ValueOf(2)},
      {"c:\\files\\up", Pad30("c:\\files\\up")},
      {std::string(40, 'z'), std::string(30, 'z')},
      {"\"a, b\"", Pad30("a, b")},
      {"\"  lead\"", Pad30("lead")},  // filearea.ctl keeps no leading blanks
      {"\"   \"", std::string(30, ' ')},
  };
  for (const auto& [typed, stored] : cases) {
    SCOPED_TRACE(typed);
    b.io.Type(typed).Type("\r");
    EditField(b.ed, 3);
    EXPECT_EQ(b.st.files.buffer.Download.Get(), stored);
  }
}

TEST_F(FileFormTest, EnterEditsThenDrawsTheFormAndTheSameHighlight) {
  b.io.Ext(kKeyDown).Type("\rNew info\rX");
  Select();
  // Down, the Enter that opens the box, eight letters and the closing Enter are keys 0 to 10, so
  // this is the screen after the edit.
  const Screen& s = b.Seen(11);
  EXPECT_EQ(FieldShown(s, 1), Pad30("New info"));
  EXPECT_TRUE(AttrsAre(s, 4, 24, 30, MakeAttr(14, 1)));
  EXPECT_EQ(TextAt(s, 11, 17, 51), std::string(51, 'f'));
}

TEST_F(FileFormTest, EscDropsEveryEditFileOverrideIncluded) {
  std::string before = b.WorkBytes();
  FileAreaRecord stored = b.Get(2);
  // Up from the first field wraps to the ninth, FileOverride, so both ends of the form are edited
  // before Esc.
  b.io.Type("\rName2\r").Ext(kKeyUp).Type("\rOvr2\r").Type("\x1b");
  Select();
  EXPECT_EQ(b.WorkBytes(), before);
  EXPECT_EQ(b.st.files.buffer.FileOverride.Get(), stored.FileOverride.Get());
  EXPECT_EQ(b.st.files.buffer.AreaName.Get(), stored.AreaName.Get());
  const Screen& s = b.st.con.screen;
  EXPECT_EQ(FieldShown(s, 8), ValueOf(8));
  EXPECT_TRUE(AttrsAre(s, 18, 24, 30, MakeAttr(14, 4)));  // form drawn, no highlight
  // The corner was marked again when Esc was read, so an 'f' here means the image was loaded after
  // it.
  EXPECT_EQ(s.at(25, 80).ch, 'f');
}

TEST_F(FileFormTest, StoreKeysWriteAllEditsAtOnce) {
  for (Key k : {Key::Char('S'), Key::Char('s'), Key::Ext(kKeyDel)}) {
    SCOPED_TRACE(int(k.ch));
    b.io.seen.clear();
    b.io.Type("\rName3\r").Ext(kKeyUp).Type("\rOvr3\r").Press(k);
    Select();
    FileAreaRecord r = b.Get(2);
    EXPECT_EQ(r.AreaName.Get(), Pad30("Name3"));
    EXPECT_EQ(r.FileOverride.Get(), Pad30("Ovr3"));
    // Storing must keep the area's number, which is not among the nine editable fields.
    EXPECT_EQ(r.AreaNum.Get(), 2);
    EXPECT_EQ(FieldShown(b.st.con.screen, 0), Pad30("Name3"));
    EXPECT_TRUE(AttrsAre(b.st.con.screen, 2, 15, 30, MakeAttr(14, 4)));
    // Puts both the record and the buffer back, or the names stored in this round would let the
    // next key pass without storing anything.
    b.Put(2, b.st.files.buffer = FileBench::MakeArea(2, "x"));
  }
}

TEST_F(FileFormTest, UpperXLeavesTheBufferUnsavedAndTheFormUndrawn) {
  std::string before = b.WorkBytes();
  b.io.Type("\rName4\rX");
  Select();
  EXPECT_EQ(b.WorkBytes(), before);
  EXPECT_EQ(b.st.files.buffer.AreaName.Get(), Pad30("Name4"));
  // The mark set in the first cell when "X" was read is gone as well, so the image was loaded and
  // no form drawn on it.
  EXPECT_EQ(TextAt(b.st.con.screen, 2, 15, 30), std::string(30, 'f'));
}

TEST_F(FileFormTest, LowercaseXPAndHDoNothing) {
  b.io.Type("xphX");
  Select();
  for (std::size_t k = 1; k <= 3; ++k) EXPECT_FALSE(FormRedrawn(b.Seen(k))) << k;
  // Had one of the small letters ended the selection, the keys after it would still be waiting.
  EXPECT_EQ(b.io.Remaining(), 0u);
}

TEST_F(FileFormTest, EverySelectionStartsOnTheFirstField) {
  b.io.Ext(kKeyDown).Ext(kKeyDown).Type("X").Type("X");
  Select();
  Select();
  // The first selection uses up keys 0 to 2, so Seen(3) is the opening screen of the second.
  EXPECT_TRUE(AttrsAre(b.Seen(3), 2, 15, 30, MakeAttr(14, 1)));
}

TEST_F(FileFormTest, StoringAnEmptySlotKeepsItEmpty) {
  b.Put(3, FileBench::EmptySlot());
  b.st.files.buffer = FileBench::EmptySlot();
  b.io.Type("\rNot a slot\rS");
  b.st.files.count = 4;
  SelectAt(FormTarget::AreaAt(3));
  EXPECT_EQ(TextAt(b.Seen(0), 2, 45, 19), "   ***Deleted***   ");
  // The number 0 marks the slot as empty; typing a name and storing it does not turn it into a
  // live area.
  EXPECT_EQ(b.Get(3).AreaNum.Get(), 0);
  EXPECT_EQ(b.Get(3).AreaName.Get(), Pad30("Not a slot"));
}

TEST_F(FileFormTest, DefaultsNeverTouchTheWorkFile) {
  std::string before = b.WorkBytes();
  // The three ways out, store, Esc and leave, each have to spare the work file when the target is
  // the default record.
  for (Key k : {Key::Char('S'), Key::Char(27), Key::Char('X')}) {
    SCOPED_TRACE(int(k.ch));
    b.io.seen.clear();
    b.io.Type("\rDefault name\r").Press(k);
    SelectAt(FormTarget::DefaultRecord());
    EXPECT_EQ(TextAt(b.Seen(0), 2, 45, 9), "  Default");
    EXPECT_EQ(b.WorkBytes(), before);
    // The answer is found in the buffer alone, since no record in the work file belongs to this
    // target.
    EXPECT_EQ(b.st.files.buffer.AreaName.Get(), Pad30("Default name"));
  }
}

}  // namespace
}  // namespace qv::test
