// The commands as rows of the real program's command line: named after the
// common options or before them, their help, and a board left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cli/cli_support.h"
#include "commands/board_files.h"
#include "ctl/msgarea_ctl.h"
#include "support/quiet_report.h"

#ifndef QV_PROGRAM
#error "QV_PROGRAM must name the quorvel executable"
#endif

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own copy of the demo board in "board", so it may damage the files freely. dir
// is a member and therefore constructed before SetUp runs. The tests name their files relative to
// the current directory, and so depend on that order.
class Program : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { fs::copy(fs::path(QV_SOURCE_DIR) / "demo", "board", fs::copy_options::recursive); }
  // The commands run as a separate process, so what is checked is what a user would see: the exit
  // status and the two output streams, kept apart in Outcome.
  static Outcome Quorvel(const std::vector<std::string>& args) { return RunProgram(QV_PROGRAM, args); }
};

TEST_F(Program, HelpListsTheCommandsAndEachHasItsOwn) {
  Outcome all = Quorvel({"--help"});
  EXPECT_EQ(all.status, 0);
  for (const char* line : {"\n  check    Check the board's control files", "\n  list     List the areas",
                           "\n  import   Add the echomail areas", "\n  set      Set fields of many areas",
                           "\n  convert  Convert the board's areas"})
    EXPECT_NE(all.out.find(line), std::string::npos) << line;
  for (const char* command : {"check", "list", "import", "set", "convert"}) {
    SCOPED_TRACE(command);
    Outcome own = Quorvel({command, "--help"});
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.err, "");
    EXPECT_TRUE(own.out.starts_with(std::string("Usage: quorvel ") + command + " ")) << own.out;
    EXPECT_EQ(Quorvel({"--help", command}).out, own.out);
    EXPECT_EQ(Quorvel({command, "-C", "missing", "--help"}).out, own.out);
  }
}

// One printer: every help lists the common options in the same words, and
// after the command's own.
TEST_F(Program, EveryHelpListsTheCommonOptionsAlike) {
  // Cuts the help from the "Common options" heading to the next blank line. When the block is the
  // last one, the inner find returns npos and the huge count is clamped by substr to the end of
  // the text. A help without the heading gives an empty string.
  auto commonBlock = [](const std::string& help) {
    std::size_t at = help.find("\nCommon options");
    return at == std::string::npos ? std::string() : help.substr(at, help.find("\n\n", at + 1) - at);
  };
  const std::string editor = commonBlock(Quorvel({"--help"}).out);
  // The options are looked for in the editor's block first. Without this, the comparison in the
  // loop could succeed with an empty block on both sides.
  for (const char* option : {"\n  -C, --directory=DIR ", "\n  -h, --help ", "\n      --version "})
    EXPECT_NE(editor.find(option), std::string::npos) << option << " in\n" << editor;
  for (const char* command : {"check", "list", "import"}) {
    SCOPED_TRACE(command);
    const std::string help = Quorvel({command, "--help"}).out;
    EXPECT_EQ(commonBlock(help), editor);
    // A command's own options come first. If "Options:" were missing, find would return npos, the
    // largest value, and the comparison would fail too. The equality above already covers a
    // missing common block.
    EXPECT_LT(help.find("\nOptions:\n      --"), help.find("\nCommon options")) << help;
  }
}

