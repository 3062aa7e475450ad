// quorvel list on the demo board, in its three formats, with a value that
// needs quoting and a code page 437 letter; empty slots left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "commands/area_table.h"
#include "commands_fixture.h"
#include "records/work_file.h"

namespace qv::test {
namespace {

constexpr const char* kMsgHeader =
    "Position\tAreaName\tMsgInfo\tMsgAccess\tType\tLocal\tMatrix\tConference\tEchoMail\tPath\tMsgBarricade\t"
    "MsgMenuName\tOrigin\tMsgName\tMsgOverride\tRenumDays\tRenumMax\tAlias\tPublicOnly\tAnonymous\tPrivateOnly\t"
    "UseRealName\tPublicAndPrivate\tNoRealNameKludge\tReadOnly\tHighBitAllowed\n";

class List : public CommandBoard {
 protected:
  // The demo board, its first area described with a comma, quotes and the
  // code page 437 e acute (0x82), its second with a tab.
  void SetUp() override {
    CommandBoard::SetUp();
    UseDemoBoard();
    std::string msg = ReadFile("max/msgarea.ctl");
    Replace(msg, "MsgInfo General chat", "MsgInfo Say \"hi\", caf\x82 & more");
    Replace(msg, "MsgInfo Messages to the sysop", "MsgInfo Messages\tto the sysop");
    WriteFile("max/msgarea.ctl", msg);
  }
  static void Replace(std::string& s, const std::string& from, const std::string& to) {
    std::size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
  }
  static std::vector<std::string> Lines(const std::string& text, const char* end = "\n") {
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; (next = text.find(end, at)) != std::string::npos; at = next + std::strlen(end))
      lines.push_back(text.substr(at, next - at));
    return lines;
  }
};

TEST_F(List, TsvHasAHeaderAndOneLinePerArea) {
  Outcome o = Run(RunList, {"messages"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  auto lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 31u);  // the header and the demo board's 30 areas
  EXPECT_EQ(lines[0] + "\n", kMsgHeader);
  EXPECT_EQ(lines[1],
            "1\tGENERAL\tSay \"hi\", caf\xC3\xA9 & more\tNormal\tSquish\tX\t\t\t\tC:\\Max\\Msg\\General\\\t\t\t\t\t\t"
            "90\t500\t\t\t\t\t\tX\t\t\t");
  // The tab inside a value is its PC glyph: it splits no column.
  EXPECT_NE(lines[2].find("Messages\xE2\x97\x8Bto the sysop"), std::string::npos) << lines[2];
  for (const std::string& l : lines) EXPECT_EQ(std::count(l.begin(), l.end(), '\t'), 25) << l;
  EXPECT_TRUE(lines[30].starts_with("30\tMEETUP\t")) << lines[30];
}

TEST_F(List, CsvQuotesAsRfc4180) {
  Outcome o = Run(RunList, {"--format=csv", "messages"});
  EXPECT_EQ(o.status, 0);
  auto lines = Lines(o.out, "\r\n");
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_TRUE(lines[0].starts_with("Position,AreaName,MsgInfo,MsgAccess,")) << lines[0];
  EXPECT_EQ(lines[1],
            "1,GENERAL,\"Say \"\"hi\"\", caf\xC3\xA9 & more\",Normal,Squish,X,,,,C:\\Max\\Msg\\General\\,,,,,,90,500,,,,,,X,,,");
}

TEST_F(List, JsonIsOneObjectPerArea) {
  Outcome o = Run(RunList, {"--format", "json", "messages"});
  EXPECT_EQ(o.status, 0);
  auto lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 32u);  // the brackets and 30 areas
  EXPECT_EQ(lines[0], "[");
  EXPECT_EQ(lines[31], "]");
  EXPECT_TRUE(lines[1].starts_with("  {\"Position\": 1, \"AreaName\": \"GENERAL\", \"MsgInfo\": \"Say \\\"hi\\\", "
                                   "caf\xC3\xA9 & more\", \"MsgAccess\": \"Normal\","))
      << lines[1];
  EXPECT_TRUE(lines[1].ends_with("\"HighBitAllowed\": \"\"},")) << lines[1];
  EXPECT_TRUE(lines[30].ends_with("}")) << lines[30];
}

// DEL (127) is a control character on a terminal and in a spreadsheet; every
// format shows it as the house the PC screen has for it.
TEST_F(List, DeleteIsShownAsItsGlyphInEveryFormat) {
  std::string msg = ReadFile("max/msgarea.ctl");
  Replace(msg, "MsgInfo Board news", "MsgInfo Board\x7Fnews");
  WriteFile("max/msgarea.ctl", msg);
  for (const char* format : {"tsv", "csv", "json"}) {
    Outcome o = Run(RunList, {"--format", format, "messages"});
    EXPECT_EQ(o.status, 0) << format;
    EXPECT_NE(o.out.find("Board\xE2\x8C\x82news"), std::string::npos) << format << ": " << o.out;
    EXPECT_EQ(o.out.find('\x7F'), std::string::npos) << format;
  }
}

TEST_F(List, FileAreas) {
  Outcome o = Run(RunList, {"files"});
  EXPECT_EQ(o.status, 0);
  auto lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "Position\tAreaName\tDownload\tFileAccess\tFileBarricade\tFileInfo\tFileList\tFileMenuName\t"
                      "FileOverride\tUpload");
  EXPECT_EQ(lines[1], "1\tUPLOADS\tC:\\Max\\File\\Upload\\\tSysop\t\tNew uploads, not yet checked\t"
                      "C:\\Max\\File\\Upload\\files.bbs\t\t\tC:\\Max\\File\\Upload\\");
}

// Later keywords with no block are no later-form file (later_list_test.cpp):
// they are listed as the editor reads them, with a warning.
TEST_F(List, LaterSyntaxIsWarnedOf) {
  Board(Crlf({"  ACS Sysop", "  Desc Comments", "End MsgArea"}));
  Outcome o = Run(RunList, {"messages"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "quorvel list: max/msgarea.ctl:3: warning: the file holds the later form's keywords but opens "
                   "with no MsgArea, FileArea or division line; these are the areas the editor makes of it in the "
                   "Area ... End Area form\n");
  EXPECT_EQ(Lines(o.out).size(), 2u);
}

TEST(AreaTable, LeavesOutEmptySlots) {
  TempDir dir;
  MsgAreaList msgs;
  msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
  for (int n : {1, 2, 3}) {
    ClearRecord(msgs);
    msgs.buffer.AreaNum.Set(n == 2 ? 0 : n);
    msgs.buffer.AreaName.Set("AREA" + std::to_string(n));
    StoreRecord(msgs, n);
  }
  msgs.count = 3;
  std::ostringstream tsv, json;
  PrintAreaTable(msgs, ListFormat::Tsv, tsv);
  PrintAreaTable(msgs, ListFormat::Json, json);
  EXPECT_EQ(tsv.str().find("AREA2"), std::string::npos) << tsv.str();
  EXPECT_NE(tsv.str().find("\n3\tAREA3\t"), std::string::npos) << tsv.str();
  EXPECT_EQ(json.str().find("AREA2"), std::string::npos) << json.str();
  msgs.count = 0;
  std::ostringstream none;
  PrintAreaTable(msgs, ListFormat::Json, none);
  EXPECT_EQ(none.str(), "[]\n");
}

}  // namespace
}  // namespace qv::test
