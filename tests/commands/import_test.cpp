// quorvel import of a .NA list and of AREAS.BBS on the demo board and on
// small boards: the dry run, the apply read back by the editor's reader,
// the names and paths it chooses, the full list and failed saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "commands/board_files.h"
#include "commands/import_plan.h"
#include "base/failure.h"
#include "commands_fixture.h"
#include "ctl/msgarea_ctl.h"
#include "files/dir_lock.h"
#include "files/dos_files.h"
#include "support/quiet_report.h"

namespace qv::test {
namespace {

// The helpers give the two sides of a comparison: ReadBack has the areas as they are in the file,
// Expected builds one new area without the import, and Bytes makes both comparable as a whole.
class Import : public CommandBoard {
 protected:
  // The board's areas as the editor's reader makes them.
  std::vector<MsgAreaRecord> ReadBack() {
    // The configuration is read first because the reader of msgarea.ctl takes it. The private work
    // files take both lists, though only the message areas are read here.
    Config cfg;
    ReadBoardConfiguration(cfg);
    MsgAreaList msgs;
    FileAreaList files;
    PrivateWorkFiles work(msgs, files);
    QuietReport quiet;
    ReadMsgAreaCtl(cfg, msgs, quiet);
    std::vector<MsgAreaRecord> recs;
    // Areas are numbered from 1. Each one is loaded into the list's single buffer, so it has to be
    // copied out before the next is loaded.
    for (int n = 1; n <= msgs.count; ++n) {
      LoadRecord(msgs, n);
      recs.push_back(msgs.buffer);
    }
    return recs;
  }
  // A new area as the editor's append makes it, with the echo's fields.
  static MsgAreaRecord Expected(int n, const std::string& tag, const std::string& info, const std::string& path) {
    // The order matters: blanks first, then the defaults of the configuration, then the fields of
    // the echo. The defaults hold a Path of their own, so applied last they would put it over the
    // one being tested.
    Config cfg;
    ReadBoardConfiguration(cfg);
    MsgAreaRecord r;
    // Fields that nothing sets afterwards stay blank instead of undefined, which the comparison by
    // bytes depends on.
    std::memset(&r, ' ', sizeof r);
    r.AreaNum.Set(n);
    ApplyMsgDefaults(cfg, r);
    r.AreaName.Set(tag);
    r.MsgName.Set(tag);
    // An empty info stands for a list without descriptions and leaves the default record's MsgInfo
    // in place.
    if (!info.empty()) r.MsgInfo.Set(info);
    r.Local.Set(false);
    r.EchoMail.Set(true);
    r.Path.Set(path);
    return r;
  }
  // quorvel.cfg's line 10 is the default record's Path.
  static void SetDefaultPath(const std::string& path) {
    std::string cfg = ReadFile("quorvel.cfg");
    std::size_t at = 0;
    for (int line = 1; line < 10; ++line) at = cfg.find("\r\n", at) + 2;
    cfg.replace(at, cfg.find("\r\n", at) - at, path);
    WriteFile("quorvel.cfg", cfg);
  }
  // Compares the record as raw memory, so a field that no test names still counts. The length is
  // given because the record is not a text ended by a zero byte.
  static std::string Bytes(const MsgAreaRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }
};

TEST_F(Import, DryRunTellsAndChangesNothing) {
  UseDemoBoard();
  fs::copy_file(Demo("echolist.na"), "list.na");
  std::string before = ReadFile("max/msgarea.ctl");
  Outcome o = Run(RunImport, {"list.na"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  // The directory name is the first 8 characters of the tag, so BOAT_TALK with its 9 becomes
  // BOAT_TAL. The demo board has 30 areas, which makes the first new one number 31.
  EXPECT_NE(o.out.find("list.na:6: would add BOAT_TALK as area 31, Path C:\\Max\\Msg\\New\\BOAT_TAL\\\n"),
            std::string::npos) << o.out;
  EXPECT_NE(o.out.find("max/msgarea.ctl:1: note: a save from the editor drops 6 comment lines and 5 blank lines"),
            std::string::npos) << o.out;
  EXPECT_TRUE(o.out.ends_with("11 areas to add, 2 already there, 0 skipped; nothing written "
                              "(--apply adds them to max/msgarea.ctl)\n")) << o.out;
  // The report speaks of adding, but without --apply neither the file nor a backup may appear on
  // disk.
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), before);
  EXPECT_FALSE(fs::exists("max/msgarea.bak"));
}

TEST_F(Import, ApplyAddsWhatTheEditorReadsBackAndASecondAddsNothing) {
  UseDemoBoard();
  fs::copy_file(Demo("echolist.na"), "list.na");
  std::string before = ReadFile("max/msgarea.ctl");
  // The old areas as the reader sees them before the apply. The file itself is written anew, so
  // its text may differ while these records may not.
  std::vector<MsgAreaRecord> old = ReadBack();
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.out.ends_with("11 areas added, 2 already there, 0 skipped; max/msgarea.ctl written, "
                              "the old one kept as max/msgarea.bak\n")) << o.out;
  EXPECT_EQ(ReadFile("max/msgarea.bak"), before);
  std::vector<MsgAreaRecord> now = ReadBack();
  ASSERT_EQ(now.size(), old.size() + 11);
  for (std::size_t i = 0; i < old.size(); ++i) EXPECT_EQ(Bytes(now[i]), Bytes(old[i])) << "area " << i + 1;
  // The vector counts from 0 and the areas from 1, so index 30 is area 31.
  EXPECT_EQ(Bytes(now[30]), Bytes(Expected(31, "BOAT_TALK", "Boats, harbours and the sea", "C:\\Max\\Msg\\New\\BOAT_TAL\\")));
  // A description longer than MsgInfo is cut to it.
  EXPECT_EQ(Bytes(now[37]), Bytes(Expected(38, "MODEM_LORE", "Init strings, S-registers and line noise",
                                           "C:\\Max\\Msg\\New\\MODEM_LO\\")));
  // Exactly 30 characters: the cut falls after the blank behind "and", and that blank is kept.
  EXPECT_EQ(now[37].MsgInfo.Get(), "Init strings, S-registers and ");

