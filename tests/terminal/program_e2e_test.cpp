// The real program, end to end: in tmux for the terminal side (raw mode,
// glyphs and colours, decoded keys, restore at the end), and on plain pipes
// for the way a failure ends it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"
#include "support/tmux_pane.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::BlankImage;
using test::Eventually;
using test::ExpectRestored;
using test::HaveTmux;
using test::Quote;
using test::RunShell;
using test::ReadFile;
using test::StartInPane;
using test::TempDir;
using test::WriteFile;

// The board: a configuration of 35 lines, empty control files and the ten
// images; main.bsv carries frame glyphs and colours to look for.
void WriteBoard(const fs::path& dir) {
  std::string cfg = dir.string() + "/\r\n";
  for (int i = 2; i <= 35; ++i) cfg += "x\r\n";
  WriteFile("quorvel.cfg", cfg);
  WriteFile("msgarea.ctl", "");
  WriteFile("filearea.ctl", "");
  for (const char* n : {"top.bsv", "goodbye.bsv", "setup.bsv", "msg.bsv", "medit.bsv", "mmove.bsv",
                        "file.bsv", "fmove.bsv", "help.bsv"})
    WriteFile(n, BlankImage());
  std::string main = BlankImage();
  auto put = [&](int row, int col, unsigned char ch, unsigned char attr) {
    std::size_t at = 7 + static_cast<std::size_t>(((row - 1) * 80 + (col - 1)) * 2);
    main[at] = static_cast<char>(ch);
    main[at + 1] = static_cast<char>(attr);
  };
  put(1, 1, 201, 0x1E);  // ╔═╗ yellow on blue
  put(1, 2, 205, 0x1E);
  put(1, 3, 187, 0x1E);
  put(5, 40, 177, 0x0A);  // ▒ light green on black
  WriteFile("main.bsv", main);
}

// A pane captured with colours: glyph, SGR colours and character set of
// every cell. tmux marks cells drawn from the line-drawing set with shift-out
// and shift-in around them, and shows them by their ASCII letters.
struct PaneCell {
  std::string glyph = " ";
  int fg = 39, bg = 49;
  bool lineSet = false;
};
using Pane = std::vector<std::vector<PaneCell>>;

Pane ParseCapture(const std::string& text) {
  Pane pane;
  std::istringstream in(text);
  std::string line;
  int fg = 39, bg = 49;
  bool lineSet = false;
  while (std::getline(in, line)) {
    std::vector<PaneCell> row;
    for (std::size_t i = 0; i < line.size();) {
      unsigned char b = static_cast<unsigned char>(line[i]);
      if (b == 0x0E || b == 0x0F) {
        lineSet = b == 0x0E;
        ++i;
        continue;
      }
      if (b == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
        std::size_t j = line.find('m', i);
        if (j == std::string::npos) break;
        std::stringstream ps(line.substr(i + 2, j - i - 2));
        std::string p;
        std::vector<int> nums;
        while (std::getline(ps, p, ';')) nums.push_back(p.empty() ? 0 : std::stoi(p));
        if (nums.empty()) nums.push_back(0);
        for (std::size_t k = 0; k < nums.size(); ++k) {
          int n = nums[k];
          if (n == 0) fg = 39, bg = 49;
          else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97) || n == 39) fg = n;
          else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107) || n == 49) bg = n;
          else if (n == 38 || n == 48) k += 2;  // 256 colours: not expected here
        }
        i = j + 1;
        continue;
      }
      std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      row.push_back(PaneCell{line.substr(i, n), fg, bg, lineSet});
      i += n;
    }
    pane.push_back(row);
  }
  return pane;
}

// The glyphs at (row, col).. of a pane, with the colours and the character
// set each must have (a blank looks the same in either set).
bool HasText(const Pane& pane, int row, int col, const std::vector<std::string>& glyphs, int fg, int bg,
             bool lineSet = false) {
  if (row < 1 || static_cast<std::size_t>(row) > pane.size()) return false;
  const auto& r = pane[static_cast<std::size_t>(row - 1)];
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    std::size_t c = static_cast<std::size_t>(col - 1) + k;
    if (c >= r.size() || r[c].glyph != glyphs[k] || r[c].fg != fg || r[c].bg != bg) return false;
    if (glyphs[k] != " " && r[c].lineSet != lineSet) return false;
  }
  return true;
}

std::string TextOf(const std::vector<PaneCell>& row) {
  std::string s;
  for (const PaneCell& c : row) s += c.glyph;
  return s;
}

const std::vector<std::string> kMarker = {" ", " ", "*", "*", "*", " ", " "};

// The shared tmux server, with the pane read as cells.
class Tmux : public test::Tmux {
 public:
  Pane Capture() const { return ParseCapture((*this)("capture-pane -e -p -t qv")); }
};

