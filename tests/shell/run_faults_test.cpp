// Every file operation of a whole run, failed one at a time. A failed start
// or screen ends the run with the failure; a failed control-file save shows
// its notice and the run goes on; a failed quorvel.cfg save ends the run.
// After each, every control file and quorvel.cfg is complete (the old one or
// the new one, byte for byte) and no temporary file is left. And a save
// that a termination signal meets at any of its steps is finished first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "board_fixture.h"
#include "files/dos_files.h"
#include "files/safe_save.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Title; message areas left with a save; the key after the "y" closes a
// failure notice or, after a good save, only redraws the menu; the same for
// the file areas; Setup left with a save; Esc leaves the program.
constexpr std::string_view kEarlierKeys = "x\r\x1byx" "P\r\x1byx" "PP\r\x1by" "\x1b";
// On a later-form board a save with no change writes nothing, so each
// browser appends an area first; the message areas' one then moves before
// the first area (the position holds one: Enter answers Yes), so the save
// carries a block as well as adding one.
constexpr std::string_view kLaterKeys = "x\rAm1\r\r\x1byx" "P\rA\x1byx" "PP\r\x1by" "\x1b";

// The run's keys and which board it runs on; the tests below run both.
std::string_view kKeys = kEarlierKeys;
bool gLaterBoard = false;
struct OnBoard {
  explicit OnBoard(bool later) {
    gLaterBoard = later;
    kKeys = later ? kLaterKeys : kEarlierKeys;
  }
  ~OnBoard() {
    gLaterBoard = false;
    kKeys = kEarlierKeys;
  }
};
constexpr const char* kFault = "Disk full";

enum class Phase { Start, Screens, MsgSave, FileSave, CfgSave, Exit };
const char* const kPhaseNames[] = {"start", "screens", "msgarea.ctl save", "filearea.ctl save",
                                   "quorvel.cfg save", "exit"};
const char* const kOpNames[] = {"Open",   "Create", "Read", "Write", "Flush", "Close",
                                "Rename", "Remove", "Link", "Stat",  "Attr",  "SyncDir"};

// The key index of the nth "y" (from 1): the save runs right after it is read.
std::size_t NthYes(int nth) {
  std::size_t at = 0;
  for (int i = 0; i < nth; ++i) at = kKeys.find('y', i == 0 ? 0 : at + 1);
  return at;
}

// The three files the run saves, with their backups.
struct Saved {
  const char* file;
  const char* backup;
  Phase save;
};
const Saved kSaved[] = {
    {"max/msgarea.ctl", "max/msgarea.bak", Phase::MsgSave},
    {"max/filearea.ctl", "max/filearea.bak", Phase::FileSave},
    {"quorvel.cfg", "quorvel.bak", Phase::CfgSave},
};

// The board as the run finds it. Every file differs from what a save writes:
// a comment the writers drop, and LF line ends where quorvel.cfg gets CR LF;
// on the later-form board the areas the browsers append.
std::map<std::string, std::string> OldBoard() {
  std::string cfg;
  for (const std::string& line : test::ConfigLines()) cfg += line + "\n";
  if (gLaterBoard)
    return {
        {"max/msgarea.ctl",
         "% the old file\nMsgDivisionBegin all Normal . All\nMsgArea GENERAL\n\tACS Normal\n\tDesc General talk\n"
         "\tStyle Squish Local Audit\n\tOwner Sysop\nEnd MsgArea\nMsgDivisionEnd\n"},
        {"max/filearea.ctl", "% the old file\r\nFileArea UP\r\n  Desc Uploads\r\n  Type CD\r\nEnd FileArea\r\n"},
        {"quorvel.cfg", cfg},
    };
  return {
      {"max/msgarea.ctl", std::string("% the old file\r\n") + test::kMsgAreaCtl},
      {"max/filearea.ctl", std::string("% the old file\r\n") + test::kFileAreaCtl},
      {"quorvel.cfg", cfg},
  };
}

constexpr const char* kOldBackup = "an older generation\r\n";

// With a backup of each, so that a save really removes one.
void WriteOldBoard() {
  test::WriteBoard();
  for (const auto& [name, bytes] : OldBoard()) WriteFile(name, bytes);
  for (const Saved& s : kSaved) WriteFile(s.backup, kOldBackup);
}

struct TracedOp {
  FileOp op;
  int nth;  // its call number among the run's calls of op
  std::string name;
  Phase phase;
  bool held;  // the ending signals held: the save proper, past its checks
};

bool EndingSignalsAreHeld() {
  sigset_t now;
  ::sigprocmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, SIGTERM) == 1;
}

bool IsImage(std::string_view name) { return name.size() > 4 && name.substr(name.size() - 4) == ".bsv"; }

