// A board in a fresh directory for the companion commands: quorvel.cfg of
// the demo board (Maximus directory max\), the control files each test
// writes, and a private TMPDIR; a command is run by its entry, with its
// output and errors caught.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "files/dos_files.h"
#include "support/test_support.h"

namespace qv::test {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

using Entry = int (*)(std::span<const std::string>, std::ostream&, std::ostream&);

inline fs::path Demo(const std::string& rel) { return fs::path(QV_SOURCE_DIR) / "demo" / rel; }

// Text lines as a control file holds them, CR LF ends.
inline std::string Crlf(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

// The same with LF ends, as a Unix board's files have them.
inline std::string Lf(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}

class CommandBoard : public ::testing::Test {
 protected:
  TempDir dir;
  std::string oldTmp;

  void SetUp() override {
    fs::create_directory("max");
    fs::create_directory("tmp");
    fs::copy_file(Demo("quorvel.cfg"), "quorvel.cfg");
    if (const char* t = std::getenv("TMPDIR")) oldTmp = t;
    ::setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
  }
  void TearDown() override {
    ClearFileFaults();
    ExpectNothingLeft();
    if (oldTmp.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", oldTmp.c_str(), 1);
  }

  void UseDemoBoard() {
    fs::copy_file(Demo("max/msgarea.ctl"), "max/msgarea.ctl", fs::copy_options::overwrite_existing);
    fs::copy_file(Demo("max/filearea.ctl"), "max/filearea.ctl", fs::copy_options::overwrite_existing);
  }
  void Board(const std::string& msgarea, const std::string& filearea = "") {
    WriteFile("max/msgarea.ctl", msgarea);
    WriteFile("max/filearea.ctl", filearea);
  }

  Outcome Run(Entry entry, std::vector<std::string> args) {
    std::ostringstream out, err;
    Outcome o;
    o.status = entry(args, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
  }

  // No work file, temporary file or private directory stays behind: only
  // what the board had and what a save makes.
  void ExpectNothingLeft() {
    const std::set<std::string> board = {"quorvel.cfg", "quorvel.lck", "max", "tmp", "dosc", "list.na", "areas.bbs"};
    // The board's lock stays, as the working directory's does.
    const std::set<std::string> maximus = {"msgarea.ctl", "filearea.ctl", "msgarea.bak", "quorvel.lck"};
    for (const auto& e : fs::directory_iterator(dir.path()))
      EXPECT_TRUE(board.count(e.path().filename().string())) << "left behind: " << e.path();
    for (const auto& e : fs::directory_iterator(dir.path() / "max")) {
      if (e.is_directory()) continue;  // a test's message and file directories
      EXPECT_TRUE(maximus.count(e.path().filename().string())) << "left behind: " << e.path();
    }
    EXPECT_TRUE(fs::is_empty(dir.path() / "tmp")) << "a private directory was left in TMPDIR";
  }
};

}  // namespace qv::test
