// Control files from real boards, which are in the later form: the readers
// take them as that, a save with no change gives back every byte, and one
// description changed through the work file changes its line alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ctl_fixture.h"
#include "later_fixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Every sample board's copy of the named file, one board to a folder.
std::vector<fs::path> Samples(const char* name) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& board : fs::directory_iterator(QV_REAL_SAMPLES, ec))
    if (fs::exists(board.path() / name)) found.push_back(board.path() / name);
  return found;
}

using RealSamples = CtlFixture;

// One line went and one came in its place: the same line with the value
// replaced.
void ExpectOneLineChanged(const std::string& before, const std::string& after, const std::string& oldValue,
                          const std::string& newValue) {
  std::vector<std::string> diff = LineDiff(before, after);
  ASSERT_EQ(diff.size(), 2u);
  ASSERT_EQ(diff[0][0], '-');
  std::string line = diff[0].substr(diff[0].find(' ') + 1);
  ASSERT_NE(line.find(oldValue), std::string::npos) << line;
  EXPECT_EQ(diff[1], "+" + line.replace(line.find(oldValue), oldValue.size(), newValue));
}

// The description of area n set in the work file, as the form stores it.
template <class Rec>
void SetDescription(AreaList<Rec>& list, int n, FieldRef field, const char* text) {
  LoadRecord(list, n);
  SetField(list.buffer, field, text);
  StoreRecord(list, n);
}

TEST_F(RealSamples, MessageAreas) {
  auto samples = Samples("msgarea.ctl");
  if (samples.empty()) GTEST_SKIP() << "no sample boards in " << QV_REAL_SAMPLES;
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample);
    ClearScreen(st.con);
    const std::string original = ReadFile(sample);
    int count = ReadMsg(original);
    ASSERT_GT(count, 0);
    ASSERT_TRUE(st.msgs.later.has_value());
    EXPECT_EQ(DumpScreen(st.con.screen).find("error"), std::string::npos) << DumpScreen(st.con.screen);
    ASSERT_TRUE(WriteMsg(count));
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), original);
    const std::string old = LaterValue(Msg(1).MsgInfo.Get());
    SetDescription(st.msgs, 1, QV_MSG_FIELD(MsgInfo), "Notes to the operator");
    ASSERT_TRUE(WriteMsg(count));
    ExpectOneLineChanged(original, ReadFile("max/msgarea.ctl"), old, "Notes to the operator");
    EXPECT_EQ(ReadFile("max/msgarea.bak"), original);
  }
}

TEST_F(RealSamples, FileAreas) {
  auto samples = Samples("filearea.ctl");
  if (samples.empty()) GTEST_SKIP() << "no sample boards in " << QV_REAL_SAMPLES;
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample);
    const std::string original = ReadFile(sample);
    int count = ReadFiles(original);
    ASSERT_GT(count, 0);
    ASSERT_TRUE(st.files.later.has_value());
    ASSERT_TRUE(WriteFiles(count));
    EXPECT_EQ(ReadFile("max/filearea.ctl"), original);
    const std::string old = LaterValue(File(count).FileInfo.Get());
    SetDescription(st.files, count, QV_FILE_FIELD(FileInfo), "Files about the board");
    ASSERT_TRUE(WriteFiles(count));
    ExpectOneLineChanged(original, ReadFile("max/filearea.ctl"), old, "Files about the board");
  }
}

}  // namespace
}  // namespace qv::test
