// quorvel list on the later form: every value whole, the division of each
// area, and the lines no field holds in columns of their own, in the three
// formats.
#include <gtest/gtest.h>

#include <string>

#include "commands_fixture.h"

namespace qv::test {
namespace {

// Values longer than their fields (a description, a path, a four-digit
// Renum), a code page 437 letter, a nested division, and every kind of
// line the records do not hold; a second Owner line has no column of its
// own, so it is one of the other lines.
const char* const kMsgs =
    "MsgDivisionBegin local Normal . Local\n"
    "MsgDivisionBegin inner Normal . Inner\n"
    "MsgArea general\n"
    "  ACS Normal\n"
    "  Desc A description well beyond thirty characters, caf\x82\n"
    "  Style Squish Local Pub Hidden Audit\n"
    "  Path spool/msgbase/local/inner/general/base\n"
    "  Renum Days 1000\n"
    "  Owner Sysop\n"
    "  Owner Moderator\n"
    "  AttachPath spool/attach\n"
    "  Override MSG Enter Sysop\n"
    "  Override MSG Reply Sysop\n"
    "  Frobnicate yes | no\n"
    "End MsgArea\n"
    "MsgDivisionEnd\n"
    "MsgDivisionEnd\n"
    "MsgArea net\n"
    "  Style *.MSG Net Pvt\n"
    "End MsgArea\n";

const char* const kFiles =
    "FileDivisionBegin util Normal . Utilities\n"
    "FileArea cd\n"
    "  Download /mnt/cdrom/a/rather/long/directory/of/files/\n"
    "  Type CD\n"
    "  Type Hidden\n"
    "End FileArea\n"
    "FileDivisionEnd\n";

class LaterList : public CommandBoard {
 protected:
  void SetUp() override {
    CommandBoard::SetUp();
    Board(kMsgs, kFiles);
  }
};

const std::string kMsgHeader =
    "Position\tDivision\tAreaName\tMsgInfo\tMsgAccess\tType\tLocal\tMatrix\tConference\tEchoMail\tPath\t"
    "MsgBarricade\tMsgMenuName\tOrigin\tMsgName\tMsgOverride\tRenumDays\tRenumMax\tAlias\tPublicOnly\tAnonymous\t"
    "PrivateOnly\tUseRealName\tPublicAndPrivate\tNoRealNameKludge\tReadOnly\tHighBitAllowed\tOwner\tAttachPath\t"
    "OtherStyle\tOtherLines\n";

TEST_F(LaterList, TsvHoldsEveryValueWhole) {
  Outcome o = Run(RunList, {"messages"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, kMsgHeader +
                       "1\tlocal.inner\tgeneral\tA description well beyond thirty characters, caf\xC3\xA9\tNormal\t"
                       "Squish\tX\t\t\t\tspool/msgbase/local/inner/general/base\t\t\t\t\tMSG Enter Sysop\t1000\t\t\t"
                       "X\t\t\t\t\t\t\t\tSysop\tspool/attach\tHidden Audit\tOwner Moderator | Override MSG Reply Sysop | Frobnicate "
                       "yes | no\n"
                       "2\t\tnet\t\t\t*.MSG\t\tX\t\t\t\t\t\t\t\t\t\t\t\t\t\tX\t\t\t\t\t\t\t\t\t\n");
}

TEST_F(LaterList, CsvQuotesAndJsonKeepsTheOtherLinesApart) {
  Outcome csv = Run(RunList, {"--format=csv", "files"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out,
            "Position,Division,AreaName,Download,FileAccess,FileBarricade,FileInfo,FileList,FileMenuName,"
            "FileOverride,Upload,Type,OtherLines\r\n"
            "1,util,cd,/mnt/cdrom/a/rather/long/directory/of/files/,,,,,,,,CD Hidden,\r\n");

  Outcome json = Run(RunList, {"--format", "json", "messages"});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("{\"Position\": 1, \"Division\": \"local.inner\", \"AreaName\": \"general\", "),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"RenumDays\": \"1000\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"Owner\": \"Sysop\", \"AttachPath\": \"spool/attach\", \"OtherStyle\": \"Hidden Audit\", "
                          "\"OtherLines\": [\"Owner Moderator\", \"Override MSG Reply Sysop\", \"Frobnicate yes | no\"]},\n"),
            std::string::npos)
      << json.out;
  EXPECT_TRUE(json.out.ends_with("\"OtherStyle\": \"\", \"OtherLines\": []}\n]\n")) << json.out;
}

// What the reader finds wrong is told on the side: the areas may be
// guesses then, but they are listed all the same.
TEST_F(LaterList, AFileLeftOpenIsWarnedOf) {
  Board("MsgArea a\n  ACS Normal\n", "");
  Outcome o = Run(RunList, {"messages"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "quorvel list: max/msgarea.ctl:1: warning: area a (line 1) has no End MsgArea line\n");
  EXPECT_NE(o.out.find("\n1\t\ta\t\tNormal\t"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace qv::test