TEST(ProgramInTmux, RawModeGlyphsColoursKeysAndRestore) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  WriteBoard(dir.path());
  Tmux tmux;
  StartInPane(tmux, dir.path());

  ASSERT_TRUE(Eventually([&] { return tmux.Show("#{alternate_on}") == "1"; })) << "never on the alternate screen";
  std::string stty = RunShell("stty -a -F " + tmux.Show("#{pane_tty}"));
  EXPECT_NE(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find("-echo "), std::string::npos) << stty;

  tmux("send-keys -t qv Space");  // past the title screen
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); }))
      << tmux("capture-pane -p -t qv");
  Pane menu = tmux.Capture();
  EXPECT_TRUE(HasText(menu, 1, 1, {"╔", "═", "╗"}, 93, 44));
  EXPECT_TRUE(HasText(menu, 5, 40, {"▒"}, 92, 40));

  tmux("send-keys -t qv Down");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 13, 29, kMarker, 97, 41); }))
      << tmux("capture-pane -p -t qv");
  EXPECT_FALSE(HasText(tmux.Capture(), 11, 29, kMarker, 97, 41));

  tmux("send-keys -t qv Escape");
  ExpectRestored(tmux, "QV-EXIT=0");
  EXPECT_FALSE(fs::exists("mtemp.dat"));
  EXPECT_FALSE(fs::exists("ftemp.dat"));
}

// In the C locale the frames come from the terminal's line-drawing set, and
// the shell gets the terminal back in ASCII.
TEST(ProgramInTmux, AsciiLocaleDrawsFramesWithTheLineDrawingSet) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  WriteBoard(dir.path());
  WriteFile("goodbye.bsv", BlankImage('\xCD', 0x1E));  // ═ everywhere: the copy left behind has lines
  Tmux tmux;
  StartInPane(tmux, dir.path(), "LANG=C LC_ALL=C");
  ASSERT_TRUE(Eventually([&] { return tmux.Show("#{alternate_on}") == "1"; })) << "never on the alternate screen";

  tmux("send-keys -t qv Space");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); }))
      << tmux("capture-pane -p -t qv");
  Pane menu = tmux.Capture();
  EXPECT_TRUE(HasText(menu, 1, 1, {"l", "q", "k"}, 93, 44, true)) << tmux("capture-pane -e -p -t qv");
  EXPECT_TRUE(HasText(menu, 5, 40, {"a"}, 92, 40, true));

  tmux("send-keys -t qv Escape");
  ExpectRestored(tmux, "QV-EXIT=0");
  Pane after = ParseCapture(tmux("capture-pane -e -p -t qv -S -60"));
  bool copied = false, exitLine = false;
  for (std::size_t r = 0; r < after.size(); ++r) {
    copied = copied || HasText(after, static_cast<int>(r + 1), 1, std::vector<std::string>(80, "q"), 93, 44, true);
    if (TextOf(after[r]).find("QV-EXIT=0") == std::string::npos) continue;
    exitLine = true;
    for (const PaneCell& c : after[r]) EXPECT_FALSE(c.lineSet) << "the shell was left in the line-drawing set";
  }
  EXPECT_TRUE(copied) << "the last screen is not on the main screen";
  EXPECT_TRUE(exitLine);
}

// A later-form board: the form says so and shows the division, r opens the
// form's second page, and a save with no change leaves the
// file byte for byte.
TEST(ProgramInTmux, LaterFormBoardShownAndSavedUnchanged) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  WriteBoard(dir.path());
  const std::string ctl =
      "% our areas\r\nMsgDivisionBegin staff SysOp . Staff\r\n  MsgArea SYSOP\r\n\tACS\tSysOp\r\n"
      "\tDesc\tFor the operators of the board and nobody else\r\n\tStyle\tSquish Loc Pvt Audit\r\n"
      "\tOwner\tSysop\r\n  End MsgArea\r\nMsgDivisionEnd\r\n";
  WriteFile("msgarea.ctl", ctl);
  Tmux tmux;
  StartInPane(tmux, dir.path());
  ASSERT_TRUE(Eventually([&] { return tmux.Text().find("later form") != std::string::npos; })) << tmux.Text();
  tmux("send-keys -t qv Space");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); })) << tmux.Text();
  tmux("send-keys -t qv Enter");
  ASSERT_TRUE(Eventually([&] { return tmux.Text().find("Division staff") != std::string::npos; })) << tmux.Text();
  std::string form = tmux.Text();
  EXPECT_NE(form.find("Later form"), std::string::npos) << form;
  EXPECT_NE(form.find("For the operators of the boar\u00bb"), std::string::npos) << form;
  tmux("send-keys -t qv r");
  ASSERT_TRUE(Eventually([&] { return tmux.Text().find("Second page of area staff.SYSOP") != std::string::npos; }))
      << tmux.Text();
  std::string page = tmux.Text();
  EXPECT_NE(page.find("Owner                   Sysop"), std::string::npos) << page;
  EXPECT_NE(page.find("Style Audit             Yes"), std::string::npos) << page;
  tmux("send-keys -t qv Escape");
  ASSERT_TRUE(Eventually([&] { return tmux.Text().find("Division staff") != std::string::npos; })) << tmux.Text();
  tmux("send-keys -t qv Escape");
  ASSERT_TRUE(Eventually([&] { return tmux.Text().find("Save Changes?") != std::string::npos; })) << tmux.Text();
  tmux("send-keys -t qv y");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); })) << tmux.Text();
  tmux("send-keys -t qv Escape");
  ExpectRestored(tmux, "QV-EXIT=0");
  EXPECT_EQ(ReadFile("msgarea.ctl"), ctl);
}

