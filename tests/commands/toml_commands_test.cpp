// quorvel check and list on a board of the maintained fork: its TOML area
// files under config/areas/, each finding with its line, paths taken from
// the board's root (or the sys_path of config/maximus.toml), and list with
// every value whole and the keys the form cannot show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../ctl/later_fixture.h"
#include "../ctl/toml_board.h"
#include "commands_fixture.h"

namespace qv::test {
namespace {

// Puts a TOML board on disk under max/ and runs the check, list, import, set and tosser commands
// on it, comparing their output, and where it matters their status and the files they leave. Each
// test calls Fork before its first command, since the area files are the state that the commands
// and assertions share. Expected line numbers and counts follow from the exact sample texts, so a
// line added to a sample shifts the expectations here.
constexpr const char* kMsgToml = "max/config/areas/msg/areas.toml";
constexpr const char* kFileToml = "max/config/areas/file/areas.toml";

// Ends the last line with a newline too, so comparing the result with a command's whole output
// also catches a missing or an extra line.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class ForkCommands : public CommandBoard {
 protected:
  void SetUp() override {
    CommandBoard::SetUp();
    // The path checks look at real directories: without these, the shipped examples could not come
    // out with 0 findings.
    for (const char* d : {"max/config/areas/msg", "max/config/areas/file", "max/data/msgbase", "max/data/mail",
                          "max/data/files/uncheck", "max/data/files/newup"})
      fs::create_directories(d);
  }
  // Replaces both files whole. A test that cares only for message areas still gets the two shipped
  // file areas, which the summary line counts.
  void Fork(const std::string& msgs, const std::string& files = kShippedFileToml) {
    WriteFile(kMsgToml, msgs);
    WriteFile(kFileToml, files);
  }
};

struct CheckCase {
  const char* name;
  std::string msgs;
  // The complete expected output in order, summary included, not a selection of findings.
  std::vector<std::string> lines;
};

// Holds for both cases because the faulty text also defines exactly two [[area]] tables; a case
// with another number of areas needs its own summary.
const std::string kSummary2 = "max/config/areas/msg/areas.toml: 2 areas, max/config/areas/file/areas.toml: 2 areas, ";

const CheckCase kCases[] = {
    {"the shipped examples", kShippedMsgToml, {kSummary2 + "0 findings"}},
    {"what the fork's files may hold wrong",
     "[[area]]\n"                                      // 1
     "name = \"A\"\n"                                  // 2
     "tag = \"ECHO\"\n"                                // 3
     "division = \"nowhere\"\n"                        // 4
     "style = [\"Squish\", \"Email\", \"Sparkly\"]\n"  // 5
     "colour = \"red\"\n"                              // 6
     "renum_max = \"lots\"\n"                          // 7
     "description = \"" + std::string(60, 'd') + "\"\n"  // 8
     "path = \"data/gone/a\"\n"                        // 9
     "\n"
     "[[area]]\n"                                      // 11
     "name = \"a\"\n"
     "tag = \"echo\"\n"                                // 13
     "style = [\"MSG\", \"Email\"]\n"                  // 14
     "path = \"data/msgbase/a\"\n",
     {"max/config/areas/msg/areas.toml:4: division \"nowhere\" is defined by no [[division]]",
      "max/config/areas/msg/areas.toml:5: style word \"Sparkly\" is not one the form knows",
      "max/config/areas/msg/areas.toml:6: key \"colour\" is not one the fork's area tables have",
      "max/config/areas/msg/areas.toml:7: renum_max should be a whole number",
      "max/config/areas/msg/areas.toml:8: description of 60 characters: at most 59",
      "max/config/areas/msg/areas.toml:9: path directory \"data/gone/\" does not exist (looked for max/data/gone/)",
      "max/config/areas/msg/areas.toml:13: Tag \"echo\" is already the tag of area nowhere.A (line 3): the mail "
      "of both would go into one",
      "max/config/areas/msg/areas.toml:14: a second area with the Email style word (the first: line 5)",
      "max/config/areas/msg/areas.toml:15: path directory \"data/msgbase/a\" does not exist (looked for "
      "max/data/msgbase/a)",
      kSummary2 + "9 findings"}},
};

TEST_F(ForkCommands, CheckFindsWhatApplies) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Fork(c.msgs);
    Outcome o = Run(RunCheck, {});
    EXPECT_EQ(o.out, Lines(c.lines));
    EXPECT_EQ(o.err, "");
  }
}