// Every form of -C, before the command's name or after it, joined to its
// value or not, moves the command alike.
TEST_F(Program, TheDirectoryBeforeOrAfterTheName) {
  // This run is the yardstick: the other spellings are compared with its output and status, so
  // only this one is checked against fixed text.
  Outcome before = Quorvel({"-C", "board", "check"});
  EXPECT_EQ(before.status, 0);  // the comments a save would drop are notes
  EXPECT_EQ(before.err, "");
  // Only the summary at the end is fixed here. Three notes with no findings still give status 0,
  // so notes alone do not make check fail.
  EXPECT_TRUE(before.out.ends_with("max/msgarea.ctl: 30 areas, max/filearea.ctl: 12 areas, 0 findings, 3 notes\n"))
      << before.out;
  // The first list is spelled out as a vector because the element type of the range is deduced
  // from it; the bare braces that follow could not be deduced on their own.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "--directory=board"},
                                               {"check", "-Cboard"}, {"check", "-C", "board"}, {"-Cboard", "check"}}) {
    // The second word differs in all four lists ("--directory=board", "-Cboard", "-C", "check"),
    // so it is enough to tell which form failed.
    SCOPED_TRACE(args[1]);
    Outcome o = Quorvel(args);
    EXPECT_EQ(o.out, before.out);
    EXPECT_EQ(o.status, before.status);
  }
  Outcome list = Quorvel({"-C", "board", "list", "messages"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(list.out.starts_with("Position\tAreaName\t")) << list.out;
  // The option is tried on both sides of the operand "messages" too, so the parser may not stop
  // looking for options at the first plain word.
  EXPECT_EQ(Quorvel({"list", "-Cboard", "messages"}).out, list.out);
  EXPECT_EQ(Quorvel({"list", "messages", "-Cboard"}).out, list.out);
}

// An echo list named under -C is found from where the command was run, as
// any Unix tool finds a file it is given; the board is the one in DIR.
TEST_F(Program, AnImportsListIsFoundFromWhereItWasRun) {
  fs::copy_file("board/echolist.na", "mine.na");
  Outcome o = Quorvel({"-C", "board", "import", "mine.na"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("mine.na:6: would add BOAT_TALK as area 31"), std::string::npos) << o.out;
  fs::remove("mine.na");
  Outcome inBoard = Quorvel({"-C", "board", "import", "echolist.na"});
  EXPECT_EQ(inBoard.status, 2);
  EXPECT_EQ(inBoard.err, "quorvel import: File not found: echolist.na\n");
}

// A quorvel.cfg too short is named as such by the editor and every command.
TEST_F(Program, AShortConfigurationIsNamedPlainly) {
  WriteFile("board/quorvel.cfg", "max\\\r\n");
  const std::string why = "quorvel.cfg has 1 line; 35 are needed: see quorvel --init\n";
  for (const char* command : {"list", "import"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {"-C", "board", command,
                                     command == std::string("list") ? "files" : "board/echolist.na"};
    Outcome o = Quorvel(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, std::string("quorvel ") + command + ": " + why);
  }
  Outcome check = Quorvel({"-C", "board", "check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "quorvel.cfg:1: " + why + "1 finding\n");
  const char* term = std::getenv("TERM");
  std::string oldTerm = term ? term : "";
  ::setenv("TERM", "xterm", 1);  // a terminal it can drive, so that it reads the board
  fs::current_path("board");
  WriteBlankImages();  // the start shows its title before it reads quorvel.cfg
  fs::current_path("..");
  Outcome editor = Quorvel({"-C", "board"});
  if (oldTerm.empty()) ::unsetenv("TERM");
  else ::setenv("TERM", oldTerm.c_str(), 1);
  EXPECT_EQ(editor.status, 1);
  EXPECT_TRUE(editor.err.ends_with("quorvel: " + why)) << editor.err;
}

// Once the command is known, a usage error carries its name and ends with status 2. Nothing goes
// to standard output, so a script that reads the listing gets no half result.
TEST_F(Program, UsageErrorsAreTheCommands) {
  Outcome o = Quorvel({"list", "-C", "board", "--format=xml", "files"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(o.err.starts_with("quorvel list: unknown format 'xml'")) << o.err;
  // "-C" is the last word, so there is nothing left for it to take as its value. The usage line
  // that follows must be that of check and not that of the whole program.
  o = Quorvel({"check", "-C"});
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(o.err.starts_with("quorvel check: option '-C' requires a value\nUsage: quorvel check ")) << o.err;
}

// A word of the command line reaches the terminal as glyphs only: echoed
// raw, its escape sequences would retitle or clear the sysop's terminal.
TEST_F(Program, ArgumentsInMessagesHoldNoControlBytes) {
  // The sequence from ESC ] to the BEL byte sets a window title, and ESC [2J clears the screen.
  // The plain letters "owned" between them give the test something printable to look for.
  const std::string evil = "x\x1b]2;owned\x07\x1b[2J";
  // The word is placed in turn as a command, an option, the operand of list, a directory and an
  // import file, since each of these is refused with a message of its own kind.
  const std::vector<std::vector<std::string>> lines = {
      {evil}, {"--" + evil}, {"list", evil}, {"-C", "/nowhere/" + evil, "check"}, {"import", "/nowhere/" + evil},
  };
  for (const std::vector<std::string>& args : lines) {
    Outcome o = Quorvel(args);
    SCOPED_TRACE(args.back());
    EXPECT_EQ(o.status, 2);
    // The message must still quote the word. One that dropped it altogether would pass the check
    // for control bytes without showing the user what was refused.
    EXPECT_NE(o.err.find("owned"), std::string::npos) << o.err;
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and count
    // as a control byte. Newlines are allowed because they end the message's lines.
    for (char c : o.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << o.err;
  }
}

TEST_F(Program, AnImportLeavesOnlyTheNewFileAndItsBackup) {
  Outcome o = Quorvel({"-C", "board", "import", "--apply", "board/echolist.na"});
  EXPECT_EQ(o.status, 0) << o.err;
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator("board")) names.insert(e.path().string());
  EXPECT_EQ(names, (std::set<std::string>{"board/echolist.na", "board/max", "board/max/filearea.ctl",
                                          "board/max/msgarea.bak", "board/max/msgarea.ctl", "board/max/quorvel.lck",
                                          "board/quorvel.cfg", "board/quorvel.lck"}));
}

// After set's name a word of one dash naming a Style word is a setting,
// -Conf too; before it, -C is the option it always is.
TEST_F(Program, SetTakesStyleWordsAfterADash) {
  Outcome o = Quorvel({"-Cboard", "set", "--where", "AreaName=general", "-Conf", "-Pub"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.out.starts_with("max/msgarea.ctl: 1 area selected, 1 to change; nothing written")) << o.out;
  EXPECT_NE(o.out.find("\n+Private Only\r\n"), std::string::npos) << o.out;
  EXPECT_EQ(Quorvel({"-C", "board", "set", "-h"}).status, 0);
}

// A board laid out as a Unix board keeps it (unix_board/: etc/max.ctl
// including etc/msgarea.ctl and etc/filearea.ctl, paths relative to the
// board): --init finds the files in etc/, check reports the faults planted
// in them at their lines and nothing else, and list gives every area whole.
TEST_F(Program, AUnixBoardFromInitToList) {
  fs::copy(fs::path(QV_SOURCE_DIR) / "tests/commands/unix_board", "unix", fs::copy_options::recursive);
  for (const char* d : {"spool/msgbase/sysop", "spool/attach", "file/uploads", "file/util/dos", "file/archive"})
    fs::create_directories(fs::path("unix") / d);
  WriteFile("unix/spool/msgbase/general.sqd", "");
  fs::create_directory("work");

  Outcome init = Quorvel({"-C", "work", "--init", "../unix"});
  EXPECT_EQ(init.status, 0);
  EXPECT_EQ(init.err, "");
  EXPECT_TRUE(init.out.starts_with(
      "Found msgarea.ctl and filearea.ctl in ../unix/etc, where the Include lines of ../unix/etc/max.ctl put them.\n"
      "msgarea.ctl is in the later form: new areas take paths like the board's own (spool/msgbase/new, file/new/).\n"
      "Wrote quorvel.cfg"))
      << init.out;
  EXPECT_TRUE(ReadFile("work/quorvel.cfg").starts_with("../unix/etc\\\r\n"));

  const std::string m = "../unix/etc/msgarea.ctl:", f = "../unix/etc/filearea.ctl:";
  Outcome check = Quorvel({"-C", "work", "check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(check.out,
            m + "6: description of 64 characters: fewer than 60\n" +
            m + "15: Style Audit needs a Squish area; this one is *.MSG\n" +
            m + "15: Style Audit needs an Owner line in the area\n" +
            m + "17: Renum Max \"lots\" is not a number\n" +
            m + "25: Path \"spool/msgbase/sysop/\" is the directory of area sysop (line 16) too: two *.MSG areas "
                "cannot share one directory\n" +
            m + "29: area name \"Local.General\" is already used by the area of line 4\n" +
            m + "32: Style gives 2 distributions, \"Echo\" and \"Conf\": an area has one\n" +
            m + "34: Path \"spool/msgbase/general\" is the Squish base of area general (line 8) too: two Squish "
                "areas cannot share one base\n" +
            m + "35: origin text of 70 characters: 60 at most\n" +
            m + "43: note: Path \"spool/msgbase/muffin\": the Squish base has no files yet; Maximus makes them "
                "when the area is first used\n" +
            m + "44: keyword \"Colour\" is not one the form knows\n" +
            m + "46: \"Style\" line outside any MsgArea block\n" +
            m + "47: End MsgArea without a MsgArea line before it\n" +
            m + "49: area name \"an.area.name.that.runs.on.well.past.the.sixty.four.characters.of.a.name\" has 71 "
                "characters: 64 at most\n" +
            f + "16: Type word \"Bogus\" is not one the form knows\n" +
            f + "21: Download directory \"file/util/linux/\" does not exist (looked for ../unix/file/util/linux/)\n" +
            f + "22: FileList file \"file/util/linux.bbs\" does not exist (looked for ../unix/file/util/linux.bbs)\n" +
            f + "25: FileDivisionEnd without a FileDivisionBegin before it\n" +
            f + "35: FileDivisionBegin archive has no FileDivisionEnd before the end of the file\n" +
            f + "36: area old (line 36) has no End FileArea line\n" +
            "../unix/etc/msgarea.ctl: 6 areas, ../unix/etc/filearea.ctl: 5 areas, 19 findings, 1 note\n");

  Outcome msgs = Quorvel({"-C", "work", "list", "--format", "json", "messages"});
  EXPECT_EQ(msgs.status, 0);
  EXPECT_EQ(std::count(msgs.out.begin(), msgs.out.end(), '\n'), 8) << msgs.out;  // the brackets and 6 areas
  for (const char* whole :
       {"{\"Position\": 1, \"Division\": \"local\", \"AreaName\": \"general\", \"MsgInfo\": \"General chat about "
        "everything under the sun, and much more of it\"",
        "\"RenumDays\": \"1000\"", "\"RenumMax\": \"lots\"", "\"AttachPath\": \"spool/attach\"",
        "\"Origin\": \"1:234/5 . A board that tells its callers a great deal more than sixty characters\"",
        "\"OtherStyle\": \"Hidden\", \"OtherLines\": [\"Colour yellow\"]",
        "\"AreaName\": \"an.area.name.that.runs.on.well.past.the.sixty.four.characters.of.a.name\""})
    EXPECT_NE(msgs.out.find(whole), std::string::npos) << whole;
  Outcome files = Quorvel({"-C", "work", "list", "--format", "json", "files"});
  EXPECT_EQ(files.status, 0);
  EXPECT_EQ(std::count(files.out.begin(), files.out.end(), '\n'), 7) << files.out;
  EXPECT_NE(files.out.find("\"Division\": \"util\", \"AreaName\": \"dos\""), std::string::npos) << files.out;
  EXPECT_NE(files.out.find("\"Type\": \"DateList Bogus\""), std::string::npos) << files.out;
}

// The same Unix board after --init: import --apply adds the echoes as new
// blocks at the end of etc/msgarea.ctl, in the board's path style and laid
// out as its blocks (their column of values, the blank line between them),
// every line before them byte for byte as it was; the
// editor's reader then has them as the areas after the board's six.
TEST_F(Program, AUnixBoardImportsEchoAreasTheEditorShows) {
  fs::copy(fs::path(QV_SOURCE_DIR) / "tests/commands/unix_board", "unix", fs::copy_options::recursive);
  fs::create_directory("work");
  ASSERT_EQ(Quorvel({"-C", "work", "--init", "../unix"}).status, 0);
  const std::string before = ReadFile("unix/etc/msgarea.ctl");
  WriteFile("work/echoes.na", "MUFFIN Tips again\nlocal.GENERAL The first area\nBOAT_TALK Boats\nLINUX Linux\n");

  Outcome o = Quorvel({"-C", "work", "import", "--apply", "work/echoes.na"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "work/echoes.na:1: MUFFIN is there already: area 5 has it as its name muffin\n"
            "work/echoes.na:2: local.GENERAL is there already: area 1 has it as its name local.general\n"
            "work/echoes.na:3: added BOAT_TALK as area 7, Path spool/msgbase/BOAT_TALK, lines 53 to 61 of "
            "../unix/etc/msgarea.ctl\n"
            "work/echoes.na:4: added LINUX as area 8, Path spool/msgbase/LINUX, lines 63 to 71 of "
            "../unix/etc/msgarea.ctl\n"
            "2 areas added, 2 already there, 0 skipped; ../unix/etc/msgarea.ctl written, the old one kept as "
            "../unix/etc/msgarea.bak\n");
  // Each its own base beside the default's (spool/msgbase/new), named by the
  // whole tag, with the default record's renumbering, as the editor adds
  // one: after a blank line, its values in the board's column.
  auto blockOf = [](const std::string& tag, const std::string& desc) {
    return "\nMsgArea " + tag + "\n    ACS         Normal\n    Desc        " + desc +
           "\n    Style       Squish Echo Pub Pvt\n    Path        spool/msgbase/" + tag + "\n    Tag         " + tag +
           "\n    Renum Days  90\n    Renum Max   500\nEnd MsgArea\n";
  };
  EXPECT_EQ(ReadFile("unix/etc/msgarea.ctl"), before + blockOf("BOAT_TALK", "Boats") + blockOf("LINUX", "Linux"));
  EXPECT_EQ(ReadFile("unix/etc/msgarea.bak"), before);

  Config cfg;
  cfg.MaximusPath = "unix/etc/";
  MsgAreaList msgs;
  FileAreaList files;
  PrivateWorkFiles work(msgs, files);
  QuietReport quiet;
  ReadMsgAreaCtl(cfg, msgs, quiet);
  ASSERT_TRUE(msgs.later.has_value());
  ASSERT_EQ(msgs.count, 8);
  std::vector<std::string> shown;
  for (int n = 7; n <= 8; ++n) {
    LoadRecord(msgs, n);
    const MsgAreaRecord& r = msgs.buffer;
    shown.push_back(std::string(TrimTrailingBlanks(r.AreaName.Get())) + " " + std::string(TrimTrailingBlanks(r.MsgName.Get())) +
                    " " + std::string(TrimTrailingBlanks(r.Path.Get())) + (r.EchoMail.IsSet() ? " echo" : ""));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"BOAT_TALK BOAT_TALK spool/msgbase/BOAT_TALK echo",
                                             "LINUX LINUX spool/msgbase/LINUX echo"}));
}

}  // namespace
}  // namespace qv::test
