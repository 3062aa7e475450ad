// One-line entries: what a typed line means, and what the entry shows.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/console.h"
#include "console/entry_parse.h"
#include "dotted_console.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::DumpScreen;
using test::RowText;
using test::TextAt;

using test::kDot;

using EntryConsole = test::DottedConsole;

// A row equal to this was never printed on, since a printed blank is a space and not a dot.
std::string Dots(int n) { return std::string(n, '.'); }

// Blanks around an unquoted value are dropped and a comma in it is refused. A quote opens a quoted
// value only as the first character after the blanks, so ab"cd" is plain text. Inside quotes
// blanks and commas are kept, a missing closing quote takes the line to its end, and after a
// closing quote only blanks may follow.
TEST(ParseTextEntry, Values) {
  struct {
    const char* line;
    const char* value;  // nullptr: asked again
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"  C:\\MAX\\   ", "C:\\MAX\\"},
      {"\t \tabc", "abc"},
      {"two words  ", "two words"},
      {"a,b", nullptr},
      {",", nullptr},
      {"abc,", nullptr},
      {"\"a, b \"", "a, b "},
      {"  \" x \"   ", " x "},
      {"\" \"", " "},
      {"\"\"", ""},
      {"\"open to the end, ", "open to the end, "},
      {"\"abc\"x", nullptr},
      {"\"abc\" ,", nullptr},
      {"ab\"cd\"", "ab\"cd\""},
  };
  for (auto& tc : cases) {
    auto v = ParseTextEntry(tc.line);
    if (tc.value == nullptr) {
      EXPECT_FALSE(v.has_value()) << '[' << tc.line << ']';
    } else {
      // Must be an ASSERT, since the next line reads the value.
      ASSERT_TRUE(v.has_value()) << '[' << tc.line << ']';
      EXPECT_EQ(*v, tc.value) << '[' << tc.line << ']';
    }
  }
}

TEST(ParseNumberEntry, Values) {
  using V = NumberVerdict;
  // An empty line counts as 0. Numbers too small become 0 and are valid, while those too large for
  // a float are Overflow, a verdict apart from Invalid. The limit is where rounding to a float
  // stops: 3.4028235e38 rounds to the largest float, and 3.4028236e38 lies past the halfway point
  // to the next step.
  struct {
    const char* line;
    V verdict;
    double value;
  } cases[] = {
      {"", V::Valid, 0},          {"    ", V::Valid, 0},       {" 7 ", V::Valid, 7},
      {"-3.5", V::Valid, -3.5},   {"+2", V::Valid, 2},         {"1e3", V::Valid, 1000},
      {"2.5E-1", V::Valid, 0.25}, {".5", V::Valid, 0.5},       {"5.", V::Valid, 5},
      {"007", V::Valid, 7},       {"3.4e38", V::Valid, 3.4e38}, {"1e-400", V::Valid, 0},
      {"1,2", V::Invalid, 0},     {"abc", V::Invalid, 0},      {"7x", V::Invalid, 0},
      {"1e", V::Invalid, 0},      {"1e+", V::Invalid, 0},      {"-", V::Invalid, 0},
      {".", V::Invalid, 0},       {"1 2", V::Invalid, 0},      {"--1", V::Invalid, 0},
      {"1.2.3", V::Invalid, 0},   {"\"5\"", V::Invalid, 0},
      {"1e39", V::Overflow, 0},   {"-1e39", V::Overflow, 0},   {"3.5e38", V::Overflow, 0},
      {"1e400", V::Overflow, 0},  {"0.00001e400", V::Overflow, 0},
      // The float limit: what rounds to the largest float is still a float.
      {"3.4028235e38", V::Valid, 3.4028235e38}, {"-3.4028235e38", V::Valid, -3.4028235e38},
      {"3.4028236e38", V::Overflow, 0},
      {"999999999999999999999999999999999999999999", V::Overflow, 0},
  };
  for (auto& nc : cases) {
    NumberEntry e = ParseNumberEntry(nc.line);
    EXPECT_EQ(e.verdict, nc.verdict) << '[' << nc.line << ']';
    if (nc.verdict == V::Valid) {
      // The comparison is made in double, so a value rounded to a float on the way would fail at
      // 3.4028235e38.
      EXPECT_DOUBLE_EQ(e.value, nc.value) << '[' << nc.line << ']';
    }
  }
}

