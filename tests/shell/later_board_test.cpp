// The whole program on a board made from the real samples, both in the
// later form: the start says so, the message browser shows the four areas
// as the file has them, a save with no change from both browsers leaves
// both files byte for byte, and one description typed on the form changes
// that line alone. Skipped when the samples are absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "../ctl/later_fixture.h"
#include "board_fixture.h"
#include "fileedit/file_editor.h"
#include "msgedit/msg_editor.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/sample_board.h"
#include "support/test_support.h"
#include "terminal/key.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TextAt;

const fs::path kSamples = test::SampleBoard(QV_REAL_SAMPLES);

const FormRow& RowFor(std::span<const FormRow> rows, FieldRef f) {
  for (const FormRow& r : rows)
    if (r.field.offset == f.offset) return r;
  ADD_FAILURE() << "no form row at offset " << f.offset;
  return rows[0];
}

// The field's cells as the message form shows it.
std::string MsgShown(const Screen& s, FieldRef f) {
  const FormRow& r = RowFor(kMsgAreas.form.rows, f);
  return TextAt(s, r.row, r.col, f.width);
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

class LaterBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kSamples.empty()) GTEST_SKIP() << "no sample board in " << QV_REAL_SAMPLES;
    st.con.io = &io;
    test::WriteBoard();
    msgs = test::ReadFile(kSamples / "msgarea.ctl");
    files = test::ReadFile(kSamples / "filearea.ctl");
    test::WriteFile("max/msgarea.ctl", msgs);
    test::WriteFile("max/filearea.ctl", files);
  }

  test::TempDir dir;
  ScriptIo io;
  Session st;
  std::string msgs, files;
};

struct Shown {
  const char* name;
  const char* desc;
  const char* acs;
  const char* type;
  FieldRef kind;        // the area type's one flag
  FieldRef visibility;  // the one visibility flag
};

TEST_F(LaterBoardTest, BrowsersShowTheAreasAndSaveNothingChanged) {
  // Start, message areas, three steps, save; file areas, save; leave.
  io.Type("x\rnnn\x1by").Ext(kKeyDown).Type("\r\x1by\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  EXPECT_NE(test::RowText(io.seen[0], 23).find("later form"), std::string::npos) << test::RowText(io.seen[0], 23);

  const Shown expect[] = {
      {"1", "Comments to the SysOp", "Transient", "Squish", QV_MSG_FIELD(Local), QV_MSG_FIELD(PrivateOnly)},
      {"2", "Public Messages", "Demoted", "Squish", QV_MSG_FIELD(Local), QV_MSG_FIELD(PublicAndPrivate)},
      {"MUF", "FidoNet Echo: MUFFIN (Maximus\xAF", "Sysop", "Squish", QV_MSG_FIELD(EchoMail),
       QV_MSG_FIELD(PublicOnly)},
      {"NET", "NetMail", "Sysop", "", QV_MSG_FIELD(Matrix), QV_MSG_FIELD(PrivateOnly)},
  };
  for (std::size_t i = 0; i < std::size(expect); ++i) {
    const Shown& e = expect[i];
    const Screen& s = io.seen[2 + i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(MsgShown(s, QV_MSG_FIELD(AreaName)), Padded(e.name, 30));
    EXPECT_EQ(MsgShown(s, QV_MSG_FIELD(MsgInfo)), Padded(e.desc, 30));
    EXPECT_EQ(MsgShown(s, QV_MSG_FIELD(MsgAccess)), Padded(e.acs, 30));
    EXPECT_EQ(MsgShown(s, QV_MSG_FIELD(Type)), Padded(e.type, 15));
    // The later form's names over the labels.
    EXPECT_EQ(TextAt(s, RowFor(kMsgAreas.form.rows, QV_MSG_FIELD(MsgInfo)).row, 3, 4), "Desc");
    EXPECT_EQ(TextAt(s, RowFor(kMsgAreas.form.rows, QV_MSG_FIELD(MsgAccess)).row, 3, 3), "ACS");
    // Each flag of the type block, and the visibility flags.
    int row = RowFor(kMsgAreas.form.rows, QV_MSG_FIELD(Local)).row;
    for (const ChoiceOption& o : kMsgAreas.form.choice) {
      EXPECT_EQ(TextAt(s, row, 68, 1), o.flag.offset == e.kind.offset ? "X" : " ") << o.blockText;
      row += 2;
    }
    for (FieldRef v : {QV_MSG_FIELD(PublicOnly), QV_MSG_FIELD(PrivateOnly), QV_MSG_FIELD(PublicAndPrivate)})
      EXPECT_EQ(MsgShown(s, v), v.offset == e.visibility.offset ? "X" : " ");
  }
  EXPECT_EQ(test::ReadFile("max/msgarea.ctl"), msgs);
  EXPECT_EQ(test::ReadFile("max/filearea.ctl"), files);
}

TEST_F(LaterBoardTest, OneDescriptionTypedChangesItsLineAlone) {
  // Area 2: the fields, down to Desc, its old value emptied (the entry
  // starts with it) and a new one typed, store, save, leave.
  io.Type("x\rn\r").Ext(kKeyDown).Type("\r\x1bPublic talk for everyone\rS\x1by\x1b");
  RunProgram(st);
  EXPECT_EQ(io.Remaining(), 0u);
  EXPECT_EQ(test::LineDiff(msgs, test::ReadFile("max/msgarea.ctl")),
            (std::vector<std::string>{"-149 \tDesc\tPublic Messages\\n", "+\tDesc\tPublic talk for everyone\\n"}));
  EXPECT_EQ(test::ReadFile("max/msgarea.bak"), msgs);
  EXPECT_EQ(test::ReadFile("max/filearea.ctl"), files);
}

}  // namespace
}  // namespace qv
