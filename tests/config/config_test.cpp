#include "config/config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "files/safe_save.h"
#include "shell/session.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FailureOf;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// 35 lines as a sysop would write them by hand: short texts, flags as "X"
// or one blank.
std::vector<std::string> HandLines() {
  std::vector<std::string> l = {"C:\\MAX\\", "New area", "Info", "Normal", "Squish",
                                "X", " ", " ", "X", "C:\\MSG\\"};
  while (l.size() < 15) l.push_back("text " + std::to_string(l.size() + 1));
  l.push_back("30");
  l.push_back("500");
  while (l.size() < 26) l.push_back(l.size() % 2 ? "X" : " ");
  while (l.size() < 35) l.push_back("file " + std::to_string(l.size() + 1));
  return l;
}

// Ends every line, the last one included. A test that wants the last line open has to cut the
// ending off again.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// Opening and reading are separate steps, each with failures of its own. After a successful read
// the file must be closed, so that a later save can replace it.
void Read(Session& st) {
  DosFile cfg = OpenConfiguration();
  ReadConfiguration(st.cfg, cfg);
  EXPECT_FALSE(cfg.IsOpen());
}

TEST(ReadConfiguration, LinesTakenWholeWithAnyEnding) {
  TempDir dir;
  std::vector<std::string> lines = HandLines();
  lines[1] = "  blanks kept  ";
  // Forty characters are more than the 30 of the record field. Reading must keep them all, since
  // cutting is left to the step that applies the defaults.
  lines[26] = std::string(40, 'n');
  for (const char* end : {"\r\n", "\n"}) {
    std::string content = Join(lines, end);
    // The two passes cover both ends of tolerance: a 35th line without an ending still counts, and
    // a 36th line is ignored. The amount cut is two characters for CR LF and one for LF alone.
    for (bool lastEnded : {true, false}) {
      std::string text = content;
      if (!lastEnded) text.resize(text.size() - std::string(end).size());
      // The name is in capitals here, while the messages say quorvel.cfg, so opening must find the
      // file whatever its case.
      WriteFile("QUORVEL.CFG", text + (lastEnded ? "extra line\r\n" : ""));
      Session st;
      Read(st);
      EXPECT_EQ(st.cfg.MaximusPath, "C:\\MAX\\");
      EXPECT_EQ(st.cfg.MsgDefaults[0], "  blanks kept  ");
      EXPECT_EQ(st.cfg.MsgDefaults[24], lines[25]);
      EXPECT_EQ(st.cfg.FileDefaults[0], std::string(40, 'n'));
      EXPECT_EQ(st.cfg.FileDefaults[8], lines[34]) << "ended " << lastEnded;
    }
  }
}

// A missing file fails at opening, a short one only at reading. The message counts the lines
// present, and the second file checks the singular "1 line".
TEST(ReadConfiguration, FailsShortOrMissing) {
  TempDir dir;
  EXPECT_EQ(FailureOf([] { OpenConfiguration(); }).text, "File not found");
  std::vector<std::string> lines = HandLines();
  lines.pop_back();
  WriteFile("quorvel.cfg", Join(lines));
  Session st;
  DosFile cfg = OpenConfiguration();
  Failure f = FailureOf([&] { ReadConfiguration(st.cfg, cfg); });
  EXPECT_STREQ(f.what(), "quorvel.cfg has 34 lines; 35 are needed: see quorvel --init");
  WriteFile("quorvel.cfg", "C:\\MAX\\\r\n");
  cfg = OpenConfiguration();
  EXPECT_STREQ(FailureOf([&] { ReadConfiguration(st.cfg, cfg); }).what(),
               "quorvel.cfg has 1 line; 35 are needed: see quorvel --init");
}

