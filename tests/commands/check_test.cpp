// quorvel check: one small board per finding, with the exact lines printed
// and the exit status; the JSON form; failures; the real boards' files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands_fixture.h"

namespace qv::test {
namespace {

std::string Dropped(const char* stem, const std::string& what) {
  return std::string("a save from the editor drops ") + what +
         ": it rewrites the file in the fixed Area ... End Area form and keeps the old one as " + stem + ".bak";
}

struct CheckCase {
  const char* name;
  std::string msgarea, filearea;
  std::vector<std::string> args;
  std::vector<std::string> lines;  // everything printed, the summary last
  int status;
};

const std::string kTooLong = "General chat about everything under the sun";

// The board has max\Msg\General\, max\Msg\MUFFIN.SQD, max\File\Dl\,
// max\File\files.bbs and, as drive C:, dosc\Max\Msg\.
const CheckCase kCases[] = {
    {"a clean board", Crlf({"Area GENERAL", "MsgInfo General chat", "End Area", ""}), "", {},
     {"max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 0 findings"}, 0},
    {"a line the start reports", Crlf({"Area A", "Style Squish", "End Area"}), "", {},
     {"max/msgarea.ctl:2: Style Squish error",
      "max/msgarea.ctl:2: " + Dropped("msgarea", "1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 2 findings"}, 1},
    {"a tab shows as the screen shows it", Crlf({"Area A", "\tPath\tMsg", "End Area"}), "", {},
     {"max/msgarea.ctl:2: \xE2\x97\x8BPath\xE2\x97\x8BMsg error",
      "max/msgarea.ctl:2: " + Dropped("msgarea", "1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 2 findings"}, 1},
    {"a message-area line of A that is no keyword", Crlf({"Area A", "Amazing", "End Area"}), "", {},
     {"max/msgarea.ctl:2: error in msgarea.ctl file",
      "max/msgarea.ctl:2: " + Dropped("msgarea", "1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 2 findings"}, 1},
    {"a file-area line not understood", "", Crlf({"Area F", "Kind of area: x", "End Area"}), {},
     {"max/filearea.ctl:2: Kind of area: x error",
      "max/filearea.ctl:2: " + Dropped("filearea", "1 line not understood"),
      "max/msgarea.ctl: 0 areas, max/filearea.ctl: 1 area, 2 findings"}, 1},
    {"values cut to their field", Crlf({"Area A", ("MsgInfo " + kTooLong).c_str(), "Renum Days 1234", "End Area"}),
     Crlf({"Area F", "FileInfo 123456789012345678901234567890   ", "End Area"}), {},
     {"max/msgarea.ctl:2: MsgInfo is longer than its 30 characters: the editor keeps \"General chat about everything \"",
      "max/msgarea.ctl:3: RenumDays is longer than its 3 characters: the editor keeps \"123\"",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 1 area, 2 findings"}, 1},
    {"a field line before the first area", Crlf({"MsgInfo Stray", "Area ONE", "End Area"}), "", {},
     {"max/msgarea.ctl:1: MsgInfo line before the first Area line: the editor gives it to the area of line 2",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding"}, 1},
    {"a field line between two areas", "",
     Crlf({"Area ONE", "End Area", "Download File\\Dl\\", "Area TWO", "End Area"}), {},
     {"max/filearea.ctl:3: Download line between End Area and Area: the editor gives it to the area of line 4",
      "max/msgarea.ctl: 0 areas, max/filearea.ctl: 2 areas, 1 finding"}, 1},
    {"an area without its end merges into the next",
     Crlf({"Area ONE", "MsgInfo first", "Area TWO", "End Area"}), "", {},
     {"max/msgarea.ctl:3: area \"ONE\" of line 1 has no End Area line before this Area line: the editor merges "
      "the two into one area named \"TWO\"",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding"}, 1},
    {"an area cut off by the end of the file", Crlf({"Area ONE", "End Area", "Area TWO", "MsgInfo last"}), "", {},
     {"max/msgarea.ctl:3: area \"TWO\" reaches the end of the file without an End Area line: the editor drops it",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding"}, 1},
    {"an area without an Area line", Crlf({"MsgInfo nameless", "End Area"}), "", {},
     {"max/msgarea.ctl:2: area without an Area line: the editor keeps it with a blank name",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding"}, 1},
    {"two areas of one name", Crlf({"Area GENERAL", "End Area", "", "Area General", "End Area", ""}),
     Crlf({"Area GENERAL", "End Area", ""}), {},
     {"max/msgarea.ctl:4: area name \"General\" is already used by the area of line 1",
      "max/msgarea.ctl: 2 areas, max/filearea.ctl: 1 area, 1 finding"}, 1},
    {"what a save drops, the writer's own blank line kept",
     Crlf({"% comment", "", "   ", "Area ONE", "End Area", "", "% again", "Bogus line"}), "", {},
     {"max/msgarea.ctl:1: " + Dropped("msgarea", "2 comment lines, 2 blank lines and 1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding"}, 1},
    {"a spare field's line is dropped", "", Crlf({"Area F", "Barricade x", "End Area"}), {},
     {"max/filearea.ctl:2: " + Dropped("filearea", "1 line not understood"),
      "max/msgarea.ctl: 0 areas, max/filearea.ctl: 1 area, 1 finding"}, 1},
    {"paths from the Maximus directory, without regard to case",
     Crlf({"Area A", "Local MSG\\general\\", "End Area", "Area B", "EchoMail Msg\\Muffin", "End Area"}),
     Crlf({"Area F", "Download file/dl", "FileList File\\FILES.BBS", "End Area"}), {},
     {"max/msgarea.ctl: 2 areas, max/filearea.ctl: 1 area, 0 findings"}, 0},
    {"missing directories and files",
     Crlf({"Area A", "Local Msg\\Gone\\", "End Area", "Area B", "Matrix \\no\\such\\dir\\", "End Area"}),
     Crlf({"Area F", "Download File\\Dl\\", "Upload File\\Up\\", "FileList File\\Dl\\", "End Area"}), {},
     {"max/msgarea.ctl:2: Path directory \"Msg\\Gone\\\" does not exist (looked for max/Msg/Gone/)",
      "max/msgarea.ctl:5: Path directory \"\\no\\such\\dir\\\" does not exist (looked for /no/such/dir/)",
      "max/filearea.ctl:3: Upload directory \"File\\Up\\\" does not exist (looked for max/File/Up/)",
      "max/filearea.ctl:4: FileList file \"File\\Dl\\\" does not exist (looked for max/File/Dl/)",
      "max/msgarea.ctl: 2 areas, max/filearea.ctl: 1 area, 4 findings"}, 1},
    {"a drive without --drive is noted once, not missing",
     Crlf({"Area A", "Local C:\\Max\\Msg\\", "End Area", "Area B", "Local c:\\Gone\\", "End Area"}),
     Crlf({"Area F", "Download D:\\Files\\", "Upload C:\\Up\\", "End Area"}), {},
     {"max/msgarea.ctl:2: note: 3 paths on drive C: not checked: give --drive C=DIR to check them",
      "max/filearea.ctl:2: note: 1 path on drive D: not checked: give --drive D=DIR to check them",
      "max/msgarea.ctl: 2 areas, max/filearea.ctl: 1 area, 0 findings, 2 notes"}, 0},
    {"a drive with --drive", Crlf({"Area A", "Local C:\\Max\\Msg\\", "End Area", "Area B", "Local c:Gone\\", "End Area"}),
     "", {"--drive", "c=dosc"},
     {"max/msgarea.ctl:5: Path directory \"c:Gone\\\" does not exist (looked for dosc/Gone/)",
      "max/msgarea.ctl: 2 areas, max/filearea.ctl: 0 areas, 1 finding"}, 1},
    {"the later syntax: one finding for the file",
     Crlf({"% old style", "MsgArea 1", "  ACS Sysop", "  Desc Comments", "  Style Squish Local", "End MsgArea"}), "",
     {},
     {"max/msgarea.ctl:2: the file is written in the later MsgArea/FileArea syntax, not in the Area ... End Area "
      "form that the editor edits: the editor's start reports 0 of its 6 lines as errors, and a save from the "
      "editor would replace the file with the 1 area it makes of it",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding"}, 1},
};

class Check : public CommandBoard {
 protected:
  void SetUp() override {
    CommandBoard::SetUp();
    for (const char* d : {"max/Msg/General", "max/File/Dl", "dosc/Max/Msg"}) fs::create_directories(d);
    WriteFile("max/Msg/MUFFIN.SQD", "");
    WriteFile("max/File/files.bbs", "");
  }
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(Check, EachFinding) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Board(c.msgarea, c.filearea);
    std::string before = ReadFile("max/msgarea.ctl") + ReadFile("max/filearea.ctl");
    Outcome o = Run(RunCheck, c.args);
    EXPECT_EQ(o.out, Lines(c.lines));
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(ReadFile("max/msgarea.ctl") + ReadFile("max/filearea.ctl"), before);
    ExpectNothingLeft();
  }
}

// A path holding a terminal's controls (a title change, a clear) reaches
// the output only as glyphs, in the value and in where it was looked for.
TEST_F(Check, NoControlByteOfAPathReachesTheTerminal) {
  Board("Area X\r\nLocal Msg\\\x1b]2;owned\x07\x1b[2J\\\r\nEnd Area\r\n\r\n");
  Outcome o = Run(RunCheck, {});
  EXPECT_EQ(o.status, 1);
  ASSERT_NE(o.out.find("looked for max/Msg/"), std::string::npos) << o.out;
  for (char c : o.out + o.err) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
}

TEST_F(Check, JsonCarriesTheSameFindingsEscaped) {
  Board(Crlf({"Area A", "\"Quoted\" \\ line", "End Area"}));
  Outcome o = Run(RunCheck, {"--json"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out,
            "{\n"
            "  \"files\": [\n"
            "    {\"file\": \"max/msgarea.ctl\", \"areas\": 1, \"lines\": 3, \"syntax\": \"fixed\"},\n"
            "    {\"file\": \"max/filearea.ctl\", \"areas\": 0, \"lines\": 0, \"syntax\": \"fixed\"}\n"
            "  ],\n"
            "  \"findings\": [\n"
            "    {\"file\": \"max/msgarea.ctl\", \"line\": 2, \"kind\": \"reported\", \"severity\": \"finding\", "
            "\"message\": \"\\\"Quoted\\\" \\\\ line error\"},\n"
            "    {\"file\": \"max/msgarea.ctl\", \"line\": 2, \"kind\": \"dropped\", \"severity\": \"finding\", "
            "\"message\": \"" + Dropped("msgarea", "1 line not understood") + "\"}\n"
            "  ],\n"
            "  \"counts\": {\"findings\": 2, \"notes\": 0},\n"
            "  \"summary\": \"max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 2 findings\"\n"
            "}\n");
}

TEST_F(Check, JsonOfACleanBoardHasAnEmptyList) {
  Board("", "");
  Outcome o = Run(RunCheck, {"--json"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("\"findings\": [],\n"), std::string::npos) << o.out;
}

TEST_F(Check, MissingFilesAreTrouble) {
  struct Missing {
    const char* remove;
    const char* err;
  } cases[] = {
      {"quorvel.cfg", "quorvel check: File not found: quorvel.cfg\n"},
      {"max/msgarea.ctl", "quorvel check: File not found: max\\msgarea.ctl\n"},
      {"max/filearea.ctl", "quorvel check: File not found: max\\filearea.ctl\n"},
  };
  for (const Missing& m : cases) {
    SCOPED_TRACE(m.remove);
    UseDemoBoard();
    if (!fs::exists("quorvel.cfg")) fs::copy_file(Demo("quorvel.cfg"), "quorvel.cfg");
    fs::remove(m.remove);
    Outcome o = Run(RunCheck, {});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, m.err);
    ExpectNothingLeft();
  }
}

// Every sample board's copy of both files, one board to a folder.
std::vector<fs::path> SampleBoards() {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& board : fs::directory_iterator(QV_REAL_SAMPLES, ec))
    if (fs::exists(board.path() / "msgarea.ctl") && fs::exists(board.path() / "filearea.ctl"))
      found.push_back(board.path());
  return found;
}

TEST_F(Check, RealBoardsComeOutAsTheLaterSyntax) {
  auto boards = SampleBoards();
  if (boards.empty()) GTEST_SKIP() << "no sample boards in " << QV_REAL_SAMPLES;
  for (const fs::path& board : boards) {
    SCOPED_TRACE(board);
    Board(ReadFile(board / "msgarea.ctl"), ReadFile(board / "filearea.ctl"));
    Outcome o = Run(RunCheck, {});
    EXPECT_EQ(o.status, 1);
    std::vector<std::string> lines;
    std::istringstream in(o.out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u) << o.out;
    EXPECT_TRUE(lines[0].starts_with("max/msgarea.ctl:")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("max/filearea.ctl:")) << lines[1];
    for (int i : {0, 1}) EXPECT_NE(lines[i].find("later MsgArea/FileArea syntax"), std::string::npos) << lines[i];
    EXPECT_TRUE(lines[2].ends_with(", 2 findings")) << lines[2];
  }
}

}  // namespace
}  // namespace qv::test
