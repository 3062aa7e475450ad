// The JSON string escaper, CSV quoting and the echo lists' form guess.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/echo_list.h"
#include "commands/output_text.h"

namespace qv {
namespace {

// Compares the text helpers and the echo list readers with expected results, mostly from small
// tables. The helpers are plain functions from string to string; for the lists, the guess of the
// form and the parsing that takes a form are tried separately, so a wrong guess cannot hide a
// parsing error.
struct TextCase {
  std::string in, out;
};

TEST(JsonString, EscapesAndKeepsTheDocumentValid) {
  // The text with a NUL needs its length, 11, or it would end at the NUL. Its literal is split
  // before "del" because d and e are hex digits and would be read into \x0b. Each byte that is no
  // UTF-8 gives a replacement character of its own: a cut sequence of two bytes gives two.
  const TextCase cases[] = {
      {"plain", "\"plain\""},
      {"a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
      {"tab\tcr\rlf\nbs\bff\f", "\"tab\\tcr\\rlf\\nbs\\bff\\f\""},
      {std::string("nul\0vt\x0b" "del\x7f", 11), "\"nul\\u0000vt\\u000bdel\\u007f\""},
      {"caf\xC3\xA9 \xE2\x97\x8B \xF0\x9F\x93\xA7", "\"caf\xC3\xA9 \xE2\x97\x8B \xF0\x9F\x93\xA7\""},
      // Bytes that are no UTF-8: a lone code page byte, a cut sequence, an
      // overlong slash, a surrogate.
      {"caf\x82", "\"caf\xEF\xBF\xBD\""},
      {"\xE2\x97", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(JsonString(c.in), c.out) << c.in;
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  const TextCase cases[] = {
      {"plain text", "plain text"},      {"", ""},
      {"a,b", "\"a,b\""},                {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""}, {"semi;colon", "semi;colon"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

TEST(ShownText, EveryByteAsTheScreenShowsIt) {
  EXPECT_EQ(ShownText("caf\x82\t!"), "caf\xC3\xA9\xE2\x97\x8B!");
  // The length 2 keeps the leading NUL, which shows as a blank.
  EXPECT_EQ(ShownText(std::string("\0\xB1", 2)), " \xE2\x96\x92");
}

struct GuessCase {
  const char* name;
  std::vector<std::string> lines;
  EchoListFormat format;
};

TEST(EchoList, FormGuessedFromTheLinesAfterTheFirst) {
  using F = EchoListFormat;
  // The first line has no vote, so a single line is Na even with a path and a tag. Of the others,
  // half are enough: one path with a tag in two lines makes AreasBbs.
  const GuessCase cases[] = {
      {".NA", {"LINUX Linux", "RETRO Old computers"}, F::Na},
      {".NA with comments", {"; list", "", "LINUX Linux and/or Unix"}, F::Na},
      {"AREAS.BBS", {"My BBS ! Sysop", "C:\\Msg\\Linux LINUX 1:2/3", "/var/msg/retro RETRO"}, F::AreasBbs},
      {"AREAS.BBS, half the lines with paths", {"Origin", "C:\\Msg\\A A 1:2/3", "Msg_B B 1:2/3"}, F::AreasBbs},
      {"a path without a tag is no entry", {"Origin", "C:\\Msg\\A", "B desc"}, F::Na},
      {"one line only", {"C:\\Msg\\A A"}, F::Na},
      {"empty", {}, F::Na},
  };
  for (const GuessCase& c : cases) EXPECT_EQ(GuessEchoListFormat(c.lines), c.format) << c.name;
}

TEST(EchoList, EntriesOfBothForms) {
  auto na = ParseEchoList({"; c", "  LINUX\t Linux  and Unix  ", "", "ALONE"}, EchoListFormat::Na);
  ASSERT_EQ(na.size(), 2u);
  // Lines count from 1 with comments and blank ones included.
  EXPECT_EQ(na[0].line, 2);
  EXPECT_EQ(na[0].tag, "LINUX");
  EXPECT_EQ(na[0].description, "Linux  and Unix");
  EXPECT_EQ(na[1].tag, "ALONE");
  EXPECT_EQ(na[1].description, "");
  auto bbs = ParseEchoList({"; c", "Origin line", "C:\\Msg\\A  A 1:2/3", "C:\\Msg\\B"}, EchoListFormat::AreasBbs);
  ASSERT_EQ(bbs.size(), 2u);
  EXPECT_EQ(bbs[0].path, "C:\\Msg\\A");
  EXPECT_EQ(bbs[0].tag, "A");
  EXPECT_EQ(bbs[1].line, 4);
  EXPECT_EQ(bbs[1].tag, "");
}

}  // namespace
}  // namespace qv
