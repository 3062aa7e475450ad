// A save that fails at any step leaves the board a complete control file,
// no half-written file, and tells the operator.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ctl_fixture.h"
#include "files/safe_save.h"
#include "later_board.h"
#include "later_fixture.h"
#include "support/script_io.h"
#include "ctl/area_codec.h"
#include "ctl/division_edits.h"
#include "division_board.h"
#include "toml_board.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct Step {
  const char* what;
  FileOp op;
  int nth;
  bool noLinks = false;  // on a file system without hard links
};

const Step kSteps[] = {
    {"follow the control file's name", FileOp::Stat, 1},
    {"look at the old file", FileOp::Stat, 2},
    {"create the temporary file", FileOp::Create, 1},
    {"write it", FileOp::Write, 1},
    {"give it the old file's mode and owner", FileOp::Attr, 1},
    {"flush it", FileOp::Flush, 1},
    {"look at it", FileOp::Stat, 3},
    {"close it", FileOp::Close, 1},
    {"read it back", FileOp::Open, 1},
    {"make sure the temporary name is still ours", FileOp::Stat, 4},
    {"remove the old backup", FileOp::Remove, 1},
    {"link the control file to the backup", FileOp::Link, 1},
    {"rename the temporary file over the control file", FileOp::Rename, 1},
    {"without links: rename the control file to the backup", FileOp::Rename, 1, true},
    {"without links: rename the temporary file", FileOp::Rename, 2, true},
};

struct Kind {
  const char* ctl;
  const char* bak;
  const char* tmp;
  bool (CtlFixture::*write)(int);
};

const Kind kKinds[] = {
    {"max/msgarea.ctl", "max/msgarea.bak", "max/msgarea.$$$", &CtlFixture::WriteMsg},
    {"max/filearea.ctl", "max/filearea.bak", "max/filearea.$$$", &CtlFixture::WriteFiles},
};

// One save with the step's fault injected, its screen on io (a key ready
// for the failure box); whether it saved.
template <class Save>
bool SaveWithFault(Session& st, ScriptIo& io, const Step& s, Save save) {
  io.Type(" ");
  st.con = Console{};
  st.con.io = &io;
  if (s.noLinks) InjectFileFault(FileOp::Link, 1, kNoLinks);
  InjectFileFault(s.op, s.nth, "Disk full");
  bool saved = save();
  ClearFileFaults();
  return saved;
}

class SaveFaults : public CtlFixture {
 protected:
  void StoreAreas() {
    std::memset(&st.msgs.buffer, ' ', sizeof st.msgs.buffer);
    std::memset(&st.files.buffer, ' ', sizeof st.files.buffer);
    // Enough areas that the new file takes more than one write.
    for (int n = 1; n <= 2000; ++n) {
      st.msgs.buffer.AreaNum.Set(n);
      st.msgs.buffer.AreaName.Set("Message area " + std::to_string(n));
      StoreRecord(st.msgs, n);
      st.files.buffer.AreaNum.Set(n);
      st.files.buffer.AreaName.Set("File area " + std::to_string(n));
      StoreRecord(st.files, n);
    }
  }
};

TEST_F(SaveFaults, EveryStepKeepsACompleteControlFile) {
  StoreAreas();
  const std::string workBefore = ReadFile("mtemp.dat") + ReadFile("ftemp.dat");
  for (const Kind& k : kKinds) {
    for (const Step& s : kSteps) {
      std::string at = std::string(k.ctl) + ": " + s.what;
      WriteFile(k.ctl, "the old control file\r\n");
      WriteFile(k.bak, "the old backup\r\n");
      ScriptIo io;
      bool saved = SaveWithFault(st, io, s, [&] { return (this->*k.write)(2000); });
      EXPECT_FALSE(saved) << at;
      EXPECT_EQ(ReadFile(k.ctl), "the old control file\r\n") << at;
      EXPECT_FALSE(fs::exists(k.tmp)) << at;
      ASSERT_EQ(io.seen.size(), 1u) << at;
      std::string screen = DumpScreen(io.seen[0]);
      EXPECT_NE(screen.find("Save failed: Disk full"), std::string::npos) << at << "\n" << screen;
      EXPECT_EQ(io.Remaining(), 0u) << at;
    }
  }
  // Nothing of the areas was lost: a later save succeeds.
  EXPECT_EQ(ReadFile("mtemp.dat") + ReadFile("ftemp.dat"), workBefore);
  st.con.io = nullptr;
  ASSERT_TRUE(WriteMsg(2000));
  EXPECT_EQ(ReadFile("max/msgarea.bak"), "the old control file\r\n");
  EXPECT_EQ(ReadMsg(ReadFile("max/msgarea.ctl")), 2000);
}

