// Signals while the program works, in a real terminal (tmux): a hang-up (a
// dropped SSH connection) or a termination ends it with the terminal
// restored, a non-zero status and no control file touched; a stop and
// continue resume the entry where it was. And a second copy started beside
// a running one stops at once with the terminal restored, leaving the first
// one's work alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/tmux_pane.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Eventually;
using test::RunShell;
using test::ReadFile;
using test::TempDir;
using test::Tmux;
using test::WriteFile;

constexpr const char* kMsgCtl =
    "Area General\r\nMsgInfo General talk\r\nLocal C:\\MSG\\GEN\\\r\nEnd Area\r\n\r\n"
    "Area Sysop\r\nMsgInfo To the sysop\r\nLocal C:\\MSG\\SYSOP\\\r\nEnd Area\r\n\r\n";
constexpr const char* kFileCtl = "Area Uploads\r\nDownload C:\\FILES\\UP\\\r\nEnd Area\r\n\r\n";

// Each image filled with a letter of its own, so the pane tells which is on view.
void WriteBoard(const fs::path& dir) {
  std::string cfg = dir.string() + "/\r\n";
  for (int i = 2; i <= 35; ++i) cfg += " \r\n";
  WriteFile("quorvel.cfg", cfg);
  WriteFile("msgarea.ctl", kMsgCtl);
  WriteFile("filearea.ctl", kFileCtl);
  const std::pair<const char*, char> images[] = {
      {"top.bsv", 'T'},   {"main.bsv", 'M'},  {"goodbye.bsv", 'G'}, {"setup.bsv", 'U'}, {"msg.bsv", 'm'},
      {"medit.bsv", 'e'}, {"mmove.bsv", 'v'}, {"file.bsv", 'f'},    {"fmove.bsv", 'w'}, {"help.bsv", 'h'},
  };
  for (const auto& [name, mark] : images) WriteFile(name, test::BlankImage(mark, 0x07));
}

std::map<std::string, std::string> BoardFiles() {
  std::map<std::string, std::string> files;
  for (const char* name : {"quorvel.cfg", "msgarea.ctl", "filearea.ctl"}) files[name] = ReadFile(name);
  return files;
}

// Row r (from 1) of the pane as text.
std::string Row(const Tmux& tmux, const std::string& session, int r) {
  std::istringstream in(tmux.Text(session));
  std::string line;
  for (int i = 1; std::getline(in, line); ++i)
    if (i == r) return line;
  return "";
}

bool RowHas(const Tmux& tmux, const std::string& session, int r, const std::string& text) {
  return Row(tmux, session, r).find(text) != std::string::npos;
}

// The program's pid, once its shell has noted it.
pid_t ProgramPid() {
  pid_t pid = 0;
  Eventually([&] {
    std::string s = ReadFile("qv.pid");
    pid = s.empty() ? 0 : static_cast<pid_t>(std::stol(s));
    return pid > 0;
  });
  return pid;
}

void SendKeys(const Tmux& tmux, const std::string& session, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) tmux("send-keys -t " + session + " " + k);
}

// Started in the directory and past the title screen to the main menu.
void StartToMenu(const Tmux& tmux, const fs::path& dir, const std::string& session) {
  test::StartInPane(tmux, dir, "LC_ALL=C.UTF-8", session);
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, session, 1, std::string(80, 'T')); })) << tmux.Text(session);
  SendKeys(tmux, session, {"Space"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, session, 11, "***"); })) << tmux.Text(session);
}

// What is on the screen when the signal comes: the keys from the main menu,
// and a row that shows it.
struct State {
  const char* name;
  std::vector<std::string> keys;
  int row;
  std::string shows;
};

const State kStates[] = {
    {"an entry", {"Enter", "Enter", "Enter"}, 11, "Area Name : "},
    {"a prompt", {"Enter", "Escape"}, 11, "Save Changes?"},
    {"the move list", {"Enter", "m"}, 22, "Move Area"},
    {"the help page", {"Enter", "/"}, 1, std::string(80, 'h')},
};

struct Ending {
  const char* name;
  int sig;
};

const Ending kEndings[] = {{"SIGHUP", SIGHUP}, {"SIGTERM", SIGTERM}};

TEST(SignalsInTmux, HangUpAndTerminationRestoreTheTerminalAndTouchNoFile) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  Tmux tmux;  // one server for the whole table
  int n = 0;
  for (const Ending& e : kEndings) {
    for (const State& s : kStates) {
      SCOPED_TRACE(std::string(e.name) + " on " + s.name);
      const std::string session = "c" + std::to_string(++n);
      TempDir dir;
      WriteBoard(dir.path());
      const auto before = BoardFiles();
      StartToMenu(tmux, dir.path(), session);
      SendKeys(tmux, session, s.keys);
      ASSERT_TRUE(Eventually([&] { return RowHas(tmux, session, s.row, s.shows); })) << tmux.Text(session);
      ::kill(ProgramPid(), e.sig);
      test::ExpectRestored(tmux, "QV-EXIT=" + std::to_string(128 + e.sig), session);
      EXPECT_EQ(BoardFiles(), before);
      EXPECT_FALSE(fs::exists("msgarea.bak"));
      tmux("kill-session -t " + session);
    }
  }
}

