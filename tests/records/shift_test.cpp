// The block shift of area records, against the record-by-record shift it
// replaced, over lists longer than one block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "files/dos_files.h"
#include "records/list_ops.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::TempDir;

// The file's bytes in one read; the work files here run to megabytes.
std::string WholeFile(const char* name) {
  std::ifstream f(name, std::ios::binary);
  std::string bytes(std::filesystem::file_size(name), '\0');
  f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The reference: one load and one store per record, far end first.
template <class List>
void ShiftOneByOne(List& list, int first, int last, int delta) {
  for (int i = 0; i <= last - first; ++i) {
    int p = delta > 0 ? last - i : first + i;
    LoadRecord(list, p);
    AreaNumField& num = list.buffer.AreaNum;
    if (num.Get() != 0) num.Set(num.Get() + delta);
    StoreRecord(list, p + delta);
  }
}

template <class List>
using RecordOf = decltype(List::buffer);

template <class List>
constexpr int kPerBlock = static_cast<int>(kShiftBlockBytes / sizeof(RecordOf<List>));

// Two and a half blocks of records.
template <class List>
constexpr int kRecords = kPerBlock<List> * 5 / 2;

// Positions next to where the blocks of a shift of first..last meet, from
// either end, and the ends themselves.
template <class List>
std::vector<int> BlockEdges(int first, int last) {
  std::vector<int> edges = {first, first + 1, last - 1, last};
  for (int k = 1; k <= 2; ++k) {
    int up = last - k * kPerBlock<List>, down = first + k * kPerBlock<List>;
    edges.insert(edges.end(), {up, up + 1, down - 1, down});
  }
  return edges;
}

// Records 1 to `records` of distinct bytes, each numbered by its position;
// at the block edges of first..last, empty slots and the AreaNum values that
// wrap or turn into a slot when shifted.
template <class List>
void FillWorkFile(List& list, int records, int first, int last) {
  using Rec = RecordOf<List>;
  std::vector<Rec> recs(static_cast<std::size_t>(records));
  auto* bytes = reinterpret_cast<unsigned char*>(recs.data());
  for (std::size_t i = 0; i < recs.size() * sizeof(Rec); ++i) bytes[i] = static_cast<unsigned char>(i * 7 % 251);
  for (int p = 1; p <= records; ++p) recs[static_cast<std::size_t>(p - 1)].AreaNum.Set(p);
  const int odd[] = {0, 32767, -1, -32768, 0};
  int k = 0;
  for (int e : BlockEdges<List>(first, last))
    if (e >= 1 && e <= records) recs[static_cast<std::size_t>(e - 1)].AreaNum.Set(odd[k++ % 5]);
  list.work.StoreBlock(1, records, recs.data());
}

template <class List>
void OpenList(List& list, const char* name) {
  list.work.Open(name, sizeof(RecordOf<List>));
}

template <class List>
class ShiftTest : public ::testing::Test {
 protected:
  TempDir dir;
};

using Lists = ::testing::Types<MsgAreaList, FileAreaList>;
TYPED_TEST_SUITE(ShiftTest, Lists);

struct ShiftCase {
  const char* name;
  int first, last, delta;
  int records;  // in the work file before the shift
};

TYPED_TEST(ShiftTest, BlocksGiveTheFileTheRecordByRecordShiftGives) {
  using List = TypeParam;
  const int n = kRecords<List>;
  const ShiftCase cases[] = {
      {"insert at 1, the file grows by one", 1, n, +1, n},
      {"insert inside, leftovers past the count", 7, n - 2, +1, n},
      {"kill at 1", 2, n, -1, n},
      {"kill past the end of the file", 5, n + 3, -1, n},
      {"one record", 4, 4, +1, n},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    List blocks, single;
    OpenList(blocks, "blocks.dat");
    OpenList(single, "single.dat");
    FillWorkFile(blocks, c.records, c.first, c.last);
    FillWorkFile(single, c.records, c.first, c.last);

    ShiftAreas(blocks, c.first, c.last, c.delta);
    ShiftOneByOne(single, c.first, c.last, c.delta);

    std::string got = WholeFile("blocks.dat"), want = WholeFile("single.dat");
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "first difference at byte "
                             << std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
    EXPECT_EQ(0, std::memcmp(&blocks.buffer, &single.buffer, sizeof blocks.buffer))
        << "the buffer holds the last record moved";
    blocks.work.Close();
    single.work.Close();
  }
}

// A write that fails halfway through a block: every record is still whole in
// the file, where it was or where it was going.
TEST(ShiftFaults, AFailedBlockWriteLosesNoRecord) {
  const int n = kRecords<MsgAreaList>;
  const struct {
    int first, last, delta, failingWrite;
  } cases[] = {
      {1, n, +1, 1}, {1, n, +1, 2}, {1, n, +1, 3}, {2, n, -1, 1}, {2, n, -1, 2}, {2, n, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("delta " + std::to_string(c.delta) + ", write " + std::to_string(c.failingWrite));
    TempDir dir;
    MsgAreaList list;
    OpenList(list, kMsgWorkFile);
    FillWorkFile(list, n, c.first, c.last);
    std::vector<MsgAreaRecord> before(static_cast<std::size_t>(n) + 2), after(before.size());
    list.work.LoadBlock(1, n + 2, before.data());

    InjectFileFault(FileOp::Write, c.failingWrite);
    EXPECT_EQ(test::FailureOf([&] { ShiftAreas(list, c.first, c.last, c.delta); }).text, "Disk full");
    ClearFileFaults();

    list.work.LoadBlock(1, n + 2, after.data());
    auto same = [](MsgAreaRecord a, const MsgAreaRecord& b, int renumber) {
      if (a.AreaNum.Get() != 0) a.AreaNum.Set(a.AreaNum.Get() + renumber);
      return std::memcmp(&a, &b, sizeof a) == 0;
    };
    int lost = 0;
    for (int p = c.first; p <= c.last; ++p) {
      const MsgAreaRecord& was = before[static_cast<std::size_t>(p - 1)];
      if (!same(was, after[static_cast<std::size_t>(p - 1)], 0) &&
          !same(was, after[static_cast<std::size_t>(p - 1 + c.delta)], c.delta))
        ++lost;
    }
    EXPECT_EQ(lost, 0);
    list.work.Close();
  }
}

}  // namespace
}  // namespace qv