  std::string after = ReadFile("max/msgarea.ctl");
  // The same list once more. The 2 echoes there from the start and the 11 just added make 13, so
  // nothing is left to write.
  o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("list.na:4: linux is there already: area 21 has it as AreaName LINUX\n"), std::string::npos)
      << o.out;
  EXPECT_TRUE(o.out.ends_with("\n0 areas added, 13 already there, 0 skipped; nothing written\n")) << o.out;
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), after);
  // Since the second run wrote nothing, the backup still holds the board from before the first. A
  // needless save would have replaced it with the new file.
  EXPECT_EQ(ReadFile("max/msgarea.bak"), before);
}

TEST_F(Import, TagsAlreadyThereInAnyCaseAndPathsKeptUnique) {
  // The two Paths occupy the names FIDO_HIS and ASTROPHO for the new areas, though the second is
  // in lower case and has no backslash at its end. The second area's MsgName differs from its
  // AreaName, so FIDO_CHAT can only be found through MsgName.
  Board(Crlf({"Area Linux", "EchoMail C:\\Max\\Msg\\New\\FIDO_HIS\\", "End Area", "Area LOCAL1",
              "MsgName fido_chat", "Local c:\\max\\msg\\new\\astropho", "End Area"}));
  WriteFile("list.na", Crlf({"; tags", "LINUX Linux", "FIDO_CHAT Chat", "FIDO_HISTORY History",
                             "fido_historians People", "FIDO-HIS+ Dashes", "Astro.Photo Sky", "+++ Signs",
                             "linux twice", "FIDO_HISTORY again"}));
  Outcome o = Run(RunImport, {"list.na"});
  EXPECT_EQ(o.status, 0);
  // FIDO_HISTORY would get FIDO_HIS, which is taken, so a digit replaces the last letter:
  // FIDO_HI1, then FIDO_HI2 for the next. Astro.Photo loses its dot and meets ASTROPHO, so it
  // becomes ASTROPH1. Nothing of +++ can be used in a name, and ECHO takes its place. A tag
  // repeated in the list is reported with the line that had it first.
  EXPECT_EQ(o.out,
            "list.na:2: LINUX is there already: area 1 has it as AreaName Linux\n"
            "list.na:3: FIDO_CHAT is there already: area 2 has it as MsgName fido_chat\n"
            "list.na:4: would add FIDO_HISTORY as area 3, Path C:\\Max\\Msg\\New\\FIDO_HI1\\\n"
            "list.na:5: would add fido_historians as area 4, Path C:\\Max\\Msg\\New\\FIDO_HI2\\\n"
            "list.na:6: would add FIDO-HIS+ as area 5, Path C:\\Max\\Msg\\New\\FIDO-HIS\\\n"
            "list.na:7: would add Astro.Photo as area 6, Path C:\\Max\\Msg\\New\\ASTROPH1\\\n"
            "list.na:8: would add +++ as area 7, Path C:\\Max\\Msg\\New\\ECHO\\\n"
            "list.na:9: linux is there already: area 1 has it as AreaName Linux\n"
            "list.na:10: FIDO_HISTORY is there already: listed before, at line 4\n"
            "5 areas to add, 4 already there, 0 skipped; nothing written (--apply adds them to max/msgarea.ctl)\n");
}

