// The record buffers as the bytes they put into the work files.
#include <gtest/gtest.h>

#include <string>

#include "records/area_lists.h"
#include "shell/session.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::ReadFile;
using test::TempDir;

// Opens both work files in a fresh directory. dir is declared before st, so it is constructed
// first and destroyed last.
struct RecordsTest : ::testing::Test {
  TempDir dir;
  Session st;
  void SetUp() override {
    st.msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
    st.files.work.Open(kFileWorkFile, kFileRecordSize);
  }
};

TEST_F(RecordsTest, ClearedMsgRecordIsZeroThenBlanks) {
  // The junk fill makes any byte that ClearRecord misses show up in the file.
  std::memset(&st.msgs.buffer, 'q', sizeof st.msgs.buffer);
  ClearRecord(st.msgs);
  StoreRecord(st.msgs, 1);
  EXPECT_EQ(ReadFile("mtemp.dat"), std::string(2, '\0') + std::string(335, ' '));
}

TEST_F(RecordsTest, ClearedFileRecordKeepsAreaNum) {
  std::memset(&st.files.buffer, 'q', sizeof st.files.buffer);
  st.files.buffer.AreaNum.Set(7);
  ClearRecord(st.files);
  StoreRecord(st.files, 1);
  // The low byte comes first. The explicit length 2 is needed because the literal would otherwise
  // end at its NUL.
  EXPECT_EQ(ReadFile("ftemp.dat"), std::string("\x07\x00", 2) + std::string(360, ' '));
}

// Each field lands at its place in the stored bytes.
TEST_F(RecordsTest, MsgFieldsAtTheirOffsets) {
  // The record goes to position 2, so it starts one record size into the file, and the offsets
  // below count from there.
  ClearRecord(st.msgs);
  MsgAreaRecord& r = st.msgs.buffer;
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
  StoreRecord(st.msgs, 2);
  std::string b = ReadFile("mtemp.dat").substr(kMsgRecordSize);
  ASSERT_EQ(b.size(), kMsgRecordSize);
  // Leading blanks in an entry check the bytes before a flag: " X" at 97 puts Matrix at 98. The
  // entry at 315 shows that the 4 of RenumDays is dropped, not spilled, and that Type starts at
  // 321.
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
  ClearRecord(st.files);
  FileAreaRecord& r = st.files.buffer;
  r.AreaNum.Set(-1);
  r.AreaName.Set(std::string(31, 'n'));  // loses its last character
  r.Download.Set("D:\\DL\\");
  r.Upload.Set(std::string(30, 'u'));
  StoreRecord(st.files, 1);
  std::string b = ReadFile("ftemp.dat");
  ASSERT_EQ(b.size(), kFileRecordSize);
  // -1 is stored in two's complement; the reload at the end checks that it comes back as -1 and
  // not 65535.
  EXPECT_EQ(b.substr(0, 2), "\xFF\xFF");
  // The 31st byte, at offset 62, must stay blank: the extra n is cut off and does not run into
  // what follows.
  EXPECT_EQ(b.substr(32, 31), std::string(30, 'n') + " ");
  EXPECT_EQ(b.substr(122, 30), "D:\\DL\\" + std::string(24, ' '));
  EXPECT_EQ(b.substr(332), std::string(30, 'u'));
  LoadRecord(st.files, 1);
  EXPECT_EQ(st.files.buffer.AreaNum.Get(), -1);
}

TEST_F(RecordsTest, StoreExtendsByOneRecordAndLoadPastEndIsZero) {
  ClearRecord(st.msgs);
  for (int n = 1; n <= 3; ++n) {
    st.msgs.buffer.AreaNum.Set(n);
    StoreRecord(st.msgs, n);
  }
  EXPECT_EQ(ReadFile("mtemp.dat").size(), 3 * kMsgRecordSize);
  // Storing at the position just past the end lengthens the file by exactly one record.
  st.msgs.buffer.AreaNum.Set(4);
  StoreRecord(st.msgs, 4);
  EXPECT_EQ(ReadFile("mtemp.dat").size(), 4 * kMsgRecordSize);
  EXPECT_EQ(st.msgs.buffer.AreaNum.Get(), 4);  // the buffer stays as it was

  LoadRecord(st.msgs, 2);
  EXPECT_EQ(st.msgs.buffer.AreaNum.Get(), 2);
  EXPECT_EQ(st.msgs.buffer.AreaName.Get(), std::string(30, ' '));
  // The file has four records. The buffer still holds record 2, so all zeros prove that the load
  // overwrote it. Such a record differs from a cleared one, whose text is blanks.
  LoadRecord(st.msgs, 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&st.msgs.buffer), kMsgRecordSize),
            std::string(kMsgRecordSize, '\0'));
}

}  // namespace
}  // namespace qv
