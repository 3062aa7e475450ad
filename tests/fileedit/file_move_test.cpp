// Moving a file area: the paged list with its two colours, and where the
// answer to "Where ? " puts the area.
#include <string>
#include <vector>

#include "file_fixture.h"
#include "terminal/key.h"

namespace qv::test {
namespace {

// Types the keys first, then runs MoveArea, which reads them as it goes, and checks the screens
// captured on the way, the area count, the position handed back and the stored records. A page
// holds 15 slots on rows 5 to 19. A full page waits for a key before anything else, while a page
// with room left leads straight to the prompt, so the keys a test queues must match its number of
// areas. Areas made by the bench carry their number as name, which lets a test tell where a record
// came from after its number has changed.
constexpr std::uint8_t kWhite = MakeAttr(15, 0), kYellow = MakeAttr(14, 0);

// The row of a live area n as the list prints it.
void ExpectListed(const Screen& s, int row, int n) {
  std::string num = " " + std::to_string(n) + " ";
  // Five cells beyond the number are compared too, so leftovers behind it fail: " 7 " checks 8
  // cells, " 12 " checks 9.
  EXPECT_EQ(TextAt(s, row, 2, static_cast<int>(num.size()) + 5), num + "     ") << "row " << row;
  EXPECT_EQ(TextAt(s, row, 16, 30), Pad30(std::to_string(n))) << "row " << row;
  EXPECT_EQ(TextAt(s, row, 49, 30), Pad30("Info " + std::to_string(n))) << "row " << row;
}

void ExpectBlank(const Screen& s, int row) {
  EXPECT_EQ(TextAt(s, row, 2, 10), std::string(10, ' ')) << "row " << row;
  EXPECT_EQ(TextAt(s, row, 16, 30), std::string(30, ' ')) << "row " << row;
  EXPECT_EQ(TextAt(s, row, 49, 30), std::string(30, ' ')) << "row " << row;
  // Blank cells must carry the list colour as well, which the text comparison cannot show.
  EXPECT_TRUE(AttrsAre(s, row, 49, 30, kYellow)) << "row " << row;
}

bool AtPrompt(const Screen& s) { return TextAt(s, 22, 30, 13) == "Move Where ? "; }

class FileMoveTest : public ::testing::Test {
 protected:
  void Move(int pos) {
    this->pos = pos;
    // MoveArea takes the position by reference and changes it when the area moves, so the member
    // holds the new place afterwards.
    MoveArea(b.ed, this->pos);
    count = b.st.files.count;
  }
  FileBench b;
  int count = 0, pos = 0;
};

TEST_F(FileMoveTest, FourteenAreasFitOnePageAndThePromptFollows) {
  b.MakeAreas(14);
  // Enter alone suffices: 14 areas leave row 19 free, so no key is spent on paging.
  b.io.Type("\r");
  Move(2);
  const Screen& s = b.Seen(0);
  for (int n = 1; n <= 14; ++n) ExpectListed(s, n + 4, n);
  ExpectBlank(s, 19);
  EXPECT_TRUE(AtPrompt(s)) << DumpScreen(s, 20, 23);
  EXPECT_TRUE(AttrsAre(s, 22, 30, 13, kYellow));
  // The prompt fills columns 30 to 42, so the answer starts at 43.
  EXPECT_EQ(s.cursorCol, 43);
  // Only the very first row is bright white.
  EXPECT_TRUE(AttrsAre(s, 5, 2, 8, kWhite));
  EXPECT_TRUE(AttrsAre(s, 5, 16, 30, kWhite));
  EXPECT_TRUE(AttrsAre(s, 5, 49, 30, kWhite));
  for (int row = 6; row <= 18; ++row) EXPECT_TRUE(AttrsAre(s, row, 16, 30, kYellow)) << row;
  EXPECT_EQ(b.st.con.screen.at(1, 1).ch, 'f');  // file.bsv loaded at the end
}

// A later page prints over the earlier one: an empty slot's shorter row
// must not leave the tail of a long name from the page before.
TEST_F(FileMoveTest, ALaterPageLeavesNothingOfTheEarlierOne) {
  b.MakeAreas(20, {16});
  // Area 1 and slot 16 share row 5 on their pages, so the long name lies exactly where "Empty" is
  // printed next.
  b.Put(1, FileBench::MakeArea(1, std::string(30, 'N')));
  b.io.Type(" \r");
  Move(2);
  const Screen& s = b.Seen(1);
  EXPECT_EQ(TextAt(s, 5, 16, 30), Pad30("Empty")) << DumpScreen(s, 5, 6);
  EXPECT_EQ(TextAt(s, 5, 2, 10), " Empty    ");
  ExpectListed(s, 6, 17);
}

// Exactly 15 areas fill the page, so it waits although no area 16 exists; the space then brings a
// page of blank rows, with the prompt.
TEST_F(FileMoveTest, FifteenAreasWaitForAKeyThenShowABlankPage) {
  b.MakeAreas(15);
  b.io.Type(" \r");
  Move(1);
  const Screen& full = b.Seen(0);
  for (int n = 1; n <= 15; ++n) ExpectListed(full, n + 4, n);
  EXPECT_EQ(TextAt(full, 22, 30, 13), "Move Area  1 ");
  const Screen& next = b.Seen(1);
  for (int row = 5; row <= 19; ++row) ExpectBlank(next, row);
  EXPECT_TRUE(AtPrompt(next));
}

TEST_F(FileMoveTest, FortyAreasTakeThreePagesInYellowAfterTheFirstRow) {
  b.MakeAreas(40);
  b.io.Type("  \r");
  Move(1);
  for (int n = 1; n <= 15; ++n) ExpectListed(b.Seen(0), n + 4, n);
  // Each page starts again at row 5: area 16 is on 16 - 11 = 5, and area 31 on 31 - 26 = 5.
  for (int n = 16; n <= 30; ++n) ExpectListed(b.Seen(1), n - 11, n);
  for (int n = 31; n <= 40; ++n) ExpectListed(b.Seen(2), n - 26, n);
  for (int row = 15; row <= 19; ++row) ExpectBlank(b.Seen(2), row);
  EXPECT_TRUE(AttrsAre(b.Seen(0), 5, 16, 30, kWhite));
  EXPECT_TRUE(AttrsAre(b.Seen(1), 5, 16, 30, kYellow));
  EXPECT_TRUE(AttrsAre(b.Seen(2), 5, 16, 30, kYellow));
  EXPECT_TRUE(AtPrompt(b.Seen(2)));
}

TEST_F(FileMoveTest, AnyKeyButSpaceOnAFullPageGoesToThePrompt) {
  for (Key k : {Key::Char('q'), Key::Ext(kKeyDown), Key::Char('\r')}) {
    SCOPED_TRACE(int(k.code));
    FileBench fresh;
    fresh.MakeAreas(40);
    // The first key leaves the page, and the Enter after it is an empty answer, which ends the
    // call without a move.
    fresh.io.Press(k).Type("\r");
    int p = 1;
    MoveArea(fresh.ed, p);
    EXPECT_TRUE(AtPrompt(fresh.Seen(1)));
    ExpectListed(fresh.Seen(1), 5, 1);  // still page 1
  }
}

TEST_F(FileMoveTest, EmptySlotsShowAsEmptyWithoutANumber) {
  b.MakeAreas(5, {3});
  b.io.Type("\r");
  Move(1);
  const Screen& s = b.Seen(0);
  // An empty slot prints fewer cells than a live area, so the background v still shows at column 2
  // and, after "Empty" and 18 blanks, at column 39.
  EXPECT_EQ(TextAt(s, 7, 2, 6), "vEmpty");
  EXPECT_EQ(TextAt(s, 7, 16, 24), "Empty" + std::string(18, ' ') + "v");
  EXPECT_EQ(TextAt(s, 7, 49, 24), "Empty" + std::string(18, ' ') + "v");
  ExpectListed(s, 8, 4);
}

TEST_F(FileMoveTest, WithNoAreasTheListIsBlank) {
  b.io.Type("1\r");
  Move(1);
  for (int row = 5; row <= 19; ++row) ExpectBlank(b.Seen(0), row);
  // With a count of 0, position 1 is already past the last, so the list grows by one blank record.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(b.Get(1).AreaNum.Get(), 0);
}

struct MoveCase {
  const char* name;
  int count;
  std::vector<int> slots;
  int from;
  const char* answer;
  int newCount, newPos;
  std::vector<std::pair<int, int>> nums;  // {position, AreaNum} afterwards
  int movedTo;                            // where area `from` now lies, or 0
};

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, each an empty slot here. A
// number above the count is not rounded back: 5.2 with 5 areas gives 6, as 9 does. A moved area
// takes its new position as AreaNum, and the slot it left gets 0.
TEST_F(FileMoveTest, TheAnswerDecidesWhereTheAreaGoes) {
  const MoveCase cases[] = {
      {"into an empty slot", 5, {3}, 5, "3", 5, 3, {{3, 3}, {5, 0}, {4, 4}}, 3},
      {"past the last", 5, {}, 2, "9", 6, 6, {{6, 6}, {2, 0}, {3, 3}}, 6},
      {"2.5 to 2", 5, {2, 4}, 5, "2.5", 5, 2, {{2, 2}, {5, 0}, {4, 0}}, 2},
      {"3.5 to 4", 5, {2, 4}, 5, "3.5", 5, 4, {{4, 4}, {5, 0}, {2, 0}}, 4},
      {"just past the last", 5, {}, 1, "5.2", 6, 6, {{6, 6}, {1, 0}}, 6},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileBench f;
    f.MakeAreas(c.count);
    for (int s : c.slots) f.Put(s, FileBench::EmptySlot());
    f.io.Type(c.answer).Type("\r");
    int p = c.from;
    MoveArea(f.ed, p);
    EXPECT_EQ(f.st.files.count, c.newCount);
    EXPECT_EQ(p, c.newPos);
    for (auto [at, num] : c.nums) EXPECT_EQ(f.Get(at).AreaNum.Get(), num) << "position " << at;
    // The name still tells the old number, which proves that the record itself moved and was not
    // just renumbered.
    EXPECT_EQ(f.Get(c.movedTo).AreaName.Get(), Pad30(std::to_string(c.from)));
    EXPECT_EQ(f.Get(c.from).AreaName.Get(), std::string(30, ' '));
  }
}

TEST_F(FileMoveTest, AnswersBelowOneMoveNothing) {
  b.MakeAreas(5);
  std::string before = b.WorkBytes();
  // 0.6 would round to 1, yet counts as below one, so the test comes before the rounding.
  for (const char* answer : {"", "0", "-3", "0.6"}) {
    SCOPED_TRACE(answer);
    b.io.Type(answer).Type("\r");
    Move(2);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(b.WorkBytes(), before);
  }
}

TEST_F(FileMoveTest, AnOccupiedTargetIsRefusedWithANotice) {
  b.MakeAreas(5);
  std::string before = b.WorkBytes();
  for (const char* answer : {"4", "2"}) {  // another area, and its own place
    SCOPED_TRACE(answer);
    b.io.seen.clear();
    // The space after Enter dismisses the notice.
    b.io.Type(answer).Type("\r ");
    Move(2);
    const Screen& notice = b.Seen(b.io.seen.size() - 1);
    std::string want = std::string("Position ") + answer + " holds an area: nothing moved.";
    EXPECT_NE(RowText(notice, 11).find(want), std::string::npos) << DumpScreen(notice, 10, 13);
    EXPECT_NE(RowText(notice, 12).find("Choose an empty slot or a number past the last."), std::string::npos);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(b.WorkBytes(), before);
    // Once the notice is gone, the cells it covered show the background again.
    EXPECT_EQ(TextAt(b.st.con.screen, 11, 17, 51), std::string(51, 'f'));
  }
}

TEST_F(FileMoveTest, AnEmptySlotMovedStaysEmpty) {
  b.MakeAreas(5, {3});
  b.io.Type("9\r");
  Move(3);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(pos, 6);
  // Renumbering is for live areas: a moved empty slot keeps 0 instead of becoming 6, though the
  // list still grows.
  EXPECT_EQ(b.Get(6).AreaNum.Get(), 0);
  EXPECT_EQ(b.Get(3).AreaNum.Get(), 0);
}

TEST_F(FileMoveTest, AFullListTakesNoAreaPastTheLast) {
  b.MakeAreas(3);
  // Only the count is raised; three areas were made.
  b.st.files.count = kMaxAreas;
  std::string before = b.WorkBytes();
  // Any key but space skips the remaining pages, of which 32767 areas would fill 2184.
  b.io.Type("q");  // leave the first page
  b.io.Type("40000\r ");
  Move(2);
  const Screen& notice = b.Last();
  EXPECT_NE(RowText(notice, 11).find("The area list is full (32767 areas)."), std::string::npos)
      << DumpScreen(notice, 10, 13);
  EXPECT_NE(RowText(notice, 12).find("Nothing was moved."), std::string::npos);
  EXPECT_EQ(count, kMaxAreas);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(b.WorkBytes(), before);
}

TEST_F(FileMoveTest, TheBrowserShowsTheMovedAreaAtItsNewPlace) {
  b.MakeAreas(5, {3});
  // Goes to area 5, moves it into empty slot 3, then leaves without saving. Filling a slot keeps
  // the count at 5.
  b.io.Type("j5\rm3\rxn");
  b.Browse();
  const Screen& s = b.Last(1);
  EXPECT_EQ(TextAt(s, 2, 45, 14), "File # 3 of 5 ");
  EXPECT_EQ(TextAt(s, 2, 15, 30), Pad30("5"));
}

}  // namespace
}  // namespace qv::test