TEST(InputNumber, RedoFromStartTwoRowsBelowThenPromptAgain) {
  EntryConsole ec;
  SetColours(ec.con, 14, 0);
  PlaceCursor(ec.con, 5, 1);
  // The whole dialogue is queued beforehand: a line that is refused, then the one that answers the
  // repeated prompt.
  ec.io.Type("1,2\r5\r");
  EXPECT_EQ(InputNumber(ec.con, "Where ? "), 5);
  const Screen& s = ec.con.screen;
  SCOPED_TRACE(DumpScreen(s, 4, 10));
  // Here and below, a dot at the end of the expected text shows that nothing was printed after it.
  // The refused line is on row 5, row 6 is skipped, the message is on row 7 and the prompt returns
  // on row 8.
  EXPECT_EQ(TextAt(s, 5, 1, 12), "Where ? 1,2.");
  EXPECT_EQ(RowText(s, 6), Dots(80));
  EXPECT_EQ(TextAt(s, 7, 1, 16), "Redo from start.");
  EXPECT_EQ(TextAt(s, 8, 1, 10), "Where ? 5.");
  EXPECT_TRUE(test::AttrsAre(s, 7, 1, 15, MakeAttr(14, 0)));
  EXPECT_EQ(s.cursorRow, 9);
  EXPECT_EQ(s.cursorCol, 1);
}

TEST(InputNumber, OverflowShownBeforeRedo) {
  EntryConsole ec;
  PlaceCursor(ec.con, 3, 20);
  // The second Enter is an empty line, which is a valid 0 and ends the entry.
  ec.io.Type("1e39\r\r");
  EXPECT_EQ(InputNumber(ec.con, ""), 0);
  const Screen& s = ec.con.screen;
  SCOPED_TRACE(DumpScreen(s, 2, 9));
  EXPECT_EQ(TextAt(s, 3, 20, 5), "1e39.");
  EXPECT_EQ(RowText(s, 4), Dots(80));
  // The entry began at column 20, but the messages and the next prompt start at column 1.
  EXPECT_EQ(TextAt(s, 5, 1, 9), "Overflow.");
  EXPECT_EQ(TextAt(s, 6, 1, 16), "Redo from start.");
  EXPECT_EQ(RowText(s, 7), Dots(80));  // the empty prompt and the empty line
  EXPECT_EQ(s.cursorRow, 8);
}

TEST(InputNumber, RedoOnRow24ScrollsAndRow25Stays) {
  EntryConsole ec;
  PlaceCursor(ec.con, 24, 1);
  ec.io.Type("1,2\r5\r");
  EXPECT_EQ(InputNumber(ec.con, "Where ? "), 5);
  const Screen& s = ec.con.screen;
  SCOPED_TRACE(DumpScreen(s, 18, 25));
  // The screen scrolls four times, which moves the first prompt from row 24 to row 20: once for
  // the end of the refused line, once for the skipped row, once after the message and once after
  // the accepted line. Rows scrolled in are blank, so spaces and not dots follow the later texts.
  EXPECT_EQ(TextAt(s, 20, 1, 12), "Where ? 1,2.");
  EXPECT_EQ(TextAt(s, 21, 1, 1), " ");
  EXPECT_EQ(TextAt(s, 22, 1, 16), "Redo from start ");
  EXPECT_EQ(TextAt(s, 23, 1, 10), "Where ? 5 ");
  EXPECT_EQ(RowText(s, 24), std::string(80, ' '));
  EXPECT_EQ(RowText(s, 25), Dots(80));
  EXPECT_EQ(s.cursorRow, 24);
}

TEST(InputText, EditingKeys) {
  // Esc only empties the line here; it does not end the entry. In the case of insertion, "bd"
  // becomes "bcd" after Left and c, "abcd" after Home and a, and "abcde" after End and e. The
  // literal with \x7f is split in two because the b after it would otherwise be read as another
  // hex digit.
  struct {
    const char* name;
    void (*keys)(ScriptIo&);
    const char* value;
  } cases[] = {
      {"Esc clears and the entry goes on", [](ScriptIo& io) { io.Type("abc\x1bxy\r"); }, "xy"},
      {"Backspace", [](ScriptIo& io) { io.Type("abd\bc\r"); }, "abc"},
      {"Backspace at the start", [](ScriptIo& io) { io.Type("\b\bab\r"); }, "ab"},
      {"Left, Home, End insert in place",
       [](ScriptIo& io) {
         io.Type("bd").Ext(kKeyLeft).Type("c").Ext(kKeyHome).Type("a").Ext(kKeyEnd).Type("e\r");
       },
       "abcde"},
      {"Backspace inside the line", [](ScriptIo& io) { io.Type("abxc").Ext(kKeyLeft).Type("\b\r"); }, "abc"},
      {"Right stops at the end", [](ScriptIo& io) { io.Type("ab").Ext(kKeyRight).Ext(kKeyRight).Type("c\r"); }, "abc"},
      {"other extended keys and control characters are ignored",
       [](ScriptIo& io) { io.Type("a").Ext(kKeyDel).Ext(kKeyF1).Ext(kKeyUp).Type("\t\x01\x7f" "b\r"); }, "ab"},
      {"code page 437 characters are typed", [](ScriptIo& io) { io.Type("\x81\xE1\r"); }, "\x81\xE1"},
  };
  for (auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    EntryConsole ec;
    PlaceCursor(ec.con, 11, 30);
    tc.keys(ec.io);
    EXPECT_EQ(InputText(ec.con, ""), tc.value);
    EXPECT_EQ(ec.io.Remaining(), 0u);
  }
}