Phase PhaseOf(std::size_t keysRead, std::string_view name) {
  if (keysRead == 0) return Phase::Start;
  if (keysRead == kKeys.size()) return Phase::Exit;
  // After a "y" the save runs, then the menu is drawn again.
  if (!IsImage(name)) {
    if (keysRead == NthYes(1) + 1) return Phase::MsgSave;
    if (keysRead == NthYes(2) + 1) return Phase::FileSave;
    if (keysRead == NthYes(3) + 1) return Phase::CfgSave;
  }
  return Phase::Screens;
}

// The file a failure of the op is reported with: a save reports the file
// saved rather than its temporary file.
std::string ReportedName(const std::string& name) {
  const std::pair<const char*, const char*> temps[] = {
      {"max\\msgarea.$$$", "max\\msgarea.ctl"},
      {"max\\filearea.$$$", "max\\filearea.ctl"},
      {"quorvel.$$$", "quorvel.cfg"},
  };
  for (const auto& [temp, target] : temps)
    if (name == temp) return target;
  return name;
}

struct RunResult {
  bool failed = false;
  Failure failure{""};
  std::vector<Screen> seen;
};

// One whole run on the board in the working directory.
RunResult RunBoard(std::vector<TracedOp>* trace = nullptr) {
  ScriptIo io;
  io.Type(kKeys);
  RunResult run;
  {
    Session st;
    st.con.io = &io;
    std::map<FileOp, int> calls;
    if (trace)
      WatchFileOps([&](FileOp op, std::string_view name) {
        trace->push_back({op, ++calls[op], std::string(name), PhaseOf(io.seen.size(), name), EndingSignalsAreHeld()});
      });
    try {
      RunProgram(st);
    } catch (const Failure& f) {
      run.failed = true;
      run.failure = f;
    }
    WatchFileOps(nullptr);
  }
  run.seen = io.seen;
  return run;
}

std::vector<std::string> TempFilesLeft() {
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator("."))
    if (e.path().extension() == ".$$$") left.push_back(e.path().string());
  return left;
}

class RunFaults : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearFileFaults();
    WatchFileOps(nullptr);
  }
};

// The clean run: what it touches, in order, and what it saves.
struct CleanRun {
  std::vector<TracedOp> trace;
  std::map<std::string, std::string> fresh;  // the saved files
  std::map<Phase, std::size_t> lastOf;       // the last operation of each phase
};

void RunClean(CleanRun& c) {
  {
    test::TempDir dir;
    WriteOldBoard();
    RunResult clean = RunBoard(&c.trace);
    ASSERT_FALSE(clean.failed) << clean.failure.what();
    for (const Saved& s : kSaved) c.fresh[s.file] = ReadFile(s.file);
  }
  const std::map<std::string, std::string> old = OldBoard();
  for (const Saved& s : kSaved) ASSERT_NE(c.fresh[s.file], old.at(s.file)) << s.file;
  // The later form's saves keep the old lines and add the appended areas' blocks.
  if (gLaterBoard)
    for (const char* ctl : {"max/msgarea.ctl", "max/filearea.ctl"}) {
      const std::string& was = old.at(ctl);
      ASSERT_EQ(c.fresh[ctl].substr(0, was.find('\n') + 1), was.substr(0, was.find('\n') + 1)) << ctl;
      ASSERT_NE(c.fresh[ctl].find("End "), std::string::npos) << c.fresh[ctl];
    }
  // The appended message area was carried before GENERAL, in its division.
  if (gLaterBoard) {
    const std::string& msg = c.fresh["max/msgarea.ctl"];
    ASSERT_LT(msg.find("End MsgArea"), msg.find("MsgArea GENERAL")) << msg;
    ASSERT_LT(msg.find("MsgDivisionBegin"), msg.find("MsgArea")) << msg;
  }
  for (std::size_t i = 0; i < c.trace.size(); ++i) c.lastOf[c.trace[i].phase] = i;
  for (Phase p : {Phase::Start, Phase::MsgSave, Phase::FileSave, Phase::CfgSave, Phase::Exit})
    ASSERT_TRUE(c.lastOf.count(p)) << "the clean run has no " << kPhaseNames[static_cast<int>(p)];
}

std::string Described(const TracedOp& t) {
  return std::string(kOpNames[static_cast<int>(t.op)]) + " #" + std::to_string(t.nth) + " (" + t.name + ", " +
         kPhaseNames[static_cast<int>(t.phase)] + ")";
}

