// The two boxes cell by cell, and the answers of the prompts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "dotted_console.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::AttrsAre;
using test::DumpScreen;
using test::TextAt;

// The arguments are foreground, then background. The highlighted button differs from the box in
// its background alone.
constexpr std::uint8_t kBox = MakeAttr(11, 6);
constexpr std::uint8_t kChosen = MakeAttr(11, 4);
using test::kDot;

using BoxConsole = test::DottedConsole;

// What a box frame row holds from column 17 to 67.
std::string FrameRow(char left, char fill, char right) { return left + std::string(49, fill) + right; }

// Checks the whole screen for a box whose top is row 10 and whose bottom is given. Columns 17 to
// 67 are 51 cells, a frame cell on each side of 49 blanks, drawn with the double lines of code
// page 437. The interior must be blank, so this suits a box before any text is put in it.
void ExpectBox(const Screen& s, int bottomRow) {
  SCOPED_TRACE(DumpScreen(s, 9, bottomRow + 1));
  EXPECT_EQ(TextAt(s, 10, 17, 51), FrameRow('\xC9', '\xCD', '\xBB'));
  for (int r = 11; r < bottomRow; ++r) EXPECT_EQ(TextAt(s, r, 17, 51), FrameRow('\xBA', ' ', '\xBA')) << r;
  EXPECT_EQ(TextAt(s, bottomRow, 17, 51), FrameRow('\xC8', '\xCD', '\xBC'));
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      bool inside = r >= 10 && r <= bottomRow && c >= 17 && c <= 67;
      // The characters inside were compared above, so here only their colours are. An ASSERT stops
      // at the first wrong cell instead of reporting each one of a misplaced box.
      ASSERT_EQ(s.at(r, c).attr, inside ? kBox : kDot) << r << "," << c;
      if (!inside) {
        ASSERT_EQ(s.at(r, c).ch, '.') << r << "," << c;
      }
    }
}

TEST(Boxes, FrameCellsColoursAndHiddenCursor) {
  struct {
    const char* name;
    void (*draw)(Console&);
    int bottom;
  } boxes[] = {{"two-line", DrawTwoLineBox, 13}, {"one-line", DrawOneLineBox, 12}};
  for (auto& b : boxes) {
    SCOPED_TRACE(b.name);
    BoxConsole bc;
    // The colours start as something other than the box's, so finding 11 on 6 afterwards shows
    // that drawing the box set them and left them set.
    SetColours(bc.con, 2, 3);
    b.draw(bc.con);
    ExpectBox(bc.con.screen, b.bottom);
    EXPECT_FALSE(bc.con.screen.cursorVisible);
    EXPECT_EQ(bc.con.fg, 11);
    EXPECT_EQ(bc.con.bg, 6);
  }
}

// Keys from a script; on every wait for a key the question's first cell is
// scribbled over, so a reprint of the question shows.
struct ScribblingIo : ScriptIo {
  // Must be set before the first wait. WaitKey is given a const screen, so the scribble has to go
  // through the console.
  Console* con = nullptr;
  Key WaitKey(const Screen& s) override {
    // The base class records the screen before the scribble is made. A scribble thus appears in
    // the next recorded screen, unless the prompt printed the question again in between.
    Key k = ScriptIo::WaitKey(s);
    con->screen.at(11, 37).ch = '#';
    return k;
  }
};

// The answer's type is a parameter because the yes/no prompts and the save prompt return different
// enums.
template <class A>
struct KeyScript {
  const char* name;
  std::function<void(ScriptIo&)> keys;
  A answer;
};

// Left, Right, M and K each toggle the highlight, so two of them lead back to Yes, and Enter or
// Esc returns what is highlighted. Lower-case m and k do nothing, and neither do Y and N, which
// might be expected to answer directly. AskYesNoPlain is run over the same list, so a change to
// the keys of one prompt alone fails here.
const std::vector<KeyScript<Answer>> kYesNoScripts = {
    {"Enter at once", [](ScriptIo& io) { io.Type("\r"); }, Answer::Yes},
    {"Esc at once", [](ScriptIo& io) { io.Type("\x1b"); }, Answer::Yes},
    {"Right", [](ScriptIo& io) { io.Ext(kKeyRight).Type("\r"); }, Answer::No},
    {"Left", [](ScriptIo& io) { io.Ext(kKeyLeft).Type("\r"); }, Answer::No},
    {"M", [](ScriptIo& io) { io.Type("M\r"); }, Answer::No},
    {"K", [](ScriptIo& io) { io.Type("K\r"); }, Answer::No},
    {"two toggles", [](ScriptIo& io) { io.Ext(kKeyRight).Type("K\r"); }, Answer::Yes},
    {"Esc returns the highlighted answer", [](ScriptIo& io) { io.Type("M\x1b"); }, Answer::No},
    {"other keys do nothing", [](ScriptIo& io) { io.Type("YNmky \b").Ext(kKeyUp).Ext(kKeyDown).Type("\r"); }, Answer::Yes},
};

