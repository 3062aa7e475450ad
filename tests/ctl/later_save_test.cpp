// The later form saved after an edit: each edit changes exactly its lines,
// and the saved file reads back to the edited records.
#include <gtest/gtest.h>

#include "later_board.h"
#include "later_fixture.h"
#include "base/failure.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

// Only the name and description vary. The other settings give the lines "ACS Normal" and "Style
// Squish Local Pub" seen in the expected changes; fields left blank give no line.
MsgAreaRecord NewArea(const char* name, const char* desc) {
  MsgAreaRecord r = BlankRecord<MsgAreaRecord>();
  r.AreaName.Set(name);
  r.MsgInfo.Set(desc);
  r.MsgAccess.Set("Normal");
  r.Type.Set("Squish");
  r.Local.Set(true);
  r.PublicOnly.Set(true);
  return r;
}

// The records as the file gives them again: each field as a saved line says it.
void ExpectSameRecords(const std::vector<MsgAreaRecord>& want, const LaterMsgBoard& again) {
  // A failed ASSERT leaves only this helper, and the calling test goes on. It must come first,
  // because the loop indexes again.recs by the positions of want.
  ASSERT_EQ(again.recs.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    MsgAreaRecord a = want[i], b = again.recs[i];
    // The number is left out of the comparison: a kill or a move does not renumber the list, while
    // a fresh read counts from 1. With GENERAL killed, the list still holds 2 and 3 where the
    // saved file gives 1 and 2.
    a.AreaNum.Set(0);
    b.AreaNum.Set(0);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "area " << i + 1;
  }
}

// The edit works on a board just read from kLaterMsgBoard, so rows do not build on each other. The
// changed lines are LineDiff's full output, so one line too many fails just as a missing one does.
struct Edit {
  const char* what;
  std::function<void(LaterMsgBoard&)> edit;
  Lines changed;
};

