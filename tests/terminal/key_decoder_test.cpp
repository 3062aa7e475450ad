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
  for (unsigned char b : bytes) d.feed(b, 0);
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

std::string Show(const Keys& keys) {
  std::string s;
  for (Key k : keys) s += k.ch ? "'" + std::to_string(k.ch) + "' " : "ext" + std::to_string(k.code) + " ";
  return s.empty() ? "(none)" : s;
}

struct Case {
  const char* in;
  Keys out;
};

void RunTable(const std::vector<Case>& cases, KeyDecoderOptions opt = {}) {
  for (const Case& c : cases) {
    Keys got = Decode(c.in, opt);
    EXPECT_EQ(Show(got), Show(c.out)) << "input: " << Show(std::string(c.in));
  }
}

TEST(KeyDecoder, XtermNormalAndApplicationModes) {
  RunTable({
      {"\x1b[A", {E(72)}},        {"\x1b[B", {E(80)}},       {"\x1b[C", {E(77)}},
      {"\x1b[D", {E(75)}},        {"\x1bOA", {E(72)}},       {"\x1bOB", {E(80)}},
      {"\x1bOC", {E(77)}},        {"\x1bOD", {E(75)}},       {"\x1b[H", {E(71)}},
      {"\x1b[F", {E(79)}},        {"\x1bOH", {E(71)}},       {"\x1bOF", {E(79)}},
      {"\x1b[2~", {E(82)}},       {"\x1b[3~", {E(83)}},      {"\x1b[5~", {E(73)}},
      {"\x1b[6~", {E(81)}},       {"\x1bOP", {E(59)}},       {"\x1bOQ", {E(60)}},
      {"\x1bOR", {E(61)}},        {"\x1bOS", {E(62)}},       {"\x1b[15~", {E(63)}},
      {"\x1b[17~", {E(64)}},      {"\x1b[18~", {E(65)}},     {"\x1b[19~", {E(66)}},
      {"\x1b[20~", {E(67)}},      {"\x1b[21~", {E(68)}},     {"\x1b[23~", {E(133)}},
      {"\x1b[24~", {E(134)}},     {"\x1b[15;2~", {E(88)}},   {"\x1b[17;2~", {E(89)}},
      {"\x1b[18;2~", {E(90)}},    {"\x1b[1;2P", {E(84)}},    {"\x1b[1;5P", {E(94)}},
      {"\x1b[1;5S", {E(97)}},     {"\x1b[1;3Q", {E(105)}},   {"\x1b[20;3~", {E(112)}},
      {"\x1b[1;5D", {E(115)}},    {"\x1b[1;5C", {E(116)}},   {"\x1b[3;5~", {E(147)}},
      {"\x1b[3;2~", {E(83)}},     {"\x1b[1;3A", {E(152)}},   {"\x1b[1;2A", {E(72)}},
      {"\x1b[Z", {E(15)}},        {"\x1b[1;9D", {E(155)}},   {"\x1b[5D", {E(115)}},
  });
}

TEST(KeyDecoder, AltKeysAsEscapePrefix) {
  RunTable({
      {"\x1b" "a", {E(30)}},  {"\x1b" "D", {E(32)}},  {"\x1b" "d", {E(32)}},
      {"\x1b" "v", {E(47)}},  {"\x1b" "q", {E(16)}},  {"\x1b" "p", {E(25)}},
      {"\x1b" "z", {E(44)}},  {"\x1b" "m", {E(50)}},  {"\x1b" "1", {E(120)}},
      {"\x1b" "2", {E(121)}}, {"\x1b" "0", {E(129)}}, {"\x1b\r", {E(28)}},
      {"\x1b\x7f", {E(14)}},  {"\x1b" "!", {C('!')}},
      {"\x1bO", {E(24)}},     {"\x1b[", {E(26)}},     {"\x1b\x1b", {C(27), C(27)}},
  });
}

TEST(KeyDecoder, VtAndPuttyDefaults) {
  RunTable({
      {"\x1b[11~", {E(59)}},        {"\x1b[12~", {E(60)}},   {"\x1b[13~", {E(61)}},
      {"\x1b[14~", {E(62)}},        {"\x1b[1~", {E(71)}},    {"\x1b[4~", {E(79)}},
      {"\x1b[25~", {E(86)}},        {"\x1b[28~", {E(88)}},   {"\x1b[31~", {E(90)}},
      {"\x1b[34~", {E(93)}},        {"\x1b\x1b[11~", {E(104)}},
      {"\x1b\x1b[A", {E(152)}},     {"\x1b\x1b[3~", {E(163)}},
  });
  KeyDecoderOptions putty;
  putty.ss3ArrowsAreCtrl = true;
  RunTable({{"\x1bOD", {E(115)}}, {"\x1bOC", {E(116)}}, {"\x1b[D", {E(75)}}, {"\x1bOP", {E(59)}}},
           putty);
}

TEST(KeyDecoder, RxvtAndLinuxConsole) {
  RunTable({
      {"\x1b[a", {E(72)}},    {"\x1b[d", {E(75)}},    {"\x1bOd", {E(115)}},
      {"\x1bOc", {E(116)}},   {"\x1b[7~", {E(71)}},   {"\x1b[8~", {E(79)}},
      {"\x1b[2$", {E(82)}},   {"\x1b[3^", {E(147)}},  {"\x1b[11^", {E(94)}},
      {"\x1b[15^", {E(98)}},  {"\x1b[2@", {E(146)}},  {"\x1b[[A", {E(59)}},
      {"\x1b[[E", {E(63)}},   {"\x1b[[F", {}},
  });
  KeyDecoderOptions vtShift;
  vtShift.shiftFnAsF11To20 = true;
  RunTable({{"\x1b[23~", {E(84)}}, {"\x1b[24~", {E(85)}}, {"\x1b[15~", {E(63)}}}, vtShift);
}

