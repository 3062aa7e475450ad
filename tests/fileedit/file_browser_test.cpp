// The file-area browser driven by keys: its key table, the jump dialogue,
// append, insert, kill and leaving.
#include <string>
#include <vector>

#include "file_fixture.h"
#include "files/dos_files.h"
#include "terminal/key.h"

namespace qv::test {
namespace {

// Drives the browser with scripted keys on a fresh FileBench, then checks the screens, the records
// in the work file and the area count. Most scripts end in "xn", which leaves the browser and
// declines the save. Screen i is the one shown when key i, counted from 0, was asked for, so what
// key i did is seen on screen i + 1, and a key added to a script shifts the later indexes. Last(1)
// is then the screen just before the "x". Areas are named after their first position, so a name
// tells which record moved while AreaNum tells where it now stands.
std::string Header(const Screen& s, int len = 14) { return TextAt(s, 2, 45, len); }
std::string ShownName(const Screen& s) { return TextAt(s, 2, 15, 30); }
// With one-digit numbers this gives 7 + 1 + 4 + 1 + 1 = 14 characters, which is Header's default
// length; longer numbers need a larger len there.
std::string HeaderFor(int pos, int count) {
  return "File # " + std::to_string(pos) + " of " + std::to_string(count) + " ";
}

// Keys acted on at once, from area 3 of 5; Space afterwards shows where the
// position went.
struct StepCase {
  const char* name;
  Key key;
  int pos, count;
  bool redraws;
};

TEST(FileBrowser, KeysThatStepRedrawOrDoNothing) {
  // Right and M, Down and P, Left and K, Del and S have to act alike, and Up and H both do
  // nothing: on a PC these extended keys carry the codes of those letters, such as 77 for Right
  // and 'M'.
  const StepCase cases[] = {
      {"n", Key::Char('n'), 4, 5, true},          {"N", Key::Char('N'), 4, 5, true},
      {"Right", Key::Ext(kKeyRight), 4, 5, true}, {"M", Key::Char('M'), 4, 5, true},
      {"p", Key::Char('p'), 2, 5, true},          {"P", Key::Char('P'), 2, 5, true},
      {"Down", Key::Ext(kKeyDown), 2, 5, true},   {"K", Key::Char('K'), 2, 5, true},
      {"Left", Key::Ext(kKeyLeft), 2, 5, true},   {"Space", Key::Char(' '), 3, 5, true},
      {"S", Key::Char('S'), 3, 5, true},          {"s", Key::Char('s'), 3, 5, true},
      {"Del", Key::Ext(kKeyDel), 3, 5, true},     {"A", Key::Char('A'), 6, 6, true},
      {"a", Key::Char('a'), 6, 6, true},          {"F7", Key::Ext(kKeyF7), 6, 6, true},
      {"Up", Key::Ext(kKeyUp), 3, 5, false},      {"H", Key::Char('H'), 3, 5, false},
      {"q", Key::Char('q'), 3, 5, false},         {"Z", Key::Char('Z'), 3, 5, false},
      {"F1", Key::Ext(kKeyF1), 3, 5, false},      {"Ins", Key::Ext(kKeyIns), 3, 5, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileBench b;
    b.MakeAreas(5);
    // Keys 0 and 1 step from area 1 to 3, key 2 is the one tested and key 3 is the Space, so
    // screen 3 shows the tested key's effect and screen 4 the position after the Space.
    b.io.Type("nn").Press(c.key).Type(" xn");
    b.Browse();
    const Screen& after = b.Seen(3);
    EXPECT_EQ(FormRedrawn(after), c.redraws) << DumpScreen(after, 1, 3);
    EXPECT_FALSE(ImageReloaded(after));
    EXPECT_EQ(Header(b.Seen(4)), HeaderFor(c.pos, c.count));
    EXPECT_EQ(b.st.files.count, c.count);
  }
}

// Keys that open a dialogue or another screen, from area 3 of 5, with the
// keys that close it again; the browser then shows its image afresh.
struct DialogueCase {
  const char* name;
  Key key;
  // Where the text in shows begins on the screen.
  int row, col;
  std::string shows;
  // Each character is one key, so its length also says how many screens later the dialogue is
  // gone. Enter alone would accept an insert or a kill; the M before it moves to the other answer,
  // which is why the count stays at 5.
  std::string close;
  int pos;
};

TEST(FileBrowser, KeysThatOpenDialogues) {
  const DialogueCase cases[] = {
      {"I", Key::Char('I'), 11, 37, "Insert Area?", "M\r", 3},
      {"PgUp", Key::Ext(kKeyPgUp), 11, 37, "Insert Area?", "M\r", 3},
      {"i", Key::Char('i'), 11, 37, "Insert Area?", "M\r", 3},
      {"k", Key::Char('k'), 11, 37, "Kill Area? ", "M\r", 3},
      {"J", Key::Char('J'), 11, 25, "Jump where ? 1 to 5  :", "4\r", 4},
      {"j", Key::Char('j'), 11, 25, "Jump where ? 1 to 5  :", "1\r", 1},
      {"/", Key::Char('/'), 1, 1, std::string(80, 'h'), "q", 3},
      {"?", Key::Char('?'), 1, 1, std::string(80, 'h'), "q", 3},
      {"F5", Key::Ext(kKeyF5), 1, 1, std::string(80, 'h'), "q", 3},
      {"m", Key::Char('m'), 22, 30, "Move Where ? ", "\r", 3},
  };
  for (const DialogueCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileBench b;
    b.MakeAreas(5);
    b.io.Type("nn").Press(c.key).Type(c.close).Type("xn");
    b.Browse();
    const Screen& open = b.Seen(3);
    EXPECT_EQ(TextAt(open, c.row, c.col, static_cast<int>(c.shows.size())), c.shows) << DumpScreen(open);
    // For "M\r" this is screen 5, after keys 3 and 4; for "q" it is screen 4.
    const Screen& closed = b.Seen(3 + c.close.size());
    EXPECT_TRUE(ImageReloaded(closed));
    EXPECT_EQ(Header(closed), HeaderFor(c.pos, 5));
    EXPECT_EQ(b.st.files.count, 5);
  }
}

TEST(FileBrowser, JumpDialogueShowsTheCursorAfterTheColon) {
  FileBench b;
  b.MakeAreas(5);
  b.io.Type("j4\rxn");
  b.Browse();
  const Screen& asking = b.Seen(1);
  EXPECT_EQ(asking.cursorRow, 11);
  // The question is 22 characters long and starts at column 25, so its colon is in column 46 and
  // the cursor belongs in 47.
  EXPECT_EQ(asking.cursorCol, 47);
  EXPECT_TRUE(asking.cursorVisible);
  EXPECT_TRUE(AttrsAre(asking, 11, 25, 22, MakeAttr(11, 6)));
  EXPECT_TRUE(b.Seen(3).cursorVisible);  // stays shown after the dialogue
}

TEST(FileBrowser, JumpAnswersAreBroughtIntoTheList) {
  // Halves round to the even number, so 2.5 gives 2 but 3.5 gives 4. Rounding comes before the
  // limits: 0.4 becomes 0 and is then raised to 1. An empty answer goes to area 1 too and does not
  // stay at 3, where the jump began.
  const std::pair<const char*, int> cases[] = {
      {"", 1}, {"9", 5}, {"-5", 1}, {"2.5", 2}, {"3.5", 4}, {"0.4", 1}, {"4", 4},
  };
  for (auto [answer, pos] : cases) {
    SCOPED_TRACE(answer);
    FileBench b;
    b.MakeAreas(5);
    b.io.Type("nnj").Type(answer).Type("\rxn");
    b.Browse();
    EXPECT_EQ(Header(b.Last(1)), HeaderFor(pos, 5));
  }
}

TEST(FileBrowser, LeaveKeysAskBeforeSaving) {
  // 27 is Esc. 88 and 120 are the codes of 'X' and 'x', which must also leave when they arrive as
  // extended keys.
  const Key leaveKeys[] = {Key::Char(27), Key::Char('X'), Key::Char('x'), Key::Ext(88), Key::Ext(120)};
  for (Key k : leaveKeys) {
    for (char answer : {'n', 'y'}) {
      SCOPED_TRACE(testing::Message() << int(k.ch) << "/" << int(k.code) << " " << answer);
      FileBench b;
      b.MakeAreas(2);
      // Gives a save an existing file to back up, so that filearea.bak can serve as the sign that
      // one took place.
      WriteFile("filearea.ctl", "");
      b.io.Press(k).Type(std::string(1, answer));
      b.Browse();
      // Nothing is left over, so the answer was the last key needed, whether or not it saved.
      EXPECT_EQ(b.io.Remaining(), 0u);
      EXPECT_EQ(TextAt(b.Seen(1), 11, 35, 13), "Save Changes?");
      EXPECT_EQ(DosFileExists("filearea.bak"), answer == 'y');
    }
  }
}

TEST(FileBrowser, EnterSelectsFieldsAndXLeavesTheEditsInTheBuffer) {
  FileBench b;
  b.MakeAreas(2);
  // Edit the name and leave with "X": only the image shows; Enter again
  // shows the unsaved name; Space reloads the record and drops it.
  b.io.Type("\r\rChanged\rX").Type("\rX").Type(" xn");
  b.Browse();
  EXPECT_TRUE(AttrsAre(b.Seen(1), 2, 15, 30, MakeAttr(14, 1)));
  // The first X is key 10, so its bare image is screen 11; the Enter, X and Space that follow are
  // keys 11 to 13 and give screens 12 to 14.
  EXPECT_EQ(ShownName(b.Seen(11)), std::string(30, 'f'));
  EXPECT_EQ(ShownName(b.Seen(12)), Pad30("Changed"));
  EXPECT_EQ(ShownName(b.Seen(13)), std::string(30, 'f'));
  EXPECT_EQ(ShownName(b.Seen(14)), Pad30("1"));
  EXPECT_EQ(b.Get(1).AreaName.Get(), Pad30("1"));
}

// Del and "S" store in field selection, but in the browser they only show the
// record again: unsaved edits left in the buffer by "X" are dropped.
TEST(FileBrowser, ReshowKeysReloadTheRecordAndStoreNothing) {
  for (Key k : {Key::Char(' '), Key::Char('S'), Key::Char('s'), Key::Ext(kKeyDel)}) {
    SCOPED_TRACE(testing::Message() << int(k.ch) << "/" << int(k.code));
    FileBench b;
    b.MakeAreas(2);
    std::string before = b.WorkBytes();
    b.io.Type("\r\rChanged\rX").Press(k).Type("xn");
    b.Browse();
    EXPECT_EQ(ShownName(b.Last(1)), Pad30("1"));
    EXPECT_FALSE(ImageReloaded(b.Last(1)));
    // Compares the whole work file, so a store to either record would show, not just a changed
    // name.
    EXPECT_EQ(b.WorkBytes(), before);
  }
}

TEST(FileBrowser, WithNoAreasEverythingStaysAtPositionOne) {
  FileBench b;
  b.io.Type("npj7\rk\r").Type(" xn");
  b.Browse();
  // Screens 1 and 2 follow n and p, 5 the Enter of the jump, 7 the Enter of the kill and 8 the
  // Space. Screens 3, 4 and 6 are left out because a dialogue is open on them.
  for (std::size_t i : {1u, 2u, 5u, 7u, 8u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Header(b.Seen(i), 19), "   ***Deleted***   ");
  }
  EXPECT_EQ(b.st.files.count, 0);
}

TEST(FileBrowser, AppendAndInsertOnAnEmptyListMakeAreaOne) {
  for (const char* key : {"a", "i\r"}) {
    SCOPED_TRACE(key);
    FileBench b;
    b.io.Type(key).Type("xn");
    b.Browse();
    EXPECT_EQ(b.st.files.count, 1);
    EXPECT_EQ(b.Get(1).AreaNum.Get(), 1);
    EXPECT_EQ(b.Get(1).AreaName.Get(), Pad30("New area"));
    EXPECT_EQ(Header(b.Last(1)), HeaderFor(1, 1));
  }
}

TEST(FileBrowser, AppendFillsTheDefaultsAndKeepsTheSpareFields) {
  FileBench b;
  b.MakeAreas(3);
  b.st.files.count = 2;  // record 3 is a leftover past the list
  b.io.Type("axn");
  b.Browse();
  FileAreaRecord r = b.Get(3);
  EXPECT_EQ(r.AreaNum.Get(), 3);
  // Append fills in its fields over whatever the record already holds, so the leftover's spare
  // text survives.
  EXPECT_EQ(r.FileSpare1.Get(), Pad30("spare 3"));
  // These are the values FileBench puts in FileDefaults, in the same order and all different, so a
  // default that lands in the wrong field is noticed.
  const std::pair<FieldRef, const char*> want[] = {
      {QV_FILE_FIELD(AreaName), "New area"}, {QV_FILE_FIELD(Download), "dl\\"},
      {QV_FILE_FIELD(FileAccess), "Normal"}, {QV_FILE_FIELD(FileBarricade), "bar.txt"},
      {QV_FILE_FIELD(FileInfo), "New info"}, {QV_FILE_FIELD(FileList), "files.bbs"},
      {QV_FILE_FIELD(FileMenuName), "menu"}, {QV_FILE_FIELD(FileOverride), "ovr"},
      {QV_FILE_FIELD(Upload), "ul\\"},
  };
  for (auto [field, value] : want) EXPECT_EQ(GetField(r, field), Pad30(value)) << field.offset;
  EXPECT_EQ(Header(b.Seen(1)), HeaderFor(3, 3));
}

TEST(FileBrowser, InsertShiftsAreasAndEmptySlotsUp) {
  FileBench b;
  b.MakeAreas(5, {4});
  b.io.Type("nni\rxn");
  b.Browse();
  EXPECT_EQ(b.st.files.count, 6);
  // Area 3 and the areas after it move up one place and are renumbered to match, so the area named
  // "3" becomes number 4. The empty slot moves from 4 to 5 and keeps its number 0.
  const std::pair<int, const char*> want[] = {{1, "1"}, {2, "2"}, {3, "New area"},
                                              {4, "3"}, {0, ""},  {6, "5"}};
  for (int p = 1; p <= 6; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(b.Get(p).AreaNum.Get(), want[p - 1].first);
    EXPECT_EQ(b.Get(p).AreaName.Get(), Pad30(want[p - 1].second));
  }
  // Unlike append, insert starts from a blank spare field; the "spare 3" that stood here went up
  // with its area.
  EXPECT_EQ(b.Get(3).FileSpare1.Get(), std::string(30, ' '));
  EXPECT_EQ(Header(b.Seen(4)), HeaderFor(3, 6));
  EXPECT_EQ(ShownName(b.Seen(4)), Pad30("New area"));
}

struct KillCase {
  const char* name;
  int count;
  std::vector<int> slots;
  const char* keys;  // reach the area to kill
  int shownPos, shownCount;
  const char* shownName;
  std::vector<int> nums;  // AreaNum at positions 1.. afterwards, past the count too
};

TEST(FileBrowser, KillClosesTheGapAndShowsTheFollowingArea) {
  // Areas behind the gap move down and are renumbered, slots stay 0, and the last record remains
  // as a leftover past the count. Killing 2 of 5 with a slot at 4 puts area "3" at 2, the slot at
  // 3 and area "5" at 4, while position 5 still reads 5. Killing the last area steps back to the
  // new last one, and killing the only one shows its leftover record as 1 of 0.
  const KillCase cases[] = {
      {"3 of 5", 5, {}, "nn", 3, 4, "4", {1, 2, 3, 4, 5}},
      {"5 of 5", 5, {}, "j5\r", 4, 4, "4", {1, 2, 3, 4, 5}},
      {"2 of 5 before a slot", 5, {4}, "n", 2, 4, "3", {1, 2, 0, 4, 5}},
      {"the only one", 1, {}, "", 1, 0, "1", {1}},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileBench b;
    b.MakeAreas(c.count);
    // MakeAreas takes its slots only as an initializer list, so those held in a vector are stored
    // over the finished areas here.
    for (int s : c.slots) b.Put(s, FileBench::EmptySlot());
    b.io.Type(c.keys).Type("k\rxn");
    b.Browse();
    EXPECT_EQ(b.st.files.count, c.count - 1);
    EXPECT_EQ(Header(b.Last(1)), HeaderFor(c.shownPos, c.shownCount));
    EXPECT_EQ(ShownName(b.Last(1)), Pad30(c.shownName));
    for (std::size_t p = 1; p <= c.nums.size(); ++p)
      EXPECT_EQ(b.Get(int(p)).AreaNum.Get(), c.nums[p - 1]) << "position " << p;
  }
}

TEST(FileBrowser, AFullListTakesNoMoreAreas) {
  FileBench b;
  b.MakeAreas(2);
  std::string before = b.WorkBytes();
  int& count = b.st.files.count;
  // Only the count is raised; the file still holds two records, so any shift or append would
  // change its bytes.
  count = kMaxAreas;
  int pos = 2;
  // One Space for each of the two notices, from AddArea and from InsertArea.
  b.io.Type("  ");
  AddArea(b.ed, pos);
  const Screen& notice = b.Seen(0);
  EXPECT_NE(RowText(notice, 11).find("The area list is full (32767 areas)."), std::string::npos)
      << DumpScreen(notice, 10, 13);
  EXPECT_NE(RowText(notice, 12).find("Nothing was added."), std::string::npos);
  InsertArea(b.ed, pos);
  EXPECT_NE(RowText(b.Seen(1), 11).find("The area list is full"), std::string::npos);
  EXPECT_EQ(count, kMaxAreas);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(b.WorkBytes(), before);

  // In the browser, which only redraws the form after an append, the notice
  // is gone once a key has answered it.
  b.st.files.count = kMaxAreas;
  b.io.seen.clear();
  b.io.Type("a ");
  // The script has no keys for leaving, so Browse ends in a Failure when it asks for a third key.
  // The screen of that request is Last(), drawn after the Space answered the notice.
  EXPECT_THROW(b.Browse(), Failure);
  EXPECT_EQ(TextAt(b.Last(), 11, 20, 10), std::string(10, 'f')) << DumpScreen(b.Last(), 10, 13);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// The file browser finds by name and description (it has no tag), wraps,
// repeats with F3 and says when nothing holds the text.
TEST(FileBrowser, FindByNameOrDescription) {
  // The search starts after the current area and ignores case. From area 1, "INFO" finds 2 and F3
  // goes on to 3; from area 5, "2" is found by wrapping round. The Space after "nowhere" answers
  // the notice, and the position stays at 2.
  const struct {
    const char* keys;
    bool again;  // F3 after the keys
    int pos;
  } cases[] = {
      {"Finfo 4\r", false, 4}, {"nnnnF2\r", false, 2}, {"fINFO\r", true, 3}, {"nFnowhere\r ", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    FileBench b;
    b.MakeAreas(5);
    b.io.Type(c.keys);
    if (c.again) b.io.Ext(kKeyF3);
    b.io.Type(" xn");
    b.Browse();
    EXPECT_EQ(Header(b.Last(1)), HeaderFor(c.pos, 5));
  }
}

}  // namespace
}  // namespace qv::test