// The row differs by prompt: 12 where a question stands above the buttons, 11 in the box without
// one. The word between the buttons must keep the box's colours whichever answer is highlighted.
void ExpectButtons(const Screen& s, int row, Answer answer) {
  EXPECT_EQ(TextAt(s, row, 30, 7), "  Yes  ");
  EXPECT_EQ(TextAt(s, row, 40, 4), " or ");
  EXPECT_EQ(TextAt(s, row, 50, 6), "  No  ");
  EXPECT_TRUE(AttrsAre(s, row, 30, 7, answer == Answer::Yes ? kChosen : kBox));
  EXPECT_TRUE(AttrsAre(s, row, 40, 4, kBox));
  EXPECT_TRUE(AttrsAre(s, row, 50, 6, answer == Answer::No ? kChosen : kBox));
}

TEST(AskYesNo, AnswerForEachKeyScript) {
  for (const KeyScript<Answer>& ks : kYesNoScripts) {
    SCOPED_TRACE(ks.name);
    BoxConsole bc;
    ks.keys(bc.io);
    EXPECT_EQ(AskYesNo(bc.con, "Insert Area?"), ks.answer);
    // An answer given too early would leave keys in the script, even where the answer happened to
    // be right.
    EXPECT_EQ(bc.io.Remaining(), 0u);
    EXPECT_FALSE(bc.con.screen.cursorVisible);
  }
}

TEST(AskYesNo, QuestionAndButtonsRedrawnOnEveryToggle) {
  BoxConsole bc;
  ScribblingIo io;
  io.con = &bc.con;
  // Replaces the script that the DottedConsole connected to itself, so keys must now be queued in
  // this io and not in bc.io.
  bc.con.io = &io;
  io.Type("Y").Ext(kKeyRight).Type("\r");
  EXPECT_EQ(AskYesNo(bc.con, "Kill Area? "), Answer::No);
  // Three keys make three waits, and seen[n] is the screen as it stood before key n was taken. The
  // indexes below rely on this count.
  ASSERT_EQ(io.seen.size(), 3u);
  const Screen& first = io.seen[0];
  EXPECT_EQ(TextAt(first, 11, 37, 11), "Kill Area? ");
  EXPECT_TRUE(AttrsAre(first, 11, 37, 11, kBox));
  ExpectButtons(first, 12, Answer::Yes);
  // "Y" draws nothing: the scribble stays.
  EXPECT_EQ(TextAt(io.seen[1], 11, 37, 4), "#ill");
  // The toggle prints the question again and moves the highlight.
  EXPECT_EQ(TextAt(io.seen[2], 11, 37, 4), "Kill");
  ExpectButtons(io.seen[2], 12, Answer::No);
}

TEST(AskYesNo, LongQuestionStopsInsideTheFrame) {
  BoxConsole bc;
  bc.io.Type("\r");
  std::string question = "A question that is much too long for the box";
  AskYesNo(bc.con, question);
  // The question starts at column 37 and the frame stands at 67, which leaves 30 cells, columns 37
  // to 66, for its 44 characters.
  EXPECT_EQ(TextAt(bc.con.screen, 11, 37, 30), question.substr(0, 30));
  EXPECT_EQ(bc.con.screen.at(11, 67).ch, 0xBA);
  EXPECT_EQ(TextAt(bc.con.screen, 11, 68, 13), std::string(13, '.'));
  // Text that ran past column 80 and wrapped would show at the start of the next row.
  EXPECT_EQ(TextAt(bc.con.screen, 12, 1, 16), std::string(16, '.'));
}