// Stopped in the middle of an entry, the program gives the shell its
// terminal back; continued, it repaints the whole screen and the entry goes
// on: what was typed before and after lands in the saved control file.
TEST(SignalsInTmux, StopAndContinueResumeTheEntry) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  Tmux tmux;
  TempDir dir;
  WriteBoard(dir.path());
  StartToMenu(tmux, dir.path(), "qv");
  SendKeys(tmux, "qv", {"Enter", "Enter", "Enter", "-l Ne"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "qv", 11, "Area Name : Ne"); })) << tmux.Text("qv");
  const pid_t pid = ProgramPid();

  ::kill(pid, SIGTSTP);
  // The shell reports the job stopped and goes on with its line.
  test::ExpectRestored(tmux, "Stopped", "qv");
  fs::remove("stty.txt");

  SendKeys(tmux, "qv", {"-l fg", "Enter"});
  ASSERT_TRUE(Eventually([&] { return tmux.Show("#{alternate_on}", "qv") == "1" && RowHas(tmux, "qv", 1, std::string(80, 'e')); }))
      << tmux.Text("qv");
  EXPECT_TRUE(RowHas(tmux, "qv", 11, "Area Name : Ne")) << tmux.Text("qv");
  EXPECT_TRUE(RowHas(tmux, "qv", 25, " Type the new value: it replaces the old one")) << tmux.Text("qv");

  // The rest of the name, then store the record, leave with a save, quit.
  SendKeys(tmux, "qv", {"-l 'w name'", "Enter"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "qv", 2, "New name"); })) << tmux.Text("qv");
  SendKeys(tmux, "qv", {"S", "Escape"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "qv", 11, "Save Changes?"); })) << tmux.Text("qv");
  SendKeys(tmux, "qv", {"y"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "qv", 11, "***"); })) << tmux.Text("qv");
  SendKeys(tmux, "qv", {"Escape"});
  ASSERT_TRUE(Eventually([&] { return tmux.Show("#{alternate_on}", "qv") == "0"; })) << tmux.Text("qv");
  SendKeys(tmux, "qv", {"-l 'echo FG=$?'", "Enter"});
  ASSERT_TRUE(Eventually([&] { return tmux.Text("qv", true).find("FG=0") != std::string::npos; }))
      << tmux.Text("qv", true);
  // Fields are written at their full width.
  const std::string saved = ReadFile("msgarea.ctl");
  const std::string first = saved.substr(0, saved.find("\r\n"));
  EXPECT_EQ(first.substr(0, first.find_last_not_of(' ') + 1), "Area New name") << saved;
  EXPECT_EQ(ReadFile("msgarea.bak"), kMsgCtl);
}

// Back in the main menu after fg: one key, no Enter after it, arrives
// only in raw mode; then the program is left and the fg's status and the
// terminal looked at.
void ExpectRawKeysThenQuit(const Tmux& tmux) {
  SendKeys(tmux, "qv", {"Down"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "qv", 13, "***"); })) << tmux.Text("qv");
  EXPECT_EQ(Row(tmux, "qv", 1), std::string(80, 'M'));
  SendKeys(tmux, "qv", {"Escape"});
  ASSERT_TRUE(Eventually([&] { return tmux.Show("#{alternate_on}", "qv") == "0"; })) << tmux.Text("qv");
  SendKeys(tmux, "qv", {"-l 'echo FG=$?; stty -a > stty.txt'", "Enter"});
  test::ExpectRestored(tmux, "FG=0", "qv");
}

// SIGSTOP gives the program no warning: the shell takes the terminal back
// into its cooked mode, and after fg the keys would echo and wait for
// Enter. The continue alone must set raw mode again and repaint.
TEST(SignalsInTmux, StopWithoutWarningThenContinueRestoresRawMode) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  Tmux tmux;
  TempDir dir;
  WriteBoard(dir.path());
  StartToMenu(tmux, dir.path(), "qv");
  const pid_t pid = ProgramPid();
  ::kill(pid, SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return tmux.Text("qv", true).find("Stopped") != std::string::npos; }))
      << tmux.Text("qv", true);
  fs::remove("stty.txt");
  // This shell leaves the terminal as the program had it; bash, as the
  // sysop's shell, would set its own cooked mode, and so does stty sane.
  // The line ends in LF: in raw mode Enter sends a CR alone.
  SendKeys(tmux, "qv", {"-l 'stty sane; fg'", "C-j"});
  ASSERT_TRUE(Eventually([&] { return tmux.Show("#{alternate_on}", "qv") == "1" && RowHas(tmux, "qv", 11, "***"); }))
      << tmux.Text("qv");
  ExpectRawKeysThenQuit(tmux);
}

