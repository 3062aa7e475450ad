// The walk's checks find what they are there to find: a list out of order,
// a save that does not read back as the work file holds it, a later-form
// save that changes an area the walk left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ctl/later_form.h"
#include "ctl/msgarea_ctl.h"
#include "shell/board_fixture.h"
#include "support/test_support.h"
#include "walk/walk_checks.h"

namespace qv::walk {
namespace {

namespace fs = std::filesystem;

class WalkChecksTest : public ::testing::Test {
 protected:
  WalkChecksTest() {
    test::WriteBoard();
    fs::create_directory("scratch");
    checks = std::make_unique<BoardChecks>(dir.path(), dir.path() / "scratch");
    st.cfg.MaximusPath = "max\\";
    st.msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
    for (int n : {1, 0, 3}) StoreArea(n == 0 ? 2 : n, n, "Info " + std::to_string(n));
    st.msgs.count = 3;
  }
  ~WalkChecksTest() override { st.msgs.work.Close(); }

  void StoreArea(int record, int areaNum, const std::string& info) {
    ClearRecord(st.msgs);
    st.msgs.buffer.AreaNum.Set(areaNum);
    st.msgs.buffer.AreaName.Set("Area " + std::to_string(record));
    st.msgs.buffer.MsgInfo.Set(info);
    st.msgs.buffer.Local.Set(true);
    st.msgs.buffer.Path.Set("C:\\MSG\\");
    StoreRecord(st.msgs, record);
  }

  std::string FaultAfterKey() {
    try {
      checks->AfterKey(st);
    } catch (const WalkFault& f) {
      return f.what();
    }
    return "";
  }

  test::TempDir dir;
  Session st;
  std::unique_ptr<BoardChecks> checks;  // made once the board is written
};

TEST_F(WalkChecksTest, AListWithSlotsPassesAndAnAreaOutOfPlaceIsFound) {
  EXPECT_EQ(FaultAfterKey(), "");
  EXPECT_EQ(checks->tally().mostMsgSlots, 1);
  StoreArea(3, 2, "moved without renumbering");
  EXPECT_NE(FaultAfterKey().find("record 3 holds AreaNum 2"), std::string::npos);
}

TEST_F(WalkChecksTest, ASaveIsReadBackAgainstTheWorkFile) {
  struct Case {
    const char* name;
    std::string ctl;    // written in place of the control file: a save
    const char* fault;  // a part of the fault, or "" for none
  };
  const std::string areas = MsgAreaBlock([&] {
    LoadRecord(st.msgs, 1);
    return st.msgs.buffer;
  }());
  const std::string third = [&] {
    LoadRecord(st.msgs, 3);
    return MsgAreaBlock(st.msgs.buffer);
  }();
  const Case cases[] = {
      {"the writer's own file", areas + third, ""},
      {"an area lost", areas, "1 areas, the work file holds 2"},
      {"a field lost", areas + "Area Area 3\r\nLocal C:\\MSG\\\r\nEnd Area\r\n", "MsgInfo is \"Info 3"},
      {"a line the reader does not know", areas + third + "Xyzzy\r\n", "line not understood"},
  };
  EXPECT_EQ(FaultAfterKey(), "");  // the board's file is seen first, not checked
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir.path() / "max/msgarea.ctl");  // a new file, as every save makes
    test::WriteFile(dir.path() / "max/msgarea.ctl", c.ctl);
    std::string fault = FaultAfterKey();
    if (*c.fault == 0)
      EXPECT_EQ(fault, "");
    else
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
  EXPECT_EQ(checks->tally().msgSaves, 1);
}

TEST_F(WalkChecksTest, ASavedConfigurationMustHoldWhatTheProgramHolds) {
  fs::remove(dir.path() / "quorvel.cfg");
  test::WriteFile(dir.path() / "quorvel.cfg", test::ConfigText());
  EXPECT_NE(FaultAfterKey().find("message default 1 is \"\""), std::string::npos);
}

// A later-form save must give back every area the walk left alone: its
// name in its division and its lines as they were; an edited one may change.
TEST(LaterTrackTest, AnAreaLeftAloneMustComeBackWhole) {
  const std::string file =
      "MsgArea A\n  Desc a\n  % kept\nEnd MsgArea\nMsgDivisionBegin d Normal . D\nMsgArea B\n  Desc b\nEnd MsgArea\n"
      "MsgDivisionEnd\n";
  MsgAreaList list;
  list.later = ParseLaterForm(file, LaterKind::Msg);
  list.count = 2;
  std::vector<char> records;
  auto store = [&](std::size_t b, const MsgAreaRecord& rec) {
    std::memcpy(records.data() + b * sizeof rec, &rec, sizeof rec);
  };
  records.resize(2 * sizeof(MsgAreaRecord));
  for (std::size_t b = 0; b < 2; ++b) {
    MsgAreaRecord rec = LaterMsgRecord(*list.later, b);
    rec.AreaNum.Set(static_cast<int>(b + 1));
    store(b, rec);
    list.slots.push_back({static_cast<int>(b), LaterLongValues(*list.later, b)});
  }
  LaterTrack track;
  track.Observe(list, records);
  auto fault = [&](const std::string& after) {
    try {
      return std::to_string(track.CheckSave(file, after, true));
    } catch (const WalkFault& f) {
      return std::string(f.what());
    }
  };
  EXPECT_EQ(fault(file), "2");
  EXPECT_NE(fault(file.substr(0, 19) + "  % kept, changed\n" + file.substr(28)).find("area 1, left alone since the last save, A: its line 3"),
            std::string::npos);
  EXPECT_NE(fault("MsgArea A\n  Desc a\n  % kept\nEnd MsgArea\nMsgArea B\n  Desc b\nEnd MsgArea\n")
                .find("area 2, left alone since the last save, was d.B and came back as B"),
            std::string::npos);
  EXPECT_NE(fault("MsgArea A\n  Desc a\n  % kept\nEnd MsgArea\n").find("wrote 1 blocks for 2 areas"),
            std::string::npos);
  // Edited, A may come back otherwise; B is still held to it.
  MsgAreaRecord a = LaterMsgRecord(*list.later, 0);
  a.AreaNum.Set(1);
  a.MsgInfo.Set("edited");
  store(0, a);
  track.Observe(list, records);
  EXPECT_EQ(fault("MsgArea A\n  Desc edited\nEnd MsgArea\n" + file.substr(file.find("MsgDivisionBegin"))), "1");
}

}  // namespace
}  // namespace qv::walk