constexpr const char* kLaterFileBoard =
    "% files\n"
    "FileDivisionBegin up Normal . Uploads\n"
    "FileArea NEW\n"
    "\tACS\tNormal\n"
    "\tDesc\tNew files\n"
    "\tType\tSlow Staged\n"
    "End FileArea\n"
    "FileDivisionEnd\n";

// The same steps on later-form files, each with one description changed:
// every failure leaves the old bytes, the list keeps the document it was
// read from, and the save after them writes the one line changed.
TEST_F(SaveFaults, LaterFormEveryStepKeepsTheOldFile) {
  for (const Kind& k : kKinds) {
    const bool msg = k.write == &CtlFixture::WriteMsg;
    const std::string old = msg ? kLaterMsgBoard : kLaterFileBoard;
    const int count = msg ? ReadMsg(old) : ReadFiles(old);
    if (msg) {
      LoadRecord(st.msgs, 1);
      st.msgs.buffer.MsgInfo.Set("Changed");
      StoreRecord(st.msgs, 1);
    } else {
      LoadRecord(st.files, 1);
      st.files.buffer.FileInfo.Set("Changed");
      StoreRecord(st.files, 1);
    }
    for (const Step& s : kSteps) {
      std::string at = std::string(k.ctl) + ": " + s.what;
      WriteFile(k.ctl, old);
      ScriptIo io;
      bool saved = SaveWithFault(st, io, s, [&] { return (this->*k.write)(count); });
      EXPECT_FALSE(saved) << at;
      EXPECT_EQ(ReadFile(k.ctl), old) << at;
      EXPECT_FALSE(fs::exists(k.tmp)) << at;
      EXPECT_EQ(io.Remaining(), 0u) << at;
    }
    st.con = Console{};
    ASSERT_TRUE((this->*k.write)(count));
    std::vector<std::string> diff = LineDiff(old, ReadFile(k.ctl));
    ASSERT_EQ(diff.size(), 2u) << k.ctl;
    EXPECT_NE(diff[1].find("Changed"), std::string::npos) << diff[1];
    EXPECT_EQ(ReadFile(k.bak), old);
  }
}

// The same steps on a save of division edits (fido renamed, a new
// division at the top level): every failure leaves the old bytes, and the
// save after them writes the division lines alone.
TEST_F(SaveFaults, DivisionEditsEveryStepKeepsTheOldFile) {
  const int count = ReadMsg(kDivisionBoard);
  AreaDivision fido = st.msgs.divisions.all[static_cast<std::size_t>(st.msgs.divisions.FindWhole("fido"))];
  fido.name = "fidonet";
  ASSERT_EQ(ChangeDivision(st.msgs, st.msgs.divisions.FindWhole("fido"), fido), "");
  ASSERT_EQ(CreateDivision(st.msgs, AreaDivision{.name = "extra", .acs = "SysOp", .description = "More"}), "");
  for (const Step& s : kSteps) {
    WriteFile("max/msgarea.ctl", kDivisionBoard);
    ScriptIo io;
    bool saved = SaveWithFault(st, io, s, [&] { return WriteMsg(count); });
    EXPECT_FALSE(saved) << s.what;
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), kDivisionBoard) << s.what;
    EXPECT_FALSE(fs::exists("max/msgarea.$$$")) << s.what;
    EXPECT_EQ(io.Remaining(), 0u) << s.what;
  }
  st.con = Console{};
  ASSERT_TRUE(WriteMsg(count));
  EXPECT_EQ(LineDiff(kDivisionBoard, ReadFile("max/msgarea.ctl")),
            (std::vector<std::string>{"-24 MsgDivisionBegin fido Normal . FidoNet\\n",
                                      "+MsgDivisionBegin fidonet Normal . FidoNet\\n", "+\\n",
                                      "+MsgDivisionBegin extra SysOp . More\\n", "+MsgDivisionEnd\\n"}));
  // The list is the file as saved: nothing more to write.
  EXPECT_FALSE(st.msgs.divisions.changed);
  EXPECT_EQ(st.msgs.divisions.FindWhole("fidonet.retro") >= 0, true);
}