TEST(MsgDefaults, ApplyByFieldRuleStoreWhole) {
  Session st;
  std::vector<std::string> lines = HandLines();
  for (int i = 0; i < 25; ++i) st.cfg.MsgDefaults[i] = lines[i + 1];
  st.cfg.MsgDefaults[0] = std::string(40, 'a');  // cut to 30
  st.cfg.MsgDefaults[3] = "";                    // Type: 15 blanks
  // The whole record is filled with a visible byte, so a field that is left alone keeps its '#'
  // and can be told from one set to blanks. AreaNum is set afterwards, to a value that must
  // survive.
  std::memset(&st.msgs.buffer, '#', sizeof st.msgs.buffer);
  st.msgs.buffer.AreaNum.Set(9);
  ApplyMsgDefaults(st.cfg, st.msgs.buffer);
  const MsgAreaRecord& r = st.msgs.buffer;
  EXPECT_EQ(r.AreaNum.Get(), 9);
  EXPECT_EQ(r.AreaName.Get(), std::string(30, 'a'));
  EXPECT_EQ(r.MsgInfo.Get(), "Info" + std::string(26, ' '));
  EXPECT_EQ(r.Type.Get(), std::string(15, ' '));
  // Lines 6 to 9 are Local, Matrix, Conference, EchoMail.
  EXPECT_TRUE(r.Local.IsSet());
  EXPECT_FALSE(r.Matrix.IsSet());
  EXPECT_FALSE(r.Conference.IsSet());
  EXPECT_TRUE(r.EchoMail.IsSet());
  // The path has 7 characters and 23 blanks fill it up to 30. No field keeps a remainder of its
  // former contents.
  EXPECT_EQ(r.Path.Get(), "C:\\MSG\\" + std::string(23, ' '));
  EXPECT_EQ(r.RenumDays.Get(), "30 ");
  EXPECT_EQ(r.RenumMax.Get(), "500");
  // The text lines that HandLines fills with their own line number.
  const std::pair<int, FieldRef> kTextLines[] = {
      {4, QV_MSG_FIELD(MsgAccess)}, {11, QV_MSG_FIELD(MsgBarricade)}, {12, QV_MSG_FIELD(MsgMenuName)},
      {13, QV_MSG_FIELD(Origin)},   {14, QV_MSG_FIELD(MsgName)},      {15, QV_MSG_FIELD(MsgOverride)},
  };
  for (const auto& [line, field] : kTextLines) {
    // Line numbers count from 1 and the vector from 0, hence the minus one.
    std::string text = lines[line - 1];
    EXPECT_EQ(GetField(r, field), text + std::string(field.width - text.size(), ' ')) << "line " << line;
  }
  // Lines 18 to 26 in their order; HandLines alternates X and blank.
  std::string flags = {r.Alias.c,       r.PublicOnly.c,       r.Anonymous.c,
                       r.PrivateOnly.c, r.UseRealName.c,      r.PublicAndPrivate.c,
                       r.NoRealNameKludge.c, r.ReadOnly.c,    r.HighBitAllowed.c};
  std::string want;
  for (int line = 18; line <= 26; ++line) want += lines[line - 1];
  EXPECT_EQ(flags, want);
  // The spare fields are not the defaults' business.
  EXPECT_EQ(r.MsgSpare.Get(), std::string(30, '#'));
  EXPECT_EQ(r.MsgSpareFlag.c, '#');

  StoreMsgDefaults(st.cfg, st.msgs.buffer);
  // Storing brings back what the record holds and not what was configured: the 40 characters
  // return as 30, the empty Type as 15 blanks and "30" as three characters.
  EXPECT_EQ(st.cfg.MsgDefaults[0], std::string(30, 'a'));
  EXPECT_EQ(st.cfg.MsgDefaults[3].size(), 15u);
  EXPECT_EQ(st.cfg.MsgDefaults[4], "X");
  EXPECT_EQ(st.cfg.MsgDefaults[8], "C:\\MSG\\" + std::string(23, ' '));
  EXPECT_EQ(st.cfg.MsgDefaults[14], "30 ");
}

TEST(FileDefaults, ApplyInFieldOrderLeavesSpares) {
  Session st;
  const char* names[9] = {"area", "down", "access", "barricade", "info", "list", "menu", "override", "up"};
  for (int i = 0; i < 9; ++i) st.cfg.FileDefaults[i] = names[i];
  std::memset(&st.files.buffer, '#', sizeof st.files.buffer);
  ApplyFileDefaults(st.cfg, st.files.buffer);
  const FileAreaRecord& r = st.files.buffer;
  const TextField<30>* fields[9] = {&r.AreaName, &r.Download,     &r.FileAccess,   &r.FileBarricade, &r.FileInfo,
                                    &r.FileList, &r.FileMenuName, &r.FileOverride, &r.Upload};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fields[i]->Get(), std::string(names[i]).append(30 - std::strlen(names[i]), ' '));
  // The three spare fields of 30 characters still hold the fill byte, 90 in all, and so does the
  // first byte of AreaNum.
  EXPECT_EQ(r.FileSpare1.Get() + r.FileSpare2.Get() + r.FileSpare3.Get(), std::string(90, '#'));
  EXPECT_EQ(r.AreaNum.b[0], '#');
  StoreFileDefaults(st.cfg, st.files.buffer);
  EXPECT_EQ(st.cfg.FileDefaults[8], "up" + std::string(28, ' '));
}

// A save that would write the very bytes on disk writes nothing: the backup
// keeps the generation before, which two saves in a row would otherwise lose.
TEST(WriteConfiguration, UnchangedSaveWritesNothing) {
  TempDir dir;
  std::string content = Join(HandLines());
  WriteFile("quorvel.cfg", content);
  // The backup starts with a text that no save would produce, so any rotation of the files would
  // replace it and be noticed.
  WriteFile("quorvel.bak", "older");
  Session st;
  Read(st);
  WriteConfiguration(st.cfg);
  WriteConfiguration(st.cfg);
  EXPECT_EQ(ReadFile("quorvel.cfg"), content);
  EXPECT_EQ(ReadFile("quorvel.bak"), "older");
  EXPECT_FALSE(fs::exists("quorvel.$$$"));

  // Storing the defaults widens lines 2 to 35 to their fields; line 1 stays.
  ApplyMsgDefaults(st.cfg, st.msgs.buffer);
  StoreMsgDefaults(st.cfg, st.msgs.buffer);
  ApplyFileDefaults(st.cfg, st.files.buffer);
  StoreFileDefaults(st.cfg, st.files.buffer);
  // The path has no closing backslash and must be saved as it stands. This and the widened texts
  // make the bytes differ, so this time the save does write.
  st.cfg.MaximusPath = "D:\\NOSLASH";
  WriteConfiguration(st.cfg);
  EXPECT_EQ(ReadFile("quorvel.bak"), content);
  Session again;
  Read(again);
  EXPECT_EQ(again.cfg.MaximusPath, "D:\\NOSLASH");
  const std::size_t widths[25] = {30, 30, 30, 15, 1, 1, 1, 1, 30, 30, 30, 30, 30,
                                  30, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 25; ++i) EXPECT_EQ(again.cfg.MsgDefaults[i].size(), widths[i]) << "line " << i + 2;
  for (const std::string& d : again.cfg.FileDefaults) EXPECT_EQ(d.size(), 30u);
}