const Edit kEdits[] = {
    {"a description changed",
     [](LaterMsgBoard& b) { b.recs[0].MsgInfo.Set("Chat"); },
     {"-6 \tDesc\tGeneral chat\\r\\n", "+\tDesc\tChat\\r\\n"}},
    {"a flag set, another cleared: the Style line's own words only",
     [](LaterMsgBoard& b) {
       // Alias goes behind the last word and Local leaves with its separator; Hidden, which no
       // field holds, keeps its place.
       b.recs[0].Alias.Set(true);
       b.recs[0].Local.Set(false);
     },
     {"-8 \tStyle\tSquish Local Pub Hidden\\r\\n", "+\tStyle\tSquish Pub Hidden Alias\\r\\n"}},
    {"the type and visibility changed, the trailing blanks kept",
     [](LaterMsgBoard& b) {
       b.recs[1].Type.Set("Squish");
       // Cleared because an area may have one visibility flag at most. Both kinds together are
       // written as two words, so Pvt stays and Pub joins it, while the new type takes the place
       // of *.MSG and leaves the two blanks after it.
       b.recs[1].PrivateOnly.Set(false);
       b.recs[1].PublicAndPrivate.Set(true);
     },
     {"-17 \tstyle\t*.MSG  loc Pvt   \\r\\n", "+\tstyle\tSquish  loc Pvt Pub   \\r\\n"}},
    {"the first Style word removed: the rest keep the separator",
     [](LaterMsgBoard& b) { b.recs[2].Matrix.Set(false); },
     {"-27   Style Net Pvt Audit\\r\\n", "+  Style Pvt Audit\\r\\n"}},
    {"a kill takes its block, comments inside it too",
     [](LaterMsgBoard& b) { b.Kill(0); },
     {"-4     MsgArea GENERAL\\r\\n", "-5 \tACS\tNormal\\r\\n", "-6 \tDesc\tGeneral chat\\r\\n",
      "-7 \t% a comment inside the block\\r\\n", "-8 \tStyle\tSquish Local Pub Hidden\\r\\n",
      "-9 \tPath\tspool/msgbase/general\\r\\n", "-10 \tOwner\tSysop\\r\\n", "-11     End MsgArea\\r\\n", "-12 \\r\\n"}},
    {"an insert at 1 goes before the first block, in its division",
     [](LaterMsgBoard& b) { b.Insert(0, NewArea("NEWS", "News")); },
     {"+    MsgArea NEWS\\r\\n", "+\tACS\tNormal\\r\\n", "+\tDesc\tNews\\r\\n", "+\tStyle\tSquish Local Pub\\r\\n",
      "+    End MsgArea\\r\\n"}},
    {"a move carries the block whole into the division at its new place, re-indented; no blank line is left "
     "doubled",
     [](LaterMsgBoard& b) { b.Move(2, 1); },
     {"+    MsgArea NET\\n", "+      ACS Sysop\\r\\n", "+      Style Net Pvt Audit\\r\\n", "+      Path Msg\\Net\\r\\n",
      "+      Override MSG Browse Normal\\r\\n", "+      Override MSG Upload Extra\\r\\n", "+    End MsgArea\\r\\n",
      "-24 \\r\\n", "-25 MsgArea NET\\n", "-26   ACS Sysop\\r\\n", "-27   Style Net Pvt Audit\\r\\n",
      "-28   Path Msg\\Net\\r\\n", "-29   Override MSG Browse Normal\\r\\n", "-30   Override MSG Upload Extra\\r\\n",
      "-31 End MsgArea"}},
    {"an append inside a division, after its last block",
     [](LaterMsgBoard& b) { b.Insert(2, NewArea("STAFF", "Staff")); },
     {"+    MsgArea STAFF\\r\\n", "+\tACS\tNormal\\r\\n", "+\tDesc\tStaff\\r\\n", "+\tStyle\tSquish Local Pub\\r\\n",
      "+    End MsgArea\\r\\n"}},
    {"an append at the end gives the last line its end, and looks like the block before it",
     [](LaterMsgBoard& b) { b.Insert(3, NewArea("LAST", "Last")); },
     {"-31 End MsgArea", "+End MsgArea\\r\\n", "+MsgArea LAST\\r\\n", "+  ACS Normal\\r\\n", "+  Style Squish Local Pub\\r\\n",
      "+  Desc Last\\r\\n", "+End MsgArea\\r\\n"}},
    {"a cleared value loses its line",
     [](LaterMsgBoard& b) { b.recs[0].Path.Set(""); },
     {"-9 \tPath\tspool/msgbase/general\\r\\n"}},
    {"a value set goes before End, indented as the block's lines",
     [](LaterMsgBoard& b) { b.recs[2].MsgInfo.Set("NetMail"); },
     {"+  Desc NetMail\\r\\n"}},
    {"a renamed area keeps its keyword line's layout",
     [](LaterMsgBoard& b) { b.recs[1].AreaName.Set("OPS"); },
     {"-14     MsgArea SYSOP\\r\\n", "+    MsgArea OPS\\r\\n"}},
    {"a long value unchanged stays whole beside a changed one",
     [](LaterMsgBoard& b) { b.recs[1].MsgAccess.Set("AsstSysOp"); },
     {"-15 \tACS\tSysOp\\r\\n", "+\tACS\tAsstSysOp\\r\\n"}},
    {"a whole value edited by the sysop is written whole",
     [](LaterMsgBoard& b) {
       // Field and whole value must change together: the record holds only the first 30 of these
       // 45 characters, "A description now a little lon", and the slot carries the full text. With
       // the field alone changed, the save would write the record's cut text, as the Renum Days
       // row below shows for its value.
       std::string v = "A description now a little longer than before";
       b.recs[1].MsgInfo.Set(v);
       b.slots[1].whole[0].value = v;
     },
     {"-16 \tDescription\tA description well beyond thirty characters\\r\\n",
      "+\tDescription\tA description now a little longer than before\\r\\n"}},
    {"a field edited past its whole value is written from the record",
     [](LaterMsgBoard& b) { b.recs[1].RenumDays.Set("7"); },
     {"-19 \tRenum Days  1000\\r\\n", "+\tRenum Days  7\\r\\n"}},
    {"a new area has a line for each field with a value",
     [](LaterMsgBoard& b) {
       // Once inserted, the new area is recs[0], so the lines below alter it and not GENERAL. With
       // the type and both flags gone no word is left for a Style line, and none is written.
       b.Insert(0, NewArea("X", "x"));
       b.recs[0].Local.Set(false);
       b.recs[0].PublicOnly.Set(false);
       b.recs[0].Type.Set("");
       b.recs[0].MsgInfo.Set("");
     },
     {"+    MsgArea X\\r\\n", "+\tACS\tNormal\\r\\n", "+    End MsgArea\\r\\n"}},
};