TEST_F(Import, SkipsWhatTheControlFileCannotHold) {
  Board(Crlf({"Area LINUX", "End Area"}));
  SetDefaultPath("C:\\Max\\Messages\\Echomail\\");
  WriteFile("list.na", Crlf({"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 Too long", "BAD\x01TAG Control", "RETRO Too deep",
                             "OK Fits", "\"SPACE TAG\" Quoted", "A\"B Quote inside"}));
  std::string before = ReadFile("max/msgarea.ctl");
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out,
            "list.na:1: skipped ABCDEFGHIJKLMNOPQRSTUVWXYZ01234: the tag is longer than the 30 characters of AreaName\n"
            "list.na:2: skipped BAD?TAG: the tag holds a control character (U+0001)\n"
            "list.na:3: skipped RETRO: its path C:\\Max\\Messages\\Echomail\\RETRO\\ is longer than the 30 characters "
            "of Path\n"
            "list.na:4: added OK as area 2, Path C:\\Max\\Messages\\Echomail\\OK\\\n"
            "list.na:5: skipped \"SPACE TAG\": the tag holds a double quote or a blank, which no area name can\n"
            "list.na:6: skipped A\"B: the tag holds a double quote or a blank, which no area name can\n"
            "1 area added, 0 already there, 5 skipped; max/msgarea.ctl written, the old one kept as max/msgarea.bak\n");
  EXPECT_EQ(ReadFile("max/msgarea.bak"), before);
  EXPECT_EQ(ReadBack().size(), 2u);
}

TEST_F(Import, AreasBbsKeepsItsPaths) {
  Board(Crlf({"Area RETRO", "EchoMail C:\\Max\\Msg\\Retro\\", "End Area", ""}));
  WriteFile("areas.bbs", Crlf({"; AREAS.BBS of the hub", "Harbour Light BBS ! Sam Sysop",
                               "C:\\Max\\Msg\\Retro\\  RETRO   1:234/1 1:234/2", "; passed on",
                               "c:\\max\\msg\\boats  BOAT_TALK 1:234/1", "C:\\Max\\Msg\\NoTag"}));
  Outcome o = Run(RunImport, {"--apply", "areas.bbs"});
  EXPECT_EQ(o.status, 1);  // the line without a tag
  EXPECT_EQ(o.out,
            "areas.bbs:3: RETRO is there already: area 1 has it as AreaName RETRO\n"
            "areas.bbs:5: added BOAT_TALK as area 2, Path c:\\max\\msg\\boats\n"
            "areas.bbs:6: skipped: no tag after the path\n"
            "1 area added, 1 already there, 1 skipped; max/msgarea.ctl written, the old one kept as max/msgarea.bak\n");
  // The path is taken over as the list has it, in lower case and without a backslash at its end;
  // only paths made from a tag get one.
  std::vector<MsgAreaRecord> now = ReadBack();
  ASSERT_EQ(now.size(), 2u);
  // No description in AREAS.BBS: MsgInfo stays the default record's.
  EXPECT_EQ(Bytes(now[1]), Bytes(Expected(2, "BOAT_TALK", "", "c:\\max\\msg\\boats")));
  // The same file taken as a .NA list: its paths are tags, and too long.
  o = Run(RunImport, {"--format=na", "areas.bbs"});
  // Read as a .NA list, the BBS line is no heading any more: its first word becomes a tag. The
  // apply above left 2 areas, so this one would be the third.
  EXPECT_NE(o.out.find("areas.bbs:2: would add Harbour as area 3"), std::string::npos) << o.out;
}

TEST_F(Import, AreasBbsPathOfAnotherAreaIsSkipped) {
  Board(Crlf({"Area RETRO", "EchoMail C:\\Max\\Msg\\Retro\\", "End Area"}));
  // Two paths count as the same whatever their case, the direction of their slashes or a separator
  // at the end. BOATS meets the Path of an area on the board, DOORGAMES that of an echo planned
  // two lines of output earlier.
  WriteFile("areas.bbs", Crlf({"Harbour Light BBS ! Sam Sysop", "c:/max/MSG/retro BOATS 1:234/1",
                               "C:\\Max\\Msg\\Doors\\ DOORS 1:234/1", "C:\\Max\\Msg\\doors DOORGAMES 1:234/1"}));
  Outcome o = Run(RunImport, {"areas.bbs"});
  // A dry run gives the status of skipped echoes just as an apply does.
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out,
            "areas.bbs:2: skipped BOATS: its path c:/max/MSG/retro is already the Path of area 1 (RETRO)\n"
            "areas.bbs:3: would add DOORS as area 2, Path C:\\Max\\Msg\\Doors\\\n"
            "areas.bbs:4: skipped DOORGAMES: its path C:\\Max\\Msg\\doors is already the path of DOORS, listed at "
            "line 3\n"
            "1 area to add, 0 already there, 2 skipped; nothing written (--apply adds them to max/msgarea.ctl)\n");
}

