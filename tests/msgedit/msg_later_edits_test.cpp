// Edits through the message editor on a later-form board, each saved and
// compared with the file before as the lines that went and came; the saved
// file then reads back to the work file, and a second save changes nothing.
#include <algorithm>
#include <functional>

#include "../ctl/later_board.h"
#include "../ctl/later_fixture.h"
#include "areaedit/area_screens.h"
#include "areaedit/ctl_screens.h"
#include "areaedit/later_screens.h"
#include "ctl/msgarea_ctl.h"
#include "msg_test_fixture.h"

namespace qv::test {
namespace {

// Comparing the raw bytes covers the whole record, so a difference in a field that no case
// mentions still fails.
std::string Bytes(const MsgAreaRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// ed and the helpers are public because the case lambdas are not members and reach them through
// the fixture they are handed.
class MsgLaterEdits : public MsgEditTest {
 public:
  using MsgEditTest::ed;
  void SetUp() override {
    st.cfg.MaximusPath = "./";
    // This becomes the name of an area made by insert or append, which is why the expected new
    // blocks begin with "MsgArea NEW".
    st.cfg.MsgDefaults[0] = "NEW";
    WriteFile("msgarea.ctl", kLaterMsgBoard);
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    // Without this the board was not taken as the later form, and the line-by-line expectations
    // below would mean nothing.
    ASSERT_TRUE(st.msgs.later.has_value());
    ASSERT_EQ(st.msgs.count, 3);
  }
  // The form's selection of a field, from the kind's own table.
  static int SelectionOf(FieldRef f) {
    // Rows are matched by the field's offset in the record. Selections count from 1 and the table
    // from 0, hence the added one.
    for (std::size_t i = 0; i < kMsgAreas.form.rows.size(); ++i)
      if (kMsgAreas.form.rows[i].field.offset == f.offset) return static_cast<int>(i) + 1;
    ADD_FAILURE() << "no such row";
    return 1;
  }
  // Types a text into the field's entry on the area at pos, over the old
  // value the entry starts with (Esc empties it first), and stores it.
  void Type(int pos, FieldRef f, const std::string& text) { Keys(pos, f, "\x1b" + text); }
  // The keys as given, then Enter: the value edited, not typed again.
  void Keys(int pos, FieldRef f, const std::string& keys) {
    // The order matters: the edit works on the shared buffer, so the area is loaded before it and
    // stored after it. A helper call that skipped the load would edit whichever record was there
    // last.
    LoadRecord(st.msgs, pos);
    io.Type(keys + "\r");
    EditField(ed, SelectionOf(f), FormTarget::AreaAt(pos));
    StoreRecord(st.msgs, pos);
  }
  void SetFlag(int pos, FieldRef f) {
    LoadRecord(st.msgs, pos);
    // Sets the flag in the buffer directly, without the form's keys; "X" is the text of a flag
    // that is on.
    SetField(st.msgs.buffer, f, "X");
    StoreRecord(st.msgs, pos);
  }
  // The helper takes the area first and then its destination, while the function it calls wants
  // the destination first. MoveBefore turns its two numbers round in the same way.
  void Move(int pos, int target) { MoveAreaAnswered(st.con, st.msgs, target, pos); }
  void MoveBefore(int pos, int before) { MoveAreaBefore(st.msgs, before, pos); }
};

// Find on a later-form list looks at the whole name, division and all,
// and at values longer than their fields: from area 1 to SYSOP by its
// divisions, jump to NET, and back to SYSOP by the end of its description.
TEST_F(MsgLaterEdits, FindTakesWholeNamesAndValues) {
  io.Type("Flocal.staff.sys\rj3\rFbeyond thirty characters\r");
  BrowseUntilKeysEnd();
  // Six cells are enough to tell the areas apart, and the blanks in "NET   " keep a longer name
  // that begins the same from matching.
  auto name = [](const Screen& s) { return TextAt(s, 2, 14, 6); };
  std::size_t net = 0, sysop = 0;
  // Going backwards, each match overwrites a later one, so net ends as the first screen showing
  // NET and sysop as the first showing SYSOP. The loop tests before it decrements because the
  // index is unsigned.
  for (std::size_t i = io.seen.size(); i-- > 0;) {
    if (name(io.seen[i]) == "NET   ") net = i;
    if (name(io.seen[i]) == "SYSOP " && (!net || i < net)) sysop = i;
  }
  // SYSOP must come up before NET does. Had the first find failed, the first SYSOP would be the
  // one at the very end, after NET, and this would not hold.
  EXPECT_GT(net, sysop);
  // Screen 0 is the start on area 1, so a 0 here would mean that SYSOP was not found at all.
  EXPECT_GT(sysop, 0u);
  EXPECT_EQ(name(io.seen.back()), "SYSOP ") << DumpScreen(io.seen.back(), 1, 3);
}

// In the expected lines a removed line carries its number in the old file and an added one just
// its text. The line ends are spelled out, so a CR LF that turned into a plain LF would show as a
// change.
struct EditCase {
  const char* name;
  std::function<void(MsgLaterEdits&)> edit;
  std::vector<std::string> changed;  // as LineDiff gives them
};

// The old file's last line, 31, has no line end. A block moved after it needs one there, so that
// case lists "-31 End MsgArea" and the same text added with its CR LF. In the case with ten
// backspaces, "characters" is replaced by "letters": the 30-character field holds "A description
// well beyond thir" both before and after, so a save that compared the fields alone would miss the
// change.
const std::vector<EditCase>& Cases() {
  static const std::vector<EditCase> cases = {
      {"kill the first area: its block goes, comment inside it too",
       [](MsgLaterEdits& t) {
         int pos = 1;
         KillArea(t.ed, pos);
       },
       {"-4     MsgArea GENERAL\\r\\n", "-5 \tACS\tNormal\\r\\n", "-6 \tDesc\tGeneral chat\\r\\n",
        "-7 \t% a comment inside the block\\r\\n", "-8 \tStyle\tSquish Local Pub Hidden\\r\\n",
        "-9 \tPath\tspool/msgbase/general\\r\\n", "-10 \tOwner\tSysop\\r\\n", "-11     End MsgArea\\r\\n", "-12 \\r\\n"}},
      {"insert at 1: a new block before the first, in its division",
       [](MsgLaterEdits& t) { InsertArea(t.ed, 1); },
       {"+    MsgArea NEW\\r\\n", "+\tDesc\tDefault info\\r\\n", "+\tStyle\tLocal\\r\\n", "+\tPath\tc:\\msg\\default\\r\\n",
        "+    End MsgArea\\r\\n"}},
      {"move the first area past the last: its block carried whole to the top level, where the area before it is",
       [](MsgLaterEdits& t) { t.Move(1, 4); },
       {"-4     MsgArea GENERAL\\r\\n", "-5 \tACS\tNormal\\r\\n", "-6 \tDesc\tGeneral chat\\r\\n",
        "-7 \t% a comment inside the block\\r\\n", "-8 \tStyle\tSquish Local Pub Hidden\\r\\n",
        "-9 \tPath\tspool/msgbase/general\\r\\n", "-10 \tOwner\tSysop\\r\\n", "-11     End MsgArea\\r\\n",
        "-12 \\r\\n", "-31 End MsgArea", "+End MsgArea\\r\\n", "+MsgArea GENERAL\\r\\n", "+\tACS\tNormal\\r\\n",
        "+\tDesc\tGeneral chat\\r\\n", "+\t% a comment inside the block\\r\\n",
        "+\tStyle\tSquish Local Pub Hidden\\r\\n", "+\tPath\tspool/msgbase/general\\r\\n",
        "+\tOwner\tSysop\\r\\n", "+End MsgArea\\r\\n"}},
      {"append after the last area of a division: it joins the division",
       [](MsgLaterEdits& t) {
         int pos = 3;
         // NET is killed first so that the last area is one inside a division. The append then
         // takes its place from that area and lands in the division, not at the top level.
         KillArea(t.ed, pos);
         AddArea(t.ed, pos);
       },
       {"+    MsgArea NEW\\r\\n", "+\tDesc\tDefault info\\r\\n", "+\tStyle\tLocal\\r\\n", "+\tPath\tc:\\msg\\default\\r\\n",
        "+    End MsgArea\\r\\n", "-24 \\r\\n", "-25 MsgArea NET\\n", "-26   ACS Sysop\\r\\n",
        "-27   Style Net Pvt Audit\\r\\n", "-28   Path Msg\\Net\\r\\n", "-29   Override MSG Browse Normal\\r\\n",
        "-30   Override MSG Upload Extra\\r\\n", "-31 End MsgArea"}},
      {"a flag set: its word at the end of the Style line",
       [](MsgLaterEdits& t) { t.SetFlag(2, QV_MSG_FIELD(ReadOnly)); },
       {"-17 \tstyle\t*.MSG  loc Pvt   \\r\\n", "+\tstyle\t*.MSG  loc Pvt ReadOnly   \\r\\n"}},
      {"a long description typed whole",
       [](MsgLaterEdits& t) {
         // The text has 40 characters and the record's field 30, so the saved line shows that the
         // rest is kept outside the record.
         t.Type(1, QV_MSG_FIELD(MsgInfo), "Chat about anything at all on this board");
       },
       {"-6 \tDesc\tGeneral chat\\r\\n", "+\tDesc\tChat about anything at all on this board\\r\\n"}},
      {"a description added to at its end: the entry starts with the whole value",
       [](MsgLaterEdits& t) { t.Keys(1, QV_MSG_FIELD(MsgInfo), ", and more"); },
       {"-6 \tDesc\tGeneral chat\\r\\n", "+\tDesc\tGeneral chat, and more\\r\\n"}},
      {"the value given back unchanged, or emptied, keeps the line as it is",
       [](MsgLaterEdits& t) {
         // Enter alone hands back the value the entry started with.
         t.Keys(1, QV_MSG_FIELD(MsgInfo), "");
         // Esc empties the entry and Enter then gives an empty answer, which counts as no change
         // and does not blank the ACS line.
         t.Keys(2, QV_MSG_FIELD(MsgAccess), "\x1b");
       },
       {}},
      {"a long value changed only past its field's width: the field holds the same cut",
       [](MsgLaterEdits& t) { t.Keys(2, QV_MSG_FIELD(MsgInfo), std::string(10, '\b') + "letters"); },
       {"-16 \tDescription\tA description well beyond thirty characters\\r\\n",
        "+\tDescription\tA description well beyond thirty letters\\r\\n"}},
      {"a long value kept whole while another field changes",
       [](MsgLaterEdits& t) { t.Type(2, QV_MSG_FIELD(MsgAccess), "Extra"); },
       {"-15 \tACS\tSysOp\\r\\n", "+\tACS\tExtra\\r\\n"}},
      {"a long value typed past its limit is cut there, never by the save",
       [](MsgLaterEdits& t) { t.Type(3, QV_MSG_FIELD(AreaName), std::string(70, 'N')); },
       {"-25 MsgArea NET\\n", "+MsgArea " + std::string(64, 'N') + "\\n"}},
  };
  return cases;
}

TEST_F(MsgLaterEdits, EachEditChangesItsLinesOnly) {
  for (const EditCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The case before has saved over the file, so the board is written and read afresh and no edit
    // builds on another.
    WriteFile("msgarea.ctl", kLaterMsgBoard);
    st.msgs.count = 0;
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    c.edit(*this);
    // Stops the test if the save throws, since the comparisons after it would then be made with
    // the untouched file.
    ASSERT_NO_THROW(SaveMsgAreaCtl(st.cfg, st.msgs));
    const std::string saved = ReadFile("msgarea.ctl");
    EXPECT_EQ(LineDiff(kLaterMsgBoard, saved), c.changed);
    // The file reads back to the work file, and saves again as it is.
    std::vector<MsgAreaRecord> live;
    // An empty slot has the number 0 and no block in the file, so it is left out before the two
    // lists are matched one to one.
    for (int n = 1; n <= st.msgs.count; ++n)
      if (Rec(n).AreaNum.Get() > 0) live.push_back(Rec(n));
    // The first save changes the file that the work file was read from. A second one that still
    // saw the edit as pending would apply it twice or move lines again.
    ASSERT_NO_THROW(SaveMsgAreaCtl(st.cfg, st.msgs));
    EXPECT_EQ(ReadFile("msgarea.ctl"), saved);
    // Parsed straight from the saved bytes and not through the work file, so the two sides of the
    // comparison are independent.
    LaterMsgBoard back(saved, LaterKind::Msg);
    // Fatal on purpose: the loop below indexes both lists by the same number.
    ASSERT_EQ(back.recs.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
      // The file gives no number for an area, so the number is copied over before the bytes are
      // compared; otherwise it would differ in each record.
      back.recs[i].AreaNum = live[i].AreaNum;
      EXPECT_EQ(Bytes(back.recs[i]), Bytes(live[i])) << "area " << i + 1;
    }
  }
}

// A board in divisions, its blocks one blank line apart and their values in
// a column, as a sysop keeps one: each everyday edit's diff is the lines a
// careful hand would change, and every other area keeps its full name.
constexpr const char* kDivisionBoard =
    "% Areas\n"                                   // 1
    "\n"                                          // 2
    "MsgArea sysop\n"                             // 3
    "    ACS     SysOp\n"                         // 4
    "    Style   Squish Local Pvt\n"              // 5
    "End MsgArea\n"                               // 6
    "\n"                                          // 7
    "MsgDivisionBegin local Normal . Local areas\n"  // 8
    "    MsgArea general\n"                       // 9
    "        ACS     Normal\n"                    // 10
    "        Desc    General chat\n"              // 11
    "    End MsgArea\n"                           // 12
    "\n"                                          // 13
    "    MsgArea wanted\n"                        // 14
    "        ACS     Normal\n"                    // 15
    "    End MsgArea\n"                           // 16
    "\n"                                          // 17
    "    % Jokes, kept clean\n"                   // 18
    "    MsgArea jokes\n"                         // 19
    "        ACS     Normal\n"                    // 20
    "    End MsgArea\n"                           // 21
    "MsgDivisionEnd\n"                            // 22
    "\n"                                          // 23
    "MsgDivisionBegin fido Normal . FidoNet\n"    // 24
    "    MsgArea chat\n"                          // 25
    "        ACS     Normal\n"                    // 26
    "    End MsgArea\n"                           // 27
    "\n"                                          // 28
    "    MsgDivisionBegin retro Normal . Old machines\n"  // 29
    "        MsgArea c64\n"                       // 30
    "            ACS     Normal\n"                // 31
    "            Desc    Commodore\n"             // 32
    "        End MsgArea\n"                       // 33
    "    MsgDivisionEnd\n"                        // 34
    "MsgDivisionEnd\n"                            // 35
    "\n"                                          // 36
    "MsgArea net\n"                               // 37
    "    ACS     Normal\n"                        // 38
    "    Style   Squish Net Pvt\n"                // 39
    "End MsgArea\n";                              // 40

// Every area's full name in list order, as the saved file gives them.
std::vector<std::string> FullNames(const std::string& bytes) {
  LaterDocument doc = ParseLaterForm(bytes, LaterKind::Msg);
  std::vector<std::string> out;
  for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
    // A nested division comes back as one dotted path, so "fido.retro" and "c64" make
    // fido.retro.c64. At the top level the path is empty and the name stands alone, without a
    // leading dot.
    std::string d = LaterDivision(doc, b), name = LaterValue(LaterMsgRecord(doc, b).AreaName.Get());
    out.push_back(d.empty() ? name : d + "." + name);
  }
  return out;
}

TEST_F(MsgLaterEdits, StructureEditsChangeOnlyTheirBlocksAndKeepEveryOtherFullName) {
  // The names are needed beside the diff: they show in which division each block ended up, which
  // is hard to read from a list of moved lines.
  struct Case {
    const char* name;
    std::function<void(MsgLaterEdits&)> edit;
    std::vector<std::string> changed;
    std::vector<std::string> names;
  };
  // The positions used below are 1 sysop, 2 general, 3 wanted, 4 jokes, 5 chat, 6 c64 and 7 net. A
  // division takes no position of its own. A block that changes depth is indented anew: c64 stands
  // at 8 blanks in retro, at 4 in fido and at none at the top level.
  const Case cases[] = {
      {"c64 moved past the end: its block (and nothing else) goes after net, at the top level",
       [](MsgLaterEdits& t) { t.Move(6, 99); },
       {"-30         MsgArea c64\\n", "-31             ACS     Normal\\n", "-32             Desc    Commodore\\n",
        "-33         End MsgArea\\n", "+\\n", "+MsgArea c64\\n", "+    ACS     Normal\\n", "+    Desc    Commodore\\n",
        "+End MsgArea\\n"},
       {"sysop", "local.general", "local.wanted", "local.jokes", "fido.chat", "net", "c64"}},
      {"an insert at general: the new area joins local, laid out as general",
       [](MsgLaterEdits& t) { InsertArea(t.ed, 2); },
       {"+    MsgArea NEW\\n", "+        Desc    Default info\\n", "+        Style   Local\\n", "+        Path    c:\\msg\\default\\n", "+    End MsgArea\\n", "+\\n"},
       {"sysop", "local.NEW", "local.general", "local.wanted", "local.jokes", "fido.chat", "fido.retro.c64", "net"}},
      {"a kill between two blank lines takes one of them",
       [](MsgLaterEdits& t) {
         int pos = 3;
         KillArea(t.ed, pos);
       },
       {"-14     MsgArea wanted\\n", "-15         ACS     Normal\\n", "-16     End MsgArea\\n", "-17 \\n"},
       {"sysop", "local.general", "local.jokes", "fido.chat", "fido.retro.c64", "net"}},
      {"jokes moved before general: its comment goes with it",
       [](MsgLaterEdits& t) {
         t.MoveBefore(4, 2);
       },
       {"-9     MsgArea general\\n", "+    % Jokes, kept clean\\n", "+    MsgArea jokes\\n", "-11         Desc    General chat\\n", "-14     MsgArea wanted\\n", "+    MsgArea general\\n", "+        Desc    General chat\\n", "-18     % Jokes, kept clean\\n", "-19     MsgArea jokes\\n", "+    MsgArea wanted\\n"},
       {"sysop", "local.jokes", "local.general", "local.wanted", "fido.chat", "fido.retro.c64", "net"}},
      {"net moved to the top",
       [](MsgLaterEdits& t) {
         // As the last block, net has its blank line in front, at 36. That line goes with it and
         // becomes the gap before sysop.
         t.MoveBefore(7, 1);
       },
       {"+MsgArea net\\n", "+    ACS     Normal\\n", "+    Style   Squish Net Pvt\\n", "+End MsgArea\\n", "+\\n", "-36 \\n", "-37 MsgArea net\\n", "-38     ACS     Normal\\n", "-39     Style   Squish Net Pvt\\n", "-40 End MsgArea\\n"},
       {"net", "sysop", "local.general", "local.wanted", "local.jokes", "fido.chat", "fido.retro.c64"}},
      {"chat moved before net: it stands before a top-level area, so it is one",
       [](MsgLaterEdits& t) {
         // Only the target decides the division: net is at the top level, so chat loses its indent
         // and its "fido." prefix. The retro division that followed it stays in fido.
         t.MoveBefore(5, 7);
       },
       {"-25     MsgArea chat\\n", "-26         ACS     Normal\\n", "-27     End MsgArea\\n", "-28 \\n", "+MsgArea chat\\n", "+    ACS     Normal\\n", "+End MsgArea\\n", "+\\n"},
       {"sysop", "local.general", "local.wanted", "local.jokes", "fido.retro.c64", "chat", "net"}},
      {"c64 moved before chat: it joins fido",
       [](MsgLaterEdits& t) {
         // This leaves retro without an area, yet its begin and end lines, 29 and 34, are not in
         // the diff and so remain in the file.
         t.MoveBefore(6, 5);
       },
       {"+    MsgArea c64\\n", "+        ACS     Normal\\n", "+        Desc    Commodore\\n", "+    End MsgArea\\n", "+\\n", "-30         MsgArea c64\\n", "-31             ACS     Normal\\n", "-32             Desc    Commodore\\n", "-33         End MsgArea\\n"},
       {"sysop", "local.general", "local.wanted", "local.jokes", "fido.c64", "fido.chat", "net"}},
      {"an area appended at the end: at the top level, after net",
       [](MsgLaterEdits& t) {
         // The new block follows the order of its neighbour net, with Style ahead of Desc, whereas
         // the insert at general puts Desc first as general does.
         int pos = 7;
         AddArea(t.ed, pos);
       },
       {"+\\n", "+MsgArea NEW\\n", "+    Style   Local\\n", "+    Desc    Default info\\n", "+    Path    c:\\msg\\default\\n", "+End MsgArea\\n"},
       {"sysop", "local.general", "local.wanted", "local.jokes", "fido.chat", "fido.retro.c64", "net", "NEW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("msgarea.ctl", kDivisionBoard);
    // Empties the list left by the case before, so the read starts from nothing.
    st.msgs.count = 0;
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    c.edit(*this);
    ASSERT_NO_THROW(SaveMsgAreaCtl(st.cfg, st.msgs));
    const std::string saved = ReadFile("msgarea.ctl");
    EXPECT_EQ(LineDiff(kDivisionBoard, saved), c.changed);
    // The names are parsed from the saved bytes, so this checks the nesting a reader of the file
    // would find and not the order in the work file.
    EXPECT_EQ(FullNames(saved), c.names);
  }
}

// Screens found among those the keys were asked on.
bool SawRow(const ScriptIo& io, int row, const std::string& text) {
  // The row is fixed but the text may start anywhere in it. All the screens are searched, because
  // the pages looked for are closed again before the script ends.
  return std::any_of(io.seen.begin(), io.seen.end(),
                     [&](const Screen& s) { return RowText(s, row).find(text) != std::string::npos; });
}

TEST_F(MsgLaterEdits, KeysGiveAnAreaAnotherDivisionAndMoveOneBeforeAnother) {
  WriteFile("msgarea.ctl", kDivisionBoard);
  st.msgs.count = 0;
  ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
  // c64 (6th) to local, chosen by its number on the page; then net (7th)
  // moved to 1, which holds an area: asked, it goes before it.
  io.Type("nnnnnd2\r ");
  // Once in local, c64 is the fifth area and the browser stays with it, so two steps reach net at
  // 7. The first Enter gives the target 1 and the second answers the question that follows.
  io.Type("nnm1\r\r");
  // Esc brings up the save question and y writes the file; up to then the control file is
  // unchanged.
  io.Type("\x1by");
  BrowseAreas(ed);
  EXPECT_TRUE(SawRow(io, 1, "Division of area c64"));
  EXPECT_TRUE(SawRow(io, 5, "2  local"));
  // The page indents retro beneath its parent and marks it as the division c64 is in at that
  // moment.
  EXPECT_TRUE(SawRow(io, 7, "    retro   (now)"));
  // The frame says where it goes before anything is saved.
  EXPECT_TRUE(SawRow(io, 3, " Division local: local.c64 (moved) "));
  EXPECT_TRUE(SawRow(io, 3, " Top level: net (moved) "));
  const std::string saved = ReadFile("msgarea.ctl");
  // Both moves are in one save, so c64 is placed by the list as it stood after the first move and
  // net by the list after the second.
  EXPECT_EQ(FullNames(saved), (std::vector<std::string>{"net", "sysop", "local.general", "local.wanted", "local.jokes",
                                                         "local.c64", "fido.chat"}));
  // The two blank lines in a row are separate gaps: the first follows net, the second comes before
  // c64, because jokes ended right at the MsgDivisionEnd of local. The emptied retro division
  // stays, as its lines are not listed.
  EXPECT_EQ(LineDiff(kDivisionBoard, saved),
            (std::vector<std::string>{"+MsgArea net\\n", "+    ACS     Normal\\n", "+    Style   Squish Net Pvt\\n",
                                      "+End MsgArea\\n", "+\\n", "+\\n", "+    MsgArea c64\\n", "+        ACS     Normal\\n",
                                      "+        Desc    Commodore\\n", "+    End MsgArea\\n", "-30         MsgArea c64\\n",
                                      "-31             ACS     Normal\\n", "-32             Desc    Commodore\\n",
                                      "-33         End MsgArea\\n", "-36 \\n", "-37 MsgArea net\\n", "-38     ACS     Normal\\n",
                                      "-39     Style   Squish Net Pvt\\n", "-40 End MsgArea\\n"}));
}

}  // namespace
}  // namespace qv::test