TEST(LaterSave, EachEditChangesExactlyItsLines) {
  for (const Edit& e : kEdits) {
    SCOPED_TRACE(e.what);
    LaterMsgBoard board(kLaterMsgBoard, LaterKind::Msg);
    e.edit(board);
    // Save fails on a problem that Check finds, so Check is asked first and its text shown. A
    // failure here ends the test and leaves the later rows unrun.
    ASSERT_TRUE(board.Check().empty()) << board.Check()[0].what;
    std::string saved = board.Save();
    EXPECT_EQ(LineDiff(kLaterMsgBoard, saved), e.changed);
    // The diff shows that the right lines changed; reading the result again shows that they also
    // say what the records say.
    LaterMsgBoard again(saved, LaterKind::Msg);
    EXPECT_TRUE(again.doc.problems.empty());
    ExpectSameRecords(board.recs, again);
  }
}

TEST(LaterSave, NoChangeGivesTheSameBytes) {
  LaterMsgBoard board(kLaterMsgBoard, LaterKind::Msg);
  EXPECT_EQ(board.Save(), kLaterMsgBoard);
  // A record whose field holds the value as cut is unchanged, long or not.
  board.slots[1].whole.clear();
  // The emptied list differs from the block's three whole values, so MarkEdited marks SYSOP and
  // its block is no longer simply copied. The lines stand all the same, because the fields equal
  // the file's values as cut: "100" is 1000 cut to three characters.
  EXPECT_EQ(board.Save(), kLaterMsgBoard);
}

TEST(LaterSave, ASetValueInAFileAreaAndANewFileBlock) {
  const char* text = "FileArea 1\n\tACS Normal\n\tType CD\nEnd FileArea\n";
  LaterFileBoard board(text, LaterKind::File);
  // Upload has no line yet, so one goes in before End, after the Type line, which no field holds
  // and which stays.
  board.recs[0].Upload.Set("/var/up");
  FileAreaRecord n = BlankRecord<FileAreaRecord>();
  n.AreaName.Set("2");
  n.FileInfo.Set("Two");
  n.FileOverride.Set("FILE Upload Extra");
  board.Insert(1, n);
  EXPECT_EQ(board.Save(), "FileArea 1\n\tACS Normal\n\tType CD\n\tUpload /var/up\nEnd FileArea\n"
                          "FileArea 2\n\tDesc Two\n\tOverride FILE Upload Extra\nEnd FileArea\n");
}

TEST(LaterSave, AStyleLineIsAddedWhenNeededAndGoesWhenEmpty) {
  LaterMsgBoard board("MsgArea A\n  ACS x\nEnd MsgArea\n", LaterKind::Msg);
  board.recs[0].EchoMail.Set(true);
  // HiBit is the word written when the file has none of its own; a file that says HighBit gets
  // that spelling, as the next test shows.
  board.recs[0].HighBitAllowed.Set(true);
  std::string saved = board.Save();
  EXPECT_EQ(saved, "MsgArea A\n  ACS x\n  Style Echo HiBit\nEnd MsgArea\n");
  // Read again so that the Style line is now the file's own. When its last word goes the whole
  // line goes, and no bare keyword is left.
  LaterMsgBoard again(saved, LaterKind::Msg);
  again.recs[0].EchoMail.Set(false);
  again.recs[0].HighBitAllowed.Set(false);
  EXPECT_EQ(again.Save(), "MsgArea A\n  ACS x\nEnd MsgArea\n");
}