// Our own questions whose Yes writes over something: only a toggle and
// Enter says Yes.
TEST(AskYesNoCareful, StartsOnNoAndEscAnswersNo) {
  // Compared with AskYesNo the start is reversed, so a single toggle now gives Yes. Esc also
  // differs in kind: it answers No even while Yes is highlighted, where AskYesNo would return the
  // highlighted answer.
  const std::vector<KeyScript<Answer>> scripts = {
      {"Enter at once", [](ScriptIo& io) { io.Type("\r"); }, Answer::No},
      {"Esc at once", [](ScriptIo& io) { io.Type("\x1b"); }, Answer::No},
      {"Right and Enter", [](ScriptIo& io) { io.Ext(kKeyRight).Type("\r"); }, Answer::Yes},
      {"K and Enter", [](ScriptIo& io) { io.Type("K\r"); }, Answer::Yes},
      {"Esc on Yes", [](ScriptIo& io) { io.Type("M\x1b"); }, Answer::No},
      {"other keys do nothing", [](ScriptIo& io) { io.Type("Yy \b").Ext(kKeyUp).Type("\r"); }, Answer::No},
  };
  for (const KeyScript<Answer>& ks : scripts) {
    SCOPED_TRACE(ks.name);
    BoxConsole bc;
    ks.keys(bc.io);
    EXPECT_EQ(AskYesNoCareful(bc.con, "Save over it all the same?"), ks.answer);
    EXPECT_EQ(bc.io.Remaining(), 0u);
    // The first recorded screen precedes every key, so it shows the answer the prompt starts on.
    ExpectButtons(bc.io.seen[0], 12, Answer::No);
    EXPECT_EQ(TextAt(bc.io.seen[0], 11, 37, 26), "Save over it all the same?");
  }
}

TEST(AskYesNoPlain, OneLineBoxButtonsOnRow11) {
  for (const KeyScript<Answer>& ks : kYesNoScripts) {
    SCOPED_TRACE(ks.name);
    BoxConsole bc;
    ks.keys(bc.io);
    EXPECT_EQ(AskYesNoPlain(bc.con), ks.answer);
    EXPECT_EQ(bc.io.Remaining(), 0u);
  }
  // A separate run for the screens: seen[0] is taken before M, seen[1] after it and before Enter.
  BoxConsole bc;
  bc.io.Type("M\r");
  AskYesNoPlain(bc.con);
  ExpectButtons(bc.io.seen[0], 11, Answer::Yes);
  ExpectButtons(bc.io.seen[1], 11, Answer::No);
  const Screen& s = bc.io.seen[0];
  EXPECT_EQ(TextAt(s, 11, 18, 12), std::string(12, ' '));  // no question
  EXPECT_EQ(TextAt(s, 12, 17, 51), FrameRow('\xC8', '\xCD', '\xBC'));
  // The box with one line ends on row 12, so row 13 must still hold the dots.
  EXPECT_EQ(TextAt(s, 13, 17, 51), std::string(51, '.'));
}

// One key answers at once, with no Enter after it. In the row of extended keys, 89 read as "Y"
// would wrongly give Save, while 110 read as "n" would give the expected answer too early; only
// the check for remaining keys catches that one. Extended 13 and 27 are there for the same reason,
// as they share their numbers with Enter and Esc.
TEST(AskSaveChanges, RawKeysOnly) {
  const std::vector<KeyScript<SaveAnswer>> scripts = {
      {"Enter", [](ScriptIo& io) { io.Type("\r"); }, SaveAnswer::Save},
      {"Y", [](ScriptIo& io) { io.Type("Y"); }, SaveAnswer::Save},
      {"y", [](ScriptIo& io) { io.Type("y"); }, SaveAnswer::Save},
      {"Esc", [](ScriptIo& io) { io.Type("\x1b"); }, SaveAnswer::DoNotSave},
      {"N", [](ScriptIo& io) { io.Type("N"); }, SaveAnswer::DoNotSave},
      {"n", [](ScriptIo& io) { io.Type("n"); }, SaveAnswer::DoNotSave},
      // Shift+F6 shares 89 with "Y" and Alt+F7 110 with "n", yet read raw they are 0.
      {"extended keys are ignored",
       [](ScriptIo& io) { io.Ext(kKeyDown).Ext(89).Ext(110).Ext(13).Ext(27).Type("xq ").Type("n"); }, SaveAnswer::DoNotSave},
  };
  for (const KeyScript<SaveAnswer>& ks : scripts) {
    SCOPED_TRACE(ks.name);
    BoxConsole bc;
    ks.keys(bc.io);
    EXPECT_EQ(AskSaveChanges(bc.con), ks.answer);
    EXPECT_EQ(bc.io.Remaining(), 0u);
  }
  BoxConsole bc;
  bc.io.Type("y");
  AskSaveChanges(bc.con);
  const Screen& s = bc.io.seen[0];
  EXPECT_EQ(TextAt(s, 11, 17, 51), "\xBA                 Save Changes?                   \xBA");
  EXPECT_EQ(TextAt(s, 12, 17, 51), "\xBA                     Y/n                         \xBA");
  EXPECT_TRUE(AttrsAre(s, 11, 17, 51, kBox));
  EXPECT_TRUE(AttrsAre(s, 12, 17, 51, kBox));
  EXPECT_FALSE(s.cursorVisible);
}