// With the tosser's list beside the control files, the message form's
// bottom frame says where the tosser carries the area; the list and the
// control file stay as they were.
TEST(ProgramInTmux, TheMessageFormTellsWhereTheTosserCarriesTheArea) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  WriteBoard(dir.path());
  const std::string ctl = "MsgArea FIDO\n\tStyle\tSquish Echo Pub\n\tPath\tmsg/fido\n\tTag\tFIDO_SYSOP\nEnd MsgArea\n";
  const std::string list = "; echoes\nEchoArea  FIDO_SYSOP  /var/spool/fido/fido_sysop  -$ 1:2/3\n";
  WriteFile("msgarea.ctl", ctl);
  WriteFile("squish.cfg", list);
  Tmux tmux;
  StartInPane(tmux, dir.path());
  ASSERT_TRUE(Eventually([&] { return tmux.Text().find("later form") != std::string::npos; })) << tmux.Text();
  tmux("send-keys -t qv Space");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); })) << tmux.Text();
  tmux("send-keys -t qv Enter");
  ASSERT_TRUE(Eventually([&] {
    return tmux.Text().find("Tosser: FIDO_SYSOP at /var/spool/fido/fido_sysop (squish.cfg:2)") != std::string::npos;
  })) << tmux.Text();
  tmux("send-keys -t qv Escape");
  ASSERT_TRUE(Eventually([&] { return tmux.Text().find("Save Changes?") != std::string::npos; })) << tmux.Text();
  tmux("send-keys -t qv n");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); })) << tmux.Text();
  tmux("send-keys -t qv Escape");
  ExpectRestored(tmux, "QV-EXIT=0");
  EXPECT_EQ(ReadFile("msgarea.ctl"), ctl);
  EXPECT_EQ(ReadFile("squish.cfg"), list);
}

// Find in both browsers as a sysop types it: F, a tag or a name, Enter;
// F3 for the next; the jump by number untouched beside it.
TEST(ProgramInTmux, FindByTagInBothBrowsers) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  WriteBoard(dir.path());
  WriteFile("msgarea.ctl",
            "MsgArea FIRSTAREA\n  Tag LOCAL_ONE\nEnd MsgArea\nMsgArea CHATAREA\n  Tag FIDO_CHAT\nEnd MsgArea\n"
            "MsgArea MUFFINAREA\n  Tag FIDO_MUFFIN\nEnd MsgArea\n");
  WriteFile("filearea.ctl", "FileArea UPLOADS\nEnd FileArea\nFileArea DOCUMENTS\n  Desc Manuals\nEnd FileArea\n");
  Tmux tmux;
  StartInPane(tmux, dir.path());
  auto shows = [&](const char* text) {
    return Eventually([&] { return tmux.Text().find(text) != std::string::npos; });
  };
  ASSERT_TRUE(shows("later form")) << tmux.Text();
  tmux("send-keys -t qv Space");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); })) << tmux.Text();
  tmux("send-keys -t qv Enter");
  ASSERT_TRUE(shows("FIRSTAREA")) << tmux.Text();
  tmux("send-keys -t qv F");
  ASSERT_TRUE(shows("Find :")) << tmux.Text();
  tmux("send-keys -t qv fido_muffin Enter");
  ASSERT_TRUE(shows("MUFFINAREA")) << tmux.Text();
  tmux("send-keys -t qv F");
  ASSERT_TRUE(shows("Find : fido_muffin")) << tmux.Text();
  tmux("send-keys -t qv fido Enter");
  ASSERT_TRUE(shows("CHATAREA")) << tmux.Text();
  tmux("send-keys -t qv F3");
  ASSERT_TRUE(shows("MUFFINAREA")) << tmux.Text();
  tmux("send-keys -t qv j 1 Enter");
  ASSERT_TRUE(shows("FIRSTAREA")) << tmux.Text();
  tmux("send-keys -t qv Escape");
  ASSERT_TRUE(shows("Save Changes?")) << tmux.Text();
  tmux("send-keys -t qv n");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 11, 29, kMarker, 97, 41); })) << tmux.Text();
  tmux("send-keys -t qv Down Enter");
  ASSERT_TRUE(shows("UPLOADS")) << tmux.Text();
  tmux("send-keys -t qv f manuals Enter");
  ASSERT_TRUE(shows("DOCUMENTS")) << tmux.Text();
  tmux("send-keys -t qv f nowhere Enter");
  ASSERT_TRUE(shows("Not found:")) << tmux.Text();
  tmux("send-keys -t qv Space Escape");
  ASSERT_TRUE(shows("Save Changes?")) << tmux.Text();
  tmux("send-keys -t qv n");
  ASSERT_TRUE(Eventually([&] { return HasText(tmux.Capture(), 13, 29, kMarker, 97, 41); })) << tmux.Text();
  tmux("send-keys -t qv Escape");
  ExpectRestored(tmux, "QV-EXIT=0");
}

