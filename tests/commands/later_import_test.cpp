// quorvel import into a later-form msgarea.ctl: where the new blocks go
// (after the last one, or at the end of a division), what counts as there
// already, the paths and limits of the form, the lines a dry run shows, the
// refusals; and an apply that changes no other line of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/board_files.h"
#include "commands_fixture.h"
#include "ctl/msgarea_ctl.h"
#include "support/quiet_report.h"

namespace qv::test {
namespace {

// Builds expected output as the command prints it: a newline after each item, the last included,
// so a Case's out ends in "\n" as the real output does.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  // An item may itself hold several lines: kDefaultsIn4 carries two newlines inside and gets its
  // third here, so it stands for three lines of a block.
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// quorvel.cfg's line N replaced: 5 is the default record's Type, 10 its Path.
void SetConfigLine(int line, const std::string& value) {
  // The file is edited as raw bytes, with CR LF sought explicitly, so the lines around the
  // replaced one keep their bytes.
  std::string cfg = ReadFile("quorvel.cfg");
  std::size_t at = 0;
  for (int n = 1; n < line; ++n) at = cfg.find("\r\n", at) + 2;
  cfg.replace(at, cfg.find("\r\n", at) - at, value);
  WriteFile("quorvel.cfg", cfg);
}

// A small board: a local area, a division with an area of its own and a
// sub-division, an echo area at the end; paths relative, with /.
const std::string kBoard = Lf({
    "% Message areas",                       // 1
    "MsgArea general",                       // 2
    "    ACS Normal",                        // 3
    "    Style Squish Local Pub",            // 4
    "    Path spool/msgbase/general",        // 5
    "End MsgArea",                           // 6
    "MsgDivisionBegin fido Normal . FidoNet",  // 7
    "MsgArea CHAT",                          // 8
    "    ACS Normal",                        // 9
    "    Style Squish Echo Pub",             // 10
    "    Path spool/msgbase/chat",           // 11
    "End MsgArea",                           // 12
    "MsgDivisionBegin old Normal . Old ones",  // 13
    "MsgArea HISTORY",                       // 14
    "    Path spool/msgbase/history",        // 15
    "End MsgArea",                           // 16
    "MsgDivisionEnd",                        // 17
    "MsgDivisionEnd",                        // 18
    "MsgArea muffin",                        // 19
    "    ACS Normal",                        // 20
    "    Style Squish Echo Pub",             // 21
    "    Tag FIDO_MUFFIN",                   // 22
    "    Path spool/msgbase/muffin",         // 23
    "End MsgArea",                           // 24
});

// One run of the import and what it must give. The members are filled by position in kCases, so a
// new one belongs at the end with a default value, or every case shifts.
struct Case {
  const char* name;
  std::string msgarea;
  std::string list;  // list.na, or areas.bbs when it opens with "Origin"
  std::vector<std::string> args;
  // 0 when each tag was added or found there already, 1 when at least one was skipped, 2 when the
  // command refused the whole run.
  int status;
  // Both are compared whole, not searched, so a refusal must leave out empty and a run that gets
  // as far as its summary must leave err empty.
  std::string out, err;
  // The Type and Path that EachCase puts into quorvel.cfg. Cases that leave them out get a
  // drive-letter path with backslashes, which does not match kBoard's relative paths and so brings
  // up kNote. The *.MSG and Hudson cases set their own.
  std::string defaultType = "Squish", defaultPath = "C:\\Max\\Msg\\New\\";
};

// Expected first when a new area has to take its path from the default. It is absent where
// areas.bbs gives the path itself, where every tag is skipped, and where the board's own paths use
// backslashes. The directory at its end is general's path, spool/msgbase/general, without its last
// part.
const std::string kNote =
    "quorvel.cfg:10: note: the default Path C:\\Max\\Msg\\New\\ is not written as the board's paths are (relative to "
    "the board, with /): the new areas go beside the first area's, in spool/msgbase/";
// What every new block carries from the default record after its tag, as
// an area the editor adds does.
const std::string kDefaultsIn4 = "+    Origin Harbour Light BBS (1:234/56)\n+    Renum Days 60\n+    Renum Max 500";
// Fits a dry run whose list holds one new tag and nothing else. Cases with other counts spell out
// their own summary.
const std::string kSummaryOf1 =
    "1 area to add, 0 already there, 0 skipped; nothing written (--apply adds them to max/msgarea.ctl)";

// Each run leaves msgarea.ctl as it was and makes no backup.
const Case kCases[] = {
    {"after the last block, its lines in the file's indentation",
     kBoard, "BOAT_TALK Boats\n", {}, 0,
     Lines({kNote,
            "list.na:1: would add BOAT_TALK as area 5, Path spool/msgbase/BOAT_TALK, as lines 25 to 34 of "
            "max/msgarea.ctl:",
            "+MsgArea BOAT_TALK", "+    ACS Normal", "+    Style Squish Echo Pub Pvt", "+    Tag BOAT_TALK",
            "+    Path spool/msgbase/BOAT_TALK", "+    Desc Boats", kDefaultsIn4, "+End MsgArea", kSummaryOf1}),
     ""},
    {"at the end of a division: after its last area of its own, before its sub-division",
     kBoard, "BOAT_TALK Boats\n", {"--division", "FIDO"}, 0,
     Lines({kNote,
            "list.na:1: would add BOAT_TALK as area 3 (fido.BOAT_TALK), Path spool/msgbase/BOAT_TALK, as lines 13 "
            "to 22 of max/msgarea.ctl:",
            "+MsgArea BOAT_TALK", "+    ACS Normal", "+    Style Squish Echo Pub Pvt", "+    Path spool/msgbase/BOAT_TALK",
            "+    Desc Boats", "+    Tag BOAT_TALK", kDefaultsIn4, "+End MsgArea", kSummaryOf1}),
     ""},
    {"there already: a Tag, a whole name, the whole name the division gives, in any case",
     kBoard, "fido_muffin again\nFIDO.chat whole\nhistory in the division\nGeneral local\nNEW one\nnew twice\n",
     {"--division", "fido.old"}, 0,
     Lines({kNote,
            "list.na:1: fido_muffin is there already: area 4 has it as Tag FIDO_MUFFIN",
            "list.na:2: FIDO.chat is there already: area 2 has it as its name fido.CHAT",
            "list.na:3: history is there already: area 3 has it as its name fido.old.HISTORY",
            "list.na:4: General is there already: area 1 has it as its name general",
            "list.na:5: would add NEW as area 4 (fido.old.NEW), Path spool/msgbase/NEW, as lines 17 to 26 of "
            "max/msgarea.ctl:",
            "+MsgArea NEW", "+    Path spool/msgbase/NEW", "+    ACS Normal", "+    Desc one",
            "+    Style Squish Echo Pub Pvt", "+    Tag NEW", kDefaultsIn4, "+End MsgArea",
            "list.na:6: new is there already: listed before, at line 5",
            "1 area to add, 5 already there, 0 skipped; nothing written (--apply adds them to max/msgarea.ctl)"}),
     ""},
    {"the form's limits: a name of 64, a description under 60, a path of any length",
     kBoard,
     "Origin line\n"
     "spool/msgbase/a/path/longer/than/thirty/characters A_TAG_OF_SIXTY_FOUR_CHARACTERS_IS_STILL_A_NAME_THE_FORM_TAKES_64 1:2/3\n"
     "spool/msgbase/b A_TAG_OF_SIXTY_FIVE_CHARACTERS_IS_ONE_CHARACTER_TOO_MANY_FOR_A_NAME 1:2/3\n",
     {}, 1,
     Lines({"areas.bbs:2: would add A_TAG_OF_SIXTY_FOUR_CHARACTERS_IS_STILL_A_NAME_THE_FORM_TAKES_64 as area 5, Path "
            "spool/msgbase/a/path/longer/than/thirty/characters, as lines 25 to 34 of max/msgarea.ctl:",
            "+MsgArea A_TAG_OF_SIXTY_FOUR_CHARACTERS_IS_STILL_A_NAME_THE_FORM_TAKES_64", "+    ACS Normal",
            "+    Style Squish Echo Pub Pvt", "+    Tag A_TAG_OF_SIXTY_FOUR_CHARACTERS_IS_STILL_A_NAME_THE_FORM_TAKES_64",
            "+    Path spool/msgbase/a/path/longer/than/thirty/characters", "+    Desc New message area", kDefaultsIn4,
            "+End MsgArea",
            "areas.bbs:3: skipped A_TAG_OF_SIXTY_FIVE_CHARACTERS_IS_ONE_CHARACTER_TOO_MANY_FOR_A_NAME: the tag is "
            "longer than the 64 characters of a MsgArea name",
            "1 area to add, 0 already there, 1 skipped; nothing written (--apply adds them to max/msgarea.ctl)"}),
     ""},
    {"*.MSG by default: a directory of its own beside the default, in the board's separator; a description cut "
     "under 60",
     Lf({"MsgArea general", "  Style *.MSG Local", "  Path Msg\\General\\", "End MsgArea"}),
     "BOATS Boats, harbours and the sea, and the people who sail on them all the year round\n", {}, 0,
     Lines({"list.na:1: would add BOATS as area 2, Path Msg\\BOATS\\, as lines 5 to 14 of max/msgarea.ctl:",
            "+MsgArea BOATS", "+  Style *.MSG Echo Pub Pvt", "+  Path Msg\\BOATS\\", "+  ACS Normal",
            "+  Desc Boats, harbours and the sea, and the people who sail on the", "+  Tag BOATS", "+  Origin Harbour Light BBS (1:234/56)",
            "+  Renum Days 60", "+  Renum Max 500", "+End MsgArea",
            "1 area to add, 0 already there, 0 skipped; nothing written (--apply adds them to max/msgarea.ctl)"}),
     "", "*.MSG", "Msg/New"},
    {"a list's control bytes and code page 437 letters shown as glyphs, never raw",
     kBoard, "RED \x1b[31mRed\x1b[0m caf\x82 \x01\n", {}, 0,
     Lines({kNote,
            "list.na:1: would add RED as area 5, Path spool/msgbase/RED, as lines 25 to 34 of max/msgarea.ctl:",
            "+MsgArea RED", "+    ACS Normal", "+    Style Squish Echo Pub Pvt", "+    Tag RED",
            "+    Path spool/msgbase/RED", "+    Desc \u2190[31mRed\u2190[0m caf\u00e9 \u263a",
            "+    Origin Harbour Light BBS (1:234/56)", "+    Renum Days 60", "+    Renum Max 500", "+End MsgArea",
            kSummaryOf1}),
     ""},
    {"a tag in double quotes is named whole and skipped, never cut at its blank", kBoard,
     "\"SPACE TAG\" Spaced out\n", {}, 1,
     Lines({"list.na:1: skipped \"SPACE TAG\": the tag holds a double quote or a blank, which no area name can",
            "0 areas to add, 0 already there, 1 skipped; nothing written (--apply adds them to max/msgarea.ctl)"}),
     ""},
    {"a division the file lacks", kBoard, "BOATS Boats\n", {"--division", "cars"}, 2, "",
     "quorvel import: max/msgarea.ctl has no division cars (its divisions: fido, fido.old); nothing was done\n"},
    {"a division without an area of its own to follow",
     Lf({"MsgArea general", "End MsgArea", "MsgDivisionBegin fido Normal . FidoNet", "MsgDivisionEnd"}),
     "BOATS Boats\n", {"--division", "fido"}, 2, "",
     "quorvel import: max/msgarea.ctl has no area directly in its division fido for the new ones to follow: add "
     "one there first; nothing was done\n"},
    {"a division in the earlier form", Crlf({"Area GENERAL", "End Area"}), "BOATS Boats\n", {"--division", "fido"}, 2,
     "",
     "quorvel import: max/msgarea.ctl: the file is in the Area ... End Area form, which has no divisions "
     "(--division is for a file in the later form); nothing was done\n"},
    {"a save refused for the new areas: no Style word says the default Type", kBoard, "BOATS Boats\n",
     {"--apply"}, 2, "",
     "quorvel import: max/msgarea.ctl: area BOATS (position 5): Type Hudson is no Style word: Squish or *.MSG\n"
     "quorvel import: max/msgarea.ctl: the editor's save refused the file with these areas, so nothing was "
     "written\n",
     "Hudson"},
    {"a save refused for the file: a block left open, told by a dry run too",
     Lf({"MsgArea general", "  ACS Normal", "End MsgArea", "MsgArea open", "  ACS Normal"}), "BOATS Boats\n", {}, 2,
     "",
     "quorvel import: max/msgarea.ctl:4: area open (line 4) has no End MsgArea line\n"
     "quorvel import: max/msgarea.ctl: the editor's save would refuse the file with these areas, so an --apply "
     "would write nothing\n"},
};

// Adds to the command board a way to check an applied file by reading it back through the editor's
// own reader instead of comparing text alone.
class LaterImport : public CommandBoard {
 protected:
  // The areas as the editor reads them, with the whole values it keeps.
  struct Area {
    // Fields of fixed width, padded with blanks, so a test trims them or compares a prefix. A
    // value too long for its field is not whole here.
    MsgAreaRecord rec;
    // Its whole member lists the values that were too long for the record, in the order of the
    // block's lines.
    LaterSlot slot;
  };
  // Reads the configuration, then msgarea.ctl into the message list, then copies the records out
  // one at a time. The result stays usable after the lists and their work files are gone.
  std::vector<Area> ReadBack() {
    Config cfg;
    ReadBoardConfiguration(cfg);
    MsgAreaList msgs;
    FileAreaList files;
    // Declared after the two lists it is given, so it is destroyed before them, and it lives until
    // the last LoadRecord below is done.
    PrivateWorkFiles work(msgs, files);
    QuietReport quiet;
    ReadMsgAreaCtl(cfg, msgs, quiet);
    // The later-form data must be present, or the whole values checked by the caller would mean
    // nothing.
    EXPECT_TRUE(msgs.later.has_value());
    std::vector<Area> areas;
    // Records are numbered from 1 to count inclusive, so areas[0] is the area at position 1.
    for (int n = 1; n <= msgs.count; ++n) {
      LoadRecord(msgs, n);
      // LoadRecord fills the list's one buffer and slot, and the next pass overwrites them, so
      // both are copied here.
      areas.push_back({msgs.buffer, msgs.bufferSlot});
    }
    return areas;
  }
};

// Runs the table in one test on one board. Each pass therefore rewrites the area file, the list
// and the configuration before the run, and checks afterwards that the area file is unchanged.
TEST_F(LaterImport, EachCase) {
  for (const Case& c : kCases) {
    // Puts the case's name into any failure below, since all cases fail at the same few lines.
    SCOPED_TRACE(c.name);
    Board(c.msgarea);
    const bool bbs = c.list.starts_with("Origin");
    const char* listName = bbs ? "areas.bbs" : "list.na";
    WriteFile(listName, c.list);
    // A fresh copy of the demo configuration for each case. It has to come before the two
    // SetConfigLine calls, because overwriting the file later would undo them.
    fs::copy_file(Demo("quorvel.cfg"), "quorvel.cfg", fs::copy_options::overwrite_existing);
    SetConfigLine(5, c.defaultType);
    SetConfigLine(10, c.defaultPath);
    std::vector<std::string> args = c.args;
    // The list's name goes last, after the options, so that --division is still followed by its
    // value.
    args.push_back(listName);
    Outcome o = Run(RunImport, args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    // Holds for the Hudson case too, which passes --apply: a refused save must leave the file byte
    // for byte as it was.
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), c.msgarea);
    EXPECT_FALSE(fs::exists("max/msgarea.bak"));
    // Cases switch between the two list names, so the list is removed lest the next case find both
    // in the directory.
    fs::remove(listName);
  }
}

// An apply into a CR LF file indented with tabs, at the end of a division:
// the file afterwards is the old one with exactly the lines the dry run
// showed inserted, every other byte as it was; the editor reads the new
// areas back with their whole values, and a second import adds nothing.
TEST_F(LaterImport, ApplyInsertsTheDryRunsLinesAndNothingElse) {
  const std::string head = Crlf({"% Echo areas \x80 la carte", "MsgDivisionBegin fido Normal . FidoNet", "MsgArea CHAT",
                                 "\tACS\tNormal", "\t% the chat", "\tStyle\tSquish Echo Pub", "\tTag\tFIDO_CHAT",
                                 "\tPath\tspool/msgbase/chat", "End MsgArea"});
  // Everything after the insertion point. It opens with MsgDivisionEnd, so the new blocks must
  // land inside the division, and it holds an area outside it that has to move from position 2 to
  // 4.
  const std::string tail = Crlf({"MsgDivisionEnd", "", "MsgArea local", "\tACS\tNormal", "\tPath\tspool/msgbase/local",
                                 "End MsgArea"});
  Board(head + tail);
  // A default already written in the board's style, relative and with /. The new areas go beside
  // it: echo gives way to the tag, as in spool/msgbase/BOATS.
  SetConfigLine(10, "spool/msgbase/echo");
  const std::string longTag = "FIDO_THE_LONGEST_ECHO_TAG_OF_ALL";  // 32: longer than AreaName
  // One tag that is there already in another case, one that fits the record's fields, and one that
  // does not.
  WriteFile("list.na", Crlf({"fido_chat Chat again", "BOATS Boats", (longTag + " Long").c_str()}));

  // The option is joined with = here and split into two arguments in the apply below, so both
  // spellings are covered.
  Outcome dry = Run(RunImport, {"--division=fido", "list.na"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  std::string shown;
  // Collects the lines marked with +. In "x\n+AB\nz" the match is at 1, the text starts at 3 and
  // the next newline is at 5, so 5 - 1 - 2 = 2 characters are taken. Moving on by 2 stops short of
  // that newline, which the next match needs as its start.
  for (std::size_t at = 0; (at = dry.out.find("\n+", at)) != std::string::npos; at += 2)
    shown += dry.out.substr(at + 2, dry.out.find('\n', at + 2) - at - 2) + "\r\n";
  // Laid out as the board's own blocks: a tab after each keyword, CHAT's order.
  const std::string added = Crlf({"MsgArea BOATS", "\tACS\tNormal", "\tStyle\tSquish Echo Pub Pvt", "\tTag\tBOATS",
                                  "\tPath\tspool/msgbase/BOATS", "\tDesc\tBoats", "\tOrigin\tHarbour Light BBS (1:234/56)",
                                  "\tRenum Days\t60", "\tRenum Max\t500", "End MsgArea",
                                  ("MsgArea " + longTag).c_str(), "\tACS\tNormal", "\tStyle\tSquish Echo Pub Pvt",
                                  ("\tTag\t" + longTag).c_str(), ("\tPath\tspool/msgbase/" + longTag).c_str(),
                                  "\tDesc\tLong", "\tOrigin\tHarbour Light BBS (1:234/56)", "\tRenum Days\t60",
                                  "\tRenum Max\t500", "End MsgArea"});
  EXPECT_EQ(shown, added);

  Outcome o = Run(RunImport, {"--apply", "--division", "fido", "list.na"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Two blocks of ten lines follow the nine of head: 10 to 19 and 20 to 29. fido_chat is found by
  // CHAT's Tag, not by its name, and takes no position.
  EXPECT_EQ(o.out,
            "list.na:1: fido_chat is there already: area 1 has it as Tag FIDO_CHAT\n"
            "list.na:2: added BOATS as area 2 (fido.BOATS), Path spool/msgbase/BOATS, lines 10 to 19 of "
            "max/msgarea.ctl\n"
            "list.na:3: added " + longTag + " as area 3 (fido." + longTag + "), Path spool/msgbase/" + longTag +
            ", lines 20 to 29 of max/msgarea.ctl\n"
            "2 areas added, 1 already there, 0 skipped; max/msgarea.ctl written, the old one kept as "
            "max/msgarea.bak\n");
  // The same added string was matched against the dry run, so this ties the preview to what was
  // really written, line ends and tabs included.
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), head + added + tail);
  EXPECT_EQ(ReadFile("max/msgarea.bak"), head + tail);

  std::vector<Area> areas = ReadBack();
  // CHAT, BOATS, the long tag and local, in file order. Asserted rather than expected, because the
  // indexes up to 3 below rely on it.
  ASSERT_EQ(areas.size(), 4u);
  const MsgAreaRecord& boats = areas[1].rec;
  // The sixth character is the padding blank, which proves that the name ends there.
  EXPECT_EQ(boats.AreaName.Get().substr(0, 6), "BOATS ");
  EXPECT_EQ(boats.MsgName.Get().substr(0, 6), "BOATS ");
  // The two flags come from the Style line, which says Echo and not Local.
  EXPECT_TRUE(boats.EchoMail.IsSet());
  EXPECT_FALSE(boats.Local.IsSet());
  EXPECT_EQ(TrimTrailingBlanks(boats.Path.Get()), "spool/msgbase/BOATS");
  EXPECT_EQ(TrimTrailingBlanks(boats.RenumMax.Get()), "500");
  std::vector<std::string> whole;
  // Three values of this area overflow their fields: the tag of 32 characters twice, as name and
  // as Tag, and the path of 14 + 32 = 46. Its description and origin fit, so they must not appear.
  for (const LaterWholeValue& w : areas[2].slot.whole) whole.push_back(w.value);
  // In the order of the block's lines: its name, Tag, Path.
  EXPECT_EQ(whole, (std::vector<std::string>{longTag, longTag, "spool/msgbase/" + longTag}));
  EXPECT_EQ(TrimTrailingBlanks(areas[3].rec.AreaName.Get()), "local");

  // The same command once more. All three tags must now be found, the long one included, although
  // its field in the record cannot hold it whole.
  o = Run(RunImport, {"--apply", "--division", "fido", "list.na"});
  EXPECT_EQ(o.status, 0);
  // Just the end is compared: the summary must say that nothing was written, and the lines for the
  // three tags come before it.
  EXPECT_TRUE(o.out.ends_with("0 areas added, 3 already there, 0 skipped; nothing written\n")) << o.out;
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), head + added + tail);
}

}  // namespace
}  // namespace qv::test