// The entry starts empty over the old value, as before; the screen tells
// the truth about it: the first key that changes the entry clears the rest
// of the old value, keys that change nothing leave it, and the bottom row
// says that typing replaces it.
TEST(AskTextInBox, TheOldValueGoesWithTheFirstChangeAndTheBarSaysSo) {
  // The screen and the answer are checked apart because they may differ: an untouched entry still
  // shows the old value yet answers with an empty string, and a typed leading blank is shown but
  // not returned.
  struct Case {
    const char* name;
    std::function<void(ScriptIo&)> keys;
    std::string shown;  // row 11 from the entry column, 20 cells, as the last key left it
    std::string answer;
  };
  // These 15 characters and five blanks fill the 20 cells compared, so any remnant of the old
  // value shows.
  const std::string old = "Public Messages";
  const Case cases[] = {
      {"a letter", [](ScriptIo& io) { io.Type("X\r"); }, "X" + std::string(19, ' '), "X"},
      {"End and Right change nothing", [](ScriptIo& io) { io.Ext(kKeyEnd).Ext(kKeyRight).Type("\r"); },
       old + std::string(5, ' '), ""},
      {"End, then more typed", [](ScriptIo& io) { io.Ext(kKeyEnd).Type(" echo\r"); }, " echo" + std::string(15, ' '),
       "echo"},
      {"Backspace and Esc on nothing change nothing", [](ScriptIo& io) { io.Type("\b\x1b\r"); },
       old + std::string(5, ' '), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxConsole bc;
    c.keys(bc.io);
    EXPECT_EQ(AskTextInBox(bc.con, "MsgInfo : ", old, 30), c.answer);
    // Each script ends with Enter, so the last recorded screen is the one that all the earlier
    // keys produced.
    const Screen& last = bc.io.seen.back();
    EXPECT_EQ(TextAt(last, 11, 30, 20), c.shown);
    EXPECT_TRUE(AttrsAre(last, 11, 30, 20, kBox));
    EXPECT_EQ(TextAt(last, 25, 1, 45), " Type the new value: it replaces the old one ");
    EXPECT_EQ(TextAt(last, 11, 67, 1), "\xBA") << "the frame stays";
  }
}

// On a later-form board the box holds the value itself to edit.
TEST(EditTextInBox, StartsWithTheValueAndKeepsInsideTheBox) {
  BoxConsole bc;
  // Home and End show that typing inserts around the value instead of replacing it. The comma is
  // accepted without quotes here, unlike in InputText.
  bc.io.Ext(kKeyHome).Type("My ").Ext(kKeyEnd).Type(", commas kept\r");
  EXPECT_EQ(EditTextInBox(bc.con, "Desc : ", "General chat", 27), "My General chat, commas kept");
  EXPECT_EQ(TextAt(bc.io.seen[0], 11, 27, 13), "General chat ");
  // The value's 12 characters start at column 27, so the cursor stands at 27 + 12 = 39.
  EXPECT_EQ(bc.io.seen[0].cursorCol, 39) << "at the end of the value";

  BoxConsole wide;
  // At 66 characters the path is longer than the 40 cells from column 27 to the frame at 67. The
  // box can show only a part of it, but the answer must be the whole.
  const std::string path = "spool/" + std::string(60, 'p');
  wide.io.Type("\r");
  EXPECT_EQ(EditTextInBox(wide.con, "Path : ", path, 27), path);
  for (const Screen& s : wide.io.seen) {
    EXPECT_EQ(TextAt(s, 11, 67, 1), "\xBA");
    EXPECT_EQ(TextAt(s, 11, 68, 13), std::string(13, '.'));
  }
}

TEST(ShowNotice, CentredLinesThenAnyKey) {
  BoxConsole bc;
  bc.io.Ext(kKeyF1).Type("z");
  std::string longLine(60, 'L');
  ShowNotice(bc.con, "Save failed", longLine);
  // The notice takes exactly one key, and an extended key such as F1 counts: the "z" behind it
  // stays unread.
  EXPECT_EQ(bc.io.Remaining(), 1u);
  const Screen& s = bc.con.screen;
  // 11 characters: 19 blanks before them in the 49 interior columns.
  EXPECT_EQ(TextAt(s, 11, 17, 51), "\xBA" + std::string(19, ' ') + "Save failed" + std::string(19, ' ') + "\xBA");
  // Cut to 47, one blank each side.
  EXPECT_EQ(TextAt(s, 12, 17, 51), "\xBA " + std::string(47, 'L') + " \xBA");
  EXPECT_EQ(TextAt(s, 13, 17, 1), "\xC8");
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_EQ(bc.con.fg, 11);
  EXPECT_EQ(bc.con.bg, 6);
  EXPECT_TRUE(AttrsAre(s, 11, 17, 51, kBox));
}

}  // namespace
}  // namespace qv