TEST(ProgramInTmux, FailureStaysReadableBelowTheLastScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the end-to-end terminal test needs it";
  TempDir dir;
  WriteBoard(dir.path());
  WriteFile("main.bsv", "\xFC");  // a damaged image stops the program at the menu
  Tmux tmux;
  StartInPane(tmux, dir.path());
  ASSERT_TRUE(Eventually([&] { return tmux.Show("#{alternate_on}") == "1"; }));
  tmux("send-keys -t qv Space");
  ExpectRestored(tmux, "QV-EXIT=1");
  std::string shown = tmux("capture-pane -p -t qv -S -60");
  std::size_t msg = shown.find("Bad file mode: main.bsv");
  ASSERT_NE(msg, std::string::npos) << shown;
  EXPECT_LT(msg, shown.find("QV-EXIT=1"));
  EXPECT_TRUE(fs::exists("mtemp.dat"));
}

struct Outcome {
  int status;
  std::string out, err;
};

// The program on pipes: input from a file, output and errors to files.
Outcome RunOnPipes(const std::string& keys, const std::string& env = "") {
  WriteFile("keys.in", keys);
  int rc = std::system((env + " " + Quote(QV_PROGRAM) + " <keys.in >out.txt 2>err.txt").c_str());
  return Outcome{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFile("out.txt"), ReadFile("err.txt")};
}

TEST(ProgramOnPipes, FailureShowsMessageWithFileAndExitsNonZero) {
  TempDir dir;  // no quorvel.cfg
  Outcome o = RunOnPipes("");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.out.find("File not found: quorvel.cfg\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.err, "quorvel: File not found: quorvel.cfg\n");
}

TEST(ProgramOnPipes, EndOfInputStopsAndLeavesWorkFiles) {
  TempDir dir;
  WriteBoard(dir.path());
  Outcome o = RunOnPipes(" P");  // past the title, one step down the menu, then nothing
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("Input ended"), std::string::npos) << o.err;
  EXPECT_TRUE(fs::exists("mtemp.dat"));
  EXPECT_TRUE(fs::exists("ftemp.dat"));
  // The last screen is repeated as lines, the marker among them.
  EXPECT_NE(o.out.find("\x1b[0;97;41m  ***  "), std::string::npos);
}

// A script on a pipe arrives in one burst: Esc in the main menu followed by
// more keys must still leave the program, not read as Alt+key.
TEST(ProgramOnPipes, EscFollowedByMoreKeysLeaves) {
  TempDir dir;
  WriteBoard(dir.path());
  Outcome o = RunOnPipes(" \x1bn");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
}

// Pipes are no terminal: neither the terminal type nor the locale changes a
// byte of what the program writes there.
TEST(ProgramOnPipes, TerminalTypeAndLocaleDoNotMatter) {
  TempDir dir;
  WriteBoard(dir.path());
  Outcome o = RunOnPipes(" \x1bn", "TERM=dumb LC_ALL=C LANG=C");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_NE(o.out.find("╔═╗"), std::string::npos);
  EXPECT_EQ(o.out.find("\x1b(0"), std::string::npos);
}

// A terminal that cannot show the screen: one line on standard error, exit
// status 1, and nothing else sent, so the terminal stays as it was.
TEST(ProgramOnATerminal, DumbTerminalIsRefused) {
  TempDir dir;  // no board: the refusal comes before anything is read
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("TERM", "dumb", 1);
    ::execl(QV_PROGRAM, QV_PROGRAM, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  std::string seen;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    char buf[4096];
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;  // the program is gone
    seen.append(buf, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  termios t{};
  ::tcgetattr(master, &t);
  ::close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(seen,
            "quorvel: this terminal (TERM=dumb) cannot show a full screen; run it in a terminal such as xterm, "
            "tmux or PuTTY\r\n");
  EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO));
}

}  // namespace
}  // namespace qv
