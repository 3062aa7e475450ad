// The real program in a tmux pane: a tmux server of the test's own, the
// program started from a shell in an 80 x 25 pane, and the look at the
// terminal once it is gone. For the end-to-end tests, which define
// QV_PROGRAM as the path of the program.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/shell_run.h"
#include "support/test_support.h"

#ifndef QV_PROGRAM
#error "QV_PROGRAM must name the quorvel executable"
#endif

namespace qv::test {

// A tmux server of this process alone, killed with the object. Targets
// name a session; "qv" unless told otherwise.
class Tmux {
 public:
  // The server outlives its sessions: a table that kills one session and
  // starts the next would otherwise race the server's own exit.
  Tmux() : base_("tmux -L qv-e2e-" + std::to_string(::getpid()) + " -f /dev/null ") {
    RunShell(base_ + "start-server \\; set-option -s exit-empty off 2>/dev/null");
  }
  ~Tmux() { RunShell(base_ + "kill-server 2>/dev/null"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;
  std::string operator()(const std::string& args) const { return RunShell(base_ + args + " 2>&1"); }
  std::string Show(const std::string& format, const std::string& target = "qv") const {
    std::string s = (*this)("display-message -p -t " + target + " " + Quote(format));
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  // The pane's text, without colours, wrapped lines joined; with the
  // scrollback when asked.
  std::string Text(const std::string& target = "qv", bool scrollback = false) const {
    return (*this)("capture-pane -p -J -t " + target + (scrollback ? " -S -60" : ""));
  }

 private:
  std::string base_;
};

// Starts the program from a shell in an 80 x 25 pane, in the given locale
// (the glyphs depend on it). Its process id goes to qv.pid; the shell then
// notes the exit status and the terminal modes it finds afterwards in
// stty.txt.
inline void StartInPane(const Tmux& tmux, const std::filesystem::path& dir,
                        const std::string& locale = "LC_ALL=C.UTF-8", const std::string& session = "qv",
                        const std::string& shell = "sh") {
  tmux("new-session -d -s " + session + " -x 80 -y 25 -c " + Quote(dir.string()) + " " + Quote(shell));
  ASSERT_EQ(tmux.Show("#{pane_width}x#{pane_height}", session), "80x25");
  std::string run = locale + " sh -c 'echo $$ > qv.pid; exec \"$0\"' " + Quote(QV_PROGRAM);
  tmux("send-keys -t " + session + " -l " + Quote(run + "; echo QV-EXIT=$?; stty -a > stty.txt"));
  tmux("send-keys -t " + session + " Enter");
}

// After the program, in its directory: main screen, cooked mode, and the
// exit status shown.
inline void ExpectRestored(const Tmux& tmux, const std::string& exitLine, const std::string& session = "qv") {
  namespace fs = std::filesystem;
  ASSERT_TRUE(Eventually([&] { return fs::exists("stty.txt") && !ReadFile("stty.txt").empty(); }))
      << tmux.Text(session);
  EXPECT_EQ(tmux.Show("#{alternate_on}", session), "0");
  std::string after = " " + ReadFile("stty.txt");
  EXPECT_NE(after.find(" icanon"), std::string::npos) << after;
  EXPECT_NE(after.find(" echo "), std::string::npos) << after;
  EXPECT_NE(tmux.Text(session, true).find(exitLine), std::string::npos) << tmux.Text(session, true);
}

}  // namespace qv::test