// A later-form save that could not keep everything writes nothing at all
// and names what stands in the way.
TEST_F(SaveFaults, RefusedLaterSaveWritesNothing) {
  ReadMsg(kLaterMsgBoard);
  LoadRecord(st.msgs, 1);
  st.msgs.buffer.PublicOnly.Set(true);
  st.msgs.buffer.PrivateOnly.Set(true);
  StoreRecord(st.msgs, 1);
  ScriptIo io;
  io.Type(" ");
  st.con.io = &io;
  int steps = 0;
  WatchFileOps([&](FileOp op, std::string_view name) {
    if (op != FileOp::Read && op != FileOp::Write) ++steps;
    EXPECT_EQ(name.find("msgarea"), std::string_view::npos) << name;
  });
  EXPECT_FALSE(WriteMsg(3));
  WatchFileOps(nullptr);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), kLaterMsgBoard);
  EXPECT_FALSE(fs::exists("max/msgarea.bak"));
  ASSERT_EQ(io.seen.size(), 1u);
  std::string screen = DumpScreen(io.seen[0]);
  EXPECT_NE(screen.find("Not saved"), std::string::npos) << screen;
  EXPECT_NE(screen.find("GENERAL"), std::string::npos) << screen;
}

// The old file becomes the backup by a second name and the new one replaces
// it in one rename: at no step of the save is the control file missing.
TEST_F(SaveFaults, TheControlFileIsThereAtEveryStep) {
  StoreAreas();
  WriteFile("max/msgarea.ctl", "the old control file\r\n");
  WriteFile("max/msgarea.bak", "the old backup\r\n");
  int steps = 0;
  WatchFileOps([&](FileOp, std::string_view) {
    ++steps;
    EXPECT_TRUE(fs::exists("max/msgarea.ctl")) << "before step " << steps;
  });
  bool saved = WriteMsg(2000);
  WatchFileOps(nullptr);
  ASSERT_TRUE(saved);
  EXPECT_GT(steps, 5);
  EXPECT_EQ(ReadFile("max/msgarea.bak"), "the old control file\r\n");
  EXPECT_EQ(ReadMsg(ReadFile("max/msgarea.ctl")), 2000);
}

struct TracedStep {
  FileOp op;
  int nth;  // among the save's calls of op
  std::string name;
};

// Few, so that each read of the work file is a step of its own.
constexpr int kTracedAreas = 3;

// The operations of one good save of msgarea.ctl, in order; links refused
// when noLinks.
std::vector<TracedStep> TraceSave(CtlFixture& f, bool noLinks) {
  std::vector<TracedStep> trace;
  std::map<FileOp, int> calls;
  WriteFile("max/msgarea.ctl", "the old control file\r\n");
  if (noLinks) InjectFileFault(FileOp::Link, 1, kNoLinks);
  WatchFileOps([&](FileOp op, std::string_view name) { trace.push_back({op, ++calls[op], std::string(name)}); });
  bool saved = f.WriteMsg(kTracedAreas);
  WatchFileOps(nullptr);
  ClearFileFaults();
  EXPECT_TRUE(saved);
  return trace;
}