// Stopped, continued with bg, then brought back with fg under the sysop's
// bash: the continue in the background must leave the terminal to bash
// (setting it up there would stop the job again and leave the fg nothing
// to do), and the fg must find raw mode set up.
TEST(SignalsInTmux, ContinuedInTheBackgroundThenBroughtBackTakesKeys) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "bash is not installed";
  Tmux tmux;
  TempDir dir;
  WriteBoard(dir.path());
  test::StartInPane(tmux, dir.path(), "LC_ALL=C.UTF-8", "qv", "bash --norc --noprofile -i");
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "qv", 1, std::string(80, 'T')); })) << tmux.Text("qv");
  SendKeys(tmux, "qv", {"Space"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "qv", 11, "***"); })) << tmux.Text("qv");
  const pid_t pid = ProgramPid();
  auto state = [&] { return RunShell("ps -o stat= -p " + std::to_string(pid)); };
  ::kill(pid, SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return state().starts_with("T"); }));
  // bash goes on with the rest of the start's line, as it does for a stopped job.
  ASSERT_TRUE(Eventually([&] { return fs::exists("stty.txt") && !ReadFile("stty.txt").empty(); }));
  fs::remove("stty.txt");
  SendKeys(tmux, "qv", {"-l bg", "C-j"});
  // Running in the background, not stopped again by its own terminal set-up.
  ASSERT_TRUE(Eventually([&] { return state().starts_with("S") && state().find('+') == std::string::npos; }))
      << state();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(state().starts_with("S")) << state();
  SendKeys(tmux, "qv", {"-l fg", "C-j"});
  ASSERT_TRUE(Eventually([&] { return state().find('+') != std::string::npos; })) << state();
  // Back in front, the program sets raw mode up again by itself.
  const std::string tty = tmux.Show("#{pane_tty}", "qv");
  EXPECT_TRUE(Eventually([&] { return (" " + RunShell("stty -a -F " + tty)).find(" -icanon") != std::string::npos; }))
      << RunShell("stty -a -F " + tty);
  ExpectRawKeysThenQuit(tmux);
}

// The second copy in the same directory: refused before it touches a file,
// with the terminal restored and status 1, and so is --init; the first works
// on undisturbed.
TEST(SignalsInTmux, SecondCopyInTheSameDirectoryStopsAtOnce) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  Tmux tmux;
  TempDir dir;
  WriteBoard(dir.path());
  StartToMenu(tmux, dir.path(), "first");
  const pid_t first = ProgramPid();
  const std::string mtemp = ReadFile("mtemp.dat"), ftemp = ReadFile("ftemp.dat");
  ASSERT_FALSE(mtemp.empty());

  test::StartInPane(tmux, dir.path(), "LC_ALL=C.UTF-8", "second");
  test::ExpectRestored(tmux, "QV-EXIT=1", "second");
  const std::string shown = tmux.Text("second", true);
  EXPECT_NE(shown.find("Another copy of Quorvel is editing this directory (process " + std::to_string(first) +
                       "): " + dir.path().string()),
            std::string::npos)
      << shown;
  EXPECT_EQ(ReadFile("mtemp.dat"), mtemp);
  EXPECT_EQ(ReadFile("ftemp.dat"), ftemp);
  fs::remove("stty.txt");

  // --init is refused the same way, before it looks at anything else.
  const int init = std::system((test::Quote(QV_PROGRAM) + " --init max </dev/null >init.out 2>init.err").c_str());
  EXPECT_EQ(WIFEXITED(init) ? WEXITSTATUS(init) : -1, 1);
  EXPECT_EQ(ReadFile("init.err"), "quorvel: Another copy of Quorvel is editing this directory (process " +
                                      std::to_string(first) + "): " + dir.path().string() +
                                      "; nothing was written\n");
  EXPECT_EQ(ReadFile("mtemp.dat"), mtemp);

  SendKeys(tmux, "first", {"Down"});
  ASSERT_TRUE(Eventually([&] { return RowHas(tmux, "first", 13, "***"); })) << tmux.Text("first");
  SendKeys(tmux, "first", {"Escape"});
  test::ExpectRestored(tmux, "QV-EXIT=0", "first");
  EXPECT_FALSE(fs::exists("mtemp.dat"));
  EXPECT_FALSE(fs::exists("ftemp.dat"));
  EXPECT_EQ(ReadFile("quorvel.lck"), "");
}

}  // namespace
}  // namespace qv
