// Program start, main menu and exit.
#include "areaedit/ctl_screens.h"
#include "shell/shell.h"

#include <array>

#include "areaedit/area_browser.h"
#include "config/config.h"
#include "console/console.h"
#include "console/screen_files.h"
#include "ctl/area_codec.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "fileedit/file_editor.h"
#include "files/dir_lock.h"
#include "files/dos_files.h"
#include "msgedit/msg_editor.h"
#include "setup/setup_screen.h"
#include "terminal/key.h"

namespace qv {

namespace {

constexpr const char* kStartMessage = "   Reading .CTL files     ";
constexpr const char* kMenuMarker = "  ***  ";
constexpr int kMarkerCol = 29;

// One row per menu item; the image main.bsv labels them.
struct MenuItem {
  int row;
  void (*run)(Session&);
};

void RunMsgBrowser(Session& st) {
  MsgEditor ed{st.con, st.cfg, st.msgs, kMsgAreas};
  BrowseAreas(ed);
}
void RunFileBrowser(Session& st) {
  FileEditor ed{st.con, st.cfg, st.files, kFileAreas};
  BrowseAreas(ed);
}
void RunSetupScreen(Session& st) { RunSetup(st.con, st.cfg, st.msgs, st.files); }
void RunNothing(Session&) {}

constexpr std::array<MenuItem, 4> kMenu = {{
    {11, RunMsgBrowser},
    {13, RunFileBrowser},
    {15, RunNothing},  // item 3 has no action
    {17, RunSetupScreen},
}};
constexpr int kMenuItems = static_cast<int>(kMenu.size());

void DrawMainMenu(Session& st) {
  LoadScreenImage(st.con, kMainImage);
  SetColours(st.con, kWhite, kRed);
  PlaceCursor(st.con, kMenu[st.MenuChoice - 1].row, kMarkerCol);
  PrintText(st.con, kMenuMarker);
}

// One whole row of the start, in the colours given.
void StartRow(Console& con, int row, int fg, int bg, const std::string& line) {
  SetColours(con, fg, bg);
  PlaceCursor(con, row, 1);
  PrintText(con, line.substr(0, kCols) + std::string(kCols - std::min<std::size_t>(line.size(), kCols), ' '),
            Ending::None);
}

void ShowStartReports(Console& con, const StartReports& r) {
  // What a save could not keep was printed as it was met, the last of it
  // perhaps on the rows the start's own lines take: two line ends lift it
  // above them, or the sysop would read that saves are refused, not why.
  if (r.cannotKeep > 0 && con.screen.cursorRow >= 24) {
    PrintText(con, "", Ending::Line);
    PrintText(con, "", Ending::Line);
  }
  if (r.cannotKeep > 0)
    StartRow(con, r.notUnderstood > 0 ? 24 : 25, kWhite, kRed,
             " " + std::to_string(r.cannotKeep) + (r.cannotKeep == 1 ? " thing" : " things") +
                 " a save could not keep: saves are refused until mended. Any key");
  if (r.notUnderstood > 0)
    StartRow(con, 25, kWhite, kRed,
             " " + std::to_string(r.notUnderstood) + (r.notUnderstood == 1 ? " line" : " lines") +
                 " not understood (a save drops them); quorvel check lists all. Any key");
}

// Only a board with a file in a lossless form gets the line: the earlier
// form's start stays as it always was.
void ShowForms(Console& con, const Session& st) {
  const auto& msgs = CodecOf(st.msgs);
  const auto& files = CodecOf(st.files);
  if (!msgs.lossless && !files.lossless) return;
  std::string line;
  if (std::string_view(msgs.name) != files.name)
    line = std::string(" msgarea.ctl is in ") + msgs.name + ", filearea.ctl in " + files.name;
  else if (msgs.boardLine)
    line = msgs.boardLine;
  else
    line = std::string(" Both control files are in ") + msgs.name + ": a save changes only what you edit";
  StartRow(con, 23, kYellow, kBlack, line);
}

// A board another copy edits stops the start; one that cannot be locked for
// any other reason may still be looked at, but every save takes the lock
// again and is refused, so the start says so.
void LockBoard(Session& st) {
  if (!st.boardLocks.empty()) return;
  st.boardUnlocked.reset();
  try {
    st.boardLocks = DirectoryLock::TakeBoardOf(st.cfg.MaximusPath, {AreaFileOf(st.cfg.MaximusPath, "msgarea").name,
                                                                   AreaFileOf(st.cfg.MaximusPath, "filearea").name});
  } catch (const LockUnavailable& f) {
    st.boardUnlocked = f;
  }
}

}  // namespace

void RunStart(Session& st) {
  Console& con = st.con;
  // Before any work file is opened: a second copy in this directory must
  // stop without touching the first one's.
  if (!st.lock.Held()) st.lock = DirectoryLock::Take();
  ClearScreen(con);
  // Opened before anything is shown, so a missing file stops on the blank screen.
  DosFile cfg = OpenConfiguration();
  st.msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
  st.files.work.Open(kFileWorkFile, kFileRecordSize);
  LoadScreenImage(con, kTopImage);
  PlaceCursor(con, 22, 27);
  SetColours(con, kYellow, kBlack);
  PrintText(con, kStartMessage);
  ReadConfiguration(st.cfg, cfg);
  LockBoard(st);
  StartReports reported = ReadMsgAreaCtl(con, st.cfg, st.msgs);
  reported += ReadFileAreaCtl(con, st.cfg, st.files);
  // The image again wipes the start message and the progress blocks; lines
  // not understood stay in view until the key, or a save would drop them
  // unseen.
  if (reported.notUnderstood == 0 && reported.cannotKeep == 0) LoadScreenImage(con, kTopImage);
  else ShowStartReports(con, reported);
  ShowForms(con, st);
  if (st.boardUnlocked) {
    StartRow(con, 20, kWhite, kRed, " " + st.boardUnlocked->text + ": saves are refused. Any key");
    StartRow(con, 21, kWhite, kRed, " " + st.boardUnlocked->file);
  }
  ReadKey(con);
  st.MenuChoice = 1;
}

void RunMainMenu(Session& st) {
  // A value from outside (a test, a stray caller) must not index past the table.
  if (st.MenuChoice < 1 || st.MenuChoice > kMenuItems) st.MenuChoice = 1;
  for (;;) {
    DrawMainMenu(st);
    switch (ReadKey(st.con)) {
      case kKeyDown:  // also "P"
        st.MenuChoice = st.MenuChoice % kMenuItems + 1;
        break;
      case kKeyUp:  // also "H"
        st.MenuChoice = (st.MenuChoice + kMenuItems - 2) % kMenuItems + 1;
        break;
      case kKeyEnter:
        kMenu[st.MenuChoice - 1].run(st);
        break;
      case kKeyEsc:
        return;
      default:
        break;  // every other key just redraws
    }
  }
}

void RunExit(Session& st) {
  ClearScreen(st.con);
  LoadScreenImage(st.con, kGoodbyeImage);
  st.msgs.work.Close();
  st.files.work.Close();
  RemoveDosFile(kFileWorkFile);
  RemoveDosFile(kMsgWorkFile);
  st.boardLocks.clear();
  st.lock.Release();
}

void RunProgram(Session& st) {
  RunStart(st);
  RunMainMenu(st);
  RunExit(st);
}

}  // namespace qv