TEST(InputText, EchoOverOldValueInCurrentColours) {
  EntryConsole ec;
  SetColours(ec.con, 11, 6);
  PlaceCursor(ec.con, 11, 20);
  PrintText(ec.con, "OLDVALUE", Ending::None);
  // The cursor is hidden beforehand so that the end of the test can show that the entry restores
  // that state.
  PlaceCursor(ec.con, 11, 20, Cursor::Hidden);
  ec.io.Type("abc\x1b").Type("xy\r");
  // Changed after the old value is printed, so its colours and those of the typed text can be told
  // apart.
  SetColours(ec.con, 14, 1);
  EXPECT_EQ(InputText(ec.con, ""), "xy");
  const Screen& s = ec.con.screen;
  // What is typed covers the old value; the rest of it stays on the screen.
  EXPECT_EQ(TextAt(ec.io.seen[3], 11, 20, 8), "abcVALUE");
  // Esc blanks the three cells that were typed on and leaves the five behind them.
  EXPECT_EQ(TextAt(ec.io.seen[4], 11, 20, 8), "   VALUE");  // after Esc
  // The blank between the texts is the third cell cleared by Esc, which "xy" does not reach. It
  // has the entry's colours, while column 23 keeps those of the old value.
  EXPECT_EQ(TextAt(s, 11, 20, 8), "xy VALUE");
  EXPECT_TRUE(test::AttrsAre(s, 11, 20, 3, MakeAttr(14, 1)));
  EXPECT_EQ(test::AttrAt(s, 11, 23), MakeAttr(11, 6));
  // The cursor is shown while typing and hidden again afterwards.
  for (const Screen& seen : ec.io.seen) EXPECT_TRUE(seen.cursorVisible);
  EXPECT_EQ(ec.io.seen[2].cursorCol, 22);
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_EQ(s.cursorRow, 12);
  EXPECT_EQ(s.cursorCol, 1);
}

TEST(InputText, CommaIsRefusedQuotedCommaKept) {
  EntryConsole ec;
  PlaceCursor(ec.con, 2, 1);
  ec.io.Type("a,b\r\"a, b \"\r");
  EXPECT_EQ(InputText(ec.con, "? "), "a, b ");
  EXPECT_EQ(TextAt(ec.con.screen, 2, 1, 6), "? a,b.");
  // The refusal says how to keep a comma; the prompt comes again below it.
  EXPECT_EQ(TextAt(ec.con.screen, 4, 1, 68), "Redo from start  (a comma is kept in double quotes: \"North, South\").");
  EXPECT_EQ(TextAt(ec.con.screen, 5, 1, 10), "? \"a, b \".");
  EXPECT_TRUE(ec.con.screen.cursorVisible);  // shown before, shown after
}

// Only a comma's refusal carries the hint: text after a closing quote is
// refused as it always was.
TEST(InputText, TextAfterAClosingQuoteIsRefusedWithoutTheHint) {
  EntryConsole ec;
  PlaceCursor(ec.con, 2, 1);
  // This line has both faults, text after the closing quote and a comma, and the quote decides
  // which message is shown.
  ec.io.Type("\"a\" b, c\rok\r");
  EXPECT_EQ(InputText(ec.con, "? "), "ok");
  EXPECT_EQ(TextAt(ec.con.screen, 4, 1, 16), "Redo from start.");
}