// A UTF-8 list is taken as the editor takes typed text: each character one
// code page 437 byte, cut to the field on whole characters; what has no
// glyph is told, '?' in a description and the echo skipped for a tag. A list
// that is not UTF-8 is code page 437 already and kept byte for byte.
TEST_F(Import, TextOfTheListInCodePage437) {
  Board(Crlf({"Area LINUX", "End Area"}));
  // LONG has 29 digits and two accented letters, 31 characters in all. MsgInfo holds 30, so one
  // accented letter stays, as a single byte. The length in UTF-8 would be 33 bytes, and a cut made
  // there would fall elsewhere.
  WriteFile("list.na", Crlf({"CAF\u00C9 Caf\u00E9 cr\u00E8me", "PRICES Prices in \u20AC and \u00A5 \u2014 weekly",
                             "EURO\u20AC Euro", "LONG 12345678901234567890123456789\u00E9\u00E9",
                             "TABS One\ttab"}));
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 1);
  // The report is in UTF-8 again, so it shows the accented tag as it was listed. The directory
  // made from it leaves that letter out and is CAF. The yen sign is not in the note because code
  // page 437 has it.
  EXPECT_EQ(o.out,
            "list.na:1: added CAF\u00C9 as area 2, Path C:\\Max\\Msg\\New\\CAF\\\n"
            "list.na:2: added PRICES as area 3, Path C:\\Max\\Msg\\New\\PRICES\\\n"
            "list.na:2: note: the description holds \u20AC (U+20AC), \u2014 (U+2014), which have no code page 437 "
            "glyph: MsgInfo has ? in their places\n"
            "list.na:3: skipped EURO?: the tag holds \u20AC (U+20AC), which has no code page 437 glyph\n"
            "list.na:4: added LONG as area 4, Path C:\\Max\\Msg\\New\\LONG\\\n"
            "list.na:5: added TABS as area 5, Path C:\\Max\\Msg\\New\\TABS\\\n"
            "list.na:5: note: the description holds a control character (U+0009): MsgInfo has ? in its place\n"
            "4 areas added, 0 already there, 1 skipped; max/msgarea.ctl written, the old one kept as "
            "max/msgarea.bak\n");
  std::vector<MsgAreaRecord> now = ReadBack();
  ASSERT_EQ(now.size(), 5u);
  // The records hold code page 437: 0x90 and 0x82 are the capital and small e with an acute
  // accent, 0x8A the one with a grave accent and 0x9D the yen sign.
  EXPECT_EQ(TrimTrailingBlanks(now[1].AreaName.Get()), "CAF\x90");
  EXPECT_EQ(TrimTrailingBlanks(now[1].MsgInfo.Get()), "Caf\x82 cr\x8Ame");
  EXPECT_EQ(TrimTrailingBlanks(now[2].MsgInfo.Get()), "Prices in ? and \x9D ? weekly");
  EXPECT_EQ(now[3].MsgInfo.Get(), "12345678901234567890123456789\x82");
  EXPECT_EQ(TrimTrailingBlanks(now[4].MsgInfo.Get()), "One?tab");

  // A lone 0x90 after a letter cannot occur in UTF-8, so the whole list is taken as code page 437
  // and its bytes reach the record unchanged.
  WriteFile("list.na", Crlf({"OLDCAF\x90 Caf\x82 \x80 la carte"}));
  o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_NE(o.out.find("list.na:1: added OLDCAF\u00C9 as area 6"), std::string::npos) << o.out;
  now = ReadBack();
  ASSERT_EQ(now.size(), 6u);
  EXPECT_EQ(TrimTrailingBlanks(now[5].AreaName.Get()), "OLDCAF\x90");
  EXPECT_EQ(TrimTrailingBlanks(now[5].MsgInfo.Get()), "Caf\x82 \x80 la carte");
}

TEST_F(Import, AFullListTakesWhatFitsAndNoMore) {
  std::string big;
  // Ends one short of kMaxAreas, so exactly one place is free: LAST gets it and NEXT does not.
  for (int n = 1; n < kMaxAreas; ++n) big += "Area A" + std::to_string(n) + "\r\nEnd Area\r\n";
  Board(big);
  WriteFile("list.na", Crlf({"LAST One more", "NEXT Too many"}));
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out,
            "list.na:1: added LAST as area 32767, Path C:\\Max\\Msg\\New\\LAST\\\n"
            "list.na:2: skipped NEXT: the list is full (at most 32767 areas)\n"
            "1 area added, 0 already there, 1 skipped; max/msgarea.ctl written, the old one kept as max/msgarea.bak\n");
  std::string saved = ReadFile("max/msgarea.ctl");
  // Looks in the text of the saved file for both names: the skipped echo must be missing from the
  // file and not only from the count.
  EXPECT_NE(saved.find("Area LAST "), std::string::npos);
  EXPECT_EQ(saved.find("Area NEXT"), std::string::npos);
}