// Both ways of putting the new file in place, each of their steps failed in
// turn: the old file stays, whole; or, when only the directory could not be
// synced after the new file took its name, the save is done and warns.
TEST_F(SaveFaults, EveryStepOfBothWaysFailedInTurn) {
  StoreAreas();
  for (bool noLinks : {false, true}) {
    const std::vector<TracedStep> trace = TraceSave(*this, noLinks);
    const std::string fresh = ReadFile("max/msgarea.ctl");
    ASSERT_EQ(std::count_if(trace.begin(), trace.end(), [](const TracedStep& t) { return t.op == FileOp::SyncDir; }),
              1);
    for (const TracedStep& t : trace) {
      if (noLinks && t.op == FileOp::Link) continue;  // refused already
      std::string at = std::string(noLinks ? "without links: " : "with links: ") + t.name + " op " +
                       std::to_string(static_cast<int>(t.op)) + " #" + std::to_string(t.nth);
      WriteFile("max/msgarea.ctl", "the old control file\r\n");
      WriteFile("max/msgarea.bak", "the old backup\r\n");
      ScriptIo io;
      io.Type(" ");
      st.con = Console{};
      st.con.io = &io;
      TakeSaveWarnings();
      if (noLinks) InjectFileFault(FileOp::Link, 1, kNoLinks);
      InjectFileFault(t.op, t.nth, "Disk full");
      bool saved = WriteMsg(kTracedAreas);
      ClearFileFaults();
      std::vector<std::string> warnings = TakeSaveWarnings();
      EXPECT_FALSE(fs::exists("max/msgarea.$$$")) << at;
      if (t.op == FileOp::SyncDir) {
        EXPECT_TRUE(saved) << at;
        EXPECT_EQ(ReadFile("max/msgarea.ctl"), fresh) << at;
        EXPECT_EQ(ReadFile("max/msgarea.bak"), "the old control file\r\n") << at;
        ASSERT_EQ(warnings.size(), 1u) << at;
        EXPECT_EQ(warnings[0], "MAX\\msgarea.ctl: saved, but its directory could not be synced (Disk full); a power "
                               "cut soon after could still undo the save")
            << at;
        EXPECT_EQ(io.Remaining(), 1u) << at;  // no notice
        continue;
      }
      EXPECT_FALSE(saved) << at;
      EXPECT_EQ(ReadFile("max/msgarea.ctl"), "the old control file\r\n") << at;
      EXPECT_TRUE(warnings.empty()) << at;
      ASSERT_EQ(io.seen.size(), 1u) << at;
      std::string screen = DumpScreen(io.seen[0]);
      EXPECT_NE(screen.find("Save failed: Disk full"), std::string::npos) << at << "\n" << screen;
    }
  }
}

// Without links the control file is without its name between the two
// renames. A file another program puts there meanwhile is never replaced:
// the save fails, naming it, and neither the old areas (now the backup)
// nor the new ones (left in the temporary file) are lost.
TEST_F(SaveFaults, WithoutLinksAFileThatAppearsUnderTheNameIsKept) {
  StoreAreas();
  WriteFile("max/msgarea.ctl", "the old control file\r\n");
  ScriptIo io;
  io.Type(" ");
  st.con.io = &io;
  InjectFileFault(FileOp::Link, 1, kNoLinks);
  WatchFileOps([](FileOp op, std::string_view name) {
    if (op == FileOp::Rename && name == "MAX\\msgarea.$$$") WriteFile("max/msgarea.ctl", "another program's\r\n");
  });
  bool saved = WriteMsg(3);
  WatchFileOps(nullptr);
  ClearFileFaults();
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), "another program's\r\n");
  EXPECT_EQ(ReadFile("max/msgarea.bak"), "the old control file\r\n");
  std::string kept = ReadFile("max/msgarea.$$$");
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 9);
  ASSERT_EQ(io.seen.size(), 1u);
  std::string screen = DumpScreen(io.seen[0]);
  EXPECT_NE(screen.find("Save failed: File already exists"), std::string::npos) << screen;
  EXPECT_NE(screen.find("MAX\\msgarea.ctl"), std::string::npos) << screen;
}

// Without links, when the new file cannot take its name and the old one
// cannot be put back either, the complete new file is kept, not removed.
TEST_F(SaveFaults, DoubleFailureKeepsTheNewFile) {
  StoreAreas();
  WriteFile("max/msgarea.ctl", "the old control file\r\n");
  ScriptIo io;
  io.Type(" ");
  st.con.io = &io;
  InjectFileFault(FileOp::Link, 1, kNoLinks);
  InjectFileFault(FileOp::Rename, 2);
  InjectFileFault(FileOp::Rename, 3);
  EXPECT_FALSE(WriteMsg(3));
  ClearFileFaults();
  EXPECT_EQ(ReadFile("max/msgarea.bak"), "the old control file\r\n");
  std::string kept = ReadFile("max/msgarea.$$$");
  EXPECT_EQ(kept.substr(0, 5), "Area ");
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 9);
  EXPECT_EQ(io.seen.size(), 1u);
}