TEST_F(ForkCommands, ListShowsValuesWholeWithDivisionAndOtherKeys) {
  Fork(kHandMsgToml);
  Outcome o = Run(RunList, {"messages"});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> rows;
  // Keeps only rows that end in a newline; a last row without one would be dropped and fail the
  // count below.
  for (std::size_t at = 0, nl; (nl = o.out.find('\n', at)) != std::string::npos; at = nl + 1)
    rows.push_back(o.out.substr(at, nl - at));
  // Must stop the test on failure, as the checks below index rows 0 to 2: the heading and two
  // areas.
  ASSERT_EQ(rows.size(), 3u) << o.out;
  EXPECT_EQ(rows[0].substr(0, 28), "Position\tDivision\tAreaName\tM");
  // The two tabs after the position enclose an empty Division: this area belongs to none, while
  // the next row has staff there.
  EXPECT_EQ(rows[1].substr(0, 36), "1\t\tGENERAL\tGeneral chat\tNormal\tSquis");
  EXPECT_NE(rows[1].find("\tHidden\tfrobnicate = true"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find("2\tstaff\tSYSOP\tA description well beyond thirty characters\t"), std::string::npos)
      << rows[2];
  EXPECT_NE(rows[2].find("Caf\xC3\xA9 \xE2\x98\x83 board"), std::string::npos) << rows[2];  // whole, as UTF-8
  // The tabs on both sides make this a whole field, so 10000 would not match.
  EXPECT_NE(rows[2].find("\t1000\t"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find("\tEmail\t"), std::string::npos) << rows[2];
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST_F(ForkCommands, ImportAddsNewTablesAfterTheLast) {
  Fork(kShippedMsgToml);
  // Only the first entry may become a table: the second names an area the board already has, hence
  // three areas in the end and not four.
  WriteFile("list.na", "FIDO_CHAT Chat of all boards\n1 Already there by name\n");
  Outcome dry = Run(RunImport, {"list.na"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  // Without --apply the import must leave the file untouched.
  EXPECT_EQ(ReadFile(kMsgToml), kShippedMsgToml);
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string saved = ReadFile(kMsgToml);
  // The file as it was, with one table more before the [[division]] that
  // followed the last area.
  const std::string old = kShippedMsgToml;
  const std::size_t at = old.find("[[division]]");
  // Guards the subtraction below, which is unsigned and would wrap if the file had shrunk.
  ASSERT_GT(saved.size(), old.size());
  // Cuts out as many bytes as the file grew by. A change anywhere else then breaks the comparison
  // that puts the old text back around them.
  const std::string added = saved.substr(at, saved.size() - old.size());
  EXPECT_EQ(saved, old.substr(0, at) + added + old.substr(at));
  EXPECT_TRUE(added.starts_with("[[area]]\nname = \"FIDO_CHAT\"\n")) << added;
  EXPECT_TRUE(added.ends_with("\n\n")) << added;
  TomlDocument doc = ParseTomlAreas(saved, LaterKind::Msg, "areas.toml");
  ASSERT_EQ(doc.areas.size(), 3u);
  EXPECT_EQ(doc.areas[2].Text("name"), "FIDO_CHAT");
  EXPECT_EQ(doc.areas[2].Text("tag"), "FIDO_CHAT");
  EXPECT_EQ(doc.areas[2].Text("description"), "Chat of all boards");
  EXPECT_EQ(doc.areas[2].entries.size(), 14u);  // every key, as the file writes them
  // The backup's suffix goes after the full name, giving areas.toml.bak.
  EXPECT_EQ(ReadFile(std::string(kMsgToml) + ".bak"), kShippedMsgToml);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST_F(ForkCommands, SetChangesOnlyTheValuesAndWordsItSets) {
  Fork(kShippedMsgToml);
  Outcome o = Run(RunSet, {"--where", "division=Local Areas", "+ReadOnly", "ACS=Normal", "--apply"});
  ASSERT_EQ(o.status, 0) << o.err;
  // A removed line carries its number in the old file. The new style word goes after the existing
  // ones, whose order stays.
  EXPECT_EQ(LineDiff(kShippedMsgToml, ReadFile(kMsgToml)),
            (std::vector<std::string>{"-4 acs = \"Transient\"\\n", "+acs = \"Normal\"\\n",
                                      "-13 style = [\"Squish\", \"Local\", \"Pvt\"]\\n",
                                      "+style = [\"Squish\", \"Local\", \"Pvt\", \"ReadOnly\"]\\n"}));
  Outcome json = Run(RunSet, {"--where", "AreaName=NET", "ACS=Sysop", "--json"});
  EXPECT_NE(json.out.find("\"form\": \"toml\""), std::string::npos) << json.out;
}

// The tosser compares a fork board's values as the file holds them (a path
// longer than the record's field is not compared as its cut), at their
// tables' lines, its paths from the fork's sys_path.
TEST_F(ForkCommands, TosserComparesAPathLongerThanItsFieldWhole) {
  const std::string dir = "data/msgbase/a_directory_name_longer_than_the_field";
  std::string msgs = kShippedMsgToml;
  msgs.replace(msgs.find("data/msgbase/private"), std::string("data/msgbase/private").size(), dir + "/chat");
  msgs.replace(msgs.find("tag = \"\""), std::string("tag = \"\"").size(), "tag = \"FIDO_CHAT\"");
  msgs.replace(msgs.find("\"Local\", \"Pvt\""), std::string("\"Local\", \"Pvt\"").size(), "\"Echo\"");
  Fork(msgs);
  fs::create_directories("max/" + dir);
  WriteFile("max/squish.cfg", "EchoArea FIDO_CHAT " + dir + "/chat -$\n");
  Outcome o = Run(RunTosser, {});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  // The leading space keeps a count such as 10 findings from matching.
  EXPECT_NE(o.out.find(" 0 findings"), std::string::npos) << o.out;
  // Elsewhere in the list: told at the line of the table's path key, the
  // area's path taken from the sys_path of config/maximus.toml.
  fs::create_directories("sys/" + dir);
  // The directory must exist by now, as canonical throws otherwise.
  const std::string sys = fs::canonical("sys").string();
  WriteFile("max/config/maximus.toml", "sys_path = \"" + sys + "\"\n");
  WriteFile("max/squish.cfg", "EchoArea FIDO_CHAT data/msgbase/elsewhere -$\n");
  Outcome moved = Run(RunTosser, {});
  EXPECT_EQ(moved.status, 1) << moved.out << moved.err;
  EXPECT_NE(moved.out.find(std::string(kMsgToml) + ":8: FIDO_CHAT: Path " + dir + "/chat lies at " + sys + "/" + dir +
                           "/chat, but"),
            std::string::npos)
      << moved.out;
  fs::remove("max/squish.cfg");
  fs::remove("max/config/maximus.toml");
  fs::remove_all("sys");
}

}  // namespace
}  // namespace qv::test