// The later form's keywords in a file that does not open with a block or a
// division: the editor reads that as the earlier form, and its save would
// replace the file, so the import refuses it.
TEST_F(Import, RefusesTheLaterKeywordsReadAsTheEarlierForm) {
  Board(Crlf({"  Desc Comments", "MsgArea 1", "End MsgArea"}));
  WriteFile("list.na", Crlf({"LINUX Linux"}));
  std::string before = ReadFile("max/msgarea.ctl");
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 2);
  // The refusal comes before any echo is reported, so there is no half report on standard output.
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "quorvel import: max/msgarea.ctl:2: the file holds the later form's keywords but opens with no "
                   "MsgArea or division line, so the editor reads it in the Area ... End Area form; an import would "
                   "replace it with the areas it makes of it, so nothing was done\n");
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), before);
}

TEST_F(Import, AnEditorInTheDirectoryStopsAnApplyButNotADryRun) {
  UseDemoBoard();
  WriteFile("list.na", Crlf({"BOATS Boats"}));
  std::string before = ReadFile("max/msgarea.ctl");
  {
    // Holds the directory as a running editor does, until the end of this block. The apply after
    // the block goes through only because the lock is released there.
    DirectoryLock editor = DirectoryLock::Take();
    Outcome o = Run(RunImport, {"--apply", "list.na"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(o.err.starts_with("quorvel import: Another copy of Quorvel is editing this directory")) << o.err;
    EXPECT_TRUE(o.err.ends_with("; nothing was written\n")) << o.err;
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), before);
    // A dry run writes nothing, so it does not need the lock and works beside an editor.
    EXPECT_EQ(Run(RunImport, {"list.na"}).status, 0);
  }
  EXPECT_EQ(Run(RunImport, {"--apply", "list.na"}).status, 0);
  EXPECT_NE(ReadFile("max/msgarea.ctl"), before);
}

// Until its save is done an apply holds both locks: an editor starting in
// the directory, or on the board from another one, is refused at every
// step of the save, up to the rename that puts the new file in place.
TEST_F(Import, ApplyHoldsBothLocksUntilItsSaveIsDone) {
  UseDemoBoard();
  WriteFile("list.na", Crlf({"BOATS Boats"}));
  // A lock of our own on another open of the file: flock refuses it while
  // any other open holds the file, in this process too.
  auto boardHeld = [] {
    int fd = ::open("max/quorvel.lck", O_RDWR | O_CLOEXEC);
    bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) ::close(fd);
    return held;
  };
  std::vector<std::string> steps;
  WatchFileOps([&](FileOp op, std::string_view name) {
    if (op != FileOp::Create && op != FileOp::Link && op != FileOp::Rename) return;
    if (name.find("msgarea") == std::string_view::npos) return;
    bool here = false;
    try {
      DirectoryLock editor = DirectoryLock::Take();
    } catch (const Failure&) {
      here = true;
    }
    steps.push_back(std::string(op == FileOp::Rename ? "rename " : "") + std::string(name) +
                    (here ? "" : " (directory free)") + (boardHeld() ? "" : " (board free)"));
  });
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  WatchFileOps(nullptr);
  EXPECT_EQ(o.status, 0) << o.err;
  ASSERT_FALSE(steps.empty());
  for (const std::string& s : steps) EXPECT_EQ(s.find("free"), std::string::npos) << s;
  EXPECT_TRUE(steps.back().starts_with("rename ")) << "the last step is the rename into place: " << steps.back();
}

// Only a plain file is an echo list: a FIFO must not hold the import, nor a
// device without end fill the memory; a file larger than any list is named.
TEST_F(Import, ReadsOnlyAPlainFileOfAnEchoListsSize) {
  UseDemoBoard();
  fs::create_directory("adir");
  ASSERT_EQ(::mkfifo("fifo.na", 0600), 0);
  WriteFile("huge.na", "");
  fs::resize_file("huge.na", (16u << 20) + 1);
  const std::string notPlain = ": Not a plain file: an echo list is read from a file, not a pipe, device or directory";
  const struct {
    const char* list;
    std::string err;
  } cases[] = {
      {"fifo.na", notPlain + ": fifo.na"},
      {"/dev/zero", notPlain + ": /dev/zero"},
      {"adir", notPlain + ": adir"},
      {"huge.na", ": Larger than any echo list (at most 16 MiB): huge.na"},
  };
  const std::string before = ReadFile("max/msgarea.ctl");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    for (const char* apply : {"--apply", "--format=na"}) {
      Outcome o = Run(RunImport, {apply, c.list});
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.err, "quorvel import" + c.err + "\n");
      EXPECT_EQ(o.out, "");
    }
  }
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), before);
  fs::remove_all("adir");
  fs::remove("fifo.na");
  fs::remove("huge.na");
}

