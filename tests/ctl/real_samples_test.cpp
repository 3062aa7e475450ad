// Control files from a real board, of a later dialect than the fixed form:
// the readers must take them, with their reports, and the writers turn what
// was stored into the fixed form.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ctl_fixture.h"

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

// Every line is one the writer writes: a keyword it knows, or the empty line
// after "End Area".
void ExpectFixedForm(const std::string& text, std::initializer_list<const char*> keywords) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty()) << "a line without CR LF";
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    bool known = line.empty();
    for (const char* k : keywords) known = known || line.rfind(k, 0) == 0;
    EXPECT_TRUE(known) << line;
  }
}

using RealSamples = CtlFixture;

TEST_F(RealSamples, MessageAreas) {
  auto samples = Samples("msgarea.ctl");
  if (samples.empty()) GTEST_SKIP() << "no sample boards in " << QV_REAL_SAMPLES;
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample);
    ClearScreen(st.con);
    int count = ReadMsg(ReadFile(sample));
    EXPECT_GT(count, 0);
    EXPECT_NE(DumpScreen(st.con.screen).find("error"), std::string::npos) << DumpScreen(st.con.screen);
    ASSERT_TRUE(WriteMsg(count));
    std::string fixed = ReadFile("max/msgarea.ctl");
    ExpectFixedForm(fixed, {"Area ",
                            "Alias",
                            "Anonymous",
                            "ConFerence ",
                            "EchoMail ",
                            "Local ",
                            "Matrix ",
                            "High Bit Allowed ",
                            "MsgAccess ",
                            "MsgBarricade ",
                            "MsgInfo ",
                            "MsgMenuName ",
                            "MsgName ",
                            "MsgOverride ",
                            "No Real Name Kludge",
                            "Origin ",
                            "Private Only",
                            "Public and Private",
                            "Public Only",
                            "Read Only",
                            "Renum Days ",
                            "Renum Max ",
                            "Type ",
                            "Use Real Name",
                            "End Area"});
    EXPECT_EQ(ReadMsg(fixed), count);
    ASSERT_TRUE(WriteMsg(count));
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), fixed);
  }
}

TEST_F(RealSamples, FileAreas) {
  auto samples = Samples("filearea.ctl");
  if (samples.empty()) GTEST_SKIP() << "no sample boards in " << QV_REAL_SAMPLES;
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample);
    int count = ReadFiles(ReadFile(sample));
    EXPECT_GT(count, 0);
    ASSERT_TRUE(WriteFiles(count));
    std::string fixed = ReadFile("max/filearea.ctl");
    ExpectFixedForm(fixed, {"Area ", "Download ", "FileAccess ", "FileBarricade ", "FileInfo ", "FileList ",
                            "FileMenuName ", "FileOverride ", "Upload ", "End Area"});
    EXPECT_EQ(ReadFiles(fixed), count);
    ASSERT_TRUE(WriteFiles(count));
    EXPECT_EQ(ReadFile("max/filearea.ctl"), fixed);
  }
}

}  // namespace
}  // namespace qv::test
