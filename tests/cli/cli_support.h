// Running the real programs from the tests: with arguments and standard
// output and error caught in files, or in a tmux pane for the terminal.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/shell_run.h"
#include "support/test_support.h"

namespace qv::test {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program with the arguments in the current directory, its input
// empty; `redirect` may send standard output elsewhere instead of a file.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& redirect = ">qv-out.txt") {
  std::string cmd = Quote(program);
  for (const std::string& a : args) cmd += " " + Quote(a);
  int rc = std::system((cmd + " </dev/null " + redirect + " 2>qv-err.txt").c_str());
  Outcome o{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFile("qv-out.txt"), ReadFile("qv-err.txt")};
  std::remove("qv-out.txt");
  std::remove("qv-err.txt");
  return o;
}

// A private tmux server with one 80 x 25 pane, gone with the object.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& dir)
      : base_("tmux -L qv-cli-" + std::to_string(::getpid()) + " -f /dev/null ") {
    (*this)("new-session -d -s qv -x 80 -y 25 -c " + Quote(dir) + " sh");
  }
  ~TmuxPane() { RunShell(base_ + "kill-server 2>/dev/null"); }
  std::string operator()(const std::string& args) const { return RunShell(base_ + args + " 2>&1"); }
  void Type(const std::string& text) const { (*this)("send-keys -t qv -l " + Quote(text)); }
  void Key(const std::string& name) const { (*this)("send-keys -t qv " + name); }
  std::string Rows() const { return (*this)("capture-pane -p -t qv"); }
  // Row (1-based) of the pane as plain text.
  std::string Row(int row) const {
    std::istringstream in(Rows());
    std::string line;
    for (int r = 1; r <= row; ++r)
      if (!std::getline(in, line)) return "";
    return line;
  }
  // Columns count characters, not bytes: the pane holds UTF-8 glyphs.
  bool Shows(int row, int col, const std::string& text) const {
    std::string r = Row(row);
    std::size_t byte = 0;
    for (int c = 1; c < col && byte < r.size(); ++c) {
      ++byte;
      while (byte < r.size() && (static_cast<unsigned char>(r[byte]) & 0xC0) == 0x80) ++byte;
    }
    return r.compare(byte, text.size(), text) == 0;
  }

 private:
  std::string base_;
};

}  // namespace qv::test
