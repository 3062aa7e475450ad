// The record buffers as the bytes they put into the work files.
#include <gtest/gtest.h>

#include <string>

#include "records/record_ops.h"
#include "shell/app_state.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::ReadFile;
using test::TempDir;

struct RecordsTest : ::testing::Test {
  TempDir dir;
  AppState st;
  void SetUp() override {
    st.MsgWork.Open(kMsgWorkFile, kMsgRecordSize);
    st.FileWork.Open(kFileWorkFile, kFileRecordSize);
  }
};

TEST_F(RecordsTest, ClearedMsgRecordIsZeroThenBlanks) {
  std::memset(&st.MsgRecordBuffer, 'q', sizeof st.MsgRecordBuffer);
  ClearMsgRecord(st);
  StoreMsgRecord(st, 1);
  EXPECT_EQ(ReadFile("mtemp.dat"), std::string(2, '\0') + std::string(335, ' '));
}

TEST_F(RecordsTest, ClearedFileRecordKeepsAreaNum) {
  std::memset(&st.FileRecordBuffer, 'q', sizeof st.FileRecordBuffer);
  st.FileRecordBuffer.AreaNum.Set(7);
  ClearFileRecord(st);
  StoreFileRecord(st, 1);
  EXPECT_EQ(ReadFile("ftemp.dat"), std::string("\x07\x00", 2) + std::string(360, ' '));
}

// Each field lands at its place in the stored bytes.
TEST_F(RecordsTest, MsgFieldsAtTheirOffsets) {
  ClearMsgRecord(st);
  MsgAreaRecord& r = st.MsgRecordBuffer;
  r.AreaNum.Set(0x1234);
  r.Alias.Set(true);
  r.AreaName.Set("General");
  r.Path.Set("C:\\MSG\\GEN\\");
  r.Matrix.Set(true);
  r.MsgAccess.Set("Normal");
  r.Origin.Set("Origin text");
  r.ReadOnly.Set(true);
  r.RenumDays.Set("1234");  // three characters only
  r.Type.Set("Squish");
  r.UseRealName.Set(true);
  StoreMsgRecord(st, 2);
  std::string b = ReadFile("mtemp.dat").substr(kMsgRecordSize);
  ASSERT_EQ(b.size(), kMsgRecordSize);
  struct At {
    std::size_t offset;
    std::string bytes;
  } expect[] = {
      {0, "\x34\x12"},
      {32, "X"},
      {33, "General" + std::string(23, ' ')},
      {64, "C:\\MSG\\GEN\\" + std::string(19, ' ')},
      {97, " X"},
      {99, "Normal" + std::string(24, ' ')},
      {280, "Origin text" + std::string(19, ' ')},
      {310, "    X"},
      {315, "123   Squish" + std::string(9, ' ')},
      {336, "X"},
  };
  for (const At& a : expect) EXPECT_EQ(b.substr(a.offset, a.bytes.size()), a.bytes) << a.offset;
}

TEST_F(RecordsTest, FileFieldsAtTheirOffsets) {
  ClearFileRecord(st);
  FileAreaRecord& r = st.FileRecordBuffer;
  r.AreaNum.Set(-1);
  r.AreaName.Set(std::string(31, 'n'));  // loses its last character
  r.Download.Set("D:\\DL\\");
  r.Upload.Set(std::string(30, 'u'));
  StoreFileRecord(st, 1);
  std::string b = ReadFile("ftemp.dat");
  ASSERT_EQ(b.size(), kFileRecordSize);
  EXPECT_EQ(b.substr(0, 2), "\xFF\xFF");
  EXPECT_EQ(b.substr(32, 31), std::string(30, 'n') + " ");
  EXPECT_EQ(b.substr(122, 30), "D:\\DL\\" + std::string(24, ' '));
  EXPECT_EQ(b.substr(332), std::string(30, 'u'));
  LoadFileRecord(st, 1);
  EXPECT_EQ(st.FileRecordBuffer.AreaNum.Get(), -1);
}

TEST_F(RecordsTest, StoreExtendsByOneRecordAndLoadPastEndIsZero) {
  ClearMsgRecord(st);
  for (int n = 1; n <= 3; ++n) {
    st.MsgRecordBuffer.AreaNum.Set(n);
    StoreMsgRecord(st, n);
  }
  EXPECT_EQ(ReadFile("mtemp.dat").size(), 3 * kMsgRecordSize);
  st.MsgRecordBuffer.AreaNum.Set(4);
  StoreMsgRecord(st, 4);
  EXPECT_EQ(ReadFile("mtemp.dat").size(), 4 * kMsgRecordSize);
  EXPECT_EQ(st.MsgRecordBuffer.AreaNum.Get(), 4);  // the buffer stays as it was

  LoadMsgRecord(st, 2);
  EXPECT_EQ(st.MsgRecordBuffer.AreaNum.Get(), 2);
  EXPECT_EQ(st.MsgRecordBuffer.AreaName.Get(), std::string(30, ' '));
  LoadMsgRecord(st, 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&st.MsgRecordBuffer), kMsgRecordSize),
            std::string(kMsgRecordSize, '\0'));
}

}  // namespace
}  // namespace qv