// A board lock that cannot be had is no lock to go on without.
TEST_F(Import, ABoardThatCannotBeLockedStopsAnApply) {
  UseDemoBoard();
  WriteFile("list.na", Crlf({"BOATS Boats"}));
  std::string before = ReadFile("max/msgarea.ctl");
  fs::create_directory("max/quorvel.lck");
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "quorvel import: Cannot lock the board (Path/File access error): max/quorvel.lck; nothing was "
                   "written\n");
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), before);
  fs::remove("max/quorvel.lck");
}

// msgarea.ctl as the sysop's link into another directory: an editor there
// stops the apply, and the backup is named where it is written.
TEST_F(Import, ALinkedControlFileIsLockedAndBackedUpWhereItLeads) {
  fs::create_directory("real");
  fs::copy_file(Demo("max/msgarea.ctl"), "real/msgarea.ctl");
  fs::create_symlink("../real/msgarea.ctl", "max/msgarea.ctl");
  WriteFile("list.na", Crlf({"BOATS Boats"}));
  const std::string before = ReadFile("real/msgarea.ctl");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t editor = ::fork();
  if (editor == 0) {
    DirectoryLock held = DirectoryLock::TakeBoard("real/");
    (void)!::write(ready[1], "y", 1);
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  ::kill(editor, SIGKILL);
  ::waitpid(editor, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(o.err.starts_with("quorvel import: Another copy of Quorvel is editing this board")) << o.err;
  EXPECT_EQ(ReadFile("real/msgarea.ctl"), before);

  o = Run(RunImport, {"--apply", "list.na"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.out.ends_with("max/msgarea.ctl written, the old one kept as max/../real/msgarea.bak\n")) << o.out;
  EXPECT_EQ(ReadFile("real/msgarea.bak"), before);
  EXPECT_TRUE(fs::is_symlink("max/msgarea.ctl"));
  fs::remove_all("real");
}

// Every file operation of an apply failed in turn: each failure leaves the
// old msgarea.ctl whole, no backup made and no temporary file.
TEST_F(Import, AFailureAtAnyStepLeavesTheOldFile) {
  // SyncDir is not in the list: its failure does not undo the save, so it would break the rule
  // checked here. The next test has it.
  const FileOp ops[] = {FileOp::Open,  FileOp::Create, FileOp::Read,   FileOp::Write, FileOp::Flush,
                        FileOp::Close, FileOp::Rename, FileOp::Remove, FileOp::Stat,  FileOp::Attr};
  WriteFile("list.na", Crlf({"BOATS Boats", "DOORS Door games"}));
  for (FileOp op : ops) {
    int failures = 0;
    // Fails the first call of this kind, then the second and so on, each time on a new run, until
    // a run gets through. The bound of 100 stops the loop if that never happens.
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(op)) + ", call " + std::to_string(nth));
      ASSERT_LT(nth, 100) << "never got through";
      // The run that got through for the operation before has changed the board and left a backup.
      // Both are put right here, before the fault is set, so that the old content and the missing
      // backup can be checked.
      UseDemoBoard();
      fs::remove("max/msgarea.bak");
      std::string before = ReadFile("max/msgarea.ctl");
      InjectFileFault(op, nth);
      Outcome o = Run(RunImport, {"--apply", "list.na"});
      // Cleared before the checks, which read files themselves, so that a fault still waiting
      // cannot reach them.
      ClearFileFaults();
      if (o.status == 0) break;  // the fault fell after the last call of its kind
      ++failures;
      EXPECT_EQ(o.status, 2);
      EXPECT_TRUE(o.err.starts_with("quorvel import: ")) << o.err;
      EXPECT_EQ(ReadFile("max/msgarea.ctl"), before);
      EXPECT_FALSE(fs::exists("max/msgarea.bak"));
      ExpectNothingLeft();
    }
    // An operation that the import never uses would end its loop in the first round with nothing
    // tested. This makes each one in the list prove that it was reached.
    EXPECT_GT(failures, 0) << "operation " << static_cast<int>(op) << " never failed the import";
  }
}

