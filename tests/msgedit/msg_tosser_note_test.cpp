// The message form's line of the tosser: on the bottom frame, what the
// board's tosser list says of the area shown, the frame drawn anew for each
// area, and nothing without a list.
#include "msg_test_fixture.h"

namespace qv::test {
namespace {

class MsgTosserNote : public MsgEditTest {
 protected:
  MsgTosserNote() {
    st.cfg.MaximusPath = "./";
    PutEcho(1, "FIDO", "FIDO_SYSOP", true);
    PutEcho(2, "NOTHERE", "", true);
    PutEcho(3, "LOCAL", "", false);
    PutEcho(4, "PASSING", "PASS", true);
    st.msgs.count = 4;
  }
  void PutEcho(int pos, const std::string& name, const std::string& tag, bool echo) {
    PutArea(pos, pos, name);
    st.msgs.buffer.MsgName.Set(tag);
    st.msgs.buffer.EchoMail.Set(echo);
    StoreRecord(st.msgs, pos);
  }
  // The bottom frame of each area as the browser shows it, 1 to 4.
  std::vector<std::string> Frames() {
    io.Type("NNN");
    BrowseUntilKeysEnd();
    std::vector<std::string> rows;
    for (const Screen& s : io.seen) rows.push_back(TextAt(s, 21, 1, 80));
    return rows;
  }
};

TEST_F(MsgTosserNote, TellsWhereTheTosserCarriesEachArea) {
  WriteFile("squish.cfg", "; echoes\nEchoArea fido_sysop /var/msg/fido -$ 1:2/3\nEchoArea PASS /var/msg/pass -0\n");
  std::vector<std::string> rows = Frames();
  ASSERT_EQ(rows.size(), 4u);
  const std::string frame(78, '\xCD');  // the frame between its corners
  const struct {
    const char* note;  // from column 3; "" for the image untouched
  } want[] = {
      {" Tosser: FIDO_SYSOP at /var/msg/fido (squish.cfg:2) "},
      {" Tosser: squish.cfg has no echo NOTHERE "},
      {""},
      {" Tosser: PASS passes through, no base (squish.cfg:3) "},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("area " + std::to_string(i + 1));
    std::string note = want[i].note;
    EXPECT_EQ(rows[i][0], kMsgMark);
    EXPECT_EQ(rows[i].substr(1, 1), "\xCD");
    EXPECT_EQ(rows[i].substr(2, note.size()), note);
    EXPECT_EQ(rows[i].substr(2 + note.size(), 77 - note.size()), frame.substr(note.size() + 1))
        << "nothing of the area before on the frame";
    EXPECT_EQ(rows[i][79], kMsgMark);
  }
}

TEST_F(MsgTosserNote, WithoutAListTheFrameIsTheImages) {
  for (const std::string& row : Frames()) EXPECT_EQ(row, std::string(80, kMsgMark));
}

TEST_F(MsgTosserNote, ALongPathIsCutAtTheFramesEnd) {
  WriteFile("squish.cfg", "EchoArea FIDO_SYSOP /" + std::string(100, 'd') + " -$\n");
  std::string row = Frames()[0];
  EXPECT_EQ(row.substr(2, 13), " Tosser: FIDO");
  EXPECT_EQ(row[76], '\xAF') << row;  // the mark of a text cut
  EXPECT_EQ(row.substr(77), " \xCD" + std::string(1, kMsgMark));
}

}  // namespace
}  // namespace qv::test