// New lines are written as the file writes its own: its spelling of a
// keyword and of a Style word, its column of values (a longer keyword to
// the next multiple of 8 where every column is one), its tabs.
TEST(LaterSave, NewLinesTakeTheFilesSpellingAndColumns) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(LaterMsgBoard&)> edit;
    std::vector<std::string> changed;
  };
  // Counted from 0, keywords start at column 4 and values at 16, however long the keyword. Area B
  // has neither Description nor HighBit, so both spellings have to come from area A.
  const char* columns =
      "MsgArea A\n    ACS         Normal\n    Description Chat\n    Style       Squish HighBit\nEnd MsgArea\n"
      "MsgArea B\n    ACS         Normal\n    Style       Squish\nEnd MsgArea\n";
  // Renum Days is too long for the column in two rows. In the third row values stand at 16, a
  // multiple of 8, and the keyword ends at 18, so its value goes to 24. In the fourth they stand
  // at 12 and the keyword ends at 14, so a single blank follows.
  const Case cases[] = {
      {"a value set: the keyword as the file spells it, in its column", columns,
       [](LaterMsgBoard& b) { b.recs[1].MsgInfo.Set("Talk"); }, {"+    Description Talk\\n"}},
      {"a Style word added as the file spells it", columns,
       [](LaterMsgBoard& b) { b.recs[1].HighBitAllowed.Set(true); },
       {"-8     Style       Squish\\n", "+    Style       Squish HighBit\\n"}},
      {"a longer keyword goes to the next column of 8",
       "MsgArea A\n        ACS     Normal\n        Desc    Chat\nEnd MsgArea\n",
       [](LaterMsgBoard& b) { b.recs[0].RenumDays.Set("30"); }, {"+        Renum Days      30\\n"}},
      {"past a column that is no multiple of 8, one blank",
       "MsgArea A\n    ACS     Normal\n    Desc    Chat\nEnd MsgArea\n",
       [](LaterMsgBoard& b) { b.recs[0].RenumDays.Set("30"); }, {"+    Renum Days 30\\n"}},
      {"a tab where the file has tabs", "MsgArea A\n\tACS\tNormal\n\tDesc\tChat\nEnd MsgArea\n",
       [](LaterMsgBoard& b) { b.recs[0].Path.Set("msg/a"); }, {"+\tPath\tmsg/a\\n"}},
      {"one blank where the file has one", "MsgArea A\n  ACS Normal\n  Desc Chat\nEnd MsgArea\n",
       [](LaterMsgBoard& b) { b.recs[0].Path.Set("msg/a"); }, {"+  Path msg/a\\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaterMsgBoard board(c.file, LaterKind::Msg);
    c.edit(board);
    EXPECT_EQ(LineDiff(c.file, board.Save()), c.changed);
  }
}

TEST(LaterSave, KillingEveryAreaLeavesTheLinesOutsideBlocks) {
  LaterMsgBoard board(kLaterMsgBoard, LaterKind::Msg);
  // Index 0 three times, as the areas behind a killed one move up.
  board.Kill(0), board.Kill(0), board.Kill(0);
  EXPECT_EQ(board.Save(), "% Our test board\r\n\r\nMsgDivisionBegin local Normal . Local areas\r\n"
                          "MsgDivisionBegin staff SysOp . Staff only\r\nMsgDivisionEnd\r\nMsgDivisionEnd\r\n");
  // With no area left to stand beside, a new one is at the top level.
  board.Insert(0, NewArea("ONLY", "Only"));
  // MsgArea straight after a MsgDivisionEnd and without an indent shows the new block outside the
  // divisions.
  EXPECT_NE(board.Save().find("MsgDivisionEnd\r\nMsgArea ONLY\r\n"), std::string::npos) << board.Save();
}

TEST(LaterSave, RefusesWhatWouldNotReadBack) {
  // GENERAL is public already, so PrivateOnly gives it two visibility flags. If NET's first
  // Override line went, the second would be read into the field in its place. Block 9 lies outside
  // the file's three, numbered from 0, while positions and lines in the messages count from 1.
  struct Case {
    const char* what;
    std::function<void(LaterMsgBoard&)> edit;
    const char* problem;
  } cases[] = {
      {"a value with a line end", [](LaterMsgBoard& b) { b.recs[0].MsgInfo.Set("two\nlines"); },
       "its Desc value holds a line end"},
      {"a type that is no storage word", [](LaterMsgBoard& b) { b.recs[0].Type.Set("Jam"); }, "Type Jam is no Style word"},
      {"two visibility flags", [](LaterMsgBoard& b) { b.recs[0].PrivateOnly.Set(true); }, "says one of them at most"},
      {"the first of two Override lines cleared", [](LaterMsgBoard& b) { b.recs[2].MsgOverride.Set(""); },
       "its first Override line cannot go"},
      {"a block at two positions", [](LaterMsgBoard& b) { b.Insert(3, b.recs[0], b.slots[0]); },
       "the area of line 4 is at two positions, 1 and 4"},
      {"a block the file lacks", [](LaterMsgBoard& b) { b.slots[0].source = 9; }, "names block 9"},
      {"a name cleared", [](LaterMsgBoard& b) { b.recs[1].AreaName.Set(""); },
       "the area at position 2 has no name: a block needs its name"},
      {"a new area without a name", [](LaterMsgBoard& b) { b.Insert(3, NewArea("", "Nameless")); },
       "the area at position 4 has no name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaterMsgBoard board(kLaterMsgBoard, LaterKind::Msg);
    c.edit(board);
    std::vector<LaterProblem> problems = board.Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].what.find(c.problem), std::string::npos) << problems[0].what;
    // Save must fail with the same problem instead of giving bytes, so a caller that did not ask
    // Check first still gets no file to write.
    EXPECT_NE(std::string(FailureOf([&] { board.Save(); }).what()).find(c.problem), std::string::npos);
  }
  // The file's own problems refuse every save, an unchanged one too.
  LaterMsgBoard broken("MsgArea A\n Desc x\n", LaterKind::Msg);
  ASSERT_EQ(broken.Check().size(), 1u);
  EXPECT_EQ(broken.Check()[0].line, 1);
  EXPECT_NE(std::string(FailureOf([&] { broken.Save(); }).what()).find("line 1: area A"), std::string::npos);
}

