// Where --init finds a board's control files, what it says of them, and
// the defaults it writes for a board in the later form.
#include "cli/board_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/init_board.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// The later form wraps each area in a named block. Its relative path with '/' is the pattern for
// new areas: spool/msgbase/a leads to spool/msgbase/new.
const char* const kLaterMsgs = "MsgArea a\n  Path spool/msgbase/a\nEnd MsgArea\n";
const char* const kLaterFiles = "FileArea f\n  Download file/dl/\n  Upload file/incoming/\nEnd FileArea\n";
// The Include lines vary in case, in blank or tab, and in the file name's capitals, yet must lead
// to the lower-case files on disk. The paths count from the board's directory, not from that of
// max.ctl: with b/etc/max.ctl, etc/filearea.ctl means b/etc/filearea.ctl.
const char* const kUnixIncludes = "% the system\nInclude etc/colours.ctl\ninclude\tetc/MsgArea.Ctl\nInclude etc/filearea.ctl\n";

// The name needs a directory part, because the test creates its parent path before writing.
struct File {
  const char* name;
  const char* text;
};

// One board on disk, the path given for it, and the whole expected answer. Messages are compared
// in full and in order, so a reworded or extra one fails the case.
struct LayoutCase {
  const char* name;
  std::vector<File> files;
  const char* given;
  std::string ctlDir;
  std::vector<std::string> found, warnings;
  // Not the same as having warnings: the case where max.ctl names neither file has a warning and
  // leaves this false.
  bool warnedOfFiles = false;
};

// Where no usable file is found, ctlDir is expected to stay the directory given. A "Found" line is
// expected only when the Include lines lead to a directory other than the given one, so giving
// b/etc itself yields none.
const LayoutCase kCases[] = {
    {"the earlier form beside the directory: nothing said", {{"b/msgarea.ctl", "Area A\r\n"}, {"b/filearea.ctl", ""}},
     "b", "b", {}, {}},
    {"a Unix board: etc/max.ctl names etc/",
     {{"b/etc/max.ctl", kUnixIncludes}, {"b/etc/msgarea.ctl", kLaterMsgs}, {"b/etc/filearea.ctl", kLaterFiles}},
     "b/",
     "b/etc",
     {"Found msgarea.ctl and filearea.ctl in b/etc, where the Include lines of b/etc/max.ctl put them.",
      "msgarea.ctl is in the later form: new areas take paths like the board's own (spool/msgbase/new, file/new/)."},
     {}},
    {"max.ctl in the board's directory",
     {{"b/max.ctl", "Include areas/msgarea.ctl\nInclude areas/filearea.ctl\n"},
      {"b/areas/msgarea.ctl", "Area A\r\nEnd Area\r\n"}, {"b/areas/filearea.ctl", ""}},
     "b", "b/areas",
     {"Found msgarea.ctl and filearea.ctl in b/areas, where the Include lines of b/max.ctl put them."}, {}},
    {"the etc directory given: the files are beside it",
     {{"b/etc/max.ctl", kUnixIncludes}, {"b/etc/msgarea.ctl", kLaterMsgs}, {"b/etc/filearea.ctl", kLaterFiles}},
     "b/etc", "b/etc",
     {"msgarea.ctl is in the later form: new areas take paths like the board's own (spool/msgbase/new, file/new/)."},
     {}},
    {"the two files in two directories",
     {{"b/etc/max.ctl", "Include etc/msgarea.ctl\nInclude files/filearea.ctl\n"}, {"b/etc/msgarea.ctl", ""},
      {"b/files/filearea.ctl", ""}},
     "b", "b/etc", {},
     {"msgarea.ctl is in 'b/etc' but filearea.ctl in 'b/files': the editor reads both from one directory, so "
      "quorvel.cfg names the first; move or link filearea.ctl there"},
     true},
    {"max.ctl names neither file",
     {{"b/etc/max.ctl", "Include etc/colours.ctl\n"}}, "b", "b", {},
     {"'b/etc/max.ctl' has no Include line for msgarea.ctl or filearea.ctl"}},
    {"an included file that is not there, the other not included",
     {{"b/etc/max.ctl", "\n\nInclude etc/msgarea.ctl\n"}}, "b", "b", {},
     {"'b/etc/max.ctl' line 3 includes 'etc/msgarea.ctl', which is not there",
      "'b/etc/max.ctl' has no Include line for filearea.ctl"},
     true},
};

