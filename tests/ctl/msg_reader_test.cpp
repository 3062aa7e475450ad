#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "areaedit/ctl_screens.h"
#include "base/failure.h"
#include "ctl_fixture.h"

namespace qv::test {
namespace {

using Sets = std::vector<std::pair<FieldRef, std::string>>;

struct LineCase {
  std::string line;
  Sets sets;            // the fields the line stores, as given to SetField
  std::string printed;  // row 1 afterwards, trailing blanks dropped
};

const std::string kX = "X";

// One line, then an end of area: the stored record must be the cleared
// record with exactly the listed fields changed, and row 1 must show
// exactly the report (if any).
const LineCase kMsgLines[] = {
    {"% Area Comment", {}, ""},
    {"Alias", {{QV_MSG_FIELD(Alias), kX}}, ""},
    {"   Area  General chat ", {{QV_MSG_FIELD(AreaName), "General chat "}}, ""},
    {"Access Normal", {{QV_MSG_FIELD(MsgAccess), "Normal"}}, ""},
    {"Anonymous", {{QV_MSG_FIELD(Anonymous), kX}}, ""},
    {"AMBIGUOUS", {{QV_MSG_FIELD(Anonymous), kX}}, ""},
    {"Am", {}, " error in msgarea.ctl file"},
    {"A", {}, " error in msgarea.ctl file"},
    {"Barricade anything", {}, ""},
    {"ConFerence C:\\MSG\\CONF\\", {{QV_MSG_FIELD(Conference), kX}, {QV_MSG_FIELD(Path), "C:\\MSG\\CONF\\"}}, ""},
    {"EchoMail   D:\\ECHO\\", {{QV_MSG_FIELD(EchoMail), kX}, {QV_MSG_FIELD(Path), "D:\\ECHO\\"}}, ""},
    {"Exit", {}, ""},
    {"E", {}, ""},
    {"High Bit Allowed ", {{QV_MSG_FIELD(HighBitAllowed), kX}}, ""},
    {"local c:\\loc\\", {{QV_MSG_FIELD(Local), kX}, {QV_MSG_FIELD(Path), "c:\\loc\\"}}, ""},
    {"Matrix C:\\NET\\", {{QV_MSG_FIELD(Matrix), kX}, {QV_MSG_FIELD(Path), "C:\\NET\\"}}, ""},
    {"MsgAccess Sysop", {{QV_MSG_FIELD(MsgAccess), "Sysop"}}, ""},
    {"MsgBarricade C:\\BAR.TXT", {{QV_MSG_FIELD(MsgBarricade), "C:\\BAR.TXT"}}, ""},
    {"MsgInfo Talk about anything", {{QV_MSG_FIELD(MsgInfo), "Talk about anything"}}, ""},
    {"MsgMenuName MSGMENU", {{QV_MSG_FIELD(MsgMenuName), "MSGMENU"}}, ""},
    {"MsgName                 " + std::string(40, 'n'), {{QV_MSG_FIELD(MsgName), std::string(30, 'n')}}, ""},
    {"MsgOverride Override", {{QV_MSG_FIELD(MsgOverride), "Override"}}, ""},
    {"Msg", {}, ""},
    {"MsgZzz value", {}, ""},
    {"No Real Name Kludge", {{QV_MSG_FIELD(NoRealNameKludge), kX}}, ""},
    {"Origin A board far away", {{QV_MSG_FIELD(Origin), "A board far away"}}, ""},
    {"Private and Public", {{QV_MSG_FIELD(MsgSpareFlag), kX}}, ""},
    {"Private Only", {{QV_MSG_FIELD(PrivateOnly), kX}}, ""},
    {"Private  Only", {}, " Only         error"},
    {"Private Zone", {}, "Zone          error"},
    {"Private", {}, "              error"},
    {"Public and Private", {{QV_MSG_FIELD(PublicAndPrivate), kX}}, ""},
    {"Public Only", {{QV_MSG_FIELD(PublicOnly), kX}}, ""},
    {"Public  Only", {}, " Only         error"},
    {"Pz", {}, ""},
    {"Read Only", {{QV_MSG_FIELD(ReadOnly), kX}}, ""},
    {"Read  Only", {}, ""},
    {"Renum Days 1234", {{QV_MSG_FIELD(RenumDays), "123"}}, ""},
    {"Renum Max 50", {{QV_MSG_FIELD(RenumMax), "50"}}, ""},
    {"Renum", {}, ""},
    {"Type Squish", {{QV_MSG_FIELD(Type), "Squish"}}, ""},
    {"Use Real Name", {{QV_MSG_FIELD(UseRealName), kX}}, ""},
    {"\tArea Tabbed", {}, "\tArea Tabbed  error"},
    {"Zebra", {}, "Zebra         error"},
    // Trailing blanks stay part of a reported line, so they can reach a zone.
    {"9 lives" + std::string(8, ' '), {}, "9 lives" + std::string(21, ' ') + "error"},
};

class MsgReader : public CtlFixture {};

TEST_F(MsgReader, EachLineOfTheTable) {
  for (const LineCase& c : kMsgLines) {
    st.con = Console{};
    ASSERT_EQ(ReadMsg(c.line + "\r\nEnd Area\r\n"), 1) << c.line;
    MsgAreaRecord want;
    std::memset(&want, ' ', sizeof want);
    want.AreaNum.Set(1);
    for (const auto& [field, value] : c.sets) SetField(want, field, value);
    EXPECT_EQ(Bytes(Msg(1)), Bytes(want)) << c.line;
    EXPECT_EQ(Row(1), c.printed) << c.line;
  }
}

// Every letter test takes both cases (the capital-only M of "AM" aside):
// each keyword line of the table, all in capitals or all in small letters,
// stores the same fields with its value folded alike.
TEST_F(MsgReader, KeywordLettersInEitherCase) {
  for (const LineCase& c : kMsgLines) {
    if (c.sets.empty() || c.line[1] == 'M') continue;
    for (bool upper : {true, false}) {
      std::string line = Folded(c.line, upper);
      st.con = Console{};
      ASSERT_EQ(ReadMsg(line + "\r\nEnd Area\r\n"), 1) << line;
      MsgAreaRecord want;
      std::memset(&want, ' ', sizeof want);
      want.AreaNum.Set(1);
      for (const auto& [field, value] : c.sets) SetField(want, field, value == kX ? kX : Folded(value, upper));
      EXPECT_EQ(Bytes(Msg(1)), Bytes(want)) << line;
      EXPECT_EQ(Row(1), "") << line;
    }
  }
}

TEST_F(MsgReader, EndWithCapitalMEndsTheArea) {
  EXPECT_EQ(ReadMsg("Area One\r\nEMX\r\nArea Two\r\nend\r\nArea Three\r\nEm\r\n"), 2);
  EXPECT_EQ(Msg(1).AreaName.Get(), "One" + std::string(27, ' '));
  EXPECT_EQ(Msg(2).AreaName.Get(), "Two" + std::string(27, ' '));
}

TEST_F(MsgReader, AreasMergeOrDropWithoutAnEnd) {
  // Lines before the name belong to the area; a missing end merges with the
  // next area, whose name wins; a last area without an end is dropped.
  EXPECT_EQ(ReadMsg("MsgInfo first\r\nArea One\r\nLocal C:\\ONE\\\r\nArea Two\r\nEchoMail C:\\TWO\\\r\nEnd Area\r\n"
                    "\r\n   \r\nArea Dropped\r\nAlias\r\n"),
            1);
  const MsgAreaRecord& r = Msg(1);
  EXPECT_EQ(r.AreaNum.Get(), 1);
  EXPECT_EQ(r.AreaName.Get(), "Two" + std::string(27, ' '));
  EXPECT_EQ(r.MsgInfo.Get(), "first" + std::string(25, ' '));
  EXPECT_TRUE(r.Local.IsSet());
  EXPECT_TRUE(r.EchoMail.IsSet());
  EXPECT_EQ(r.Path.Get(), "C:\\TWO\\" + std::string(23, ' '));
  EXPECT_EQ(ReadFile("mtemp.dat").size(), kMsgRecordSize);
}

TEST_F(MsgReader, EmptyFileAndMissingFile) {
  EXPECT_EQ(ReadMsg(""), 0);
  std::filesystem::remove("max/msgarea.ctl");
  try {
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.text, "File not found");
    EXPECT_EQ(f.file, "MAX\\msgarea.ctl");
  }
}

// A report is the text, the next print zone (or a line end when no zone is
// left in the row), then "error"; a text too long for the rest of the row
// starts on the next one.
TEST_F(MsgReader, ReportLayout) {
  std::string longText(42, 'x');
  ReadMsg("Zebra\r\n" + std::string(20, 'y') + "\r\n" + longText + "\r\n" + std::string(60, 'z') + "\r\n" +
          std::string(85, 'w') + "\r\n" + "Am\r\n" + std::string(14, 'v') + "\r\n" + std::string(56, 'g') +
          "\r\n");
  const Screen& s = st.con.screen;
  EXPECT_EQ(Row(1), "Zebra         error") << DumpScreen(s);
  EXPECT_EQ(Row(2), std::string(20, 'y') + std::string(8, ' ') + "error");
  EXPECT_EQ(Row(3), longText + std::string(14, ' ') + "error");
  EXPECT_EQ(Row(4), std::string(60, 'z'));
  EXPECT_EQ(Row(5), "error");
  EXPECT_EQ(Row(6), std::string(80, 'w'));
  EXPECT_EQ(Row(7), std::string(5, 'w') + std::string(9, ' ') + "error");
  EXPECT_EQ(Row(8), " error in msgarea.ctl file");
  // A text ending on a zone start goes on to the next zone; one ending on
  // column 57 has no whole zone left in the row.
  EXPECT_EQ(Row(9), std::string(14, 'v') + std::string(14, ' ') + "error");
  EXPECT_EQ(Row(10), std::string(56, 'g'));
  EXPECT_EQ(Row(11), "error");
  EXPECT_EQ(s.cursorRow, 12);
  EXPECT_TRUE(AttrsAre(s, 1, 1, 80, MakeAttr(7, 0)));
}

// Reports print where the cursor stands, in the colours then current: after
// a progress block that is row 24 in light red, and the screen scrolls up.
TEST_F(MsgReader, ReportsAfterAProgressBlockUseItsColours) {
  ReadMsg("End Area\r\nQuux\r\nEnd Area\r\n" + std::string(79, 'q') + "\r\n");
  const Screen& s = st.con.screen;
  EXPECT_EQ(Row(20), std::string(1, '\xB1') + "Quux" + std::string(9, ' ') + "error") << DumpScreen(s);
  EXPECT_TRUE(AttrsAre(s, 20, 1, 19, MakeAttr(12, 0)));
  EXPECT_EQ(Row(21), " \xB1");
  // Too long for the rest of row 24 after the second block: the next row.
  EXPECT_EQ(Row(22), std::string(79, 'q'));
  EXPECT_EQ(Row(23), "error");
  EXPECT_EQ(Row(24), "");
}

TEST_F(MsgReader, ProgressRowWrapsAfterColumn80) {
  std::string content;
  for (int i = 0; i < 81; ++i) content += "Area A" + std::to_string(i) + "\r\nEnd Area\r\n";
  EXPECT_EQ(ReadMsg(content), 81);
  const Screen& s = st.con.screen;
  EXPECT_EQ(RowText(s, 24), std::string(80, '\xB1'));
  EXPECT_TRUE(AttrsAre(s, 24, 1, 80, MakeAttr(12, 0)));
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorCol, 2);  // the 81st block went over the first
  EXPECT_EQ(Msg(81).AreaNum.Get(), 81);

  // The file areas' yellow blocks go over the red ones from column 1.
  ReadFiles("Area F1\r\nEnd\r\nArea F2\r\nEnd\r\nArea F3\r\nEnd\r\n");
  EXPECT_TRUE(AttrsAre(s, 24, 1, 3, MakeAttr(14, 0)));
  EXPECT_TRUE(AttrsAre(s, 24, 4, 77, MakeAttr(12, 0)));
}

TEST_F(MsgReader, StopsBeforeAnAreaNumberPastTheLargest) {
  WriteFile("max/msgarea.ctl", "Area Last\r\nEnd Area\r\nArea Beyond\r\nEnd Area\r\n");
  int& count = st.msgs.count;
  count = kMaxAreas - 1;
  try {
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.text, "Too many areas (at most 32767)");
    EXPECT_EQ(f.file, "MAX\\msgarea.ctl");
  }
  EXPECT_EQ(count, kMaxAreas);
  EXPECT_EQ(Msg(kMaxAreas).AreaNum.Get(), kMaxAreas);
}

}  // namespace
}  // namespace qv::test