TEST(LaterSave, AnAreaNotMarkedEditedIsCopiedAsRead) {
  LaterMsgBoard board(kLaterMsgBoard, LaterKind::Msg);
  board.recs[0].MsgInfo.Set("Chat");  // changed without its store marking it
  // The plan is made directly, because board.Save would mark the area itself. This function reads
  // recs through the board at each call, so the board must outlive it.
  LaterMsgAt at = board.At();
  LaterSave plan = PlanLaterSave(board.doc, board.slots, at);
  ASSERT_TRUE(plan.problems.empty());
  EXPECT_EQ(plan.bytes, kLaterMsgBoard);
  // Only blocks written anew are listed here, not those copied.
  EXPECT_TRUE(plan.written.empty());
  board.slots[0].edited = true;
  plan = PlanLaterSave(board.doc, board.slots, at);
  EXPECT_EQ(LineDiff(kLaterMsgBoard, plan.bytes), (Lines{"-6 \tDesc\tGeneral chat\\r\\n", "+\tDesc\tChat\\r\\n"}));
  ASSERT_EQ(plan.written.size(), 1u);
  // begin is an offset into plan.bytes; the 20 characters are four blanks, the keyword and name,
  // and the CR.
  EXPECT_EQ(plan.bytes.substr(plan.written[0].begin, 20), "    MsgArea GENERAL\r");
  EXPECT_TRUE(ReadBackProblems(plan, LaterKind::Msg, board.slots, at).empty());
}

TEST(LaterSave, TheReadBackFindsAWrittenBlockThatSaysOtherwise) {
  LaterMsgBoard board(kLaterMsgBoard, LaterKind::Msg);
  board.recs[0].MsgInfo.Set("Chat");
  board.slots[0].edited = true;
  LaterMsgAt at = board.At();
  LaterSave plan = PlanLaterSave(board.doc, board.slots, at);
  // What a slip in the writer would leave: the new value's line spelt wrong,
  // and a block cut short.
  LaterSave misspelt = plan;
  misspelt.bytes.replace(misspelt.bytes.find("\tDesc\tChat"), 11, "\tDexc\tChat");
  // Dexc is no keyword, so its line would become a note and the Desc field would read back blank.
  std::vector<LaterProblem> lost = ReadBackProblems(misspelt, LaterKind::Msg, board.slots, at);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].what, "area GENERAL (position 1) would read back with another Desc value");
  LaterSave cut = plan;
  // The bytes stay whole and only the written span is shortened, to stop before the End line. The
  // search starts at the span's begin so that it finds this block's End.
  cut.written[0].end = cut.bytes.find("    End MsgArea", cut.written[0].begin);
  lost = ReadBackProblems(cut, LaterKind::Msg, board.slots, at);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].what, "area GENERAL (position 1) would not read back as one block");
}

}  // namespace
}  // namespace qv::test
