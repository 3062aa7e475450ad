// The three forms of the tosser's list as their readers take them (line
// shapes, flags, comments, includes, line ends), and new lines written in
// the style of a list's own.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tosser/tosser_compare.h"
#include "tosser/tosser_lines.h"

namespace qv {
namespace {

TosserList Read(TosserFormat format, std::map<std::string, std::string> files) {
  return ReadTosserList(format, "list", [files](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
}

struct AreaCase {
  TosserFormat format;
  const char* line;
  const char* tag;  // nullptr: no area
  const char* path;
  Storage storage;
  bool passthrough;
  TosserKind kind = TosserKind::Echo;
};

constexpr TosserFormat kSquish = TosserFormat::Squish, kBbs = TosserFormat::AreasBbs,
                       kFido = TosserFormat::Fidoconfig;

const AreaCase kAreaCases[] = {
    {kSquish, "EchoArea FSX_BBS /var/max/msg/fsx -$ 21:1/100", "FSX_BBS", "/var/max/msg/fsx", Storage::Squish, false},
    {kSquish, "echoarea\tLOWER\tmsg\\lower\t1:2/3", "LOWER", "msg\\lower", Storage::Msg, false},
    {kSquish, "EchoArea KEEP msg/keep -$m200 -p1:2/3 1:2/3", "KEEP", "msg/keep", Storage::Squish, false},
    {kSquish, "EchoArea MSGS msg/msgs -f 1:2/3 ; -$ in a comment", "MSGS", "msg/msgs", Storage::Msg, false},
    {kSquish, "EchoArea PASS msg/pass -0 1:2/3", "PASS", "msg/pass", Storage::Msg, true},
    {kSquish, "NetArea NETMAIL msg/net -$", "NETMAIL", "msg/net", Storage::Squish, false, TosserKind::Net},
    {kSquish, "DupeArea DUPES msg/dupes", "DUPES", "msg/dupes", Storage::Msg, false, TosserKind::Dupe},
    {kSquish, "; EchoArea GONE msg/gone -$", nullptr, nullptr, Storage::Msg, false},
    {kSquish, "Origin EchoArea NOT msg/not", nullptr, nullptr, Storage::Msg, false},
    {kBbs, "$msg/fido FIDO 1:2/3 1:2/4", "FIDO", "msg/fido", Storage::Squish, false},
    {kBbs, "#$msg/pass PASS 1:2/3", "PASS", "msg/pass", Storage::Squish, true},
    {kBbs, "C:\\MAX\\MSG\\OLD\\ OLD", "OLD", "C:\\MAX\\MSG\\OLD\\", Storage::Msg, false},
    {kBbs, "  ; $msg/x X", nullptr, nullptr, Storage::Msg, false},
    {kFido, "EchoArea linux.ger /spool/linux -b Squish -a 2:2433/1247 -g A -d \"Linux #1\" 2:2433/1245", "linux.ger",
     "/spool/linux", Storage::Squish, false},
    {kFido, "EchoArea jammed /spool/jam -b JAM 2:1/1 # a comment", "jammed", "/spool/jam", Storage::Jam, false},
    {kFido, "EchoArea passed passthrough 2:1/1", "passed", "", Storage::Msg, true},
    {kFido, "EchoArea pass2 /spool/pass2 -pass", "pass2", "/spool/pass2", Storage::Msg, true},
    {kFido, "LocalArea local /spool/local -b Squish", "local", "/spool/local", Storage::Squish, false, TosserKind::Local},
    {kFido, "# EchoArea gone /spool/gone", nullptr, nullptr, Storage::Msg, false},
};

TEST(TosserList, ReadsEachFormsAreaLines) {
  for (const AreaCase& c : kAreaCases) {
    SCOPED_TRACE(c.line);
    // An AREAS.BBS begins with the board's origin line.
    std::string bytes = std::string(c.format == kBbs ? "Board * Town!Sysop\n" : "") + c.line + "\n";
    TosserList list = Read(c.format, {{"list", bytes}});
    if (!c.tag) {
      EXPECT_TRUE(list.areas.empty());
      continue;
    }
    ASSERT_EQ(list.areas.size(), 1u);
    const TosserArea& a = list.areas[0];
    EXPECT_EQ(a.tag, c.tag);
    EXPECT_EQ(a.path, c.path);
    EXPECT_EQ(a.storage, c.storage);
    EXPECT_EQ(a.passthrough, c.passthrough);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.line, c.format == kBbs ? 2 : 1);
  }
}

// EchoAreaDefaults gives its -b to the EchoArea lines after it, until the
// next one or off; an echo's own -b wins.
TEST(TosserList, FidoconfigDefaultsHoldUntilTheNext) {
  TosserList list = Read(kFido, {{"list", "EchoArea a /a\n"
                                          "EchoAreaDefaults -b Squish -dupeCheck move\n"
                                          "EchoArea b /b\n"
                                          "EchoArea c /c -b Msg\n"
                                          "NetmailArea net /net\n"
                                          "EchoAreaDefaults off\n"
                                          "EchoArea d /d\n"}});
  ASSERT_EQ(list.areas.size(), 5u);
  const Storage want[] = {Storage::Msg, Storage::Squish, Storage::Msg, Storage::Msg, Storage::Msg};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(list.areas[i].storage, want[i]) << list.areas[i].tag;
}

// Includes are read in place, relative to the file that names them; one
// that cannot be read, or leads back, is a problem at its line.
TEST(TosserList, IncludesReadInPlaceWithTheirProblems) {
  TosserList list = Read(kSquish, {{"list", "EchoArea A a\r\nInclude sub/more.cfg\r\nEchoArea D d\r\nInclude gone\r\n"},
                                   {"sub/more.cfg", "EchoArea B b\nInclude list\nEchoArea C c\n"}});
  ASSERT_EQ(list.files.size(), 2u);
  EXPECT_EQ(list.files[0].lineEnd, "\r\n");
  EXPECT_EQ(list.files[1].lineEnd, "\n");
  std::string order;
  for (const TosserArea& a : list.areas) order += a.tag + std::to_string(a.file);
  EXPECT_EQ(order, "A0B1C1D0");
  ASSERT_EQ(list.problems.size(), 2u);
  EXPECT_EQ(list.problems[0].file, 1u);
  EXPECT_EQ(list.problems[0].line, 2);  // the loop back to the list
  EXPECT_EQ(list.problems[1].file, 0u);
  EXPECT_EQ(list.problems[1].line, 4);  // the file not there
  EXPECT_FALSE(list.whole);
}

struct LineCase {
  const char* name;
  TosserFormat format;
  const char* list;
  NewTosserEcho echo;
  int after;
  const char* line;
};

const LineCase kLineCases[] = {
    {"SquishColumnsAndNodes", kSquish,
     "EchoArea  AAA\t/m/aaa      -$ 1:2/3 1:2/4\nEchoArea  BBBBBB\t/m/bbbbbb   -$ 1:2/3 1:2/4\n; end\n",
     {"NEW", "/m/new", Storage::Squish, ""}, 2, "EchoArea  NEW\t\t/m/new      -$ 1:2/3 1:2/4"},
    {"SquishMsgDropsTheFlagAndOwnFlags", kSquish, "EchoArea A /m/a -$m100 -x1:2/9 1:2/3\n",
     {"NEW", "/m/new", Storage::Msg, ""}, 1, "EchoArea NEW /m/new 1:2/3"},
    {"SquishModelOfTheSameStorage", kSquish, "EchoArea A /m/a -f 1:2/3\nEchoArea B /m/b -$ 1:2/3\n",
     {"NEW", "/m/new", Storage::Msg, ""}, 2, "EchoArea NEW /m/new -f 1:2/3"},
    {"AreasBbsDollar", kBbs, "Board * Town!Sysop\n$/m/a   AAA   1:2/3\n#/m/p PASS 1:2/3\n",
     {"NEW", "/m/new", Storage::Squish, ""}, 3, "$/m/new NEW   1:2/3"},
    {"FidoGroupAndDescription", kFido,
     "EchoAreaDefaults -b Squish\nEchoArea a /m/a -g A -d \"A\" 2:1/1\nEchoArea b /m/b -g B 2:1/2\nEchoArea c /m/c -g A 2:1/1\n",
     {"new", "/m/new", Storage::Squish, "New \"one\""}, 4, "EchoArea new /m/new -g A 2:1/1"},
    {"FidoStorageAgainstTheDefaults", kFido, "EchoAreaDefaults -b Squish\nEchoArea a /m/a -d \"A\" 2:1/1\n",
     {"new", "/m/new", Storage::Msg, "New \"one\""}, 2, "EchoArea new /m/new -b Msg -d \"New 'one'\" 2:1/1"},
    {"NoEchoLineYet", kSquish, "; nothing yet", {"NEW", "/m/new", Storage::Squish, ""}, 1, "EchoArea NEW /m/new -$"},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TosserLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TosserLines, WritesTheListsOwnStyleAfterItsLastEcho) {
  const LineCase& c = GetParam();
  TosserList list = Read(c.format, {{"list", c.list}});
  TosserLinePlan plan = PlanTosserLines(list, std::vector<NewTosserEcho>{c.echo});
  ASSERT_EQ(plan.lines.size(), 1u);
  EXPECT_EQ(plan.lines[0].after, c.after);
  EXPECT_EQ(plan.lines[0].text, c.line);
  std::string bytes = WithAddedLines(list.files[0], 0, plan.lines);
  // The list's lines with the new one after line `after`, every old byte
  // kept (a last line without its end gets one).
  std::string want, rest = c.list;
  for (int n = 0; n < c.after; ++n) {
    std::size_t end = rest.find('\n');
    want += end == std::string::npos ? rest + "\n" : rest.substr(0, end + 1);
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  want += std::string(c.line) + "\n" + rest;
  EXPECT_EQ(bytes, want);
}

INSTANTIATE_TEST_SUITE_P(Styles, TosserLines, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TosserLines, AJamBaseIsSkippedWhereTheFormCannotNameIt) {
  TosserList list = Read(kSquish, {{"list", "EchoArea A /m/a -$\n"}});
  TosserLinePlan plan = PlanTosserLines(list, std::vector<NewTosserEcho>{{"J", "/m/j", Storage::Jam, ""}});
  EXPECT_TRUE(plan.lines.empty());
  ASSERT_EQ(plan.skipped.size(), 1u);
  EXPECT_NE(plan.skipped[0].second.find("Jam"), std::string::npos);
}

// Tags without regard to case, the first of a tag kept; more texts than
// the index was made for still each find their own.
TEST(CaseBlindIndex, KeepsTheFirstOfATextInAnyCase) {
  std::vector<std::string> texts;
  for (int i = 0; i < 200; ++i) texts.push_back("Echo_" + std::to_string(i));
  CaseBlindIndex index(4);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(index.Insert(texts[static_cast<std::size_t>(i)], i), -1);
  EXPECT_EQ(index.Insert("ECHO_7", 999), 7);
  for (int i = 0; i < 200; i += 37) EXPECT_EQ(index.Find("echo_" + std::to_string(i)), i);
  EXPECT_EQ(index.Find("echo_200"), -1);
}

// A later-form area without a tag in a division is carried by its whole
// name or by its name there; a tag of its own wins over another's name.
TEST(CompareWithTosser, AnAreaInADivisionIsCarriedByItsName) {
  std::vector<BoardEcho> board(2);
  board[0].tag = board[0].name = "fido.CHAT";
  board[0].alias = "CHAT";
  board[1].tag = "chat";  // its Tag: the list's CHAT is this one's
  board[1].name = "local.CHAT_TOO";
  for (BoardEcho& e : board) {
    e.echo = true;
    e.storage = Storage::Squish;
  }
  TosserList list = Read(kSquish, {{"list", "EchoArea CHAT /m/chat -$\nEchoArea FIDO.CHAT /m/fido -$\n"}});
  std::vector<TosserMatch> m = CompareWithTosser(board, list, std::vector<std::string>(2));
  for (const TosserMatch& x : m)
    EXPECT_TRUE(x.what != TosserMismatch::NoArea && x.what != TosserMismatch::NotCarried)
        << static_cast<int>(x.what) << " " << x.board << " " << x.tosser;
  std::vector<BoardEcho> alone(board.begin(), board.begin() + 1);
  TosserList byName = Read(kSquish, {{"list", "EchoArea chat /m/chat -$\n"}});
  EXPECT_TRUE(CompareWithTosser(alone, byName, std::vector<std::string>(1)).empty());
}

}  // namespace
}  // namespace qv
