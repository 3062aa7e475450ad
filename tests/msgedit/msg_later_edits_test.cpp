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

std::string Bytes(const MsgAreaRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

class MsgLaterEdits : public MsgEditTest {
 public:
  using MsgEditTest::ed;
  void SetUp() override {
    st.cfg.MaximusPath = "./";
    st.cfg.MsgDefaults[0] = "NEW";
    WriteFile("msgarea.ctl", kLaterMsgBoard);
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    ASSERT_TRUE(st.msgs.later.has_value());
    ASSERT_EQ(st.msgs.count, 3);
  }
  // The form's selection of a field, from the kind's own table.
  static int SelectionOf(FieldRef f) {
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
    LoadRecord(st.msgs, pos);
    io.Type(keys + "\r");
    EditField(ed, SelectionOf(f), FormTarget::AreaAt(pos));
    StoreRecord(st.msgs, pos);
  }
  void SetFlag(int pos, FieldRef f) {
    LoadRecord(st.msgs, pos);
    SetField(st.msgs.buffer, f, "X");
    StoreRecord(st.msgs, pos);
  }
  void Move(int pos, int target) { MoveAreaAnswered(st.con, st.msgs, target, pos); }
};

// Find on a later-form list looks at the whole name, division and all,
// and at values longer than their fields: from area 1 to SYSOP by its
// divisions, jump to NET, and back to SYSOP by the end of its description.
TEST_F(MsgLaterEdits, FindTakesWholeNamesAndValues) {
  io.Type("Flocal.staff.sys\rj3\rFbeyond thirty characters\r");
  BrowseUntilKeysEnd();
  auto name = [](const Screen& s) { return TextAt(s, 2, 14, 6); };
  std::size_t net = 0, sysop = 0;
  for (std::size_t i = io.seen.size(); i-- > 0;) {
    if (name(io.seen[i]) == "NET   ") net = i;
    if (name(io.seen[i]) == "SYSOP " && (!net || i < net)) sysop = i;
  }
  EXPECT_GT(net, sysop);
  EXPECT_GT(sysop, 0u);
  EXPECT_EQ(name(io.seen.back()), "SYSOP ") << DumpScreen(io.seen.back(), 1, 3);
}

struct EditCase {
  const char* name;
  std::function<void(MsgLaterEdits&)> edit;
  std::vector<std::string> changed;  // as LineDiff gives them
};

const std::vector<EditCase>& Cases() {
  static const std::vector<EditCase> cases = {
      {"kill the first area: its block goes, comment inside it too",
       [](MsgLaterEdits& t) {
         int pos = 1;
         KillArea(t.ed, pos);
       },
       {"-4     MsgArea GENERAL\\r\\n", "-5 \tACS\tNormal\\r\\n", "-6 \tDesc\tGeneral chat\\r\\n",
        "-7 \t% a comment inside the block\\r\\n", "-8 \tStyle\tSquish Local Pub Hidden\\r\\n",
        "-9 \tPath\tspool/msgbase/general\\r\\n", "-10 \tOwner\tSysop\\r\\n", "-11     End MsgArea\\r\\n"}},
      {"insert at 1: a new block before the first, in its division",
       [](MsgLaterEdits& t) { InsertArea(t.ed, 1); },
       {"+    MsgArea NEW\\r\\n", "+\tDesc Default info\\r\\n", "+\tStyle Local\\r\\n", "+\tPath c:\\msg\\default\\r\\n",
        "+    End MsgArea\\r\\n"}},
      {"move the first area past the last: its block carried whole",
       [](MsgLaterEdits& t) { t.Move(1, 4); },
       {"-4     MsgArea GENERAL\\r\\n", "-5 \tACS\tNormal\\r\\n", "-6 \tDesc\tGeneral chat\\r\\n",
        "-7 \t% a comment inside the block\\r\\n", "-8 \tStyle\tSquish Local Pub Hidden\\r\\n",
        "-9 \tPath\tspool/msgbase/general\\r\\n", "-10 \tOwner\tSysop\\r\\n", "-11     End MsgArea\\r\\n",
        "-31 End MsgArea", "+End MsgArea\\r\\n", "+    MsgArea GENERAL\\r\\n", "+\tACS\tNormal\\r\\n",
        "+\tDesc\tGeneral chat\\r\\n", "+\t% a comment inside the block\\r\\n",
        "+\tStyle\tSquish Local Pub Hidden\\r\\n", "+\tPath\tspool/msgbase/general\\r\\n",
        "+\tOwner\tSysop\\r\\n", "+    End MsgArea\\r\\n"}},
      {"append after the last area of a division: it joins the division",
       [](MsgLaterEdits& t) {
         int pos = 3;
         KillArea(t.ed, pos);
         AddArea(t.ed, pos);
       },
       {"+    MsgArea NEW\\r\\n", "+\tDesc Default info\\r\\n", "+\tStyle Local\\r\\n", "+\tPath c:\\msg\\default\\r\\n",
        "+    End MsgArea\\r\\n", "-25 MsgArea NET\\n", "-26   ACS Sysop\\r\\n",
        "-27   Style Net Pvt Audit\\r\\n", "-28   Path Msg\\Net\\r\\n", "-29   Override MSG Browse Normal\\r\\n",
        "-30   Override MSG Upload Extra\\r\\n", "-31 End MsgArea"}},
      {"a flag set: its word at the end of the Style line",
       [](MsgLaterEdits& t) { t.SetFlag(2, QV_MSG_FIELD(ReadOnly)); },
       {"-17 \tstyle\t*.MSG  loc Pvt   \\r\\n", "+\tstyle\t*.MSG  loc Pvt ReadOnly   \\r\\n"}},
      {"a long description typed whole",
       [](MsgLaterEdits& t) {
         t.Type(1, QV_MSG_FIELD(MsgInfo), "Chat about anything at all on this board");
       },
       {"-6 \tDesc\tGeneral chat\\r\\n", "+\tDesc\tChat about anything at all on this board\\r\\n"}},
      {"a description added to at its end: the entry starts with the whole value",
       [](MsgLaterEdits& t) { t.Keys(1, QV_MSG_FIELD(MsgInfo), ", and more"); },
       {"-6 \tDesc\tGeneral chat\\r\\n", "+\tDesc\tGeneral chat, and more\\r\\n"}},
      {"the value given back unchanged, or emptied, keeps the line as it is",
       [](MsgLaterEdits& t) {
         t.Keys(1, QV_MSG_FIELD(MsgInfo), "");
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
    WriteFile("msgarea.ctl", kLaterMsgBoard);
    st.msgs.count = 0;
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    c.edit(*this);
    ASSERT_NO_THROW(SaveMsgAreaCtl(st.cfg, st.msgs));
    const std::string saved = ReadFile("msgarea.ctl");
    EXPECT_EQ(LineDiff(kLaterMsgBoard, saved), c.changed);
    // The file reads back to the work file, and saves again as it is.
    std::vector<MsgAreaRecord> live;
    for (int n = 1; n <= st.msgs.count; ++n)
      if (Rec(n).AreaNum.Get() > 0) live.push_back(Rec(n));
    ASSERT_NO_THROW(SaveMsgAreaCtl(st.cfg, st.msgs));
    EXPECT_EQ(ReadFile("msgarea.ctl"), saved);
    LaterMsgBoard back(saved, LaterKind::Msg);
    ASSERT_EQ(back.recs.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
      back.recs[i].AreaNum = live[i].AreaNum;
      EXPECT_EQ(Bytes(back.recs[i]), Bytes(live[i])) << "area " << i + 1;
    }
  }
}

// A tab or a lone CR inside a line the form cannot edit is a blank on the
// page, as everywhere text from the file is shown: never the glyph that
// code page 437 gives the byte.
TEST_F(MsgLaterEdits, ThePageShowsTabsAndCrsAsBlanks) {
  WriteFile("msgarea.ctl",
            "MsgArea A\r\n\tDesc\tA description\twith a tab, longer than thirty\r\n\tFrobnicate\tyes\tplease\rnow\r\n"
            "End MsgArea\r\n");
  st.msgs.count = 0;
  ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
  ASSERT_EQ(st.msgs.count, 1);
  LoadRecord(st.msgs, 1);
  io.Type(" ");
  ShowLaterLines(ed, 1);
  ASSERT_EQ(io.seen.size(), 1u);
  std::vector<std::string> rows;
  for (int r = 1; r <= kRows; ++r) rows.push_back(RowText(io.seen[0], r));
  auto shown = [&](const std::string& text) {
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(shown(" line 3  Frobnicate yes please now ")) << DumpScreen(io.seen[0]);
  EXPECT_TRUE(shown(" Desc A description with a tab, longer than thirty ")) << DumpScreen(io.seen[0]);
}

}  // namespace
}  // namespace qv::test