// A real failure, not an injected one: the directory is gone.
TEST_F(SaveFaults, MissingDirectoryIsReportedWithTheControlFile) {
  StoreAreas();
  st.cfg.MaximusPath = "NOWHERE\\";
  ScriptIo io;
  io.Type("x");
  st.con.io = &io;
  EXPECT_FALSE(WriteMsg(1));
  ASSERT_EQ(io.seen.size(), 1u);
  std::string screen = DumpScreen(io.seen[0]);
  EXPECT_NE(screen.find("Save failed: Path not found"), std::string::npos) << screen;
  EXPECT_NE(screen.find("NOWHERE\\msgarea.ctl"), std::string::npos) << screen;
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A board of the fork: its TOML area files under the board's root.
class ForkBoardSave : public CtlFixture {
 protected:
  static constexpr const char* kMsgToml = "max/config/areas/msg/areas.toml";
  static constexpr const char* kMsgBak = "max/config/areas/msg/areas.toml.bak";
  static constexpr const char* kMsgTmp = "max/config/areas/msg/areas.toml.$$$";
  void SetUp() override {
    CtlFixture::SetUp();
    fs::create_directories("max/config/areas/msg");
    fs::create_directories("max/config/areas/file");
  }
  int ReadToml(const std::string& msgs) {
    WriteFile(kMsgToml, msgs);
    st.msgs.count = 0;
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    return st.msgs.count;
  }
  // Each step of a save of the list failed in turn, over the shipped file:
  // every one leaves it as it was and no temporary file.
  void EveryStepKeepsTheShippedFile(int count) {
    for (const Step& s : kSteps) {
      WriteFile(kMsgToml, kShippedMsgToml);
      ScriptIo io;
      bool saved = SaveWithFault(st, io, s, [&] { return WriteMsg(count); });
      EXPECT_FALSE(saved) << s.what;
      EXPECT_EQ(ReadFile(kMsgToml), kShippedMsgToml) << s.what;
      EXPECT_FALSE(fs::exists(kMsgTmp)) << s.what;
      EXPECT_EQ(io.Remaining(), 0u) << s.what;
    }
    st.con = Console{};
  }
  void ChangeDescription(int n, const char* text) {
    LoadRecord(st.msgs, n);
    st.msgs.buffer.MsgInfo.Set(text);
    StoreRecord(st.msgs, n);
  }
};

TEST_F(ForkBoardSave, ReadFromTomlAndSavedLosingNothing) {
  WriteFile("max/msgarea.ctl", "Area OLD\r\nEnd Area\r\n");  // not what a fork board reads
  ASSERT_EQ(ReadToml(kShippedMsgToml), 2);
  EXPECT_STREQ(CodecOf(st.msgs).name, "the fork's TOML");
  EXPECT_EQ(LaterValue(Msg(2).AreaName.Get()), "NET");
  // No change: nothing is written at all.
  ASSERT_TRUE(WriteMsg(2));
  EXPECT_EQ(ReadFile(kMsgToml), kShippedMsgToml);
  EXPECT_FALSE(fs::exists(kMsgBak));
  ChangeDescription(2, "Mail between boards");
  ASSERT_TRUE(WriteMsg(2));
  EXPECT_EQ(LineDiff(kShippedMsgToml, ReadFile(kMsgToml)),
            (std::vector<std::string>{"-19 description = \"NetMail\"\\n", "+description = \"Mail between boards\"\\n"}));
  EXPECT_EQ(ReadFile(kMsgBak), kShippedMsgToml);
  // The list is the file as saved: a second save of another change keeps the first.
  ChangeDescription(1, "Comments");
  ASSERT_TRUE(WriteMsg(2));
  EXPECT_NE(ReadFile(kMsgToml).find("description = \"Mail between boards\""), std::string::npos);
  EXPECT_NE(ReadFile(kMsgToml).find("description = \"Comments\""), std::string::npos);
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), "Area OLD\r\nEnd Area\r\n");
}

TEST_F(ForkBoardSave, InvalidTomlIsRefusedAtTheStartWithItsPlace) {
  const std::string bad = "[[area]]\nname = \"1\"\nstyle = [\"Squish\"\n";
  try {
    ReadToml(bad);
    FAIL() << "read";
  } catch (const TomlSyntaxError& e) {
    EXPECT_EQ(e.line, 3) << e.what();
    EXPECT_NE(e.file.find("areas.toml"), std::string::npos) << e.file;
  }
  EXPECT_EQ(ReadFile(kMsgToml), bad);
  EXPECT_FALSE(fs::exists(kMsgBak));
}

