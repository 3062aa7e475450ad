/*
 * Checks that KeyDecoder turns raw terminal bytes into the program's Key values. The table tests
 * go through RunTable: Decode feeds one string to a fresh decoder, flushes it and drains its
 * queue, and the keys are compared with the expected ones as text made by Show. Where silence
 * between bytes decides their meaning, the tests feed a decoder directly with clock values of
 * their own.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

using Keys = std::vector<Key>;

Key E(int code) { return Key::Ext(static_cast<std::uint8_t>(code)); }
Key C(int c) { return Key::Char(static_cast<std::uint8_t>(c)); }

// All bytes arrive at once, then the input goes quiet for good.
Keys Decode(const std::string& bytes, KeyDecoderOptions opt = {}) {
  KeyDecoder d(opt);
  // Each byte gets the time 0, so no gap opens between them and only later bytes or the flush can
  // end a sequence.
  for (unsigned char b : bytes) d.feed(b, 0);
  // Settles bytes that could still grow into something longer: ESC [ alone becomes Alt+[ only
  // here.
  d.flush();
  Keys out;
  while (d.hasKey()) out.push_back(d.popKey());
  return out;
}

std::string Show(const std::string& bytes) {
  std::string s;
  for (unsigned char b : bytes) {
    if (b == 0x1B) s += "ESC ";
    else if (b < 0x20 || b >= 0x7F) s += "\\x" + std::to_string(b) + " ";
    else s.push_back(static_cast<char>(b)), s += ' ';
  }
  return s;
}

// A key whose ch is zero prints its code: C('a') gives '97' in quotes, E(72) gives ext72. The two
// kinds cannot look equal even when their numbers are the same.
std::string Show(const Keys& keys) {
  std::string s;
  for (Key k : keys) s += k.ch ? "'" + std::to_string(k.ch) + "' " : "ext" + std::to_string(k.code) + " ";
  return s.empty() ? "(none)" : s;
}

struct Case {
  // Ends at its first NUL, so a table cannot hold a NUL byte; PlainBytes tests that one with a
  // sized std::string.
  const char* in;
  Keys out;
};

void RunTable(const std::vector<Case>& cases, KeyDecoderOptions opt = {}) {
  for (const Case& c : cases) {
    Keys got = Decode(c.in, opt);
    EXPECT_EQ(Show(got), Show(c.out)) << "input: " << Show(std::string(c.in));
  }
}

// The second parameter is the modifier: 2 is Shift, 3 Alt, 5 Ctrl, and 9 is read as Alt too. ESC
// [20;3~ is thus F9 with Alt, kKeyAltF1 + 8. Shift with Up or Del gives the plain key, and in ESC
// [5D the lone number counts as the modifier.
TEST(KeyDecoder, XtermNormalAndApplicationModes) {
  RunTable({
      {"\x1b[A", {E(kKeyUp)}},              {"\x1b[B", {E(kKeyDown)}},         {"\x1b[C", {E(kKeyRight)}},
      {"\x1b[D", {E(kKeyLeft)}},            {"\x1bOA", {E(kKeyUp)}},           {"\x1bOB", {E(kKeyDown)}},
      {"\x1bOC", {E(kKeyRight)}},           {"\x1bOD", {E(kKeyLeft)}},         {"\x1b[H", {E(kKeyHome)}},
      {"\x1b[F", {E(kKeyEnd)}},             {"\x1bOH", {E(kKeyHome)}},         {"\x1bOF", {E(kKeyEnd)}},
      {"\x1b[2~", {E(kKeyIns)}},            {"\x1b[3~", {E(kKeyDel)}},         {"\x1b[5~", {E(kKeyPgUp)}},
      {"\x1b[6~", {E(kKeyPgDn)}},           {"\x1bOP", {E(kKeyF1)}},           {"\x1bOQ", {E(kKeyF2)}},
      {"\x1bOR", {E(kKeyF3)}},              {"\x1bOS", {E(kKeyF4)}},           {"\x1b[15~", {E(kKeyF5)}},
      {"\x1b[17~", {E(kKeyF6)}},            {"\x1b[18~", {E(kKeyF7)}},         {"\x1b[19~", {E(kKeyF8)}},
      {"\x1b[20~", {E(kKeyF9)}},            {"\x1b[21~", {E(kKeyF10)}},        {"\x1b[23~", {E(kKeyF11)}},
      {"\x1b[24~", {E(kKeyF12)}},           {"\x1b[15;2~", {E(kKeyShiftF5)}},  {"\x1b[17;2~", {E(kKeyShiftF1 + 5)}},
      {"\x1b[18;2~", {E(kKeyShiftF1 + 6)}}, {"\x1b[1;2P", {E(kKeyShiftF1)}},   {"\x1b[1;5P", {E(kKeyCtrlF1)}},
      {"\x1b[1;5S", {E(kKeyCtrlF1 + 3)}},   {"\x1b[1;3Q", {E(kKeyAltF1 + 1)}}, {"\x1b[20;3~", {E(kKeyAltF1 + 8)}},
      {"\x1b[1;5D", {E(kKeyCtrlLeft)}},     {"\x1b[1;5C", {E(kKeyCtrlRight)}}, {"\x1b[3;5~", {E(kKeyCtrlDel)}},
      {"\x1b[3;2~", {E(kKeyDel)}},          {"\x1b[1;3A", {E(kKeyAltUp)}},     {"\x1b[1;2A", {E(kKeyUp)}},
      {"\x1b[Z", {E(kKeyShiftTab)}},        {"\x1b[1;9D", {E(kKeyAltLeft)}},   {"\x1b[5D", {E(kKeyCtrlLeft)}},
  });
}

// Alt codes run along the keyboard rows, not the alphabet: v is the fourth key of the row z x c v,
// so kKeyAltZ + 3. The literals are split because a hex escape would swallow a following a, d or
// digit.
TEST(KeyDecoder, AltKeysAsEscapePrefix) {
  RunTable({
      {"\x1b" "a", {E(kKeyAltA)}},         {"\x1b" "D", {E(kKeyAltA + 2)}}, {"\x1b" "d", {E(kKeyAltA + 2)}},
      {"\x1b" "v", {E(kKeyAltZ + 3)}},     {"\x1b" "q", {E(kKeyAltQ)}},     {"\x1b" "p", {E(kKeyAltQ + 9)}},
      {"\x1b" "z", {E(kKeyAltZ)}},         {"\x1b" "m", {E(kKeyAltZ + 6)}}, {"\x1b" "1", {E(kKeyAlt1)}},
      {"\x1b" "2", {E(kKeyAlt1 + 1)}},     {"\x1b" "0", {E(kKeyAlt1 + 9)}}, {"\x1b\r", {E(kKeyAltEnter)}},
      {"\x1b\x7f", {E(kKeyAltBackspace)}}, {"\x1b" "!", {C('!')}},
      {"\x1bO", {E(kKeyAltQ + 8)}},        {"\x1b[", {E(kKeyAltQ + 10)}},   {"\x1b\x1b", {C(kKeyEsc), C(kKeyEsc)}},
  });
}

// The numbers from 25 on stand for shifted function keys and have gaps: 25 is Shift+F3, 28
// Shift+F5 and 31 Shift+F7, so a plain subtraction would name the wrong key. A second ESC before a
// sequence adds Alt.
TEST(KeyDecoder, VtAndPuttyDefaults) {
  RunTable({
      {"\x1b[11~", {E(kKeyF1)}},          {"\x1b[12~", {E(kKeyF2)}},        {"\x1b[13~", {E(kKeyF3)}},
      {"\x1b[14~", {E(kKeyF4)}},          {"\x1b[1~", {E(kKeyHome)}},       {"\x1b[4~", {E(kKeyEnd)}},
      {"\x1b[25~", {E(kKeyShiftF1 + 2)}}, {"\x1b[28~", {E(kKeyShiftF5)}},   {"\x1b[31~", {E(kKeyShiftF1 + 6)}},
      {"\x1b[34~", {E(kKeyShiftF1 + 9)}}, {"\x1b\x1b[11~", {E(kKeyAltF1)}},
      {"\x1b\x1b[A", {E(kKeyAltUp)}},     {"\x1b\x1b[3~", {E(kKeyAltDel)}},
  });
  KeyDecoderOptions putty;
  // Affects the arrows after ESC O only; ESC [ D stays a plain Left and ESC O P stays F1.
  putty.ss3ArrowsAreCtrl = true;
  RunTable({{"\x1bOD", {E(kKeyCtrlLeft)}}, {"\x1bOC", {E(kKeyCtrlRight)}},
            {"\x1b[D", {E(kKeyLeft)}}, {"\x1bOP", {E(kKeyF1)}}},
           putty);
}

// Here the final byte carries the modifier: ^ is Ctrl, $ gives the plain key, and @ counts as
// Ctrl. ESC [[ takes one more letter, A to E for F1 to F5; an F there must vanish and not turn up
// as a typed letter.
TEST(KeyDecoder, RxvtAndLinuxConsole) {
  RunTable({
      {"\x1b[a", {E(kKeyUp)}},           {"\x1b[d", {E(kKeyLeft)}},     {"\x1bOd", {E(kKeyCtrlLeft)}},
      {"\x1bOc", {E(kKeyCtrlRight)}},    {"\x1b[7~", {E(kKeyHome)}},    {"\x1b[8~", {E(kKeyEnd)}},
      {"\x1b[2$", {E(kKeyIns)}},         {"\x1b[3^", {E(kKeyCtrlDel)}}, {"\x1b[11^", {E(kKeyCtrlF1)}},
      {"\x1b[15^", {E(kKeyCtrlF1 + 4)}}, {"\x1b[2@", {E(kKeyCtrlIns)}}, {"\x1b[[A", {E(kKeyF1)}},
      {"\x1b[[E", {E(kKeyF5)}},          {"\x1b[[F", {}},
  });
  KeyDecoderOptions vtShift;
  vtShift.shiftFnAsF11To20 = true;
  RunTable({{"\x1b[23~", {E(kKeyShiftF1)}}, {"\x1b[24~", {E(kKeyShiftF1 + 1)}}, {"\x1b[15~", {E(kKeyF5)}}}, vtShift);
}

// Keys from a pipe or a file: no silence separates them, so Esc before a
// character must stay the Esc key, while sequences still name their keys.
TEST(KeyDecoder, EscIsNoPrefixOnInputThatIsNoTerminal) {
  KeyDecoderOptions piped;
  piped.escPrefixIsAlt = false;
  RunTable({
      {"\x1b" "n", {C(kKeyEsc), C('n')}},       {"\x1b" "2", {C(kKeyEsc), C('2')}},
      {"\x1b\r\n", {C(kKeyEsc), C(kKeyEnter)}}, {"\x1b\x1b", {C(kKeyEsc), C(kKeyEsc)}},
      {"\x1b\x1b[A", {C(kKeyEsc), E(kKeyUp)}},  {"\x1b[B", {E(kKeyDown)}},
      {"\x1bOP", {E(kKeyF1)}},                  {"\x1b[15;2~", {E(kKeyShiftF5)}},
      {"\x1b[", {C(kKeyEsc), C('[')}},          {"\x1b\xc3\xa9", {C(kKeyEsc), C(130)}},
  }, piped);
}

// tmux and screen with their default TERM values: xterm-like keys with the
// VT220 Home/End and, in screen, application-mode arrows.
TEST(KeyDecoder, TmuxAndScreen) {
  // Runs with the default options. Modifier 7 is Ctrl and Alt together, and Alt wins: ESC [1;7D is
  // Alt+Left.
  RunTable({
      {"\x1b[1~", {E(kKeyHome)}},        {"\x1b[4~", {E(kKeyEnd)}},           {"\x1bOA", {E(kKeyUp)}},
      {"\x1bOD", {E(kKeyLeft)}},         {"\x1b[1;5C", {E(kKeyCtrlRight)}},   {"\x1b[6;5~", {E(kKeyCtrlPgDn)}},
      {"\x1bOP", {E(kKeyF1)}},           {"\x1b[1;2R", {E(kKeyShiftF1 + 2)}}, {"\x1b[17;5~", {E(kKeyCtrlF1 + 5)}},
      {"\x1b[24;2~", {E(kKeyShiftF12)}}, {"\x1b[1;3B", {E(kKeyAltDown)}},     {"\x1b[1;7D", {E(kKeyAltLeft)}},
  });
}

// Keys that share a value with letters must really produce that value.
TEST(KeyDecoder, SharedValuesWithLetters) {
  // The letters are the expected codes: Up is the extended code 72, the value of 'H'. Replacing
  // them with the named constants would make the test compare each constant with itself.
  RunTable({
      {"\x1b[A", {E('H')}},     {"\x1b[3~", {E('S')}},      {"\x1b[15~", {E('?')}},
      {"\x1b[15;2~", {E('X')}}, {"\x1b[1;5D", {E('s')}},    {"\x1b" "2", {E('y')}},
      {"\x1bOR", {E(kKeyF3)}},  {"\x1b[6~", {E(kKeyPgDn)}},
  });
}

// CR LF is one Enter, but a lone CR or LF is one as well: in CR CR LF LF the middle pair merges,
// which leaves three.
TEST(KeyDecoder, PlainBytes) {
  RunTable({
      {"aZ 9", {C('a'), C('Z'), C(' '), C('9')}},
      {"\r", {C(kKeyEnter)}},
      {"\n", {C(kKeyEnter)}},
      {"\r\n", {C(kKeyEnter)}},
      {"\r\r\n\n", {C(kKeyEnter), C(kKeyEnter), C(kKeyEnter)}},
      {"\x7f\b", {C(kKeyBackspace), C(kKeyBackspace)}},
      {"\t\x01", {C(kKeyTab), C(1)}},
  });
  Keys nul = Decode(std::string("\0", 1));
  EXPECT_EQ(Show(nul), Show(Keys{E(kKeyCtrl2)}));
}

// A character without a glyph in the code page, or a malformed one, gives no key at all, and the
// byte after it must still be read afresh.
TEST(KeyDecoder, Utf8ToCodePage) {
  RunTable({
      {"\xc3\xa9", {C(130)}},           // é
      {"\xe2\x96\x92", {C(177)}},       // ▒
      {"\xc3\x84x", {C(142), C('x')}},  // Ä
      {"\xe2\x82\xac", {}},             // € has no PC glyph
      {"\xf0\x9f\x98\x80" "a", {C('a')}},
      {"\xc3" "a", {C('a')}},           // broken sequence; the next byte counts
      {"\xe0\x80\xaf", {}},             // overlong '/'
      {"\xff\xfe" "b", {C('b')}},
      {"\xe2\x86\x90" "c", {C('c')}},  // the glyph of 27 is no Esc key
      {"\xe2\x99\xaa" "d", {C('d')}},  // nor that of 13 an Enter
      {"\xe2\x8c\x82" "e", {C('e')}},  // nor that of 127 a Backspace
  });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  RunTable({
      {"\x1b[99~x", {C('x')}},
      {"\x1b[?1;2cx", {C('x')}},          // a device reply
      {"\x1b[<0;10;5Mx", {C('x')}},       // a mouse report
      {"\x1b[97;5ux", {C('x')}},
      {"\x1b[1;2;3;4;5;6Ax", {E(kKeyUp), C('x')}},
      {"\x1bOZx", {C('x')}},
      {"\x1b[12\x1b[A", {E(kKeyUp)}},          // cut short by a new sequence
      {"\x1b[1\rx", {C(kKeyEnter), C('x')}},  // a control byte ends it
  });
  // The parameter has far more digits than an int can hold, so this also covers overflow and
  // length limits while the sequence is swallowed.
  std::string longSeq = "\x1b[" + std::string(5000, '1') + "~y";
  EXPECT_EQ(Show(Decode(longSeq)), Show(Keys{C('y')}));
}

TEST(KeyDecoder, LoneEscWaitsForSilence) {
  KeyDecoder d;
  d.feed(0x1B, 1000);
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_LE(*d.deadline() - 1000, 100);
  // One millisecond short of the limit Esc is still open; at exactly the limit it becomes a key.
  d.timeout(1000 + KeyDecoder::kLoneEscMs - 1);
  EXPECT_FALSE(d.hasKey());
  d.timeout(1000 + KeyDecoder::kLoneEscMs);
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.popKey(), C(kKeyEsc));
  EXPECT_FALSE(d.deadline().has_value());

  // A late byte after Esc is a key of its own, not Alt.
  d.feed(0x1B, 2000);
  // No timeout call comes between the two bytes, so feed itself has to notice from the times that
  // the Esc is over.
  d.feed('a', 2000 + 200);
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.popKey(), C(kKeyEsc));
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.popKey(), C('a'));

  // LF completes the Enter of a CR in the same burst only.
  d.feed('\r', 2500);
  d.feed('\n', 2500 + 1);
  d.feed('\r', 2600);
  d.feed('\n', 2600 + 500);
  // The LF after 1 ms joins its CR, the one after 500 ms does not: 1 + 2 = 3.
  int enters = 0;
  while (d.hasKey()) enters += d.popKey() == C(kKeyEnter);
  EXPECT_EQ(enters, 3);

  // A sequence cut short by silence leaks nothing, not even the late rest.
  d.feed(0x1B, 3000);
  d.feed('[', 3000);
  d.feed('1', 3001);
  d.timeout(3001 + KeyDecoder::kSequenceMs);
  EXPECT_FALSE(d.hasKey());
}

TEST(KeyDecoder, RandomBytesNeverCrashOrHang) {
  // A fixed seed makes a failure repeatable.
  std::mt19937 rng(12345);
  KeyDecoder d;
  KeyDecoder::Ms now = 0;
  std::size_t keys = 0;
  for (int i = 0; i < 200000; ++i) {
    // Bias toward the bytes that start and shape sequences.
    int r = static_cast<int>(rng() % 8);
    std::uint8_t b = r == 0 ? 0x1B : r == 1 ? '[' : r == 2 ? static_cast<std::uint8_t>('0' + rng() % 10)
                                                           : static_cast<std::uint8_t>(rng());
    now += static_cast<KeyDecoder::Ms>(rng() % 30);
    d.feed(b, now);
    // The time given here may lie up to 299 ms ahead while the next feed adds at most 29, so the
    // decoder also sees its clock step back.
    if (rng() % 16 == 0) d.timeout(now + static_cast<KeyDecoder::Ms>(rng() % 300));
    while (d.hasKey()) {
      d.popKey();
      ++keys;
    }
  }
  d.flush();
  // After a flush nothing may be left waiting, or a caller would go on sleeping until a deadline
  // with no key behind it.
  EXPECT_FALSE(d.deadline().has_value());
  EXPECT_GT(keys, 0u);
}

}  // namespace
}  // namespace qv
