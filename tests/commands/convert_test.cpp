// quorvel convert both ways: a board's control files into the fork's TOML
// and back list the same areas, divisions and values and keep every
// comment; what a form has no place for is named on standard error and
// comes back; the files are written into --out only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../ctl/later_board.h"
#include "../ctl/toml_board.h"
#include "commands_fixture.h"
#include "support/sample_board.h"

namespace qv::test {
namespace {

class Convert : public CommandBoard {
 protected:
  // quorvel.cfg's first line, the Maximus directory, set to dir.
  void UseBoard(const std::string& dir) {
    std::string cfg = ReadFile("quorvel.cfg");
    WriteFile("quorvel.cfg", dir + "\\" + cfg.substr(cfg.find("\r\n")));
  }
  std::string Json(const char* which) {
    Outcome o = Run(RunList, {"--format", "json", which});
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  }
  // The comment lines of a control file, without their indentation, in order.
  static std::vector<std::string> Comments(const std::string& ctl) {
    std::vector<std::string> out;
    for (std::size_t at = 0, nl; at < ctl.size(); at = nl + 1) {
      nl = ctl.find('\n', at);
      if (nl == std::string::npos) nl = ctl.size();
      std::string line = ctl.substr(at, nl - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::size_t b = line.find_first_not_of(" \t");
      if (b != std::string::npos && line[b] == '%') out.push_back(line.substr(b));
    }
    return out;
  }
  // From the board in max/ to TOML in t/ and back to control files in c/.
  void RoundTrip(Outcome& toToml, Outcome& toCtl) {
    toToml = Run(RunConvert, {"--to", "toml", "--out", "t"});
    UseBoard("t");
    toCtl = Run(RunConvert, {"--to", "ctl", "--out", "c"});
    UseBoard("c");
  }
};

TEST_F(Convert, RealSamplesThereAndBackListTheSameAndKeepEveryComment) {
  const fs::path samples = SampleBoard(QV_REAL_SAMPLES);
  if (samples.empty()) GTEST_SKIP() << "no sample board in " << QV_REAL_SAMPLES;
  const std::string msgs = ReadFile(samples / "msgarea.ctl"), files = ReadFile(samples / "filearea.ctl");
  Board(msgs, files);
  const std::string m0 = Json("messages"), f0 = Json("files");
  Outcome toToml, toCtl;
  RoundTrip(toToml, toCtl);
  ASSERT_EQ(toToml.status, 0) << toToml.err;
  ASSERT_EQ(toCtl.status, 0) << toCtl.err;
  EXPECT_EQ(Json("messages"), m0);
  EXPECT_EQ(Json("files"), f0);
  EXPECT_EQ(Comments(ReadFile("c/msgarea.ctl")), Comments(msgs));
  EXPECT_EQ(Comments(ReadFile("c/filearea.ctl")), Comments(files));
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), msgs);  // the board read is never written
  fs::remove_all("t"), fs::remove_all("c");
}

TEST_F(Convert, WhatTomlHasNoPlaceForIsToldAndComesBack) {
  Board(kLaterMsgBoard, "FileArea F1\n  Download file/f1\n  Type Slow Staged\n  Override FILE Upload Extra\nEnd FileArea\n");
  const std::string m0 = Json("messages"), f0 = Json("files");
  Outcome toToml, toCtl;
  RoundTrip(toToml, toCtl);
  ASSERT_EQ(toToml.status, 0) << toToml.err;
  EXPECT_NE(toToml.err.find("msgarea.ctl:30: Override MSG Upload Extra: no place in the fork's TOML"), std::string::npos)
      << toToml.err;
  EXPECT_NE(toToml.err.find("Frobnicate yes please"), std::string::npos) << toToml.err;
  const std::string toml = ReadFile("t/config/areas/msg/areas.toml");
  EXPECT_NE(toml.find("# quorvel: Override MSG Browse Normal\n"), std::string::npos);
  EXPECT_NE(toml.find("[[division]]\nname = \"local.staff\"\nkey = \"local.staff\""), std::string::npos) << toml;
  EXPECT_EQ(Json("messages"), m0);
  EXPECT_EQ(Json("files"), f0);
  fs::remove_all("t"), fs::remove_all("c");
}

TEST_F(Convert, AForkBoardThereAndBack) {
  fs::create_directories("f/config/areas/msg");
  fs::create_directories("f/config/areas/file");
  std::string msgs = kShippedMsgToml;
  msgs.replace(msgs.find("[\"Net\", \"Pvt\"]"), 14, "[\"Net\", \"Pvt\", \"Email\"]");
  WriteFile("f/config/areas/msg/areas.toml", msgs);
  WriteFile("f/config/areas/file/areas.toml", kShippedFileToml);
  UseBoard("f");
  const std::string m0 = Json("messages"), f0 = Json("files");
  Outcome toCtl = Run(RunConvert, {"--to", "ctl", "--out", "c"});
  ASSERT_EQ(toCtl.status, 0) << toCtl.err;
  // A division's name with a blank, and the Email word, have no place there.
  EXPECT_NE(toCtl.err.find("division key \"Local Areas\""), std::string::npos) << toCtl.err;
  EXPECT_NE(toCtl.err.find("style word Email"), std::string::npos) << toCtl.err;
  const std::string ctl = ReadFile("c/msgarea.ctl");
  EXPECT_TRUE(ctl.starts_with("MsgDivisionBegin Local_Areas Demoted . Local BBS Message Areas\n"
                              "% quorvel: division name Local Areas key Local Areas level 0\nMsgArea 1\n"))
      << ctl;
  UseBoard("c");
  ASSERT_EQ(Run(RunConvert, {"--to", "toml", "--out", "t"}).status, 0);
  UseBoard("t");
  EXPECT_EQ(Json("messages"), m0);
  EXPECT_EQ(Json("files"), f0);
  fs::remove_all("f"), fs::remove_all("t"), fs::remove_all("c");
}

TEST_F(Convert, WritesIntoOutOnlyAndNeverOverFiles) {
  Board(kLaterMsgBoard);
  fs::create_directories("t/config/areas/msg");
  WriteFile("t/config/areas/msg/areas.toml", "kept");
  Outcome o = Run(RunConvert, {"--to", "toml", "--out", "t"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("exists (--force writes over it); nothing was written"), std::string::npos) << o.err;
  EXPECT_EQ(ReadFile("t/config/areas/msg/areas.toml"), "kept");
  EXPECT_FALSE(fs::exists("t/config/areas/file/areas.toml"));
  EXPECT_EQ(Run(RunConvert, {"--to", "toml", "--out", "t", "--force"}).status, 0);
  EXPECT_NE(ReadFile("t/config/areas/msg/areas.toml"), "kept");
  // The same form, and the board itself, are refused.
  EXPECT_EQ(Run(RunConvert, {"--to", "ctl", "--out", "c"}).status, 2);
  EXPECT_EQ(Run(RunConvert, {"--to", "ctl", "--out", "max", "--force"}).status, 2);
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), kLaterMsgBoard);
  EXPECT_EQ(Run(RunConvert, {"--to", "yaml", "--out", "c"}).status, 2);
  fs::remove_all("t");
}

}  // namespace
}  // namespace qv::test
