// A whole session: read a board's msgarea.ctl, edit an area in the browser,
// save, and compare the new control file byte for byte.
#include <filesystem>

#include "areaedit/ctl_screens.h"
#include "ctl/msgarea_ctl.h"
#include "msg_test_fixture.h"

namespace qv::test {
namespace {

class MsgSessionTest : public MsgEditTest {};

const char kBoard[] =
    "% The board's message areas\r\n"
    "Area General\r\n"
    "  Local c:\\max\\msg\\gen\r\n"
    "  MsgAccess Normal\r\n"
    "  MsgInfo General chat\r\n"
    "End Area\r\n"
    "\r\n"
    "Area Echo\r\n"
    "  EchoMail c:\\max\\msg\\echo\r\n"
    "  MsgInfo Old info\r\n"
    "  Origin The board\r\n"
    "  Public Only\r\n"
    "End Area\r\n";

TEST_F(MsgSessionTest, EditStoreAndSave) {
  st.cfg.MaximusPath = "./";
  WriteFile("msgarea.ctl", kBoard);
  ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
  ASSERT_EQ(st.msgs.count, 2);

  // Area 2, field selection, down to MsgInfo, edit it, store, leave, save.
  io.Type("n\r").Ext(kKeyDown).Type("\rFresh info\rS\x1by");
  BrowseAreas(ed);
  EXPECT_EQ(io.Remaining(), 0u);

  const std::string expected =
      "Area " + Pad("General", 30) + "\r\n" +
      "Local " + Pad("c:\\max\\msg\\gen", 30) + "\r\n" +
      "MsgAccess " + Pad("Normal", 30) + "\r\n" +
      "MsgInfo " + Pad("General chat", 30) + "\r\n" +
      "End Area\r\n\r\n" +
      "Area " + Pad("Echo", 30) + "\r\n" +
      "EchoMail " + Pad("c:\\max\\msg\\echo", 30) + "\r\n" +
      "MsgInfo " + Pad("Fresh info", 30) + "\r\n" +
      "Origin " + Pad("The board", 30) + "\r\n" +
      "Public Only\r\n" +
      "End Area\r\n\r\n";
  EXPECT_EQ(ReadFile("msgarea.ctl"), expected);
  EXPECT_EQ(ReadFile("msgarea.bak"), kBoard);
}

}  // namespace
}  // namespace qv::test