TEST(InputText, LongLinesStayOnTheirRow) {
  std::string line79(79, 'x');
  // Repeating digits make a sideways shift of one visible, which a row of equal characters would
  // hide.
  for (int i = 0; i < 79; ++i) line79[i] = static_cast<char>('0' + i % 10);
  {
    EntryConsole ec;
    PlaceCursor(ec.con, 3, 1);
    ec.io.Type(line79).Type("\r");
    EXPECT_EQ(InputText(ec.con, "?"), line79);
    // After Enter the row shows the line from its start again, although it had scrolled while
    // being typed.
    EXPECT_EQ(RowText(ec.con.screen, 3), "?" + line79);
    EXPECT_EQ(RowText(ec.con.screen, 4), Dots(80));
    // Typed to the end, the line scrolled by one to leave the cursor room.
    EXPECT_EQ(TextAt(ec.io.seen.back(), 3, 2, 1), "1");
    EXPECT_EQ(ec.io.seen.back().cursorCol, 80);
  }
  {
    // From column 37 the line scrolls sideways within columns 37 to 80.
    EntryConsole ec;
    PlaceCursor(ec.con, 11, 37);
    // Columns 37 to 80 are 44 cells. With the cursor behind the last character 43 remain for text,
    // so of 100 characters those from index 57 on are shown; after Home the first 44 are.
    std::string line100 = line79 + std::string(21, 'y');
    ec.io.Type(line100).Ext(kKeyHome).Type("\r");
    EXPECT_EQ(InputText(ec.con, ""), line100);
    const Screen& last = ec.io.seen.back();
    EXPECT_EQ(TextAt(last, 11, 37, 44), line100.substr(0, 44));
    EXPECT_EQ(last.cursorCol, 37);
    // The last wait is the one for Enter, so the one before it shows the screen before Home took
    // effect.
    const Screen& beforeHome = ec.io.seen[ec.io.seen.size() - 2];
    EXPECT_EQ(TextAt(beforeHome, 11, 37, 43), line100.substr(57));
    EXPECT_EQ(beforeHome.cursorCol, 80);
    EXPECT_EQ(TextAt(beforeHome, 11, 1, 36), Dots(36));
    for (int r : {10, 12}) EXPECT_EQ(RowText(ec.con.screen, r), Dots(80)) << r;
  }
  {
    EntryConsole ec;
    PlaceCursor(ec.con, 11, 37);
    // An entry holds at most 255 characters. Typing on neither fails nor ends it, and Enter still
    // does.
    ec.io.Type(std::string(300, 'z')).Type("\r");
    EXPECT_EQ(InputText(ec.con, ""), std::string(255, 'z'));
  }
  {
    // A prompt that fills its row: the entry begins on the next row.
    EntryConsole ec;
    // Ten characters from column 71 end exactly at column 80, leaving no cell for the entry.
    PlaceCursor(ec.con, 3, 71);
    ec.io.Type("ok\r");
    EXPECT_EQ(InputText(ec.con, "0123456789"), "ok");
    EXPECT_EQ(TextAt(ec.con.screen, 3, 71, 10), "0123456789");
    EXPECT_EQ(TextAt(ec.con.screen, 4, 1, 3), "ok.");
  }
}

// Unlike row 24, this row does not scroll the screen: the refusal, the second prompt and the
// cursor's return all happen on row 25 itself.
TEST(InputText, EntryOnRow25NeverLeavesIt) {
  EntryConsole ec;
  PlaceCursor(ec.con, 25, 1);
  ec.io.Type("x,y\rz\r");
  EXPECT_EQ(InputText(ec.con, ""), "z");
  for (int r = 1; r <= 24; ++r) ASSERT_EQ(RowText(ec.con.screen, r), Dots(80)) << r;
  EXPECT_EQ(ec.con.screen.cursorRow, 25);
  EXPECT_EQ(ec.con.screen.cursorCol, 1);
}

// Random keys from random places: the entry must never write outside the
// screen (the sanitizers watch) and must keep its cursor on the screen.
TEST(EntryFuzz, RandomKeysNeverBreakTheScreen) {
  // A fixed seed gives the same rounds on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    EntryConsole ec;
    PlaceCursor(ec.con, 1 + static_cast<int>(rng() % 25), 1 + static_cast<int>(rng() % 80));
    int n = static_cast<int>(rng() % 400);
    for (int i = 0; i < n; ++i) {
      // One number decides both things: its remainders pick the kind of key, and its higher bits
      // give the code. Typed characters run from 1 to 255, never 0.
      std::uint32_t r = rng();
      if (r % 5 == 0)
        ec.io.Ext(static_cast<std::uint8_t>(r >> 8));
      else if (r % 7 == 0)
        ec.io.Type("\r");
      else
        ec.io.Press(Key::Char(static_cast<std::uint8_t>(1 + (r >> 8) % 255)));
    }
    // Up to 99 characters, so some prompts are longer than a whole row.
    std::string prompt(rng() % 100, 'p');
    // Many scripts end without an accepted line, so running out of keys is an expected end of a
    // round and not a failure of the test.
    try {
      if (round % 2) {
        std::string v = InputText(ec.con, prompt);
        EXPECT_LE(v.size(), 255u);
      } else {
        InputNumber(ec.con, prompt);
      }
    } catch (const Failure&) {
      // The script ran out of keys.
    }
    // Stands outside the try block, so the screens recorded before the keys ran out are checked
    // too.
    for (const Screen& s : ec.io.seen) {
      ASSERT_GE(s.cursorRow, 1);
      ASSERT_LE(s.cursorRow, 25);
      ASSERT_GE(s.cursorCol, 1);
      ASSERT_LE(s.cursorCol, 80);
    }
  }
}

}  // namespace
}  // namespace qv