// Keys from a pipe or a file: no silence separates them, so Esc before a
// character must stay the Esc key, while sequences still name their keys.
TEST(KeyDecoder, EscIsNoPrefixOnInputThatIsNoTerminal) {
  KeyDecoderOptions piped;
  piped.escPrefixIsAlt = false;
  RunTable({
      {"\x1b" "n", {C(27), C('n')}},      {"\x1b" "2", {C(27), C('2')}},
      {"\x1b\r\n", {C(27), C(13)}},       {"\x1b\x1b", {C(27), C(27)}},
      {"\x1b\x1b[A", {C(27), E(72)}},     {"\x1b[B", {E(80)}},
      {"\x1bOP", {E(59)}},                {"\x1b[15;2~", {E(88)}},
      {"\x1b[", {C(27), C('[')}},          {"\x1b\xc3\xa9", {C(27), C(130)}},
  }, piped);
}

// tmux and screen with their default TERM values: xterm-like keys with the
// VT220 Home/End and, in screen, application-mode arrows.
TEST(KeyDecoder, TmuxAndScreen) {
  RunTable({
      {"\x1b[1~", {E(71)}},    {"\x1b[4~", {E(79)}},      {"\x1bOA", {E(72)}},
      {"\x1bOD", {E(75)}},     {"\x1b[1;5C", {E(116)}},   {"\x1b[6;5~", {E(118)}},
      {"\x1bOP", {E(59)}},     {"\x1b[1;2R", {E(86)}},    {"\x1b[17;5~", {E(99)}},
      {"\x1b[24;2~", {E(136)}}, {"\x1b[1;3B", {E(160)}},  {"\x1b[1;7D", {E(155)}},
  });
}

// Keys that share a value with letters must really produce that value.
TEST(KeyDecoder, SharedValuesWithLetters) {
  RunTable({
      {"\x1b[A", {E('H')}}, {"\x1b[3~", {E('S')}}, {"\x1b[15~", {E('?')}},
      {"\x1b[15;2~", {E('X')}}, {"\x1b[1;5D", {E('s')}}, {"\x1b" "2", {E('y')}},
      {"\x1bOR", {E(kKeyF3)}}, {"\x1b[6~", {E(kKeyPgDn)}},
  });
}

TEST(KeyDecoder, PlainBytes) {
  RunTable({
      {"aZ 9", {C('a'), C('Z'), C(' '), C('9')}},
      {"\r", {C(13)}},
      {"\n", {C(13)}},
      {"\r\n", {C(13)}},
      {"\r\r\n\n", {C(13), C(13), C(13)}},
      {"\x7f\b", {C(8), C(8)}},
      {"\t\x01", {C(9), C(1)}},
  });
  Keys nul = Decode(std::string("\0", 1));
  EXPECT_EQ(Show(nul), Show(Keys{E(3)}));
}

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
      {"\x1b[1;2;3;4;5;6Ax", {E(72), C('x')}},
      {"\x1bOZx", {C('x')}},
      {"\x1b[12\x1b[A", {E(72)}},          // cut short by a new sequence
      {"\x1b[1\rx", {C(13), C('x')}},     // a control byte ends it
  });
  std::string longSeq = "\x1b[" + std::string(5000, '1') + "~y";
  EXPECT_EQ(Show(Decode(longSeq)), Show(Keys{C('y')}));
}

TEST(KeyDecoder, LoneEscWaitsForSilence) {
  KeyDecoder d;
  d.feed(0x1B, 1000);
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_LE(*d.deadline() - 1000, 100);
  d.timeout(1000 + KeyDecoder::kLoneEscMs - 1);
  EXPECT_FALSE(d.hasKey());
  d.timeout(1000 + KeyDecoder::kLoneEscMs);
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.popKey(), C(27));
  EXPECT_FALSE(d.deadline().has_value());

  // A late byte after Esc is a key of its own, not Alt.
  d.feed(0x1B, 2000);
  d.feed('a', 2000 + 200);
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.popKey(), C(27));
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.popKey(), C('a'));

  // LF completes the Enter of a CR in the same burst only.
  d.feed('\r', 2500);
  d.feed('\n', 2500 + 1);
  d.feed('\r', 2600);
  d.feed('\n', 2600 + 500);
  int enters = 0;
  while (d.hasKey()) enters += d.popKey() == C(13);
  EXPECT_EQ(enters, 3);

  // A sequence cut short by silence leaks nothing, not even the late rest.
  d.feed(0x1B, 3000);
  d.feed('[', 3000);
  d.feed('1', 3001);
  d.timeout(3001 + KeyDecoder::kSequenceMs);
  EXPECT_FALSE(d.hasKey());
}

TEST(KeyDecoder, RandomBytesNeverCrashOrHang) {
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
    if (rng() % 16 == 0) d.timeout(now + static_cast<KeyDecoder::Ms>(rng() % 300));
    while (d.hasKey()) {
      d.popKey();
      ++keys;
    }
  }
  d.flush();
  EXPECT_FALSE(d.deadline().has_value());
  EXPECT_GT(keys, 0u);
}

}  // namespace
}  // namespace qv