void EveryOperationFailedInTurn() {
  CleanRun clean;
  ASSERT_NO_FATAL_FAILURE(RunClean(clean));
  const std::vector<TracedOp>& trace = clean.trace;
  std::map<std::string, std::string>& fresh = clean.fresh;
  std::map<Phase, std::size_t>& lastOf = clean.lastOf;
  const std::map<std::string, std::string> old = OldBoard();
  // Each of the three saves syncs its directory once its new name stands.
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const TracedOp& t) { return t.op == FileOp::SyncDir; }), 3);

  for (std::size_t i = 0; i < trace.size(); ++i) {
    const TracedOp& t = trace[i];
    const bool goesOn = t.phase == Phase::MsgSave || t.phase == Phase::FileSave;
    // The new file is in place before its directory is synced: that save
    // is done, with a warning, and the run goes on as after a good one.
    const bool warned = t.op == FileOp::SyncDir;
    SCOPED_TRACE(Described(t));
    test::TempDir dir;
    WriteOldBoard();
    TakeSaveWarnings();
    InjectFileFault(t.op, t.nth, kFault);
    RunResult run = RunBoard();
    ClearFileFaults();
    const std::vector<std::string> warnings = TakeSaveWarnings();

    if (warned) {
      EXPECT_FALSE(run.failed) << run.failure.what();
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_TRUE(warnings[0].starts_with(t.name + ": saved, but its directory could not be synced (" + kFault + ")"))
          << warnings[0];
      for (const Screen& seen : run.seen)
        EXPECT_EQ(test::DumpScreen(seen).find("Save failed"), std::string::npos) << test::DumpScreen(seen);
    } else if (goesOn) {
      EXPECT_FALSE(run.failed) << run.failure.what();
      std::size_t noticeKey = NthYes(t.phase == Phase::MsgSave ? 1 : 2) + 1;
      ASSERT_GT(run.seen.size(), noticeKey);
      std::string notice = test::DumpScreen(run.seen[noticeKey], 11, 12);
      EXPECT_NE(notice.find(std::string("Save failed: ") + kFault), std::string::npos) << notice;
      EXPECT_NE(notice.find(ReportedName(t.name)), std::string::npos) << notice;
      EXPECT_FALSE(fs::exists("mtemp.dat"));  // the run went on to its end
    } else {
      EXPECT_TRUE(run.failed);
      EXPECT_EQ(run.failure.text, kFault);
      EXPECT_EQ(run.failure.file, ReportedName(t.name));
    }
    for (const Saved& s : kSaved) {
      // A save is done when the run got past it, or went on after another failed.
      bool done = warned || (t.phase != s.save && (i > lastOf[s.save] || goesOn));
      ASSERT_TRUE(fs::exists(s.file)) << s.file;
      EXPECT_EQ(ReadFile(s.file), done ? fresh[s.file] : old.at(s.file)) << s.file;
      // Undone, the save may have dropped the older backup already.
      if (done) {
        EXPECT_EQ(ReadFile(s.backup), old.at(s.file)) << s.backup;
      } else if (fs::exists(s.backup)) {
        EXPECT_EQ(ReadFile(s.backup), kOldBackup) << s.backup;
      }
    }
    EXPECT_EQ(TempFilesLeft(), std::vector<std::string>{});
    if (!warned) {
      EXPECT_EQ(warnings, std::vector<std::string>{});
    }
  }
}

TEST_F(RunFaults, EveryOperationOfAWholeRunFailedInTurn) { EveryOperationFailedInTurn(); }

TEST_F(RunFaults, EveryOperationOfAWholeRunOnALaterFormBoardFailedInTurn) {
  OnBoard later(true);
  EveryOperationFailedInTurn();
}

// A child process doing the whole run, sent SIGTERM (as at a shutdown) just
// as the run asks for operation `at` of the clean run's trace. The exit
// status says how it ended.
int RunTerminatedAt(std::size_t at) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ScriptIo io;
    io.Type(kKeys);
    Session st;
    st.con.io = &io;
    std::size_t seen = 0;
    WatchFileOps([&](FileOp, std::string_view) {
      if (seen++ == at) std::raise(SIGTERM);
    });
    try {
      RunProgram(st);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// SIGTERM has its default action here: without the save holding it back, it
// would end the process between two steps, say with the old control file
// already renamed to the backup and the new one not yet in its place.
void TerminationAtEveryStepOfASave() {
  CleanRun clean;
  ASSERT_NO_FATAL_FAILURE(RunClean(clean));
  const std::map<std::string, std::string> old = OldBoard();
  for (std::size_t i = 0; i < clean.trace.size(); ++i) {
    const TracedOp& t = clean.trace[i];
    if (t.phase != Phase::MsgSave && t.phase != Phase::FileSave && t.phase != Phase::CfgSave) continue;
    SCOPED_TRACE(Described(t));
    test::TempDir dir;
    WriteOldBoard();
    int status = RunTerminatedAt(i);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    for (const Saved& s : kSaved) {
      // The save under way is finished; the ones after it never start, nor
      // does one whose checks before it were cut short.
      bool done = i > clean.lastOf[s.save] || (t.phase == s.save && t.held);
      EXPECT_EQ(ReadFile(s.file), done ? clean.fresh[s.file] : old.at(s.file)) << s.file;
    }
    EXPECT_EQ(TempFilesLeft(), std::vector<std::string>{});
  }
}

TEST_F(RunFaults, TerminationAtEveryStepOfASaveWaitsForTheSaveToFinish) { TerminationAtEveryStepOfASave(); }

TEST_F(RunFaults, TerminationOnALaterFormBoardWaitsForTheSaveToFinish) {
  OnBoard later(true);
  TerminationAtEveryStepOfASave();
}

}  // namespace
}  // namespace qv
