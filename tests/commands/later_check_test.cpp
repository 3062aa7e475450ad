// quorvel check on the later form: one small board per finding, with the
// exact lines printed and the exit status; paths from the board's
// directory; the JSON form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands_fixture.h"

namespace qv::test {
namespace {

// Lines with LF ends, as a Unix board writes them.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  // Every line gets its LF, the last one too, so expected output built here must match printed
  // text that ends in a newline. An empty list gives an empty string.
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// One row of the table: the text of the two control files, the arguments and the output they must
// lead to. An empty msgarea or filearea stands for a control file without content, which the
// summary reports as 0 areas.
struct LaterCase {
  const char* name;
  std::string msgarea, filearea;
  // Order counts, since the whole output is compared at once: findings on msgarea.ctl come first,
  // then those on filearea.ctl, each by rising line number. The expected exit status is worked out
  // from this list too, so the summary must stay the last element.
  std::vector<std::string> lines;  // everything printed, the summary last
  // The default lets a row stop after its lines; only the row that maps drive C: passes arguments.
  std::vector<std::string> args = {};
};

// These strings sit on both sides of a limit: a name of 64 characters passes and one of 65 is
// reported. They must stay above kCases, because objects at namespace scope in one file are
// initialised in the order they are written, and the table copies these while it is being built.
const std::string kName64(64, 'n');
const std::string kName65(65, 'n');
// The description limit is exclusive, unlike the one for names: 59 characters pass and 60 are
// already reported.
const std::string kDesc59(59, 'd');
const std::string kDesc60(60, 'd');

std::string Area(const std::string& name, std::initializer_list<std::string> lines) {
  std::string out = "MsgArea " + name + "\n";
  for (const std::string& l : lines) out += "    " + l + "\n";
  // The closing line is always added, so a case about blocks left open has to spell out its lines
  // by hand instead of calling this.
  return out + "End MsgArea\n";
}

// The board (max/) has spool/general.sq?, spool/net/, file/dl/ and
// file/dl/files.bbs, and as drive C: dosc/.
const LaterCase kCases[] = {
    {"a clean board, with every keyword and word the records cannot hold",
     Lf({"% areas", "MsgDivisionBegin local Normal . Local areas", "MsgArea general", "  ACS Normal",
         "  Desc General chat", "  Style Squish Loc Local Pub Pvt HiBit Hidden NoMailCheck Attach Audit",
         "  Path spool/general", "  Owner Sysop", "  AttachPath spool/net", "  Override MSG Enter Sysop",
         "  Override MSG Reply Sysop", "  Renum Max 1000", "End MsgArea", "MsgDivisionEnd",
         "Include etc/more_areas.ctl", "MsgArea netmail", "  Style *.MSG Net Pvt", "  Path spool/net/", "End MsgArea"}),
     Lf({"FileArea files", "  Download file/dl", "  FileList file/dl/files.bbs",
         "  Type Staged NoNew DateAuto DateList DateManual Free FreeBytes FreeSize FreeTime Hidden",
         "End FileArea"}),
     {"max/msgarea.ctl: 2 areas, max/filearea.ctl: 1 area, 0 findings"}},
    {"names compared whole, with their division, without regard to case",
     Lf({"MsgDivisionBegin cars Normal . Cars", "MsgDivisionBegin luxury Normal . Dear ones", "MsgArea lexus",
         "End MsgArea", "MsgDivisionEnd", "MsgArea lexus", "End MsgArea", "MsgDivisionEnd", "MsgArea lexus",
         "End MsgArea", "MsgArea CARS.Luxury.LEXUS", "End MsgArea"}),
     "",
     {"max/msgarea.ctl:11: area name \"CARS.Luxury.LEXUS\" is already used by the area of line 3",
      "max/msgarea.ctl: 4 areas, max/filearea.ctl: 0 areas, 1 finding"}},
    {"blocks and divisions that do not close",
     Lf({"MsgArea a", "  End FileArea", "  MsgDivisionBegin x Normal . X", "End MsgArea", "End MsgArea",
         "MsgDivisionEnd", "MsgDivisionBegin open Normal . Never closed", "MsgArea b", "MsgArea c", "  ACS Normal"}),
     "",
     {"max/msgarea.ctl:2: \"End FileArea\" does not close area a: End MsgArea does",
      "max/msgarea.ctl:3: MsgDivisionBegin inside area a (line 1), before its End MsgArea first",
      "max/msgarea.ctl:5: End MsgArea without a MsgArea line before it",
      "max/msgarea.ctl:6: MsgDivisionEnd without a MsgDivisionBegin before it",
      "max/msgarea.ctl:7: MsgDivisionBegin open has no MsgDivisionEnd before the end of the file",
      "max/msgarea.ctl:8: area b (line 8) has no End MsgArea line",
      "max/msgarea.ctl:9: area c (line 9) has no End MsgArea line",
      "max/msgarea.ctl: 3 areas, max/filearea.ctl: 0 areas, 7 findings"}},
    // Max and Days are second words the reader knows (of Renum): after End
    // they still close nothing, and the block runs on to its End MsgArea.
    {"an End with a second word of another keyword closes no block",
     Area("a", {"End Max", "End Days", "ACS Normal"}), Lf({"FileArea f", "  End Days", "End FileArea"}),
     {"max/msgarea.ctl:2: \"End Max\" does not close area a: End MsgArea does",
      "max/msgarea.ctl:3: \"End Days\" does not close area a: End MsgArea does",
      "max/filearea.ctl:2: \"End Days\" does not close area f: End FileArea does",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 1 area, 3 findings"}},
    // The edges of each range of ASCII punctuation start comments, inside
    // blocks and between them; the characters just past each edge do not.
    {"every punctuation character starts a comment, and its neighbours do not",
     Lf({"MsgArea a", "  !", "  /x", "  :x", "  @x", "  [x", "  `x", "  {x", "  ~x", "  0x", "  9x", "  Ax",
         "  Zx", "  ax", "  zx", "  \x7f", "  \x80", "End MsgArea", "!", "/", ":", "@", "[", "`", "{", "~"}),
     "",
     {"max/msgarea.ctl:10: keyword \"0x\" is not one the form knows",
      "max/msgarea.ctl:11: keyword \"9x\" is not one the form knows",
      "max/msgarea.ctl:12: keyword \"Ax\" is not one the form knows",
      "max/msgarea.ctl:13: keyword \"Zx\" is not one the form knows",
      "max/msgarea.ctl:14: keyword \"ax\" is not one the form knows",
      "max/msgarea.ctl:15: keyword \"zx\" is not one the form knows",
      "max/msgarea.ctl:16: keyword \"\u2302\" is not one the form knows",
      "max/msgarea.ctl:17: keyword \"\u00c7\" is not one the form knows",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 8 findings"}},
    {"keywords the form does not know, and lines outside any block",
     Area("a", {"Colour yellow", "Renum Weeks 3", "Renum", "ACS Normal", "Desc One", "Owner Sysop"}) +
         "Desc stray\n" + Area("b", {"ACS Normal"}),
     Lf({"FileArea f", "  Style Squish", "  Download file/dl", "End FileArea", "Upload file/dl"}),
     {"max/msgarea.ctl:2: keyword \"Colour\" is not one the form knows",
      "max/msgarea.ctl:3: Renum wants Days or Max, not \"Weeks\"", "max/msgarea.ctl:4: Renum wants Days or Max",
      "max/msgarea.ctl:9: \"Desc\" line outside any MsgArea block",
      "max/filearea.ctl:2: keyword \"Style\" is not one the form knows",
      "max/filearea.ctl:5: \"Upload\" line outside any FileArea block",
      "max/msgarea.ctl: 2 areas, max/filearea.ctl: 1 area, 6 findings"}},
    {"Style words that contradict each other or want what the area lacks",
     Area("both", {"Style Squish *.MSG Local"}) + Area("dist", {"Style Loc Local Net Echo"}) +
         Area("audit", {"Style Audit"}) + Area("owned", {"Style Audit", "Owner Sysop"}) +
         Area("msg", {"Style *.MSG Squish Attach Audit", "Owner Sysop"}) + Area("odd", {"Style Squish Sparkly"}),
     "",
     {"max/msgarea.ctl:2: Style gives two storages, \"Squish\" and \"*.MSG\": an area has one",
      "max/msgarea.ctl:5: Style gives 3 distributions, \"Loc\", \"Net\" and \"Echo\": an area has one",
      "max/msgarea.ctl:8: Style Audit needs an Owner line in the area",
      "max/msgarea.ctl:15: Style gives two storages, \"*.MSG\" and \"Squish\": an area has one",
      "max/msgarea.ctl:15: Style Attach needs a Squish area; this one is *.MSG",
      "max/msgarea.ctl:15: Style Audit needs a Squish area; this one is *.MSG",
      "max/msgarea.ctl:19: Style word \"Sparkly\" is not one the form knows",
      "max/msgarea.ctl: 6 areas, max/filearea.ctl: 0 areas, 7 findings"}},
    {"a file area's Type word the form does not know", "",
     Lf({"FileArea f", "  Type DateList Weekly", "  Type Slow", "End FileArea"}),
     {"max/filearea.ctl:2: Type word \"Weekly\" is not one the form knows",
      "max/msgarea.ctl: 0 areas, max/filearea.ctl: 1 area, 1 finding"}},
    {"values over the form's limits",
     Area(kName64, {"Desc " + kDesc59}) + Area(kName65, {}) + Area("two words", {"Desc " + kDesc60}) +
         Area("o", {"Origin 1:2/3 . " + std::string(60, 'o'), "Renum Days 1000", "Renum Max 5"}) +
         Area("p", {"Origin 1:2/3 4:5/6 " + std::string(61, 'o'), "Renum Days 12a", "Renum Max"}) + "MsgArea\nEnd MsgArea\n",
     "",
     {"max/msgarea.ctl:4: area name \"" + kName65 + "\" has 65 characters: 64 at most",
      "max/msgarea.ctl:6: area name \"two words\" holds a blank: a name is one word",
      "max/msgarea.ctl:7: description of 60 characters: fewer than 60",
      "max/msgarea.ctl:15: origin text of 61 characters: 60 at most",
      "max/msgarea.ctl:16: Renum Days \"12a\" is not a number", "max/msgarea.ctl:17: Renum Max \"\" is not a number",
      "max/msgarea.ctl:19: MsgArea line without a name",
      "max/msgarea.ctl: 6 areas, max/filearea.ctl: 0 areas, 7 findings"}},
    {"a name or tag in double quotes, as a quoted echo tag would make it",
     Area("\"SPACE", {"Tag \"SPACE TAG\""}), "",
     {"max/msgarea.ctl:1: area name \"\"SPACE\" holds a double quote, which is no part of a name",
      "max/msgarea.ctl:2: tag \"\"SPACE TAG\"\" holds a double quote or a blank: a tag is one word",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 2 findings"}},
    {"two areas on one directory or one base; a Squish base beside a *.MSG directory is no clash",
     Area("a", {"Style *.MSG", "Path spool/net/"}) + Area("b", {"Style *.MSG", "Path SPOOL/Net"}) +
         Area("c", {"Path spool/general"}) + Area("d", {"Style Squish", "Path spool//General"}) +
         Area("e", {"Path spool/net"}),
     "",
     {"max/msgarea.ctl:7: Path \"SPOOL/Net\" is the directory of area a (line 3) too: two *.MSG areas cannot share "
      "one directory",
      "max/msgarea.ctl:14: Path \"spool//General\" is the Squish base of area c (line 10) too: two Squish areas "
      "cannot share one base",
      "max/msgarea.ctl: 5 areas, max/filearea.ctl: 0 areas, 2 findings"}},
    {"missing paths; a Squish base only needs its directory; a Slow or CD file area is not looked into",
     Area("a", {"Path nodir/gone", "AttachPath spool/attach"}) + Area("fresh", {"Path spool/fresh"}) +
         Area("m", {"Style *.MSG", "Path spool/none"}),
     Lf({"FileArea f", "  Download file/gone/", "  Upload file/dl/", "  FileList file/gone.bbs", "End FileArea",
         "FileArea cd", "  Type CD", "  Download /mnt/cd/", "End FileArea", "FileArea slow", "  Download /mnt/slow/",
         "  Type Hidden Slow", "End FileArea"}),
     {"max/msgarea.ctl:2: Path \"nodir/gone\": the directory of its Squish base does not exist (looked for "
      "max/nodir/)",
      "max/msgarea.ctl:3: AttachPath directory \"spool/attach\" does not exist (looked for max/spool/attach)",
      "max/msgarea.ctl:6: note: Path \"spool/fresh\": the Squish base has no files yet; Maximus makes them when the "
      "area is first used",
      "max/msgarea.ctl:10: Path directory \"spool/none\" does not exist (looked for max/spool/none)",
      "max/filearea.ctl:2: Download directory \"file/gone/\" does not exist (looked for max/file/gone/)",
      "max/filearea.ctl:4: FileList file \"file/gone.bbs\" does not exist (looked for max/file/gone.bbs)",
      "max/msgarea.ctl: 3 areas, max/filearea.ctl: 3 areas, 5 findings, 1 note"}},
    {"a drive without --drive is noted once", Area("a", {"Path C:\\Max\\Msg\\A"}) + Area("b", {"Path c:\\Max\\B"}),
     "",
     {"max/msgarea.ctl:2: note: 2 paths on drive C: not checked: give --drive C=DIR to check them",
      "max/msgarea.ctl: 2 areas, max/filearea.ctl: 0 areas, 0 findings, 1 note"}},
    {"a drive with --drive", Area("a", {"Path C:\\Max\\Msg\\A"}), "",
     {"max/msgarea.ctl:2: Path \"C:\\Max\\Msg\\A\": the directory of its Squish base does not exist (looked for "
      "dosc/Max/Msg/)",
      "max/msgarea.ctl: 1 area, max/filearea.ctl: 0 areas, 1 finding"},
     {"--drive", "C=dosc"}},
};

// Adds to the common board the few directories and files that the paths in kCases are looked up
// against. Which of them exist decides which findings appear, so adding or dropping one here can
// change the expected lines of several cases.
class LaterCheck : public CommandBoard {
 protected:
  // The base sets up first: the paths below are relative, so they land in whatever directory is
  // current once it has finished.
  void SetUp() override {
    CommandBoard::SetUp();
    // Parents are made along the way, so max/spool and dosc exist as well. dosc/Max is made
    // without a Msg below it, so that C:\Max\Msg\A fails on exactly that directory when drive C is
    // mapped to dosc.
    for (const char* d : {"max/spool/net", "max/file/dl", "dosc/Max"}) fs::create_directories(d);
    // An empty file is enough for spool/general to count as a Squish base that exists. Without it
    // the first case would print a note like the one expected for spool/fresh, whose directory is
    // there but whose files are not.
    WriteFile("max/spool/general.sqd", "");
    // The FileList line of the first case names this file; file/gone.bbs in a later case is the
    // counterpart that is never made.
    WriteFile("max/file/dl/files.bbs", "");
  }
};

// All cases run in the one directory tree made by SetUp, one after another, so a case must not
// rely on files left by an earlier one or change the tree for those that follow.
TEST_F(LaterCheck, EachFinding) {
  for (const LaterCase& c : kCases) {
    // The case name is added to any failure reported in this pass of the loop; without it a
    // mismatch would not tell which row it belongs to. The checks are EXPECT ones, so one failing
    // row does not keep the rest from running.
    SCOPED_TRACE(c.name);
    Board(c.msgarea, c.filearea);
    Outcome o = Run(RunCheck, c.args);
    // Comparing the full text also catches a finding too many, such as a report on a line that the
    // case holds to be valid.
    EXPECT_EQ(o.out, Lines(c.lines));
    EXPECT_EQ(o.err, "");
    // Status 1 needs at least one finding; notes alone leave it at 0. The case of a drive without
    // --drive prints two lines, but its summary holds ", 0 findings, 1 note", so 0 is expected.
    // The comma and blank in the search text keep a count such as "10 findings" from matching. The
    // size test comes first, so back() is never called on an empty list.
    EXPECT_EQ(o.status, c.lines.size() > 1 && c.lines.back().find(", 0 findings") == std::string::npos ? 1 : 0);
    ExpectNothingLeft();
  }
}

TEST_F(LaterCheck, JsonNamesTheKindAndTheForm) {
  Board(Area("a", {"Renum Max x"}) + Area("A", {}), Lf({"FileArea f", "End FileArea"}));
  Outcome o = Run(RunCheck, {"--json"});
  // The JSON form changes the output, not the status: findings still give 1.
  EXPECT_EQ(o.status, 1);
  // The text is compared byte for byte, so key order, indentation and the final newline are all
  // part of the check. The 35 lines of quorvel.cfg come from the common board, not from this test,
  // so a change to that configuration has to be followed here. The summary value has the same
  // wording as the last line of the plain form.
  EXPECT_EQ(o.out,
            "{\n"
            "  \"files\": [\n"
            "    {\"file\": \"quorvel.cfg\", \"lines\": 35},\n"
            "    {\"file\": \"max/msgarea.ctl\", \"areas\": 2, \"lines\": 5, \"syntax\": \"later\"},\n"
            "    {\"file\": \"max/filearea.ctl\", \"areas\": 1, \"lines\": 2, \"syntax\": \"later\"}\n"
            "  ],\n"
            "  \"findings\": [\n"
            "    {\"file\": \"max/msgarea.ctl\", \"line\": 2, \"kind\": \"not-number\", \"severity\": \"finding\", "
            "\"message\": \"Renum Max \\\"x\\\" is not a number\"},\n"
            "    {\"file\": \"max/msgarea.ctl\", \"line\": 4, \"kind\": \"duplicate\", \"severity\": \"finding\", "
            "\"message\": \"area name \\\"A\\\" is already used by the area of line 1\"}\n"
            "  ],\n"
            "  \"counts\": {\"findings\": 2, \"notes\": 0},\n"
            "  \"summary\": \"max/msgarea.ctl: 2 areas, max/filearea.ctl: 1 area, 2 findings\"\n"
            "}\n");
}

// Read as root, a link another user planted at a control file's name could
// show any file of the system in the findings; it is refused before a byte
// of it is read, as the editor's readers refuse it.
TEST_F(LaterCheck, ALinkAnotherUserMadeIsNotRead) {
  // GTEST_SKIP returns from the test at once, so a run without root shows it as skipped, not
  // passed, and nothing below is carried out.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  // A regular board is written first, so that the link put in place of msgarea.ctl is the only
  // thing out of the ordinary.
  Board(Area("a", {}), Lf({"FileArea f", "End FileArea"}));
  fs::create_directories("max/elsewhere");
  WriteFile("max/elsewhere/secret.ctl", Area("a", {"Secret hunter2"}));
  // The regular file has to go first, since create_symlink fails when the name is already taken.
  fs::remove("max/msgarea.ctl");
  // The target is made absolute because a relative one is resolved from the directory of the link:
  // max/elsewhere/secret.ctl would be looked for below max/ again and the link would lead nowhere.
  fs::create_symlink(fs::absolute("max/elsewhere/secret.ctl"), "max/msgarea.ctl");
  // lchown changes the owner of the link itself, where chown would follow it and change the
  // target. The target stays with root, so only the owner of the link can cause the refusal. This
  // is an ASSERT because the checks below mean nothing while the link still belongs to root.
  ASSERT_EQ(::lchown("max/msgarea.ctl", 65534, 65534), 0);
  Outcome o = Run(RunCheck, {});
  // Status 2 tells a check that could not be done from one that was done and found something,
  // which gives 1.
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("A link another user made"), std::string::npos) << o.err;
  // Both streams are searched, as an error message could quote the content just as well as a
  // finding.
  EXPECT_EQ((o.out + o.err).find("hunter2"), std::string::npos) << o.out;
}

// Control files in etc/ are the board's: their paths are taken from the
// directory above, where Maximus runs, never from etc/ itself.
TEST_F(LaterCheck, PathsAreTakenFromTheBoardAboveEtc) {
  // The two spool directories are placed crosswise: here exists only above etc/, there only inside
  // it. Taking paths from etc/ would turn the result around, with here reported missing and there
  // found, so the single finding expected below proves which directory was used.
  fs::create_directories("board/etc");
  fs::create_directories("board/spool/here");
  fs::create_directories("board/etc/spool/there");
  std::string cfg = ReadFile("quorvel.cfg");
  // Only the first line of the configuration is replaced, by the new directory; the rest is kept
  // from the first CR LF onwards, line end included. The file must therefore have CR LF ends:
  // without one, find gives npos and substr throws.
  WriteFile("quorvel.cfg", "board/etc\\" + cfg.substr(cfg.find("\r\n")));
  WriteFile("board/etc/msgarea.ctl", Area("here", {"Path spool/here/"}) + Area("there", {"Path spool/there/"}));
  WriteFile("board/etc/filearea.ctl", "");
  Outcome o = Run(RunCheck, {});
  // Nothing is expected about spool/here/, so the path that does exist above etc/ has to pass
  // without a line. Findings and summary name the control files with their etc/ directory, while
  // the place looked in is given without it.
  EXPECT_EQ(o.out, Lines({"board/etc/msgarea.ctl:5: Path directory \"spool/there/\" does not exist (looked for "
                          "board/spool/there/)",
                          "board/etc/msgarea.ctl: 2 areas, board/etc/filearea.ctl: 0 areas, 1 finding"}));
  EXPECT_EQ(o.status, 1);
  // This tree lies beside max/ and was made by this test alone, so it is removed here. The checks
  // above are EXPECT ones, so this line is reached even when they fail; an ASSERT among them would
  // leave the tree behind.
  fs::remove_all("board");
}

}  // namespace
}  // namespace qv::test