// The new msgarea.ctl has its name before the directory is synced: a sync
// that fails is a warning after the report, and the apply still succeeds.
TEST_F(Import, AFailedDirectorySyncIsAWarningAfterTheReport) {
  UseDemoBoard();
  WriteFile("list.na", Crlf({"BOATS Boats"}));
  std::string before = ReadFile("max/msgarea.ctl");
  // Fails the first sync of a directory. The text given here comes back in parentheses in the
  // warning.
  InjectFileFault(FileOp::SyncDir, 1, "Device I/O error");
  Outcome o = Run(RunImport, {"--apply", "list.na"});
  ClearFileFaults();
  // The warning goes to standard error alone; the status stays 0, as the new file is in place and
  // the old one is in the backup.
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(ReadFile("max/msgarea.bak"), before);
  EXPECT_NE(ReadFile("max/msgarea.ctl").find("BOATS"), std::string::npos);
  EXPECT_EQ(o.err, "quorvel import: warning: max\\msgarea.ctl: saved, but its directory could not be synced "
                   "(Device I/O error); a power cut soon after could still undo the save\n");
  fs::remove("max/msgarea.bak");
}

// Files the reader does not understand as they stand are not rewritten by
// an apply unless --force says so; a file of lone CR line ends is read line
// by line, as its editor wrote it, and imported into like any other.
TEST_F(Import, ApplyRefusesWhatTheReaderDoesNotUnderstand) {
  std::string random;
  // A fixed start value makes the same bytes in every run. The product wraps at 32 bits, which is
  // well defined for an unsigned type. The top byte is used because the low bits of such a
  // sequence repeat after a few steps.
  std::uint32_t x = 12345;
  for (int i = 0; i < 5 << 20; ++i) {
    x = x * 1103515245 + 12345;
    random += static_cast<char>(x >> 24);
  }
  std::string areas;
  // Each line ends in a lone CR, and the second CR after End Area makes a blank line. Read with LF
  // as the only line end, all 30 areas would be one line.
  for (int n = 1; n <= 30; ++n) areas += "Area AREA" + std::to_string(n) + "\rLocal C:\\MSG\\A" + std::to_string(n) + "\\\rEnd Area\r\r";
  struct Case {
    const char* what;
    std::string file;
    int areasBefore;  // -1: refused
  };
  // The mixed case has CR LF, lone CR and lone LF in one file, and each must end a line for both
  // areas to be found. The last two cases are well-formed text that a save would lose part of, so
  // they are refused just as the random bytes are.
  const Case cases[] = {
      {"CR line ends", areas, 30},
      {"mixed line ends", "Area ONE\r\nLocal C:\\MSG\\ONE\\\rEnd Area\n\rArea TWO\nEnd Area\r\n", 2},
      {"random bytes", random, -1},
      {"one line of 1 MB", std::string(1 << 20, 'x'), -1},
      {"a line not understood", Crlf({"Area ONE", "Bogus keyword", "End Area"}), -1},
      {"an area without End Area", Crlf({"Area ONE", "End Area", "Area TWO"}), -1},
  };
  WriteFile("list.na", Crlf({"BOATS Boats", "DOORS Door games"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board(c.file);
    // The case before may have left a backup, and a refused apply is checked for having made none.
    fs::remove("max/msgarea.bak");
    Outcome o = Run(RunImport, {"--apply", "list.na"});
    if (c.areasBefore >= 0) {
      EXPECT_EQ(o.status, 0) << o.err;
      std::vector<MsgAreaRecord> now = ReadBack();
      // The areas of the file and the 2 echoes of the list.
      ASSERT_EQ(now.size(), static_cast<std::size_t>(c.areasBefore + 2));
      EXPECT_EQ(now[0].AreaName.Get().substr(0, 3), c.areasBefore == 30 ? "ARE" : "ONE");
      // A file that was accepted is finished here; the checks below are for refusals.
      continue;
    }
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("does not understand the file"), std::string::npos) << o.err;
    EXPECT_TRUE(o.err.ends_with("(--force writes it all the same)\n")) << o.err;
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), c.file);
    EXPECT_FALSE(fs::exists("max/msgarea.bak"));
    // With --force the same file is rewritten. The backup then has to hold it byte for byte, since
    // the new file keeps only what the reader understood.
    EXPECT_EQ(Run(RunImport, {"--apply", "--force", "list.na"}).status, 0);
    EXPECT_EQ(ReadFile("max/msgarea.bak"), c.file);
  }
}

