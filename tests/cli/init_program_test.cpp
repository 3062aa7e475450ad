// `quorvel --init` run as the sysop runs it: what it writes, what it refuses
// to write over, and what it warns of.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli_support.h"

#ifndef QV_PROGRAM
#error "QV_PROGRAM must name the quorvel executable"
#endif

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::ReadFile;
using test::RunProgram;
using test::TempDir;
using test::WriteFile;

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The images the build compiled, which --init must write as they are.
std::set<std::string> BuiltImages() {
  std::set<std::string> names;
  for (const std::string& n : Entries(QV_BUILT_SCREENS))
    if (n.ends_with(".bsv")) names.insert(n);
  return names;
}

void MakeMaximusDir(const std::vector<std::string>& ctlFiles) {
  fs::create_directory("max");
  for (const std::string& f : ctlFiles) WriteFile("max/" + f, "");
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(InitProgram, WritesTheBoardIntoAnEmptyDirectory) {
  TempDir dir;
  MakeMaximusDir({"MSGAREA.CTL", "FileArea.Ctl"});  // found without regard to case, as the editor finds them
  fs::create_directory("board");
  Outcome o = RunProgram(QV_PROGRAM, {"-C", "board", "--init", "../max/"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err.find("holds no"), std::string::npos) << o.err;
  EXPECT_EQ(o.out.rfind("Wrote quorvel.cfg and the 10 screen files to ", 0), 0u) << o.out;

  std::set<std::string> expected = BuiltImages();
  ASSERT_EQ(expected.size(), 10u);
  expected.insert("quorvel.cfg");
  EXPECT_EQ(Entries("board"), expected);  // nothing else, no temporary file left
  for (const std::string& image : BuiltImages())
    EXPECT_EQ(ReadFile("board/" + image), ReadFile(fs::path(QV_BUILT_SCREENS) / image)) << image;

  std::string cfg = ReadFile("board/quorvel.cfg");
  std::vector<std::string> lines = CrLfLines(cfg);
  ASSERT_EQ(lines.size(), 35u);
  std::string rebuilt;
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
    rebuilt += l + "\r\n";
  }
  EXPECT_EQ(rebuilt, cfg);  // 35 lines, every one ended by CR LF, nothing after
  EXPECT_EQ(lines[0], "../max\\");  // relative, as given, with one backslash
}

// Any of the eleven files, under any letter case and of any kind, stops it
// before anything is written.
TEST(InitProgram, RefusesWhenAnyFileExistsAndWritesNothing) {
  for (const char* existing : {"quorvel.cfg", "QUORVEL.CFG", "Main.Bsv", "help.bsv/"}) {
    SCOPED_TRACE(existing);
    TempDir dir;
    MakeMaximusDir({"msgarea.ctl", "filearea.ctl"});
    std::string name = existing;
    const std::string old = "max\\\r\nkept as it was\r\n";
    if (name.back() == '/') {
      name.pop_back();
      fs::create_directory(name);
    } else {
      WriteFile(name, old);
    }
    Outcome o = RunProgram(QV_PROGRAM, {"--init", "max"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "quorvel: will not overwrite " + name + ": nothing was written\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Entries("."), (std::set<std::string>{"max", name}));
    if (fs::is_regular_file(name)) {
      EXPECT_EQ(ReadFile(name), old);
    }
  }
}

TEST(InitProgram, WarnsOfMissingControlFilesButWrites) {
  struct Case {
    std::vector<std::string> ctlFiles;
    bool makeDir;
    std::string warning;
  };
  const Case cases[] = {
      {{"msgarea.ctl"}, true, "quorvel: warning: 'max' holds no filearea.ctl; the editor needs it to start\n"},
      {{"filearea.ctl"}, true, "quorvel: warning: 'max' holds no msgarea.ctl; the editor needs it to start\n"},
      {{}, false, "quorvel: warning: 'max' is not a directory (yet); the editor needs msgarea.ctl and "
                  "filearea.ctl there to start\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    TempDir dir;
    if (c.makeDir) MakeMaximusDir(c.ctlFiles);
    Outcome o = RunProgram(QV_PROGRAM, {"--init", "max"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err.substr(0, c.warning.size()), c.warning) << o.err;
    EXPECT_TRUE(fs::exists("quorvel.cfg"));
  }
}

// The last line is the command that starts the editor on the new board from
// where init ran; a default message Path that leaves import fewer than 9 of
// its 30 characters for an echo's directory is warned of, one that leaves 9
// is not.
TEST(InitProgram, TellsTheNextStepAndTheRoomImportNeeds) {
  struct Case {
    std::vector<std::string> args;
    const char* room;  // nullptr: no warning of it
    const char* next;
  };
  const Case cases[] = {
      {{"--init", "C:\\MAXIMUS12"}, nullptr, "Start the editor there with: quorvel\n"},
      {{"-C", "board", "--init", "C:\\MAXIMUS123"},
       "quorvel: warning: the default message Path C:\\MAXIMUS123\\msg\\new\\ leaves 8 of its 30 characters for "
       "the directory quorvel import gives an echo, which takes up to 9: echoes whose name does not fit are skipped; "
       "set a shorter Path in Setup\n",
       "Start the editor with: quorvel -C board\n"},
      {{"-Cboard", "-C", "my board's", "--init", "C:\\MAX"}, nullptr,
       "Start the editor with: quorvel -C board -C 'my board'\\''s'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDir dir;
    fs::create_directories("board/my board's");
    Outcome o = RunProgram(QV_PROGRAM, c.args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.out.ends_with(c.next)) << o.out;
    EXPECT_EQ(o.err.find(c.room ? c.room : "default message Path") != std::string::npos, c.room != nullptr)
        << o.err;
  }
}

// A later-form msgarea.ctl takes paths of any length: a long default Path
// there is no room to warn of.
TEST(InitProgram, ALaterFormBoardHasNoPathRoomToWarnOf) {
  TempDir dir;
  fs::create_directories("later");
  WriteFile("later/msgarea.ctl",
            "MsgArea general\n  Style Squish Local\n  Path /srv/board/msgbase/general\n"
            "End MsgArea\n");
  WriteFile("later/filearea.ctl", "FileArea f\n  Download /srv/files/f\nEnd FileArea\n");
  Outcome o = RunProgram(QV_PROGRAM, {"--init", "later"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(ReadFile("quorvel.cfg").find("/srv/board/msgbase/new"), std::string::npos);
  EXPECT_EQ(o.err.find("default message Path"), std::string::npos) << o.err;
}

TEST(InitProgram, ALineBreakInTheDirectoryIsRefused) {
  TempDir dir;
  Outcome o = RunProgram(QV_PROGRAM, {"--init", "max\nx"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("line break"), std::string::npos) << o.err;
  EXPECT_TRUE(Entries(".").empty());
}

}  // namespace
}  // namespace qv
