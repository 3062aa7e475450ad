// The message-area browser: its keys, append, insert, kill, jump and the
// limit on the length of the list.
#include <cctype>
#include <filesystem>
#include <functional>

#include "msg_test_fixture.h"

namespace qv::test {
namespace {

class MsgBrowserTest : public MsgEditTest {};

// The form shows the name in 30 cells from row 2, column 14, so a shorter name comes back with
// trailing blanks and must be compared with Pad(name, 30).
std::string ShownName(const Screen& s) { return TextAt(s, 2, 14, 30); }

struct KeyCase {
  const char* what;
  // Called before the browser starts: it queues the keys in the script, and the browser then reads
  // them from there.
  std::function<void(ScriptIo&)> keys;
  const char* shownName;  // the area on the form at the last wait
  bool reloaded;          // msg.bsv loaded again after the last key
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of KeyCase; without
// it a failure would print the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class MsgBrowserKeys : public MsgEditTest, public ::testing::WithParamInterface<KeyCase> {};

// Five areas; the browser starts on area 1.
TEST_P(MsgBrowserKeys, ActsOnKeyValues) {
  // The whole script is queued first. The browser then runs until it asks for a key that is not
  // there, so the last screen in io.seen is the one left by the last key.
  const KeyCase& c = GetParam();
  MakeAreas(5);
  c.keys(io);
  BrowseUntilKeysEnd();
  const Screen& last = io.seen.back();
  EXPECT_EQ(ShownName(last), Pad(c.shownName, 30)) << DumpScreen(last, 1, 3);
  // A plain step draws the form over the image already on the screen and the mark survives. A
  // prompt, box or help page has to be wiped by loading the image again, which takes the mark
  // away.
  EXPECT_EQ(MarkKept(last), !c.reloaded);
  // Whatever the keys opened must be closed again by the end of the script, so each case has to
  // finish on the browser's own image.
  EXPECT_EQ(ImageOf(last), kMsgMark);
}

// An extended key acts as the character with the same code: Ext(47), Alt+V, is '/', and Ext(32),
// Alt+D, is a space. Case matters for the letters that share such a code: k kills but K steps back
// as Left does, m moves but M steps on as Right does. Counting starts at area 1, so "nnk" and
// Enter stands on 3, takes the Yes offered first, and ends on 2.
const KeyCase kKeyCases[] = {
    {"n", [](ScriptIo& k) { k.Type("n"); }, "Area 2", false},
    {"N", [](ScriptIo& k) { k.Type("N"); }, "Area 2", false},
    {"M steps on", [](ScriptIo& k) { k.Type("M"); }, "Area 2", false},
    {"Right", [](ScriptIo& k) { k.Ext(kKeyRight); }, "Area 2", false},
    {"Alt+F7 is n", [](ScriptIo& k) { k.Ext(kKeyAltF1 + 6); }, "Area 2", false},
    {"next stops at the last", [](ScriptIo& k) { k.Type("nnnnnnn"); }, "Area 5", false},
    {"p", [](ScriptIo& k) { k.Type("nnp"); }, "Area 2", false},
    {"P", [](ScriptIo& k) { k.Type("nnP"); }, "Area 2", false},
    {"Down steps back", [](ScriptIo& k) { k.Type("nn").Ext(kKeyDown); }, "Area 2", false},
    {"K steps back", [](ScriptIo& k) { k.Type("nnK"); }, "Area 2", false},
    {"Left", [](ScriptIo& k) { k.Type("nn").Ext(kKeyLeft); }, "Area 2", false},
    {"previous stops at 1", [](ScriptIo& k) { k.Type("pp"); }, "Area 1", false},
    {"Up does nothing", [](ScriptIo& k) { k.Type("nn").Ext(kKeyUp); }, "Area 3", false},
    {"PgUp does nothing", [](ScriptIo& k) { k.Type("nn").Ext(kKeyPgUp); }, "Area 3", false},
    {"H does nothing", [](ScriptIo& k) { k.Type("nnH"); }, "Area 3", false},
    {"I does nothing", [](ScriptIo& k) { k.Type("nnI"); }, "Area 3", false},
    {"other keys do nothing", [](ScriptIo& k) { k.Type("nqx5 "); }, "Area 2", false},
    {"A appends", [](ScriptIo& k) { k.Type("A"); }, "Default area", false},
    {"a appends", [](ScriptIo& k) { k.Type("a"); }, "Default area", false},
    {"F7 appends", [](ScriptIo& k) { k.Ext(kKeyF7); }, "Default area", false},
    {"Ctrl+F4 is a", [](ScriptIo& k) { k.Ext(kKeyCtrlF1 + 3); }, "Default area", false},
    {"j jumps", [](ScriptIo& k) { k.Type("j4\r"); }, "Area 4", true},
    {"J jumps", [](ScriptIo& k) { k.Type("J4\r"); }, "Area 4", true},
    {"i inserts on Yes", [](ScriptIo& k) { k.Type("nni\r"); }, "Default area", true},
    {"Alt+F2 is i", [](ScriptIo& k) { k.Type("nn").Ext(kKeyAltF1 + 1).Type("\r"); }, "Default area", true},
    {"i on No", [](ScriptIo& k) { k.Type("nni").Ext(kKeyRight).Type("\r"); }, "Area 3", true},
    {"k kills on Yes", [](ScriptIo& k) { k.Type("nnk\r"); }, "Area 2", true},
    {"k on No", [](ScriptIo& k) { k.Type("nnk").Ext(kKeyRight).Type("\r"); }, "Area 3", true},
    {"question mark opens help", [](ScriptIo& k) { k.Type("n?x"); }, "Area 2", true},
    {"slash opens help", [](ScriptIo& k) { k.Type("n/x"); }, "Area 2", true},
    {"F5 opens help", [](ScriptIo& k) { k.Type("n").Ext(kKeyF5).Type("x"); }, "Area 2", true},
    {"Alt+V is slash", [](ScriptIo& k) { k.Type("n").Ext(47).Type("x"); }, "Area 2", true},
    {"Alt+F9 is p", [](ScriptIo& k) { k.Type("nn").Ext(kKeyAltF1 + 8); }, "Area 2", false},
    {"Alt+F3 is j", [](ScriptIo& k) { k.Ext(kKeyAltF1 + 2).Type("4\r"); }, "Area 4", true},
    {"Alt+F4 is k", [](ScriptIo& k) { k.Type("nn").Ext(kKeyAltF1 + 3).Type("\r"); }, "Area 2", true},
    {"m moves", [](ScriptIo& k) { k.Type("nm\r"); }, "Area 2", true},
    {"Alt+F6 is m", [](ScriptIo& k) { k.Type("n").Ext(kKeyAltF1 + 5).Type("\r"); }, "Area 2", true},
    {"Alt+D is Space", [](ScriptIo& k) { k.Type("n").Ext(32); }, "Area 2", false},
};

INSTANTIATE_TEST_SUITE_P(Keys, MsgBrowserKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) {
                           // GoogleTest accepts letters, digits and underscores in a parameter's
                           // name, so everything else becomes '_': "Alt+F7 is n" gives
                           // Alt_F7_is_n. Two cases whose names differ only in punctuation would
                           // collide, and the names must be unique.
                           std::string n;
                           // The std::string is what makes the loop possible, as a const char* has
                           // no range. The cast in the body keeps a negative char out of isalnum,
                           // where it would be undefined.
                           for (char ch : std::string(info.param.what))
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST_F(MsgBrowserTest, HelpPageWaitsForAnyKey) {
  MakeAreas(2);
  // No key follows, so the script runs out while the help page is waiting and the last screen is
  // the page itself. With one more key the browser's image would be back.
  io.Type("?");
  BrowseUntilKeysEnd();
  EXPECT_EQ(ImageOf(io.seen.back()), kHelpMark);
}

TEST_F(MsgBrowserTest, EnterSelectsFieldsAndXKeepsTheUnsavedBuffer) {
  MakeAreas(3);
  // Edit AreaName, leave with X, Enter again: the change is still there.
  io.Type("\r\rChanged\rX\r");
  // The keys in order: Enter goes into the form, Enter opens AreaName, the text and Enter fill it,
  // X leaves the form, and the last Enter goes in again.
  BrowseUntilKeysEnd();
  ASSERT_GE(io.seen.size(), 2u);
  // The last screen is the wait after the final Enter; the one before it is the wait that Enter
  // answered, which is the browser as X left it.
  const Screen& afterX = io.seen[io.seen.size() - 2];
  EXPECT_EQ(ImageOf(afterX), kMsgMark);
  EXPECT_EQ(TextAt(afterX, 2, 14, 5), "mmmmm") << "the form is not drawn after X";
  const Screen& again = io.seen.back();
  EXPECT_EQ(ImageOf(again), kEditMark);
  EXPECT_EQ(ShownName(again), Pad("Changed", 30));
  // The new name lives in the edit buffer alone. The work file still has the old one, which is
  // what lets a step throw the change away.
  EXPECT_EQ(NameAt(1), "Area 1");
}

TEST_F(MsgBrowserTest, AStepAfterXDropsTheUnsavedBuffer) {
  MakeAreas(3);
  // After X, n loads area 2 into the shared buffer and p loads area 1 from the work file again, so
  // the typed name has nowhere left to survive.
  io.Type("\r\rChanged\rXnp");
  BrowseUntilKeysEnd();
  EXPECT_EQ(ShownName(io.seen.back()), Pad("Area 1", 30));
  EXPECT_EQ(NameAt(1), "Area 1");
}

TEST_F(MsgBrowserTest, EscAsksToSaveAndWritesOnlyOnYes) {
  // The control file is written under this path, so "./" makes the save land where the test looks
  // for msgarea.ctl.
  st.cfg.MaximusPath = "./";
  MakeAreas(2);
  // A hex escape takes in every hex digit that follows it. The n here and the y below end it, but
  // an answer from a to f would need its own string literal.
  io.Type("A\x1bn");
  // Called directly, since Esc and its answer end the browser by themselves and the script does
  // not have to run dry.
  BrowseAreas(ed);
  EXPECT_FALSE(std::filesystem::exists("msgarea.ctl"));
  EXPECT_EQ(st.msgs.count, 3) << "no keeps the work file as it is";

  // A later visit shows the appended area and a save writes it.
  io.Type("nn\x1by");
  BrowseAreas(ed);
  // The last screen is the save question waiting for y. The one before it is the browser waiting
  // for Esc, two steps from area 1 and so on the appended area 3.
  EXPECT_EQ(TextAt(io.seen[io.seen.size() - 2], 2, 14, 12), "Default area");
  std::string ctl = ReadFile("msgarea.ctl");
  EXPECT_NE(ctl.find("Area " + Pad("Area 2", 30) + "\r\n"), std::string::npos);
  EXPECT_NE(ctl.find("Area " + Pad("Default area", 30) + "\r\n"), std::string::npos);
}

TEST_F(MsgBrowserTest, ZListsAndLeavesWithoutAskingOrWriting) {
  st.cfg.MaximusPath = "./";
  MakeAreas(12);  // one page: the list waits for a key, then the browser ends
  // "z", "Z" and the extended keys sharing their values.
  for (Key z : {Key::Char('z'), Key::Char('Z'), Key::Ext(kKeyShiftF1 + 6), Key::Ext(kKeyAlt1 + 2)}) {
    SCOPED_TRACE(testing::Message() << int(z.ch) << "/" << int(z.code));
    // The four keys share one script and one screen log, so the log is emptied to keep an earlier
    // round's list from passing for this one's.
    io.seen.clear();
    io.Press(z).Type("x");
    BrowseAreas(ed);
    // Nothing left over means that x closed the list and the browser ended with no further
    // question.
    EXPECT_EQ(io.Remaining(), 0u);
    EXPECT_FALSE(std::filesystem::exists("msgarea.ctl"));
    ASSERT_FALSE(io.seen.empty());
    EXPECT_EQ(TextAt(io.seen.back(), 8, 40, 13), " 12 Area 12  ") << "the list is on view while it waits";
  }
}

TEST_F(MsgBrowserTest, WithNoAreasEverythingStaysAtPositionOne) {
  // On an empty list n and p have nowhere to go, the jump to 9 is pulled back to position 1, and a
  // confirmed kill must not take the count below zero.
  io.Type("npj9\rk\r");
  BrowseUntilKeysEnd();
  EXPECT_EQ(st.msgs.count, 0);
  // Position 1 lies past the end of the file: zero bytes, shown as a slot.
  EXPECT_EQ(TextAt(io.seen.back(), 2, 45, 15), "*** Deleted ***");

  // Appending from this state has to give area 1, not area 2, although the browser already stood
  // at position 1.
  io.Type("A");
  BrowseUntilKeysEnd();
  EXPECT_EQ(st.msgs.count, 1);
  EXPECT_EQ(TextAt(io.seen.back(), 2, 45, 14), "File # 1 of 1 ");
}

TEST_F(MsgBrowserTest, InsertWithNoAreasCreatesAreaOne) {
  // A reference to the live count, so the checks after the call see what the call made of it.
  int& count = st.msgs.count;
  count = 0;
  InsertArea(ed, 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(AreaNumAt(1), 1);
  EXPECT_EQ(NameAt(1), "Default area");
}

// Five areas with an empty slot at position 4.
TEST_F(MsgBrowserTest, InsertShiftsAreasAndSlotsUp) {
  // The records start out numbered 1, 2, 3, 0, 5; the number 0 is what marks a slot as empty.
  MakeAreas(5, {4});
  int& count = st.msgs.count;
  count = 5;
  InsertArea(ed, 3);
  EXPECT_EQ(count, 6);
  // Positions 3 to 5 move up by one. Areas take their new position as their number, so 3 becomes 4
  // and 5 becomes 6, while the slot arrives at 5 with its 0 kept.
  const int nums[] = {1, 2, 3, 4, 0, 6};
  const char* names[] = {"Area 1", "Area 2", "Default area", "Area 3", "", "Area 5"};
  for (int p = 1; p <= 6; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(AreaNumAt(p), nums[p - 1]);
    EXPECT_EQ(NameAt(p), names[p - 1]);
  }
  MsgAreaRecord added = Rec(3);
  EXPECT_EQ(added.MsgInfo.Get(), Pad("Default info", 30));
  EXPECT_TRUE(added.Local.IsSet());
  EXPECT_EQ(added.MsgSpare.Get(), std::string(30, ' ')) << "a new area starts cleared";
}

TEST_F(MsgBrowserTest, KillShiftsAreasAndSlotsDownAndShowsThePreviousArea) {
  MakeAreas(5, {4});
  // Two steps reach area 3, k asks, and Enter takes Yes.
  io.Type("nnk\r");
  BrowseUntilKeysEnd();
  EXPECT_EQ(st.msgs.count, 4);
  // The slot moves from 4 to 3 and keeps its 0; area 5 moves to 4 and is renumbered 4, although
  // its name still says 5.
  const int nums[] = {1, 2, 0, 4};
  const char* names[] = {"Area 1", "Area 2", "", "Area 5"};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(AreaNumAt(p), nums[p - 1]);
    EXPECT_EQ(NameAt(p), names[p - 1]);
  }
  EXPECT_EQ(AreaNumAt(5), 5) << "the old last record stays past the count";
  EXPECT_EQ(TextAt(io.seen.back(), 2, 45, 14), "File # 2 of 4 ");
}

TEST_F(MsgBrowserTest, KillTheOnlyAreaLeavesItsRecordShownAtPositionOne) {
  MakeAreas(1);
  io.Type("k\r");
  BrowseUntilKeysEnd();
  // The count falls to 0 but the position cannot go below 1, so the form shows the record left in
  // the file under the odd heading "1 of 0".
  EXPECT_EQ(st.msgs.count, 0);
  EXPECT_EQ(ShownName(io.seen.back()), Pad("Area 1", 30));
  EXPECT_EQ(TextAt(io.seen.back(), 2, 45, 14), "File # 1 of 0 ");

  int& count = st.msgs.count;

  count = 0;

  int pos = 1;
  // A kill on a list that is already empty must leave both numbers alone: no count of -1 and no
  // position 0.
  KillArea(ed, pos);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pos, 1);
}

TEST_F(MsgBrowserTest, AppendReusesALeftoverRecordWithTheDefaults) {
  MakeAreas(3);
  int& count = st.msgs.count;
  count = 3;
  int pos = 3;
  // Killing the last of three lowers the count to 2 but leaves the third record in the file, past
  // the count. The append then writes to that same place.
  KillArea(ed, pos);
  AddArea(ed, pos);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(AreaNumAt(3), 3);
  EXPECT_EQ(NameAt(3), "Default area");
  // The leftover record had its own description, so finding the default here shows that the whole
  // record was set afresh and not just its name.
  EXPECT_EQ(Rec(3).MsgInfo.Get(), Pad("Default info", 30));
}

TEST_F(MsgBrowserTest, JumpDialogue) {
  MakeAreas(5);
  // Without an Enter the script ends inside the entry, so the dialogue is still on the last
  // screen.
  io.Type("j");
  BrowseUntilKeysEnd();
  const Screen& s = io.seen.back();
  EXPECT_EQ(TextAt(s, 11, 25, 20), "Jump Where? 1 to 5 :");
  EXPECT_TRUE(AttrsAre(s, 11, 25, 20, MakeAttr(11, 6)));
  EXPECT_EQ(s.at(10, 17).ch, 201) << "in the one-line box";
  EXPECT_EQ(s.cursorRow, 11);
  // The prompt's 20 characters fill columns 25 to 44, which puts the waiting cursor on the next
  // one.
  EXPECT_EQ(s.cursorCol, 45);
  EXPECT_TRUE(s.cursorVisible);
}

TEST_F(MsgBrowserTest, JumpRoundsTheAnswerIntoTheList) {
  // The answer is rounded first and then held to 1 to 5. Halves go to the even number, so 2.5
  // gives 2 and 3.5 gives 4; 0.4 rounds to 0 and is raised to 1, as is an empty answer.
  const struct {
    const char* answer;
    int area;
  } cases[] = {{"", 1}, {"9", 5}, {"-5", 1}, {"2.5", 2}, {"3.5", 4}, {"0.4", 1}, {"3", 3}};
  MakeAreas(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    io.seen.clear();
    // Four steps put the browser on area 5 first, so a case expecting area 1 cannot pass just
    // because the browser starts there.
    io.Type("nnnnj").Type(c.answer).Type("\r");
    BrowseUntilKeysEnd();
    EXPECT_EQ(ShownName(io.seen.back()), Pad(NameOf(c.area), 30));
    EXPECT_TRUE(io.seen.back().cursorVisible) << "the cursor stays shown";
  }
}

TEST_F(MsgBrowserTest, AFullListRefusesAppendAndInsert) {
  st.msgs.count = kMaxAreas;
  int& count = st.msgs.count;
  // Only the count is raised and the file has no such number of records. That is enough, because
  // the refusal has to come from the count before the file is touched.
  count = kMaxAreas;
  int pos = 7;
  // Taken before the calls, to show at the end that neither of them made the file longer.
  auto size = std::filesystem::file_size(kMsgWorkFile);

  io.Type("x");
  AddArea(ed, pos);
  ASSERT_EQ(io.seen.size(), 1u);
  EXPECT_NE(RowText(io.seen[0], 11).find("The area list is full (32767 areas)."), std::string::npos)
      << DumpScreen(io.seen[0], 10, 13);
  EXPECT_NE(RowText(io.seen[0], 12).find("Nothing was added."), std::string::npos);

  io.Type("x");
  InsertArea(ed, pos);
  // The insert adds one notice of its own to the append's, each closed by its x.
  EXPECT_EQ(io.seen.size(), 2u);
  EXPECT_EQ(count, kMaxAreas);
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(std::filesystem::file_size(kMsgWorkFile), size);
}

TEST_F(MsgBrowserTest, ARefusedAppendWipesTheNoticeFromTheBrowser) {
  MakeAreas(2);
  st.msgs.count = kMaxAreas;
  // A brings up the notice and x closes it.
  io.Type("Ax");
  BrowseUntilKeysEnd();
  EXPECT_EQ(st.msgs.count, kMaxAreas);
  // The notice lies over the image, so the browser must load the image again; redrawing the form
  // alone would leave parts of the box.
  EXPECT_FALSE(MarkKept(io.seen.back()));
  EXPECT_EQ(ShownName(io.seen.back()), Pad("Area 1", 30));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Stepping only redraws the form over the image, so a shorter header must
// not leave the tail of a longer one behind.
TEST_F(MsgBrowserTest, SteppingOffAnEmptySlotLeavesNoTraceOfItsHeader) {
  MakeAreas(5, {2});
  io.Type("nn");  // 1 -> the slot at 2 -> area 3
  BrowseUntilKeysEnd();
  // Screen 0 is the first wait on area 1, so screen 1 is the wait after the first n, on the slot.
  EXPECT_EQ(TextAt(io.seen[1], 2, 45, 15), "*** Deleted ***");
  // "*** Deleted ***" is 15 characters and "File # 3 of 5" is 13, so without blanking two
  // asterisks would remain. The 22 cells compared reach beyond both.
  EXPECT_EQ(TextAt(io.seen.back(), 2, 45, 22), "File # 3 of 5         ");
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// F opens the find; the next area after the shown one whose name, tag or
// description holds the text, in any case, wrapping past the last; F3
// looks again, and Enter alone takes the last text. The position as the
// browser waits after the keys, and whether "Not found" was shown.
struct FindCase {
  const char* what;
  std::function<void(ScriptIo&)> keys;
  const char* shownName;
  bool notFound;
};

// The areas are 1, 2, an empty slot at 3, 4 tagged FIDO_CHAT and 5 tagged FIDO_MUFFIN. The slot
// counts as a step, so "nnn" stands on 4. The search begins after the shown area and comes to that
// area last: "area" from 4 gives 5, "info 2" from 5 wraps to 2, and "chat" from 4 goes all the way
// round to 4 again.
const FindCase kFindCases[] = {
    {"by tag, in any case", [](ScriptIo& k) { k.Type("Ffido_chat\r"); }, "Area 4", false},
    {"by name, from the shown area on", [](ScriptIo& k) { k.Type("nnnFarea\r"); }, "Area 5", false},
    {"by description", [](ScriptIo& k) { k.Type("fINFO 2\r"); }, "Area 2", false},
    {"wrapping past the last", [](ScriptIo& k) { k.Type("nnnnFinfo 2\r"); }, "Area 2", false},
    {"F3 finds the next", [](ScriptIo& k) { k.Type("Ffido\r").Ext(kKeyF3); }, "Area 5", false},
    {"= is F3", [](ScriptIo& k) { k.Type("Ffido\r="); }, "Area 5", false},
    {"Enter alone looks for the last text", [](ScriptIo& k) { k.Type("Ffido\rF\r"); }, "Area 5", false},
    {"F3 before any find asks", [](ScriptIo& k) { k.Ext(kKeyF3).Type("muffin\r"); }, "Area 5", false},
    {"only the shown area holds it: found again", [](ScriptIo& k) { k.Type("nnnFchat\r"); }, "Area 4", false},
    {"not found: the position stays", [](ScriptIo& k) { k.Type("nFnowhere\r "); }, "Area 2", true},
    {"an empty answer before any find does nothing", [](ScriptIo& k) { k.Type("nF\r"); }, "Area 2", false},
};

class MsgBrowserFind : public MsgEditTest, public ::testing::WithParamInterface<FindCase> {};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

TEST_P(MsgBrowserFind, GoesToTheNextAreaHoldingTheText) {
  const FindCase& c = GetParam();
  MakeAreas(5, {3});
  // The buffer holds one whole record, so each area is loaded before its tag is changed; storing
  // without the load would write another area's fields over it.
  LoadRecord(st.msgs, 4);
  st.msgs.buffer.MsgName.Set("FIDO_CHAT");
  StoreRecord(st.msgs, 4);
  LoadRecord(st.msgs, 5);
  st.msgs.buffer.MsgName.Set("FIDO_MUFFIN");
  StoreRecord(st.msgs, 5);
  c.keys(io);
  BrowseUntilKeysEnd();
  EXPECT_EQ(ShownName(io.seen.back()), Pad(c.shownName, 30)) << DumpScreen(io.seen.back(), 1, 3);
  // A key has closed the notice by the last screen, so all the screens are searched. Both rows
  // must match on the same one.
  bool told = false;
  for (const Screen& s : io.seen) told = told || (RowText(s, 11).find("Not found:") != std::string::npos &&
                                                RowText(s, 12).find("nowhere") != std::string::npos);
  EXPECT_EQ(told, c.notFound);
}

INSTANTIATE_TEST_SUITE_P(Find, MsgBrowserFind, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// The entry: its label in the one-line box, the last text shown in it.
TEST_F(MsgBrowserTest, FindAsksInTheOneLineBox) {
  MakeAreas(2);
  // The first find stores "area 2"; the second F opens the entry again and the script ends there,
  // with the old text offered.
  io.Type("Farea 2\rF");
  BrowseUntilKeysEnd();
  const Screen& asking = io.seen.back();
  EXPECT_EQ(TextAt(asking, 11, 20, 14), "Find : area 2 ");
}

}  // namespace
}  // namespace qv::test