// A path with terminal controls in an AREAS.BBS is skipped as such a tag
// is, and the output carries no control byte of it.
TEST_F(Import, APathWithControlCharactersIsSkipped) {
  UseDemoBoard();
  // The first line is the heading of an AREAS.BBS and gives no area. EVIL stands before GOOD, so
  // the test also shows that a skipped line does not end the import.
  WriteFile("areas.bbs", Crlf({"Origin line", "C:\\MSG\\\x1b]2;owned\x07\x1b[2J\\ EVIL 1:2/3", "C:\\MSG\\GOOD\\ GOOD 1:2/3"}));
  std::string before = ReadFile("max/msgarea.ctl");
  Outcome o = Run(RunImport, {"--apply", "areas.bbs"});
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_NE(o.out.find("skipped EVIL: the path holds a control character"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find('\x1b'), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find('\x07'), std::string::npos) << o.out;
  std::vector<MsgAreaRecord> now = ReadBack();
  // GOOD is the last area, so the skipped echo was not added behind it. The blank in the
  // comparison shows that the name ends there.
  EXPECT_EQ(now.back().AreaName.Get().substr(0, 5), "GOOD ");
}

// The plan alone, without a board on disk.
std::vector<std::string> PlannedPaths(const std::vector<std::string>& tags, const std::vector<BoardArea>& board,
                                      const std::string& defaultPath, bool wholeTagNames = false) {
  std::vector<Echo> echoes;
  for (const std::string& t : tags) echoes.push_back({static_cast<int>(echoes.size() + 1), t, "", "", {}, {}, {}, {}, {}});
  std::vector<std::string> paths;
  ImportForm form;
  form.wholeTagNames = wholeTagNames;
  for (const ImportEntry& e : PlanImport(echoes, EchoListFormat::Na, board, defaultPath, 1, form).entries)
    paths.push_back(e.outcome == ImportOutcome::Add ? e.path : "skipped: " + e.reason);
  return paths;
}

// Tags sharing their first 8 characters number on from the last name given,
// past the names the board has, into fewer letters as the number grows.
TEST(ImportPlan, NamesSharingAStemNumberOn) {
  std::vector<std::string> tags;
  for (int n = 0; n < 12; ++n) tags.push_back("FIDONEWS_" + std::to_string(n));
  tags.push_back("FIDONEW");
  std::vector<std::string> want = {"M\\FIDONEWS\\", "M\\FIDONEW1\\", "M\\FIDONEW3\\", "M\\FIDONEW4\\",
                                   "M\\FIDONEW5\\", "M\\FIDONEW6\\", "M\\FIDONEW7\\", "M\\FIDONEW8\\",
                                   "M\\FIDONEW9\\", "M\\FIDONE10\\", "M\\FIDONE12\\", "M\\FIDONE13\\",
                                   "M\\FIDONEW\\"};
  EXPECT_EQ(PlannedPaths(tags, {{1, "A", "", "m\\fidonew2"}, {2, "B", "", "M/FIDONE11/"}}, "M\\"), want);
}

// A new area is made as the editor's add makes one of the default Path: its
// own base beside it, or its own directory in it when the default ends in a
// separator (then in that separator). Unix and later-form boards keep the
// whole tag as the name, with nothing in it that separates or hides.
TEST(ImportPlan, NewPathsGoWhereTheEditorsAddPutsTheDefault) {
  struct Case {
    const char* defaultPath;
    bool whole;
    const char* tag;
    const char* path;
  };
  const Case cases[] = {
      {"/srv/max/msg/new/", false, "BOATS", "/srv/max/msg/new/BOATS/"},
      {"/srv/max/msg", false, "BOATS", "/srv/max/BOATS"},
      {"C:\\Max\\Msg\\New\\", false, "Boat_Talk", "C:\\Max\\Msg\\New\\BOAT_TAL\\"},
      {"C:\\Max\\Msg\\New", false, "BOATS", "C:\\Max\\Msg\\BOATS"},
      {"C:\\:/max/msg/new", false, "BOATS", "C:\\:/max/msg/BOATS"},
      {"C:\\Msg\\/", false, "ONE", "C:\\Msg\\/ONE/"},
      {"msg", false, "BOATS", "BOATS"},
      {"", false, "BOATS", "BOATS"},
      {"spool/msgbase/new", true, "Boat_Talk.Long", "spool/msgbase/Boat_Talk.Long"},
      {"spool/msgbase/", true, "a/b\\c:d", "spool/msgbase/a_b_c_d/"},
      {"spool/msgbase/new", true, "..", "spool/msgbase/_."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlannedPaths({c.tag}, {}, c.defaultPath, c.whole), std::vector<std::string>{c.path})
        << c.defaultPath << " " << c.tag;
  // A whole tag's name taken already numbers on.
  EXPECT_EQ(PlannedPaths({"boats"}, {{1, "A", "", "spool/BOATS"}}, "spool/new", true),
            std::vector<std::string>{"spool/boats2"});
}

}  // namespace
}  // namespace qv::test
