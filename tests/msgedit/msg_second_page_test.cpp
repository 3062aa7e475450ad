// The form's second page of a message area, driven by keys on a later-form
// board and on a board of the fork: what it lists, cell by cell, and what
// its changes make of the file once saved.
#include <algorithm>
#include <filesystem>

#include "../ctl/later_board.h"
#include "../ctl/later_fixture.h"
#include "../ctl/toml_board.h"
#include "areaedit/area_screens.h"
#include "areaedit/ctl_screens.h"
#include "areaedit/second_page.h"
#include "ctl/area_codec.h"
#include "msg_test_fixture.h"
#include "terminal/key.h"

namespace qv::test {
namespace {

class MsgSecondPage : public MsgEditTest {
 public:
  using MsgEditTest::ed;
  void Read(const char* bytes) {
    WriteFile("msgarea.ctl", bytes);
    st.cfg.MaximusPath = "./";
    st.msgs.count = 0;
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
  }
  // The page of the area at pos, the keys given, then Esc.
  const Screen& Page(int pos, const std::string& keys = "") {
    LoadRecord(st.msgs, pos);
    io.Type(keys + "\x1b");
    EditSecondPage(ed, pos);
    EXPECT_EQ(io.Remaining(), 0u);
    return io.seen.back();
  }
  static std::vector<std::string> Rows(const Screen& s, int from, int to) { return TrimmedRows(s, from, to); }
};

// What NET keeps beside its fields, one entry a row: the lines it lacks
// offered empty, the Style words no field owns as Yes or No, both Override
// lines; the first entry highlighted as the form highlights its field.
TEST_F(MsgSecondPage, ListsWhatTheFirstPageCannotHold) {
  Read(kLaterMsgBoard);
  const Screen& s = Page(3);
  EXPECT_EQ(Rows(s, 1, 1)[0], " Quorvel  \xFA  Second page of area NET");
  EXPECT_EQ(Rows(s, 4, 12), (std::vector<std::string>{
                                "  Owner", "  AttachPath", "  Style Attach            No", "  Style Audit             Yes",
                                "  Style Hidden            No", "  Style NoMailCheck       No",
                                "  Override                MSG Browse Normal", "  Override                MSG Upload Extra",
                                ""}));
  const Colours hi = kMsgAreas.form.highlight, ground{kWhite, kMsgAreas.form.colours.bg};
  EXPECT_TRUE(AttrsAre(s, 4, 2, 24, static_cast<std::uint8_t>(hi.bg << 4 | hi.fg)));
  EXPECT_TRUE(AttrsAre(s, 5, 2, 24, static_cast<std::uint8_t>(ground.bg << 4 | ground.fg)));
  EXPECT_EQ(Rows(s, 24, 24)[0], "  Enter: change it    Del: remove the line");
}

// SYSOP's long values are there whole, and the line no editor here knows is
// shown as kept, in its own colour, a tab or a CR in it a blank.
TEST_F(MsgSecondPage, ShowsWholeValuesAndKeepsWhatItDoesNotKnow) {
  Read("MsgArea A\r\n\tDesc\tA description\twith a tab, longer than thirty\r\n\tFrobnicate\tyes\tplease\rnow\r\n"
       "End MsgArea\r\n");
  const Screen& s = Page(1, "PPPPPPPP");
  EXPECT_EQ(Rows(s, 11, 12), (std::vector<std::string>{"  Desc (whole)            A description with a tab, longer than thirty",
                                                        "  Frobnicate              yes please now"}));
  EXPECT_TRUE(AttrsAre(s, 12, 2, 24, static_cast<std::uint8_t>(kMsgAreas.form.highlight.bg << 4 | kMsgAreas.form.highlight.fg)));
  EXPECT_EQ(Rows(s, 24, 24)[0], "  Kept as it is (line 3): no editor here knows what it means");
  const Screen& before = io.seen[io.seen.size() - 2];
  EXPECT_EQ(AttrAt(before, 12, 2) & 0x0F, kLightGrey);
}

// A key that means nothing on the page leaves it, as any key left the page
// it replaces; a key that does leaves the area as it was.
TEST_F(MsgSecondPage, AKeyThatMeansNothingLeaves) {
  Read(kLaterMsgBoard);
  LoadRecord(st.msgs, 1);
  io.Type("n");
  EditSecondPage(ed, 1);
  EXPECT_EQ(io.Remaining(), 0u);
  EXPECT_EQ(io.seen.size(), 1u);
  EXPECT_EQ(CodecOf(st.msgs).plan(st.msgs, "msgarea.ctl"), std::string(kLaterMsgBoard));
}

// Each change on the page, saved, is the change of its own lines: a value
// its line, a word the Style line, a new line one line before End laid out
// as the block's, a removed one its line alone.
TEST_F(MsgSecondPage, EachChangeSavesItsOwnLines) {
  struct Case {
    const char* what;
    int pos;
    const char* keys;
    std::vector<std::string> changed;
  };
  const Case cases[] = {
      {"Owner changed, AttachPath added, a word on and one off, the first Override added", 1,
       "\r\x1bRoot\rP\rspool/attach\rPP PSPP\rMSG Chat Normal\r",
       {"-8 \tStyle\tSquish Local Pub Hidden\\r\\n", "+\tStyle\tSquish Local Pub Audit\\r\\n", "-10 \tOwner\tSysop\\r\\n",
        "+\tOwner\tRoot\\r\\n", "+\tOverride\tMSG Chat Normal\\r\\n", "+\tAttachPath\tspool/attach\\r\\n"}},
      {"Owner removed: its line goes; the last word off: the Style line keeps the others", 1, "SPPPPS",
       {"-8 \tStyle\tSquish Local Pub Hidden\\r\\n", "+\tStyle\tSquish Local Pub\\r\\n", "-10 \tOwner\tSysop\\r\\n"}},
      {"the first of two Overrides removed: its line alone goes; another added after the last", 3,
       "PPPPPPSR MSG Chat Normal\r",
       {"-29   Override MSG Browse Normal\\r\\n", "+  Override MSG Chat Normal\\r\\n"}},
      {"the second Override changed, then the only word off: the Style line keeps the field's words", 3,
       "PPPPPPP\r\x1bMSG Upload Normal\rGPPP ",
       {"-27   Style Net Pvt Audit\\r\\n", "+  Style Net Pvt\\r\\n", "-30   Override MSG Upload Extra\\r\\n",
        "+  Override MSG Upload Normal\\r\\n"}},
      {"a whole value changed whole, another cleared; the line kept as it is stays", 2,
       "PPPPPPP\r\x1b" "A description changed, still well beyond thirty\rPPS",
       {"-16 \tDescription\tA description well beyond thirty characters\\r\\n",
        "+\tDescription\tA description changed, still well beyond thirty\\r\\n", "-19 \tRenum Days  1000\\r\\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(kLaterMsgBoard);
    Page(c.pos, c.keys);
    const std::string saved = CodecOf(st.msgs).plan(st.msgs, "msgarea.ctl");
    EXPECT_EQ(LineDiff(kLaterMsgBoard, saved), c.changed);
  }
}

// On a board of the fork the same keys edit the table in place: the owner
// typed into its empty value, a style word added at the end of the array;
// Override shown as what the fork's files have no key for.
TEST_F(MsgSecondPage, OnAForkBoardTheSameKeysEditTheTable) {
  std::filesystem::create_directories("config/areas/msg");
  WriteFile("config/areas/msg/areas.toml", kShippedMsgToml);
  st.cfg.MaximusPath = "./";
  st.msgs.count = 0;
  ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
  ASSERT_TRUE(st.msgs.toml.has_value());
  const Screen& s = Page(1, "\rSysop\rPPP PPP");
  EXPECT_EQ(Rows(s, 4, 10), (std::vector<std::string>{
                                "  owner                   Sysop", "  attach_path", "  style Attach            No",
                                "  style Audit             Yes", "  style Hidden            No", "  style NoMailCheck       No",
                                "  Override                not available: the fork's files have no key for it"}));
  const std::string saved = CodecOf(st.msgs).plan(st.msgs, "areas.toml");
  EXPECT_EQ(LineDiff(kShippedMsgToml, saved),
            (std::vector<std::string>{"-9 owner = \"\"\\n", "+owner = \"Sysop\"\\n",
                                      "-13 style = [\"Squish\", \"Local\", \"Pvt\"]\\n",
                                      "+style = [\"Squish\", \"Local\", \"Pvt\", \"Audit\"]\\n"}));
}
}  // namespace
}  // namespace qv::test
