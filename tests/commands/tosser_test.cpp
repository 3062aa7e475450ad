// quorvel tosser on a small board and the three forms of a tosser's list:
// the findings at their lines, what --apply adds to each side, and that a
// second apply changes nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

#include "commands_fixture.h"

namespace qv::test {
namespace {

// Later form, LF ends. Lines: LINUX's Path 10, OLDMSG's Style 14,
// LOCALONLY (no Tag: its name is its tag) opens at 18.
constexpr const char* kLaterBoard =
    "% message areas\n"
    "MsgArea FIDO\n\tStyle\tSquish Echo Pub\n\tPath\tmsg/fido\n\tTag\tFIDO_SYSOP\nEnd MsgArea\n\n"
    "MsgArea LINUX\n\tStyle\tSquish Echo Pub\n\tPath\tmsg/linux\nEnd MsgArea\n\n"
    "MsgArea OLDMSG\n\tStyle\t*.MSG Echo Pub\n\tPath\tmsg/old/\nEnd MsgArea\n\n"
    "MsgArea LOCALONLY\n\tStyle\tSquish Echo Pub\n\tPath\tmsg/only\nEnd MsgArea\n";

// The same areas in the earlier form, CR LF ends, DOS paths.
const std::string kEarlierBoard = Crlf({"% message areas", "Area FIDO", "EchoMail Msg\\Fido", "MsgName FIDO_SYSOP",
                                        "Type Squish", "End Area", "", "Area LINUX", "EchoMail Msg\\Linux",
                                        "MsgName LINUX", "Type Squish", "End Area", "", "Area OLDMSG",
                                        "EchoMail Msg\\Old\\", "MsgName OLDMSG", "Type *.MSG", "End Area", "",
                                        "Area LOCALONLY", "EchoMail Msg\\Only", "Type Squish", "End Area"});

// One echo missing on each side (NEWECHO, LOCALONLY), LINUX elsewhere,
// OLDMSG in Squish; a passthrough echo without an area.
struct ListCase {
  const char* name;
  const char* option;
  const char* main;                          // the list named, under max/
  std::map<std::string, std::string> files;  // under max/
  std::string echoFile;                      // where the echo lines are
  int oldLine;                               // OLDMSG's line there
  int newEchoLine;                           // NEWECHO's line there
  int addedAfter;                            // the line the new one follows
  std::string addedLine;
};

const ListCase kLists[] = {
    {"Squish", "--squish", "squish.cfg", {{"squish.cfg", "; Squish areas of the test board\r\n"
                                           "NetArea   NETMAIL   msg/netmail   -$\r\n"
                                           "Include echoes.cfg\r\n"},
                            {"echoes.cfg", ";  echoes\r\n"
                                           "EchoArea  FIDO_SYSOP\tmsg/fido        -$   1:2/3 1:2/4   ; sysops\r\n"
                                           "echoarea  LINUX     \tmsg/elsewhere   -$   1:2/3\r\n"
                                           "EchoArea  OLDMSG    \tmsg/old         -$   1:2/3\r\n"
                                           "EchoArea  NEWECHO   \tmsg/newecho     -$   1:2/3 1:2/4\r\n"
                                           "\r\n"
                                           "EchoArea  PASSME    \tmsg/pass        -0   1:2/3\r\n"}},
     "echoes.cfg", 4, 5, 7, "EchoArea  LOCALONLY\tmsg/only        -$   1:2/3 1:2/4"},
    {"AreasBbs", "--areas-bbs", "areas.bbs", {{"areas.bbs", "; AREAS.BBS of the test board\r\n"
                                               "Test Board * Testville!Test Sysop\r\n"
                                               "\r\n"
                                               "$msg/fido      FIDO_SYSOP   1:2/3 1:2/4\r\n"
                                               "$msg/elsewhere LINUX        1:2/3\r\n"
                                               "$msg/old       OLDMSG       1:2/3\r\n"
                                               "$msg/newecho   NEWECHO      1:2/3 1:2/4\r\n"
                                               "#msg/pass      PASSME       1:2/3\r\n"}},
     "areas.bbs", 6, 7, 8, "$msg/only      LOCALONLY    1:2/3 1:2/4"},
    {"Fidoconfig", "--fidoconfig", "fidoconfig", {{"fidoconfig", "# fidoconfig of the test board\n"
                                                   "EchoAreaDefaults -b Squish\n"
                                                   "include areas.d/echoes\n"},
                                    {"areas.d/echoes", "EchoArea FIDO_SYSOP msg/fido -g A -d \"Fido #1\" 2:1/1 # sysops\n"
                                                       "EchoArea LINUX msg/elsewhere -g A 2:1/1\n"
                                                       "EchoArea OLDMSG msg/old -g A 2:1/1\n"
                                                       "EchoArea NEWECHO msg/newecho -g A -d \"New echo\" 2:1/1\n"
                                                       "EchoArea PASSME passthrough -g A 2:1/1\n"}},
     "areas.d/echoes", 3, 4, 5, "EchoArea LOCALONLY msg/only -g A 2:1/1"},
};

// The case by its name in the test's name and messages.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class Tosser : public CommandBoard, public ::testing::WithParamInterface<ListCase> {
 protected:
  void TearDown() override {
    // The list and its backups are this board's own files.
    for (const auto& [name, bytes] : GetParam().files) {
      fs::remove("max/" + name);
      fs::path p = fs::path("max") / name;
      fs::remove(p.replace_extension(".bak"));
      if (p.extension().empty()) fs::remove(fs::path("max") / (name + ".bak"));
    }
    fs::remove_all("max/areas.d");
    CommandBoard::TearDown();
  }
  void WriteList() {
    fs::create_directories("max/areas.d");
    for (const auto& [name, bytes] : GetParam().files) WriteFile("max/" + name, bytes);
  }
  std::string MainList() const { return std::string("max/") + GetParam().main; }
  std::string ListAt(int line) const { return "max/" + GetParam().echoFile + ":" + std::to_string(line) + ": "; }
  std::string EchoFile() const { return ReadFile("max/" + GetParam().echoFile); }
  // The list file with one line put after line `after`, in its line ends.
  std::string WithLine(const std::string& bytes, int after, const std::string& line) const {
    std::string end = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::size_t at = 0;
    for (int n = 0; n < after; ++n) at = bytes.find('\n', at) + 1;
    return bytes.substr(0, at) + line + end + bytes.substr(at);
  }
  Outcome RunList(std::vector<std::string> more = {}) {
    std::vector<std::string> args{GetParam().option, MainList()};
    args.insert(args.end(), more.begin(), more.end());
    return Run(RunTosser, args);
  }
};

TEST_P(Tosser, TellsEachFindingAtItsLine) {
  Board(kLaterBoard);
  WriteList();
  Outcome o = RunList();
  EXPECT_EQ(o.status, 1) << o.out << o.err;
  for (const std::string& line :
       {ListAt(GetParam().newEchoLine) + "echo NEWECHO has no message area",
        std::string("max/msgarea.ctl:10: LINUX: Path msg/linux lies at "),
        "max/msgarea.ctl:14: OLDMSG: the area is *.MSG, but " + ListAt(GetParam().oldLine).substr(0, ListAt(GetParam().oldLine).size() - 2) + " keeps it as Squish",
        std::string("max/msgarea.ctl:18: echo area LOCALONLY is not carried by the tosser")})
    EXPECT_NE(("\n" + o.out).find("\n" + line), std::string::npos) << line << "\n" << o.out;
  EXPECT_NE(o.out.find(", 4 findings\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("PASSME"), std::string::npos) << "a passthrough echo without an area is in step";
}

TEST_P(Tosser, ApplyAddsOneLineEachSideThenOnlyTheDisagreementsRemain) {
  Board(kLaterBoard);
  WriteList();
  const std::string board = ReadFile("max/msgarea.ctl");
  const std::string list = EchoFile();

  Outcome dry = RunList();
  EXPECT_NE(dry.out.find("+" + GetParam().addedLine + "\n"), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("+MsgArea NEWECHO\n"), std::string::npos) << dry.out;
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), board);
  EXPECT_EQ(EchoFile(), list);

  Outcome o = RunList({"--apply"});
  EXPECT_EQ(o.status, 1) << o.out << o.err;  // the path and storage stay as they were
  EXPECT_EQ(EchoFile(), WithLine(list, GetParam().addedAfter, GetParam().addedLine));
  const std::string after = ReadFile("max/msgarea.ctl");
  ASSERT_TRUE(after.starts_with(board)) << after;
  std::string block = after.substr(board.size());
  // Laid out as the board's blocks: a blank line before it, a tab after each keyword.
  EXPECT_TRUE(block.starts_with("\nMsgArea NEWECHO\n")) << block;
  EXPECT_TRUE(block.ends_with("End MsgArea\n")) << block;
  for (const char* want : {"\tStyle\tSquish Echo", "\tPath\tmsg/newecho\n", "\tTag\tNEWECHO\n"})
    EXPECT_NE(block.find(want), std::string::npos) << want << "\n" << block;
  EXPECT_EQ(ReadFile("max/msgarea.bak"), board);

  Outcome again = RunList({"--apply"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), after);
  EXPECT_EQ(EchoFile(), WithLine(list, GetParam().addedAfter, GetParam().addedLine));
  EXPECT_NE(again.out.find("max/msgarea.ctl:10: LINUX: Path"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("max/msgarea.ctl:14: OLDMSG: the area is *.MSG"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find(", 2 findings\n"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("add"), std::string::npos) << again.out;
}

TEST_P(Tosser, ApplyWritesOnlyTheSideNamed) {
  Board(kLaterBoard);
  WriteList();
  const std::string board = ReadFile("max/msgarea.ctl");
  const std::string list = EchoFile();
  EXPECT_EQ(RunList({"--apply", "--to", "tosser"}).status, 1);
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), board);
  EXPECT_NE(EchoFile(), list);
  WriteList();
  EXPECT_EQ(RunList({"--apply", "--to=board"}).status, 1);
  EXPECT_NE(ReadFile("max/msgarea.ctl"), board);
  EXPECT_EQ(EchoFile(), list);
}

TEST_P(Tosser, ReadsAnEarlierFormBoardAtItsLines) {
  Board(kEarlierBoard);
  WriteList();
  Outcome o = RunList();
  EXPECT_EQ(o.status, 1);
  for (const char* line : {"\nmax/msgarea.ctl:9: LINUX: Path Msg\\Linux lies at ",
                           "\nmax/msgarea.ctl:17: OLDMSG: the area is *.MSG",
                           "\nmax/msgarea.ctl:20: echo area LOCALONLY is not carried"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
}

// Each step of the list's save failed in turn: the list stays as it was,
// with no backup and no temporary file beside it.
TEST_P(Tosser, AFailedSaveOfTheListLeavesItWhole) {
  const FileOp ops[] = {FileOp::Create, FileOp::Write, FileOp::Flush, FileOp::Close,
                        FileOp::Rename, FileOp::Link,  FileOp::Stat,  FileOp::Attr};
  Board(kLaterBoard);
  for (FileOp op : ops) {
    int failures = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(op)) + ", call " + std::to_string(nth));
      ASSERT_LT(nth, 100) << "never got through";
      WriteList();
      for (const auto& e : fs::recursive_directory_iterator("max"))
        if (e.path().extension() == ".bak") fs::remove(e.path());
      const std::string list = EchoFile();
      InjectFileFault(op, nth);
      Outcome o = RunList({"--apply", "--to", "tosser"});
      ClearFileFaults();
      if (EchoFile() != list) {
        EXPECT_EQ(o.status, 1) << o.err;
        break;  // the fault fell after the last call of its kind
      }
      ++failures;
      EXPECT_EQ(o.status, 2) << o.out;
      for (const auto& e : fs::recursive_directory_iterator("max")) {
        std::string name = e.path().filename().string();
        EXPECT_FALSE(name.ends_with(".$$$") || name.ends_with(".bak")) << "left behind: " << e.path();
      }
    }
    EXPECT_GT(failures, 0) << "operation " << static_cast<int>(op) << " never failed the save";
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, Tosser, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

class TosserBoard : public CommandBoard {
 protected:
  void TearDown() override {
    for (const char* f : {"max/squish.cfg", "max/squish.bak"}) fs::remove(f);
    CommandBoard::TearDown();
  }
};

// Without a file option the list is looked for where the board keeps it;
// none there is trouble that says where it looked.
TEST_F(TosserBoard, FindsTheListBesideTheControlFilesOrSaysWhereItLooked) {
  Board(kLaterBoard);
  Outcome none = Run(RunTosser, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no tosser's list found (looked for squish.cfg, areas.bbs or fidoconfig in max/"),
            std::string::npos)
      << none.err;
  WriteFile("max/squish.cfg", "EchoArea FIDO_SYSOP msg/fido -$\nEchoArea LINUX msg/linux -$\n"
                              "EchoArea OLDMSG msg/old/\nEchoArea LOCALONLY msg/only -$\n");
  Outcome o = Run(RunTosser, {});
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_TRUE(o.out.starts_with("max/squish.cfg: note: the tosser's list (squish.cfg)")) << o.out;
  EXPECT_NE(o.out.find("0 findings"), std::string::npos) << o.out;
}

// check tells the same findings, of kind tosser, unless --no-tosser.
TEST_F(TosserBoard, CheckTellsTheTosserFindings) {
  Board(kLaterBoard);
  WriteFile("max/squish.cfg", "EchoArea FIDO_SYSOP msg/fido -$\nEchoArea LINUX msg/linux -$\n"
                              "EchoArea OLDMSG msg/old/\n");
  fs::create_directories("max/msg/fido");
  Outcome o = Run(RunCheck, {"--json"});
  EXPECT_NE(o.out.find("\"line\": 18, \"kind\": \"tosser\""), std::string::npos) << o.out;
  Outcome without = Run(RunCheck, {"--json", "--no-tosser"});
  EXPECT_EQ(without.out.find("tosser"), std::string::npos) << without.out;
  fs::remove_all("max/msg");
}

// The list is saved as a control file is: its mode and owner kept, a link
// the sysop made followed and kept, one another user made refused.
TEST_F(TosserBoard, TheListsSaveKeepsItsModeOwnerAndLinks) {
  Board(kLaterBoard);
  const std::string list = "EchoArea FIDO_SYSOP msg/fido -$\nEchoArea LINUX msg/linux -$\nEchoArea OLDMSG msg/old/\n";
  WriteFile("max/squish.cfg", list);
  ASSERT_EQ(::chmod("max/squish.cfg", 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown("max/squish.cfg", 65534, 65534), 0);
  }
  EXPECT_EQ(Run(RunTosser, {"--apply", "--to", "tosser"}).status, 0);
  struct stat st {};
  ASSERT_EQ(::stat("max/squish.cfg", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  EXPECT_EQ(ReadFile("max/squish.cfg"), list + "EchoArea LOCALONLY msg/only -$\n");

  fs::create_directory("real");
  WriteFile("real/squish.cfg", list);
  fs::remove("max/squish.cfg");
  fs::create_symlink(fs::absolute("real/squish.cfg"), "max/squish.cfg");
  EXPECT_EQ(Run(RunTosser, {"--apply", "--to", "tosser"}).status, 0);
  EXPECT_TRUE(fs::is_symlink("max/squish.cfg"));
  EXPECT_EQ(ReadFile("real/squish.cfg"), list + "EchoArea LOCALONLY msg/only -$\n");
  EXPECT_EQ(ReadFile("real/squish.bak"), list);

  if (root) {
    WriteFile("real/squish.cfg", list);
    ASSERT_EQ(::lchown("max/squish.cfg", 65534, 65534), 0);
    Outcome o = Run(RunTosser, {"--apply", "--to", "tosser"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(ReadFile("real/squish.cfg"), list);
  }
  fs::remove_all("real");
}

// The findings beyond a missing echo, each at its line: one place for two
// tags on either side, a tag twice in the list, an echo whose area is no
// echo area, an include that is not there, and a NetArea against the
// board's NetMail area. A list not read whole gets no line.
TEST_F(TosserBoard, TellsSharedPlacesTwiceTagsAndNoEchoAreas) {
  Board("MsgArea A\n\tStyle\tSquish Echo\n\tPath\tmsg/same\nEnd MsgArea\n"      // 1
        "MsgArea B\n\tStyle\tSquish Echo\n\tPath\tmsg/same\nEnd MsgArea\n"      // 5
        "MsgArea LOCAL\n\tStyle\tSquish Local\n\tPath\tmsg/local\nEnd MsgArea\n"  // 9
        "MsgArea MAIL\n\tStyle\tSquish Net\n\tPath\tmsg/mail\nEnd MsgArea\n"    // 13
        "MsgArea MISSING\n\tStyle\tSquish Echo\n\tPath\tmsg/missing\nEnd MsgArea\n");
  WriteFile("max/squish.cfg",
            "EchoArea A msg/same -$\nEchoArea B msg/same -$\nEchoArea LOCAL msg/local -$\n"
            "EchoArea a msg/same -$\nNetArea NETMAIL msg/elsewhere -$\nInclude gone.cfg\n"
            "EchoArea C msg/c -$\nEchoArea D msg/c -$\n");
  Outcome o = Run(RunTosser, {"--to", "tosser", "--apply"});
  EXPECT_EQ(o.status, 2) << o.out << o.err;  // the list was not read whole
  for (const char* line :
       {"max/msgarea.ctl:7: B: Path msg/same is the place of A too (line 3)\n",
        "max/msgarea.ctl:9: LOCAL: max/squish.cfg:3 carries it as an echo, but the area is no echo area",
        "max/msgarea.ctl:15: MAIL: Path msg/mail lies at ",
        "max/squish.cfg:2: EchoArea B: msg/same is the place of A too (max/squish.cfg:1)\n",
        "max/squish.cfg:4: EchoArea a again: the tosser reads the first, at max/squish.cfg:1\n",
        "max/squish.cfg:6: the included file cannot be read: its areas are not known\n",
        "max/squish.cfg:8: EchoArea D: msg/c is the place of C too (max/squish.cfg:7)\n"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  EXPECT_NE(o.err.find("an included file was not read"), std::string::npos) << o.err;
  EXPECT_EQ(ReadFile("max/squish.cfg").find("MISSING"), std::string::npos);
}

// Notes, no findings: a passthrough echo with an area, and a purge that
// differs from the area's Renum (one set alone is enough).
TEST_F(TosserBoard, NotesAPassthroughWithAnAreaAndADifferentPurge) {
  Board("MsgArea FIDO\n\tStyle\tSquish Echo\n\tPath\tmsg/fido\n\tRenum Max 500\nEnd MsgArea\n"
        "MsgArea LINUX\n\tStyle\tSquish Echo\n\tPath\tmsg/linux\n\tRenum Days 30\nEnd MsgArea\n");
  WriteFile("max/squish.cfg", "EchoArea FIDO msg/fido -$m200 -$d60 1:2/3\nEchoArea LINUX msg/linux -0 1:2/3\n");
  Outcome o = Run(RunTosser, {});
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("max/msgarea.ctl:1: note: FIDO: the area's Renum and max/squish.cfg:1's purge differ "
                       "(messages 500 against 200)\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("max/squish.cfg:2: note: echo LINUX passes through the tosser without a base, yet has a "
                       "message area (max/msgarea.ctl:6)\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("0 findings, 2 notes"), std::string::npos) << o.out;
  Outcome json = Run(RunTosser, {"--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("{\"file\": \"max/squish.cfg\", \"echoes\": 2, \"lines\": 2}"), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"line\": 1, \"kind\": \"purge\", \"severity\": \"note\""), std::string::npos)
      << json.out;
}

// A board's path on a DOS drive is compared where --drive places the
// drive, and noted as not compared where nothing does.
TEST_F(TosserBoard, ComparesDrivePathsThroughDrive) {
  Board(Crlf({"Area FIDO", "EchoMail C:\\MAX\\MSG\\FIDO", "MsgName FIDO", "Type Squish", "End Area"}));
  fs::create_directories("dosc/max/msg");
  WriteFile("max/squish.cfg", "EchoArea FIDO " + (fs::current_path() / "dosc/max/msg/fido").string() + " -$\n");
  Outcome without = Run(RunTosser, {});
  EXPECT_EQ(without.status, 0) << without.out;
  EXPECT_NE(without.out.find("max/msgarea.ctl:2: note: 1 path on drive C: not compared: give --drive C=DIR\n"),
            std::string::npos)
      << without.out;
  Outcome with = Run(RunTosser, {"--drive", "C=dosc"});
  EXPECT_EQ(with.status, 0) << with.out;
  EXPECT_EQ(with.out.find("drive"), std::string::npos) << with.out;
  WriteFile("max/squish.cfg", "EchoArea FIDO " + (fs::current_path() / "dosc/max/msg/other").string() + " -$\n");
  Outcome other = Run(RunTosser, {"--drive", "c=dosc"});
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.out.find("max/msgarea.ctl:2: FIDO: Path C:\\MAX\\MSG\\FIDO lies at "), std::string::npos)
      << other.out;
  fs::remove_all("dosc");
}

TEST_F(TosserBoard, RefusesWhatItCannotDo) {
  Board(kLaterBoard);
  WriteFile("max/squish.cfg", "EchoArea A msg/a -$\n");
  EXPECT_EQ(Run(RunTosser, {"--to", "board"}).status, 2);
  EXPECT_EQ(Run(RunTosser, {"--apply", "--to", "nowhere"}).status, 2);
  EXPECT_EQ(Run(RunTosser, {"--squish", "max/squish.cfg", "--areas-bbs", "max/squish.cfg"}).status, 2);
  Outcome missing = Run(RunTosser, {"--squish", "max/nothing.cfg"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace qv::test
