// The two forms of a screen image: sources, .bsv files, and the way between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_source.h"

namespace qv::bsv {
namespace {

// Every byte value as a character, and many attributes, so nothing can hide.
Image EveryByte() {
  Image img;
  for (int i = 0; i < kCells; ++i) {
    img.ch[i] = static_cast<std::uint8_t>(i % 256);
    // 7 has no common factor with 256, so each full run of 256 cells carries all attributes; i /
    // 256 shifts the pairing, and character 0 gets attribute 0 in cell 0 but 1 in cell 256.
    img.attr[i] = static_cast<std::uint8_t>((i * 7 + i / 256) % 256);
  }
  return img;
}

// A small valid source: one code, a blank screen with 'A' at row 1 column 1.
std::string ValidSource() {
  std::string s = "# test\nlegend\na = 14 on 1  # fields\ntext\n";
  for (int r = 0; r < kRows; ++r) s += "|" + std::string(r == 0 ? "A" : " ") + std::string(kCols - 1, ' ') + "|\n";
  s += "colours\n";
  for (int r = 0; r < kRows; ++r) s += "|" + std::string(kCols, 'a') + "|\n";
  return s;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

TEST(ScreenSource, EveryByteAndAttributeSurvivesBothForms) {
  Image img = EveryByte();
  EXPECT_EQ(ParseSource(FormatSource(img)).image, img);
  std::string bsv = EncodeBsv(img);
  ASSERT_EQ(bsv.size(), 4007u);
  EXPECT_EQ(bsv.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  // After the 7 header bytes character and attribute take turns, cell by cell.
  EXPECT_EQ(static_cast<unsigned char>(bsv[7]), img.ch[0]);
  EXPECT_EQ(static_cast<unsigned char>(bsv[8]), img.attr[0]);
  EXPECT_EQ(DecodeBsv(bsv), img);
}

TEST(ScreenSource, BlankLookalikesStayApart) {
  Image img;
  img.ch.fill(' ');
  // 0, 255 and the space look alike on the screen, so the text form has to write them differently
  // for all three to come back.
  img.ch[0] = 0;
  img.ch[1] = 255;
  std::string text = FormatSource(img);
  Image back = ParseSource(text).image;
  EXPECT_EQ(back.ch[0], 0);
  EXPECT_EQ(back.ch[1], 255);
  EXPECT_EQ(back.ch[2], ' ');
}

TEST(ScreenSource, ModelKeepsCodesAndCommentsAndAddsFreshCodes) {
  Source model = ParseSource(ValidSource());
  Image img = model.image;
  // 0x4F is background 4 and foreground 15, so the legend gains an entry 15 on 4 under b, the next
  // letter free after a.
  img.attr[5] = 0x4F;  // a colour the model's legend lacks
  std::string text = FormatSource(img, &model);
  // rfind from position 0 can match only there, which makes this a test of the beginning.
  EXPECT_EQ(text.rfind("# test\nlegend\na = 14 on 1  # fields\nb = 15 on 4\ntext\n", 0), 0u) << text;
  EXPECT_EQ(ParseSource(text).image, img);
  EXPECT_EQ(FormatSource(model.image, &model), ValidSource());
}

// Line endings converted twice leave CR CR LF: the source reads as it did,
// and its comments come back from a decompile as they were.
TEST(ScreenSource, EveryCrBeforeTheLineEndIsPartOfTheEnd) {
  std::string doubled;
  for (char c : ValidSource()) doubled += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
  Source src = ParseSource(doubled);
  EXPECT_EQ(src.image, ParseSource(ValidSource()).image);
  // The header line keeps its # sign while a legend comment is stored without it; neither keeps a
  // CR.
  EXPECT_EQ(src.header, std::vector<std::string>{"# test"});
  ASSERT_EQ(src.legend.size(), 1u);
  EXPECT_EQ(src.legend[0].comment, "fields");
  EXPECT_EQ(FormatSource(src.image, &src), ValidSource());
}

TEST(ScreenSource, BadSourcesAreRefusedWithTheLineAtFault) {
  const std::string good = ValidSource();
  std::string row = "|" + std::string(kCols, ' ') + "|\n";
  std::string shortRow = "|" + std::string(kCols - 1, ' ') + "|\n";
  struct Case {
    const char* what;
    std::string source;
    const char* message;
  } cases[] = {
      {"24 text rows", Replace(good, row, ""), "the text layer has 24 rows"},
      {"a row of 79", Replace(good, row, shortRow), "line 6: this text row has 79 characters"},
      {"no closing bar", Replace(good, row, "|" + std::string(kCols + 1, ' ') + "\n"), "line 6: a text row is '|'"},
      {"unknown code", Replace(good, "|aaaa", "|aaza"), "line 31: column 3: the colour code 'z' (U+007A) is not in the legend"},
      {"not a cp437 glyph", Replace(good, "|A", "|\xE2\x82\xAC"), "line 5: column 1: '\xE2\x82\xAC' (U+20AC) is not a code page 437 glyph"},
      {"bad UTF-8", Replace(good, "|A", "|\xC3"), "line 5: not valid UTF-8"},
      {"legend shape", Replace(good, "a = 14 on 1", "a = 14 / 1"), "line 3: a legend entry reads"},
      {"foreground 16", Replace(good, "a = 14 on 1", "a = 16 on 1"), "the foreground '16' is not a colour 0 to 15"},
      {"background 8", Replace(good, "a = 14 on 1", "a = 14 on 8"), "the background '8' is not a colour 0 to 7"},
      {"doubled code", Replace(good, "text\n", "a = 1 on 0\ntext\n"), "line 4: the code 'a' (U+0061) is already given on line 3"},
      {"text before legend", "junk\n" + good, "line 1: before 'legend' only comment lines"},
      {"missing colours", good.substr(0, good.find("colours")), "ends before the 'colours' line"},
      {"trailing text", good + "more\n", "line 56: nothing may follow"},
  };
  for (const Case& c : cases) {
    try {
      ParseSource(c.source);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(ScreenSource, OnlyWholeScreenImagesDecode) {
  const std::string good = EncodeBsv(Image{});
  auto with = [&](int at, char v) {
    std::string b = good;
    b[at] = v;
    return b;
  };
  // Words are little-endian, so one byte is enough: B0 in byte 2 makes the segment B000 = 45056,
  // 07 in byte 6 makes the length 07A0 = 1952. Cutting at 3007 leaves 7 + 3000 bytes.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"signature 252", with(0, '\xFC'), "the first byte is 252"},
      {"monochrome segment", with(2, '\xB0'), "the segment is 45056"},
      {"offset 160", with(3, '\xA0'), "the offset is 160"},
      {"half a screen", with(6, '\x07'), "names 1952 data bytes"},
      {"cut short", good.substr(0, 3007), "ends after 3000 of its 4000"},
      {"no header", good.substr(0, 5), "too short"},
  };
  for (const Case& c : cases) {
    try {
      DecodeBsv(c.bytes);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // Bytes past the first 4000 are never shown, so they do not matter.
  EXPECT_EQ(DecodeBsv(with(6, '\x10') + std::string(96, 'x')), Image{});
}

TEST(ScreenSource, AnsiShowsPcColoursAndChangesThemOnlyWhenNeeded) {
  Image img;
  img.ch.fill(' ');
  img.attr.fill(0x1E);           // yellow on blue
  img.attr[1] = 0x84;            // red on black, blinking
  img.ch[0] = 201;
  std::string out = RenderAnsi(img);
  // Each change of colour begins with a reset, so blinking does not last into the third cell. PC
  // and ANSI number colours differently: PC blue 1 becomes 44, PC red 4 becomes 31, bright yellow
  // 14 becomes 93.
  EXPECT_EQ(out.rfind("\x1b[0;93;44m\xE2\x95\x94\x1b[0;31;40;5m \x1b[0;93;44m ", 0), 0u);
  // A row in one colour has a single sequence at its start and a reset at its end, so nothing
  // carries over from the row above.
  std::string row2 = out.substr(out.find('\n') + 1);
  row2 = row2.substr(0, row2.find('\n'));
  EXPECT_EQ(row2, "\x1b[0;93;44m" + std::string(kCols, ' ') + "\x1b[0m");
  // Plain output drops the blanks at the end of a row: the 80 cells of row 1 shrink to one glyph
  // of three bytes.
  EXPECT_EQ(RenderPlain(img).substr(0, 4), "\xE2\x95\x94\n");
}

}  // namespace
}  // namespace qv::bsv
