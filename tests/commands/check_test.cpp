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

// One board and the complete result of checking it. The comparison is exact, so the order of the
// lines counts too: those of msgarea.ctl come before those of filearea.ctl.
struct CheckCase {
  const char* name;
  // An empty text makes a file of 0 areas, which is no finding by itself.
  std::string msgarea, filearea;
  std::vector<std::string> args;
  std::vector<std::string> lines;  // everything printed, the summary last
  // Follows the findings alone: a row with 1 finding and 1 note expects 1, a row with 0 findings
  // and 2 notes expects 0.
  int status;
};

// 43 characters for a field of 30. The cut falls right after "everything ", so the value kept ends
// in a blank. The file area of the same row has 30 digits and three trailing blanks and is not
// reported, so blanks at the end do not make a value too long.
const std::string kTooLong = "General chat about everything under the sun";

// The board has max\Msg\General\, max\Msg\MUFFIN.SQD, max\File\Dl\,
// max\File\files.bbs and, as drive C:, dosc\Max\Msg\.
const CheckCase kCases[] = {
    {"a clean board", Crlf({"Area GENERAL", "MsgInfo General chat", "End Area", ""}), "", {},
     {"max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 0 findings"}, 0},
    {"a line the start reports", Crlf({"Area A", "Style Squish", "End Area"}), "", {},
     {"max/msgarea.ctl:2: Style Squish error",
      "max/msgarea.ctl:2: note: " + Dropped("msgarea", "1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding, 1 note"}, 1},
    {"a tab shows as the screen shows it", Crlf({"Area A", "\tPath\tMsg", "End Area"}), "", {},
     {"max/msgarea.ctl:2: \xE2\x97\x8BPath\xE2\x97\x8BMsg error",
      "max/msgarea.ctl:2: note: " + Dropped("msgarea", "1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding, 1 note"}, 1},
    {"a message-area line of A that is no keyword", Crlf({"Area A", "Amazing", "End Area"}), "", {},
     {"max/msgarea.ctl:2: error in msgarea.ctl file",
      "max/msgarea.ctl:2: note: " + Dropped("msgarea", "1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding, 1 note"}, 1},
    {"a file-area line not understood", "", Crlf({"Area F", "Kind of area: x", "End Area"}), {},
     {"max/filearea.ctl:2: Kind of area: x error",
      "max/filearea.ctl:2: note: " + Dropped("filearea", "1 line not understood"),
      "max/msgarea.ctl: 0 areas, max/filearea.ctl: 1 area, 1 finding, 1 note"}, 1},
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
     {"max/msgarea.ctl:1: note: " + Dropped("msgarea", "2 comment lines, 2 blank lines and 1 line not understood"),
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 0 findings, 1 note"}, 0},
    {"a spare field's line is dropped", "", Crlf({"Area F", "Barricade x", "End Area"}), {},
     {"max/filearea.ctl:2: note: " + Dropped("filearea", "1 line not understood"),
      "max/msgarea.ctl: 0 areas, max/filearea.ctl: 1 area, 0 findings, 1 note"}, 0},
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
    {"a Squish area's Path names its base: its directory must be there, its files not yet",
     Crlf({"Area A", "EchoMail Msg\\Sales", "Type Squish", "End Area", "Area B", "EchoMail Gone\\Sales",
           "Type Squish", "End Area", "Area C", "EchoMail Msg\\Muffin", "Type Squish", "End Area", "Area D",
           "EchoMail Msg\\Sales", "End Area", "Area E", "EchoMail Msg\\General\\", "Type Squish", "End Area"}),
     "", {},
     {"max/msgarea.ctl:2: note: Path \"Msg\\Sales\": the Squish base has no files yet; Maximus makes them when the "
      "area is first used",
      "max/msgarea.ctl:6: Path \"Gone\\Sales\": the directory of its Squish base does not exist (looked for max/Gone/)",
      "max/msgarea.ctl:14: Path directory \"Msg\\Sales\" does not exist (looked for max/Msg/Sales)",
      "max/msgarea.ctl: 5 areas, max/filearea.ctl: 0 areas, 2 findings, 1 note"}, 1},
    {"a tag in double quotes from an echo list is no name",
     Crlf({"Area \"SPACE", "MsgName \"SPACE", "End Area"}), "", {},
     {"max/msgarea.ctl:1: AreaName \"\"SPACE\" holds a double quote, which is no part of a name",
      "max/msgarea.ctl:2: MsgName \"\"SPACE\" holds a double quote, which is no part of a name",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 2 findings"}, 1},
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
    // A file that opens with a block is checked as the later form (later_check_test.cpp); a
    // fragment of its keywords with no block is still told as a whole.
    {"later keywords without a block: one finding for the file",
     Crlf({"% old style", "  ACS Sysop", "  Desc Comments", "  Style Squish Local"}), "", {},
     {"max/msgarea.ctl:2: the file holds the later form's keywords but opens with no MsgArea, FileArea or division "
      "line, so the editor reads it in the Area ... End Area form: its start reports 2 of its 4 lines as errors, "
      "and a save from the editor would replace the file with the 0 areas it makes of it",
      "max/msgarea.ctl: 0 areas, max/filearea.ctl: 0 areas, 1 finding"}, 1},
};

class Check : public CommandBoard {
 protected:
  // Msg\Gone, File\Up and Msg\Sales are deliberately not made here: the rows on missing paths
  // count on their absence. Adding a directory can therefore turn an expected finding into none.
  void SetUp() override {
    CommandBoard::SetUp();
    for (const char* d : {"max/Msg/General", "max/File/Dl", "dosc/Max/Msg"}) fs::create_directories(d);
    // The name is in capitals while the rows write Msg\Muffin, so a match proves that case is
    // ignored. It also gives that Squish base a file, which is why its area gets no note while
    // Msg\Sales does.
    WriteFile("max/Msg/MUFFIN.SQD", "");
    WriteFile("max/File/files.bbs", "");
  }
};

// Ends the last line with a newline as well, so a summary printed without one fails the
// comparison.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(Check, EachFinding) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Board(c.msgarea, c.filearea);
    // Both files are read before and after the run, because check may only report: a changed byte
    // in either fails the row.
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
  // The hex escapes end where they should because the characters after them are no hex digits; a
  // letter from a to f put right after \x1b or \x07 would become part of the escape.
  Board("Area X\r\nLocal Msg\\\x1b]2;owned\x07\x1b[2J\\\r\nEnd Area\r\n\r\n");
  Outcome o = Run(RunCheck, {});
  EXPECT_EQ(o.status, 1);
  // Makes sure that the path was printed at all; without it the loop below would pass on output
  // that never showed the path.
  ASSERT_NE(o.out.find("looked for max/Msg/"), std::string::npos) << o.out;
  // Where char is signed, the bytes of a UTF-8 glyph are negative: 0xE2 would read as -30 and fail
  // the comparison without the cast.
  for (char c : o.out + o.err) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
}

TEST_F(Check, JsonCarriesTheSameFindingsEscaped) {
  // The line holds both characters JSON has to escape, a double quote and a backslash. Neither
  // occurs in the text from Dropped, so that can go into the expected output unchanged.
  Board(Crlf({"Area A", "\"Quoted\" \\ line", "End Area"}));
  Outcome o = Run(RunCheck, {"--json"});
  EXPECT_EQ(o.status, 1);
  // Compared as one text, so the order of the keys, the indentation and the line breaks are fixed
  // by this test along with the values.
  EXPECT_EQ(o.out,
            "{\n"
            "  \"files\": [\n"
            "    {\"file\": \"quorvel.cfg\", \"lines\": 35},\n"
            "    {\"file\": \"max/msgarea.ctl\", \"areas\": 1, \"lines\": 3, \"syntax\": \"fixed\"},\n"
            "    {\"file\": \"max/filearea.ctl\", \"areas\": 0, \"lines\": 0, \"syntax\": \"fixed\"}\n"
            "  ],\n"
            "  \"findings\": [\n"
            "    {\"file\": \"max/msgarea.ctl\", \"line\": 2, \"kind\": \"reported\", \"severity\": \"finding\", "
            "\"message\": \"\\\"Quoted\\\" \\\\ line error\"},\n"
            "    {\"file\": \"max/msgarea.ctl\", \"line\": 2, \"kind\": \"dropped\", \"severity\": \"note\", "
            "\"message\": \"" + Dropped("msgarea", "1 line not understood") + "\"}\n"
            "  ],\n"
            "  \"counts\": {\"findings\": 1, \"notes\": 1},\n"
            "  \"summary\": \"max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding, 1 note\"\n"
            "}\n");
}

TEST_F(Check, JsonOfACleanBoardHasAnEmptyList) {
  Board("", "");
  Outcome o = Run(RunCheck, {"--json"});
  EXPECT_EQ(o.status, 0);
  // An empty list closes on the line that opens it, unlike a filled one, whose bracket stands on a
  // line of its own.
  EXPECT_NE(o.out.find("\"findings\": [],\n"), std::string::npos) << o.out;
}

// A file that is not there leaves nothing to report on: standard output stays empty, with no
// partial summary, and the message goes to standard error with status 2.
TEST_F(Check, MissingFilesAreTrouble) {
  struct Missing {
    const char* remove;
    const char* err;
  } cases[] = {
      {"quorvel.cfg", "quorvel check: File not found: quorvel.cfg\n"},
      {"max/msgarea.ctl", "quorvel check: File not found: max/msgarea.ctl\n"},
      {"max/filearea.ctl", "quorvel check: File not found: max/filearea.ctl\n"},
  };
  for (const Missing& m : cases) {
    SCOPED_TRACE(m.remove);
    UseDemoBoard();
    // The first case deletes quorvel.cfg, so the following ones may need it back. The check comes
    // first because copy_file without options throws when the target exists.
    if (!fs::exists("quorvel.cfg")) fs::copy_file(Demo("quorvel.cfg"), "quorvel.cfg");
    fs::remove(m.remove);
    Outcome o = Run(RunCheck, {});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, m.err);
    ExpectNothingLeft();
  }
}

// quorvel.cfg of the demo board with line 1 replaced and lines added or
// taken off at the end.
void WriteConfiguration(const std::string& line1, int moreLines) {
  // Starts from the demo board's file each time, not from the one in the test directory, so the
  // changes of one case do not add up with those of the next.
  std::string cfg = ReadFile(Demo("quorvel.cfg"));
  cfg = line1 + cfg.substr(cfg.find("\r\n"));
  for (; moreLines > 0; --moreLines) cfg += "extra\r\n";
  // Takes off the last line. The file ends in CR LF at size - 2, so a search from size - 3 finds
  // the line end before it, and 2 further on the last line begins. With "a\r\nb\r\n", of 6 bytes,
  // the search from 3 finds 1 and the erase from 3 leaves "a\r\n". It needs a line before the one
  // removed, so -34 is the most the 35 lines allow.
  for (; moreLines < 0; ++moreLines) cfg.erase(cfg.rfind("\r\n", cfg.size() - 3) + 2);
  WriteFile("quorvel.cfg", cfg);
}

// What check finds about the files themselves: quorvel.cfg's lines, the
// leftovers of killed saves, control files twice, a --drive that leads
// nowhere. Only the first is wrong; the others are notes.
TEST_F(Check, TheConfigurationAndTheFilesAround) {
  struct Case {
    const char* name;
    std::string line1;
    int moreLines;
    // The planted files are created empty for their case and removed after it; lines again holds
    // everything printed, with the summary last.
    std::vector<std::string> planted, args, lines;
    int status;
  };
  // The start of the summary for the board this test writes. The cases with too few lines in
  // quorvel.cfg expect a bare "1 finding" instead, as no control file is counted then.
  const std::string clean = "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, ";
  // A short quorvel.cfg is reported at its last line, 1 or 34, and a long one at the first line
  // too many, 36. The last case uses both spellings of the option; its drive D: leads to an
  // existing directory and has no paths, so nothing is said of it.
  const Case cases[] = {
      {"one line", "max\\", -34, {}, {}, {"quorvel.cfg:1: quorvel.cfg has 1 line; 35 are needed: see quorvel --init",
                                             "1 finding"}, 1},
      {"34 lines", "max\\", -1, {}, {}, {"quorvel.cfg:34: quorvel.cfg has 34 lines; 35 are needed: see quorvel --init",
                                            "1 finding"}, 1},
      {"lines after the 35", "max\\", 2, {}, {},
       {"quorvel.cfg:36: 2 lines after the 35 the editor reads: it passes them over, and a save from Setup drops them",
        clean + "1 finding"}, 1},
      {"bytes no path holds", "max/a|b\x01\\", 0, {"max/a|b\x01/msgarea.ctl", "max/a|b\x01/filearea.ctl"}, {},
       {"quorvel.cfg:1: the Maximus path \"max/a|b\xE2\x98\xBA\\\" holds what no path holds: '|', 0x01",
        // The summary shows the control byte as its glyph, never raw.
        "max/a|b\xE2\x98\xBA/msgarea.ctl: 0 areas, max/a|b\xE2\x98\xBA/filearea.ctl: 0 areas, 1 finding"}, 1},
      {"leftovers of saves", "max\\", 0, {"quorvel.$$$", "max/MSGAREA.$$$"}, {},
       {"quorvel.$$$: note: a save writes its new file under this name first: one left behind is a save that was "
        "killed or lost its power, and the file it was for is whole; remove it while no editor runs",
        "max/MSGAREA.$$$: note: a save writes its new file under this name first: one left behind is a save that was "
        "killed or lost its power, and the file it was for is whole; remove it while no editor runs",
        clean + "0 findings, 2 notes"}, 0},
      {"a control file twice", "max\\", 0, {"max/MsgArea.CTL"}, {},
       {"max/MsgArea.CTL: note: its name differs from max/msgarea.ctl only in case: the editor reads "
        "max/msgarea.ctl and never this one",
        clean + "0 findings, 1 note"}, 0},
      {"a drive that leads nowhere", "max\\", 0, {}, {"--drive", "c=nowhere", "--drive=D=dosc"},
       {"max/msgarea.ctl:2: note: 1 path on drive C: not checked: the directory --drive gives for it does not exist",
        "--drive c=nowhere: note: no directory nowhere exists: the paths on drive C: are not checked",
        clean + "0 findings, 2 notes"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteConfiguration(c.line1, c.moreLines);
    // A path on drive C: only where --drive is given.
    Board(Crlf({"Area GENERAL", c.args.empty() ? "Local Msg\\General\\" : "Local C:\\Max\\Msg\\", "End Area"}));
    // Planted after the board is written, next to its files. The case of the double control file
    // needs a file system that tells MsgArea.CTL from msgarea.ctl; elsewhere this would empty the
    // board's own file.
    for (const std::string& p : c.planted) {
      // A bare name such as quorvel.$$$ has an empty parent path, which names no directory to
      // create, so the current one is given instead.
      fs::create_directories(fs::path(p).parent_path().empty() ? "." : fs::path(p).parent_path());
      WriteFile(p, "");
    }
    Outcome o = Run(RunCheck, c.args);
    EXPECT_EQ(o.out, Lines(c.lines));
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, c.status);
    // The leftovers and doubles would otherwise be noted in the cases after this one. Just the
    // files go; a folder made for them stays behind empty.
    for (const std::string& p : c.planted) fs::remove(p);
  }
}

// Every sample board's copy of both files, one board to a folder.
std::vector<fs::path> SampleBoards() {
  std::vector<fs::path> found;
  std::error_code ec;
  // With the error code, a samples directory that does not exist gives an empty list instead of an
  // exception, and the test using it can skip.
  for (const auto& board : fs::directory_iterator(QV_REAL_SAMPLES, ec))
    if (fs::exists(board.path() / "msgarea.ctl") && fs::exists(board.path() / "filearea.ctl"))
      found.push_back(board.path());
  return found;
}

// The real boards read as the later form: all they hold against them is
// the paths this test board lacks; once those are there, nothing.
TEST_F(Check, RealBoardsAreCleanOnceTheirPathsExist) {
  auto boards = SampleBoards();
  if (boards.empty()) GTEST_SKIP() << "no sample boards in " << QV_REAL_SAMPLES;
  for (const fs::path& board : boards) {
    SCOPED_TRACE(board);
    // The board gets copies of the two texts, so what the test creates and removes stays apart
    // from the samples.
    Board(ReadFile(board / "msgarea.ctl"), ReadFile(board / "filearea.ctl"));
    Outcome o = Run(RunCheck, {});
    EXPECT_EQ(o.status, 1);
    std::istringstream in(o.out);
    int missing = 0;
    for (std::string l; std::getline(in, l);) {
      // The phrase is 27 characters long and serves both to recognise a missing path and to find
      // where its name begins.
      std::size_t at = l.find("does not exist (looked for ");
      if (l.find(": note: ") != std::string::npos) continue;  // a Squish base Maximus makes itself
      // A finding of another kind fails here: it has a line number after the colon, as in
      // "max/msgarea.ctl:4:", where the summary has a blank.
      if (at == std::string::npos) {
        EXPECT_TRUE(l.starts_with("max/msgarea.ctl: ")) << l;  // the summary
        continue;
      }
      ++missing;
      // Takes the name between the phrase and the closing parenthesis, 27 + 1 characters less than
      // the rest of the line. For "(looked for max/Msg/Gone/)" the rest from the phrase on is 41
      // long, which leaves 13 for max/Msg/Gone/.
      std::string host = l.substr(at + 27, l.size() - at - 28);
      // The wording tells which kind to create: a FileList is reported as a file with its quoted
      // name, the others as a directory.
      if (l.find(" file \"") != std::string::npos) WriteFile(host, "");
      else fs::create_directories(host);
    }
    // Without a missing path the second run would prove nothing about the paths created in
    // between.
    EXPECT_GT(missing, 0);
    // The same board again, now with its paths in place. Status 0 still allows notes on Squish
    // bases without files, and the syntax value shows that the later form was what was read.
    o = Run(RunCheck, {"--json"});
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("\"syntax\": \"later\"}"), std::string::npos) << o.out;
    // The next sample has to start without the paths made for this one, or its first run could
    // find them and report too little.
    fs::remove_all("max/Msg");
    fs::remove_all("max/File");
  }
}

}  // namespace
}  // namespace qv::test
