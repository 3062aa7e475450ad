// Moving an area into an empty slot or past the last one, and the list.
#include "msg_test_fixture.h"

namespace qv::test {
namespace {

// Drives MoveArea and ListMsgAreas with scripted keys, then checks the screens captured at each
// wait, the stored records and the area count. MakeAreas fills the work file first, and a test
// that counts waits clears io.seen before the call it measures. Move suits scripts that finish the
// prompt. A test that looks at the list or the prompt lets the keys run out instead, and MoveArea
// then ends in a Failure with the last screen still in io.seen.
class MsgMoveTest : public MsgEditTest {
 protected:
  // Moves the area at pos with the keys given; returns the new position.
  int Move(int pos, const std::string& keys) {
    io.Type(keys);
    MoveArea(ed, pos);
    // A leftover key means MoveArea returned sooner than the script assumed, for instance without
    // showing a notice.
    EXPECT_EQ(io.Remaining(), 0u);
    return pos;
  }
};

constexpr std::uint8_t kMove = MakeAttr(14, 0);

// Rows 5 to 19 of one page: positions first, first + 1, ... up to last,
// then blank rows.
void ExpectMovePage(const Screen& s, int first, int last) {
  // With last below first every row must be blank: 16 and 15 describe the page after fifteen
  // areas, where only the free position 16 is left.
  for (int r = 5; r <= 19; ++r) {
    int k = first + r - 5;
    SCOPED_TRACE(testing::Message() << "row " << r << " position " << k);
    if (k <= last) {
      std::string num = " " + std::to_string(k) + " ";
      EXPECT_EQ(TextAt(s, r, 2, static_cast<int>(num.size())), num);
      EXPECT_EQ(TextAt(s, r, 16, 30), Pad("Area " + std::to_string(k), 30));
      EXPECT_EQ(TextAt(s, r, 49, 30), Pad("Info " + std::to_string(k), 30));
    } else {
      EXPECT_EQ(TextAt(s, r, 2, 10), std::string(10, ' '));
      EXPECT_EQ(TextAt(s, r, 16, 30), std::string(30, ' '));
      EXPECT_EQ(TextAt(s, r, 49, 30), std::string(30, ' '));
      EXPECT_TRUE(AttrsAre(s, r, 49, 30, kMove));
    }
    // Column 1 still holds the image's fill character, so the list must start printing at column
    // 2.
    EXPECT_EQ(TextAt(s, r, 1, 1), std::string(1, kMoveMark));
  }
}

TEST_F(MsgMoveTest, ListPagesUntilThePositionAfterTheLast) {
  // A page holds 15 positions and the one after the last must come into view. 14 areas leave row
  // 19 free for it and need one page, while 15 fill the page and need a second. A key other than
  // Space stops the paging, and the prompt then waits over the page already shown.
  const struct {
    int count;
    std::string pageKeys;  // the raw keys between full pages
    // At each wait, the positions on the page; the last wait is the prompt's.
    std::vector<std::pair<int, int>> pages;
  } cases[] = {
      {10, "", {{1, 10}}},
      {14, "", {{1, 14}}},
      {15, " ", {{1, 15}, {16, 15}}},
      {40, "  ", {{1, 15}, {16, 30}, {31, 40}}},
      {40, "x", {{1, 15}, {1, 15}}},
      {40, " ", {{1, 15}, {16, 30}, {16, 30}}},  // then Down, which reads as 0
      {0, "", {{1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " areas, keys '" << c.pageKeys << "'");
    MakeAreas(c.count);
    io.seen.clear();
    io.Type(c.pageKeys);
    // An extended key cannot be written in pageKeys, so the count and the single Space together
    // pick out the row that needs it.
    if (c.pageKeys == " " && c.count == 40) io.Ext(kKeyDown);
    int pos = 3;
    // No answer is scripted, so the wait at the prompt finds no key and throws.
    EXPECT_THROW(MoveArea(ed, pos), Failure);
    ASSERT_EQ(io.seen.size(), c.pages.size());
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectMovePage(io.seen[i], c.pages[i].first, c.pages[i].second);
      EXPECT_EQ(TextAt(io.seen[i], 22, 30, 13), "Move Area  3 ");
      EXPECT_TRUE(AttrsAre(io.seen[i], 22, 30, 13, kMove));
    }
    const Screen& prompt = io.seen.back();
    EXPECT_EQ(TextAt(prompt, 22, 45, 8), "Where ? ");
    EXPECT_TRUE(AttrsAre(prompt, 22, 45, 8, kMove));
    // The prompt's cells keep the image's fill until paging ends. Writing i + 1 < size leaves out
    // the last wait, which is the prompt's own.
    for (std::size_t i = 0; i + 1 < io.seen.size(); ++i)
      EXPECT_EQ(TextAt(io.seen[i], 22, 45, 8), std::string(8, kMoveMark)) << "no prompt on a full page";
  }
}

TEST_F(MsgMoveTest, ListShowsEmptySlots) {
  MakeAreas(4, {2});
  io.seen.clear();
  int pos = 1;
  EXPECT_THROW(MoveArea(ed, pos), Failure);
  const Screen& s = io.seen[0];
  // Position 2 is on row 6. The word starts at column 3 and the cells around it keep the image's
  // fill, since a first page has nothing to wipe.
  EXPECT_EQ(TextAt(s, 6, 2, 10), "vEmpty" + std::string(4, kMoveMark));
  EXPECT_EQ(TextAt(s, 6, 16, 5), "Empty");
  EXPECT_EQ(TextAt(s, 6, 49, 5), "Empty");
}

// Page 2 over page 1: an empty slot at 16 over area 1, area 17 over the
// empty slot at 2; neither may keep the tail of the row below it.
TEST_F(MsgMoveTest, ALaterPageLeavesNothingOfTheEarlierOne) {
  MakeAreas(20, {2, 16});
  io.seen.clear();
  io.Type(" ");
  int pos = 1;
  EXPECT_THROW(MoveArea(ed, pos), Failure);
  ASSERT_EQ(io.seen.size(), 2u);
  const Screen& s = io.seen[1];
  // Here the cells around the word are blanks, not the image's fill, because area 1 was printed on
  // this row before.
  EXPECT_EQ(TextAt(s, 5, 2, 10), " Empty    ") << DumpScreen(s, 5, 6);
  EXPECT_EQ(TextAt(s, 5, 16, 30), Pad("Empty", 30));
  EXPECT_EQ(TextAt(s, 5, 49, 30), Pad("Empty", 30));
  EXPECT_EQ(TextAt(s, 6, 2, 10), " 17       ");
  EXPECT_EQ(TextAt(s, 6, 16, 30), Pad("Area 17", 30));
}

// Ten areas with empty slots at 2 and 4; area 7 is moved.
TEST_F(MsgMoveTest, AnswersChooseTheTarget) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, both empty slots. 99 is cut to
  // the position after the last, 10 + 1 = 11. Zero, a negative number and an empty answer cancel.
  const struct {
    const char* answer;
    int target;  // 0: nothing moved
  } cases[] = {{"0", 0}, {"-2", 0}, {"", 0}, {"2.5", 2}, {"3.5", 4}, {"4", 4}, {"99", 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Rebuilt for each answer, because a successful move fills a slot and empties position 7.
    MakeAreas(10, {2, 4});
    std::string before = ReadFile(kMsgWorkFile);
    int pos = Move(7, c.answer + std::string("\r"));
    EXPECT_EQ(ImageOf(Shown()), kMsgMark);
    if (c.target == 0) {
      EXPECT_EQ(pos, 7);
      EXPECT_EQ(st.msgs.count, 10);
      EXPECT_EQ(ReadFile(kMsgWorkFile), before);
      continue;
    }
    EXPECT_EQ(pos, c.target);
    EXPECT_EQ(st.msgs.count, c.target == 11 ? 11 : 10);
    // The record takes the number of its new position while its name travels with it.
    EXPECT_EQ(AreaNumAt(c.target), c.target);
    EXPECT_EQ(NameAt(c.target), "Area 7");
    EXPECT_EQ(AreaNumAt(7), 0);
    EXPECT_EQ(NameAt(7), "");
  }
}

TEST_F(MsgMoveTest, ToTheEndThroughTheBrowser) {
  MakeAreas(10);
  // Two n reach area 3, m starts the move, and 99 lands on 11; the browser must then show the area
  // at its new place.
  io.Type("nnm99\r");
  BrowseUntilKeysEnd();
  EXPECT_EQ(st.msgs.count, 11);
  EXPECT_EQ(AreaNumAt(3), 0);
  EXPECT_EQ(TextAt(io.seen.back(), 2, 45, 16), "File # 11 of 11 ");
  EXPECT_EQ(TextAt(io.seen.back(), 2, 14, 6), "Area 3");
}

TEST_F(MsgMoveTest, AnOccupiedTargetMovesNothing) {
  for (int target : {5, 7}) {  // another area, and the area itself
    SCOPED_TRACE(target);
    MakeAreas(10, {2});
    std::string before = ReadFile(kMsgWorkFile);
    io.seen.clear();
    int pos = Move(7, std::to_string(target) + "\rx");
    // One wait for each digit, one for Enter and one for the notice, which the final x dismisses:
    // 3 for a one-digit target. Ten areas do not fill a page, so the list adds none.
    ASSERT_EQ(io.seen.size(), 1u + 1 + std::to_string(target).size());
    const Screen& notice = io.seen.back();
    std::string line1 = "Position " + std::to_string(target) + " holds an area: nothing moved.";
    EXPECT_NE(RowText(notice, 11).find(line1), std::string::npos) << DumpScreen(notice, 10, 13);
    EXPECT_NE(RowText(notice, 12).find("Choose an empty slot or a number past the last."), std::string::npos);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(st.msgs.count, 10);
    EXPECT_EQ(ReadFile(kMsgWorkFile), before);
    EXPECT_EQ(ImageOf(Shown()), kMsgMark);
  }
}

// A moved empty slot must not turn into a nameless live area that the
// writer would save.
TEST_F(MsgMoveTest, AMovedEmptySlotStaysEmpty) {
  MakeAreas(5, {3});
  // 9 is past the end, so the slot goes to 5 + 1 = 6 and its number must stay 0 instead of
  // becoming 6.
  int pos = Move(3, "9\r");
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(st.msgs.count, 6);
  EXPECT_EQ(AreaNumAt(6), 0);
  EXPECT_EQ(AreaNumAt(3), 0);
}

TEST_F(MsgMoveTest, WithNoAreasAMoveLeavesOneEmptySlot) {
  // With a count of 0, position 1 is the one after the last, so the move is accepted and the count
  // grows to 1.
  int pos = Move(1, "1\r");
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(st.msgs.count, 1);
  EXPECT_EQ(AreaNumAt(1), 0);
}

TEST_F(MsgMoveTest, AFullListRefusesAMoveToTheEnd) {
  MakeAreas(3);
  // Only the count is raised; three real records are enough to reach the limit without writing
  // thousands.
  st.msgs.count = kMaxAreas;
  int pos = Move(2, "x99999\rx");  // x leaves the first full page
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(st.msgs.count, kMaxAreas);
  EXPECT_EQ(NameAt(2), "Area 2");
  EXPECT_NE(RowText(io.seen.back(), 11).find("The area list is full (32767 areas)."), std::string::npos);
  EXPECT_NE(RowText(io.seen.back(), 12).find("Nothing was moved."), std::string::npos);
}

TEST_F(MsgMoveTest, ListTwelveToAPageInTwoColumns) {
  MakeAreas(12, {5});
  SetColours(st.con, 14, 1);
  st.msgs.count = 12;
  io.Ext(kKeyDown);  // the last page stays until any key, an extended one too
  ListMsgAreas(ed);
  ASSERT_EQ(io.seen.size(), 1u) << "the last page waits for a key";
  EXPECT_EQ(TextAt(io.seen[0], 8, 40, 13), " 12 Area 12  ");
  EXPECT_EQ(io.Remaining(), 0u);
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    // Six rows a column, filled downwards: 7 is at row 3, column 40, and 12 at row 8, column 40.
    int row = 3 + (k - 1) % 6, col = k <= 6 ? 3 : 40;
    // Unlike the move list, this one prints an empty slot as number 0 with a blank name.
    std::string num = " " + std::to_string(k == 5 ? 0 : k) + " ";
    std::string text = num + Pad(k == 5 ? "" : NameOf(k), 30);
    int n = static_cast<int>(text.size());
    EXPECT_EQ(TextAt(Shown(), row, col, n), text);
    EXPECT_TRUE(AttrsAre(Shown(), row, col, n, MakeAttr(14, 1))) << "the colours last set";
  }
}

TEST_F(MsgMoveTest, ListWaitsBetweenPagesAndSpaceGoesOn) {
  MakeAreas(13);
  io.Type("  ");
  st.msgs.count = 13;
  ListMsgAreas(ed);
  ASSERT_EQ(io.seen.size(), 2u);
  EXPECT_EQ(io.Remaining(), 0u) << "a Space on the last page ends it as any key does";
  EXPECT_EQ(TextAt(io.seen[0], 3, 3, 10), " 1 Area 1 ");
  EXPECT_EQ(TextAt(Shown(), 3, 3, 12), " 13 Area 13 ");
  // Page 2 holds only area 13, and the screen is not cleared between pages, so area 2 stays
  // visible on row 4.
  EXPECT_EQ(TextAt(Shown(), 4, 3, 10), " 2 Area 2 ") << "printed over the previous page";

  io.seen.clear();
  io.Ext(kKeyDown);  // any other key ends the list
  st.msgs.count = 13;
  ListMsgAreas(ed);
  EXPECT_EQ(io.seen.size(), 1u);
  EXPECT_EQ(TextAt(Shown(), 3, 3, 10), " 1 Area 1 ");
}

TEST_F(MsgMoveTest, ListWithNoAreasGoesOnWhileSpaceIsPressed) {
  MakeAreas(14);
  io.Type("  x");
  // The records stay in the file and only the count says there are none. The pages start at 1, 13
  // and 25, so the second still shows area 13.
  st.msgs.count = 0;
  ListMsgAreas(ed);
  EXPECT_EQ(io.seen.size(), 3u);
  // A position with no record reads as number 0 and a name of NUL characters, not blanks.
  EXPECT_EQ(TextAt(Shown(), 3, 3, 12), " 0 " + std::string(9, '\0')) << "position 25, past the file";
  EXPECT_EQ(TextAt(io.seen[1], 3, 3, 12), " 13 Area 13 ");
}

}  // namespace
}  // namespace qv::test