// Saving expects the file to be there and does not create a new one. The failure must come before
// anything is written, so the directory stays empty.
TEST(WriteConfiguration, VanishedFileIsFileNotFound) {
  TempDir dir;
  Session st;
  Failure f = FailureOf([&] { WriteConfiguration(st.cfg); });
  EXPECT_EQ(f.text, "File not found");
  EXPECT_EQ(f.file, "quorvel.cfg");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Whatever step fails, quorvel.cfg is there and whole, no temporary file is
// left, and the failure still ends the program.
TEST(WriteConfiguration, FailedStepKeepsACompleteFile) {
  // Names the file operation that is made to fail and which of its calls, counted from 1.
  struct Step {
    FileOp op;
    int nth;
  } steps[] = {{FileOp::Create, 1}, {FileOp::Write, 1}, {FileOp::Flush, 1}, {FileOp::Close, 1},
               {FileOp::Remove, 1}, {FileOp::Link, 1},   {FileOp::Rename, 1}};
  for (const Step& s : steps) {
    // A new directory for each step keeps the files left by one failure from influencing the next.
    TempDir dir;
    std::string old = Join(HandLines());
    WriteFile("quorvel.cfg", old);
    WriteFile("quorvel.bak", "older");
    Session st;
    Read(st);
    st.cfg.MaximusPath = "E:\\NEW\\";
    // The fault is set after the configuration has been read, so it strikes during the save. The
    // changed path is needed as well: an unchanged configuration would write nothing and never
    // reach the fault.
    InjectFileFault(s.op, s.nth, "Disk full");
    Failure f = FailureOf([&] { WriteConfiguration(st.cfg); });
    ClearFileFaults();
    std::string at = "op " + std::to_string(static_cast<int>(s.op)) + " nth " + std::to_string(s.nth);
    EXPECT_EQ(f.text, "Disk full") << at;
    // The message names a file the operator knows, never the temporary one.
    EXPECT_NE(f.file, "quorvel.$$$") << at;
    // The old contents must be there whichever step failed. What has become of quorvel.bak by then
    // is not checked.
    EXPECT_EQ(ReadFile("quorvel.cfg"), old) << at;
    EXPECT_FALSE(fs::exists("quorvel.$$$")) << at;
  }
}

// The new quorvel.cfg has its name before the directory is synced: a sync
// that fails then leaves the save done, with the old file as the backup,
// and a warning instead of a failure; on a disk with hard links or without.
TEST(WriteConfiguration, AFailedDirectorySyncKeepsTheNewFileAndWarns) {
  for (bool noLinks : {false, true}) {
    SCOPED_TRACE(noLinks ? "without links" : "with links");
    TempDir dir;
    std::string old = Join(HandLines());
    WriteFile("quorvel.cfg", old);
    Session st;
    Read(st);
    st.cfg.MaximusPath = "E:\\NEW\\";
    // Takes away any warning left by an earlier save, so that the list compared at the end holds
    // only the one from this save.
    TakeSaveWarnings();
    // Makes the link step fail as it would on a disk without hard links. The save must then get
    // its backup by another way and not give up.
    if (noLinks) InjectFileFault(FileOp::Link, 1, kNoLinks);
    InjectFileFault(FileOp::SyncDir, 1, "Device I/O error");
    // Called directly and not through FailureOf: a failure thrown here would end the test, so
    // returning at all is part of what is checked.
    WriteConfiguration(st.cfg);
    ClearFileFaults();
    EXPECT_EQ(ReadFile("quorvel.bak"), old);
    // Nine characters are the seven of the path and its CR LF, which is enough to tell the new
    // file from the old.
    EXPECT_EQ(ReadFile("quorvel.cfg").substr(0, 9), "E:\\NEW\\\r\n");
    EXPECT_FALSE(fs::exists("quorvel.$$$"));
    EXPECT_EQ(TakeSaveWarnings(), std::vector<std::string>{"quorvel.cfg: saved, but its directory could not be synced "
                                                           "(Device I/O error); a power cut soon after could still "
                                                           "undo the save"});
  }
}

}  // namespace
}  // namespace qv