TEST(BoardLayout, FindsTheControlFilesAndSaysWhere) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const File& f : c.files) {
      // Files of one case may share a directory; create_directories accepts one that already
      // exists.
      fs::create_directories(fs::path(f.name).parent_path());
      WriteFile(f.name, f.text);
    }
    BoardLayout layout = FindBoardLayout(c.given);
    EXPECT_EQ(layout.ctlDir, c.ctlDir);
    EXPECT_EQ(layout.found, c.found);
    EXPECT_EQ(layout.warnings, c.warnings);
    EXPECT_EQ(layout.warnedOfFiles, c.warnedOfFiles);
  }
}

// Line 1 names the control files' directory; the default paths of a
// later-form board are its own style, relative and with '/' or '\' as its
// areas have them; the fixed defaults stay absolute below MAXIMUS_DIR.
TEST(BoardLayout, DefaultsSuitTheBoardsForm) {
  TempDir dir;
  fs::create_directories("unix/etc");
  WriteFile("unix/etc/max.ctl", kUnixIncludes);
  WriteFile("unix/etc/msgarea.ctl", kLaterMsgs);
  WriteFile("unix/etc/filearea.ctl", kLaterFiles);
  fs::create_directories("dos");
  // Only the last part of the path gives way to "new", and the backslash is kept: Msg\Private
  // becomes Msg\new.
  WriteFile("dos/msgarea.ctl", "MsgArea 1\r\n  Path Msg\\Private\r\nEnd MsgArea\r\n");
  WriteFile("dos/filearea.ctl", "FileArea 0\r\n  Download File\\Uncheck\r\nEnd FileArea\r\n");

  // Shared by the calls for both boards, so the one check that it is empty covers both.
  std::vector<std::string> skipped;
  auto lines = [&](const char* given) {
    std::string cfg = FirstConfiguration(given, FindBoardLayout(given), skipped);
    std::vector<std::string> out;
    // Splits at CR LF, stepping over both bytes; text after the last pair would not be returned.
    for (std::size_t at = 0, nl; (nl = cfg.find("\r\n", at)) != std::string::npos; at = nl + 2)
      out.push_back(cfg.substr(at, nl - at));
    return out;
  };
  // Line 1, the message area's name and Path, the file area's name,
  // Download, FileList and Upload.
  auto paths = [](const std::vector<std::string>& l) {
    return std::vector<std::string>{l[0], l[1], l[9], l[26], l[27], l[31], l[34]};
  };
  EXPECT_EQ(paths(lines("unix")), (std::vector<std::string>{"unix/etc\\", "NEWAREA", "spool/msgbase/new", "NEWFILES",
                                                            "file/new/", "", "file/incoming/"}));
  EXPECT_EQ(paths(lines("dos")),
            (std::vector<std::string>{"dos\\", "NEWAREA", "Msg\\new", "NEWFILES", "File\\new", "", "File\\upload"}));
  EXPECT_TRUE(skipped.empty());
  // An earlier-form board gets the configuration it always got.
  WriteFile("dos/msgarea.ctl", "Area A\r\nEnd Area\r\n");
  // Only msgarea.ctl goes back to the earlier form; filearea.ctl still holds a later-form area.
  // The text must all the same equal that of the call made without a layout.
  std::vector<std::string> before;
  EXPECT_EQ(FirstConfiguration("dos", FindBoardLayout("dos"), skipped), FirstConfiguration("dos", before));
}

}  // namespace
}  // namespace qv