// The same steps as the control files', each with one description changed.
TEST_F(ForkBoardSave, EveryStepKeepsTheOldFile) {
  const int count = ReadToml(kShippedMsgToml);
  ChangeDescription(1, "Changed");
  EveryStepKeepsTheShippedFile(count);
  ASSERT_TRUE(WriteMsg(count));
  std::vector<std::string> diff = LineDiff(kShippedMsgToml, ReadFile(kMsgToml));
  ASSERT_EQ(diff.size(), 2u);
  EXPECT_EQ(diff[1], "+description = \"Changed\"\\n");
}

// The same steps with a division table renamed and one added.
TEST_F(ForkBoardSave, DivisionEditsEveryStepKeepTheOldFile) {
  const int count = ReadToml(kShippedMsgToml);
  AreaDivision local = st.msgs.divisions.all[0];
  local.name = "Home";
  ASSERT_EQ(ChangeDivision(st.msgs, 0, local), "");
  ASSERT_EQ(CreateDivision(st.msgs, AreaDivision{.name = "Echo", .acs = "Normal"}), "");
  EveryStepKeepsTheShippedFile(count);
  ASSERT_TRUE(WriteMsg(count));
  EXPECT_EQ(LineDiff(kShippedMsgToml, ReadFile(kMsgToml)),
            (std::vector<std::string>{"-34 name = \"Local Areas\"\\n", "+name = \"Home\"\\n", "+\\n", "+[[division]]\\n",
                                      "+name = \"Echo\"\\n", "+key = \"Echo\"\\n", "+description = \"\"\\n",
                                      "+acs = \"Normal\"\\n", "+display_file = \"\"\\n", "+level = 0\\n"}));
}

// After Setup pointed the path at a board of the other kind, a save never
// writes one kind's file with the other's lines, either way.
TEST_F(ForkBoardSave, NeverWritesOneKindOfBoardWithTheOther) {
  ReadToml(kShippedMsgToml);
  fs::create_directory("old");
  WriteFile("old/msgarea.ctl", "Area ONE\r\nEnd Area\r\n");
  st.cfg.MaximusPath = "OLD\\";
  EXPECT_THROW(SaveMsgAreaCtl(st.cfg, st.msgs), Failure);
  EXPECT_EQ(ReadFile("old/msgarea.ctl"), "Area ONE\r\nEnd Area\r\n");

  st.msgs.count = 0;
  ReadMsgAreaCtl(st.con, st.cfg, st.msgs);  // the control-file board's list
  EXPECT_FALSE(st.msgs.toml.has_value());
  st.cfg.MaximusPath = "MAX\\";
  EXPECT_THROW(SaveMsgAreaCtl(st.cfg, st.msgs), Failure);
  EXPECT_EQ(ReadFile(kMsgToml), kShippedMsgToml);
  EXPECT_FALSE(fs::exists(kMsgBak));
}

// The form a changed file on disk is in, as the save's question tells it:
// a fork board's file by its name, whatever its first lines hold.
TEST_F(ForkBoardSave, AFileOnDiskIsToldByItsForm) {
  WriteFile(kMsgToml, "# MsgArea is only a word in a comment\n[[area]]\nname = \"1\"\n");
  WriteFile("max/msgarea.ctl", "MsgArea ONE\nEnd MsgArea\n");
  DosFile toml = DosFile::OpenRead("MAX\\config\\areas\\msg\\areas.toml");
  DosFile ctl = DosFile::OpenRead("MAX\\msgarea.ctl");
  EXPECT_EQ(FormOfFile(toml), CtlForm::Toml);
  EXPECT_EQ(FormOfFile(ctl), CtlForm::Later);
  EXPECT_STREQ(NamesOf(CtlForm::Toml).name, "the fork's TOML");
}

// A save the fork's files have no place for writes nothing and says why.
TEST_F(ForkBoardSave, RefusedSaveWritesNothing) {
  ReadToml(kShippedMsgToml);
  LoadRecord(st.msgs, 1);
  st.msgs.buffer.MsgOverride.Set("MSG Browse Normal");
  StoreRecord(st.msgs, 1);
  ScriptIo io;
  io.Type(" ");
  st.con.io = &io;
  EXPECT_FALSE(WriteMsg(2));
  EXPECT_EQ(ReadFile(kMsgToml), kShippedMsgToml);
  EXPECT_FALSE(fs::exists(kMsgBak));
  ASSERT_EQ(io.seen.size(), 1u);
  std::string screen = DumpScreen(io.seen[0]);
  EXPECT_NE(screen.find("Override"), std::string::npos) << screen;
}

}  // namespace
}  // namespace qv::test
