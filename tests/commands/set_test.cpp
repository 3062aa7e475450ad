// quorvel set: selections and settings on both forms with the exact diff
// each shows, the diff that --apply then writes (patch takes the one to the
// other), a second apply that changes nothing, the refusals, and a save
// failing at each of its steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "commands/area_select.h"
#include "commands_fixture.h"

namespace qv::test {
namespace {

const std::string kBoard = Lf({
    "% Message areas",                         // 1
    "MsgArea general",                         // 2
    "    ACS Normal",                          // 3
    "    Style Squish Local Pub",              // 4
    "    Path spool/msgbase/general",          // 5
    "End MsgArea",                             // 6
    "MsgDivisionBegin fido Normal . FidoNet",  // 7
    "MsgArea CHAT",                            // 8
    "    ACS Normal",                          // 9
    "    Style Squish Echo Pub",               // 10
    "    Path spool/msgbase/chat",             // 11
    "    Tag FIDO_CHAT",                       // 12
    "End MsgArea",                             // 13
    "MsgDivisionBegin net Normal . Net",       // 14
    "MsgArea MAIL",                            // 15
    "    Style Squish Net Pvt",                // 16
    "    Path spool/msgbase/mail",             // 17
    "End MsgArea",                             // 18
    "MsgDivisionEnd",                          // 19
    "MsgDivisionEnd",                          // 20
    "MsgArea muffin",                          // 21
    "    ACS Normal",                          // 22
    "    Style Squish Echo Pub",               // 23
    "    Tag FIDO_MUFFIN",                     // 24
    "    Path spool/msgbase/muffin",           // 25
    "End MsgArea",                             // 26
});

const std::string kFileBoard = Lf({
    "FileArea uploads",
    "    ACS Normal",
    "    Desc New uploads",
    "    Download spool/files/up",
    "End FileArea",
    "FileArea docs",
    "    ACS Sysop",
    "    Download spool/files/docs",
    "End FileArea",
});

// An earlier-form board as its writer writes it, so only the change shows.
const std::string kEarlier = Crlf({
    "Area GENERAL                       ",
    "Local spool/general                 ",
    "MsgAccess Normal                        ",
    "Public Only",
    "End Area",
    "",
    "Area FIDO_CHAT                     ",
    "EchoMail spool/chat                    ",
    "MsgAccess Normal                        ",
    "Public Only",
    "End Area",
    "",
});

struct Case {
  const char* name;
  std::string msgarea, filearea;
  std::vector<std::string> args;
  int status;
  std::string out, err;
};

const Case kCases[] = {
    {"a division's areas: ACS and a Style word, only those lines change", kBoard, "",
     {"--where", "division=fido", "ACS=Normal/F", "+Pvt"}, 0,
     Lf({"max/msgarea.ctl: 1 area selected, 1 to change; nothing written (--apply writes this diff)",
         "--- max/msgarea.ctl", "+++ max/msgarea.ctl", "@@ -6,8 +6,8 @@", " End MsgArea",
         " MsgDivisionBegin fido Normal . FidoNet", " MsgArea CHAT", "-    ACS Normal", "-    Style Squish Echo Pub",
         "+    ACS Normal/F", "+    Style Squish Echo Pub Pvt", "     Path spool/msgbase/chat", "     Tag FIDO_CHAT",
         " End MsgArea"}),
     ""},
    {"sub-divisions by a glob; a missing line is added to the block", kBoard, "",
     {"--where", "DIVISION~fido.*", "acs=Sysop"}, 0,
     Lf({"max/msgarea.ctl: 1 area selected, 1 to change; nothing written (--apply writes this diff)",
         "--- max/msgarea.ctl", "+++ max/msgarea.ctl", "@@ -15,6 +15,7 @@", " MsgArea MAIL",
         "     Style Squish Net Pvt", "     Path spool/msgbase/mail", "+    ACS Sysop", " End MsgArea",
         " MsgDivisionEnd", " MsgDivisionEnd"}),
     ""},
    {"two conditions that must both hold; a flag off by its record name", kBoard, "",
     {"--where", "Tag~fido_*", "--where", "position!=2", "EchoMail=off", "+Conf"}, 0,
     Lf({"max/msgarea.ctl: 1 area selected, 1 to change; nothing written (--apply writes this diff)",
         "--- max/msgarea.ctl", "+++ max/msgarea.ctl", "@@ -20,7 +20,7 @@", " MsgDivisionEnd",
         " MsgArea muffin", "     ACS Normal", "-    Style Squish Echo Pub", "+    Style Squish Pub Conf",
         "     Tag FIDO_MUFFIN", "     Path spool/msgbase/muffin", " End MsgArea"}),
     ""},
    {"a value longer than its field is written whole; a cleared field loses its line", kBoard, "",
     {"--where", "flag=Pvt", "Desc=Netmail between the systems of the net, kept for a year", "Path="}, 0,
     Lf({"max/msgarea.ctl: 1 area selected, 1 to change; nothing written (--apply writes this diff)",
         "--- max/msgarea.ctl", "+++ max/msgarea.ctl", "@@ -14,7 +14,7 @@",
         " MsgDivisionBegin net Normal . Net", " MsgArea MAIL", "     Style Squish Net Pvt",
         "-    Path spool/msgbase/mail", "+    Desc Netmail between the systems of the net, kept for a year",
         " End MsgArea", " MsgDivisionEnd", " MsgDivisionEnd"}),
     ""},
    {"the selection already as asked: selected, nothing to change", kBoard, "",
     {"--where", "style~Echo", "ACS=Normal", "+Pub"}, 0,
     "max/msgarea.ctl: 2 areas selected, none to change; nothing written\n", ""},
    {"Style as a whole, by position", kBoard, "", {"--where", "position=1..1", "Style=*.MSG Local Pvt ReadOnly"}, 0,
     Lf({"max/msgarea.ctl: 1 area selected, 1 to change; nothing written (--apply writes this diff)",
         "--- max/msgarea.ctl", "+++ max/msgarea.ctl", "@@ -1,7 +1,7 @@", " % Message areas", " MsgArea general",
         "     ACS Normal", "-    Style Squish Local Pub", "+    Style *.MSG Local Pvt ReadOnly",
         "     Path spool/msgbase/general", " End MsgArea", " MsgDivisionBegin fido Normal . FidoNet"}),
     ""},
    {"file areas, by the record's name of a field", "", kFileBoard,
     {"files", "--where", "FileAccess!=sysop", "ACS=Normal/T"}, 0,
     Lf({"max/filearea.ctl: 1 area selected, 1 to change; nothing written (--apply writes this diff)",
         "--- max/filearea.ctl", "+++ max/filearea.ctl", "@@ -1,5 +1,5 @@", " FileArea uploads",
         "-    ACS Normal", "+    ACS Normal/T", "     Desc New uploads", "     Download spool/files/up",
         " End FileArea"}),
     ""},
    {"the earlier form: MsgAccess and a Style word through the flags", kEarlier, "",
     {"--where", "AreaName=fido_chat", "MsgAccess=Normal/F", "+Pvt"}, 0,
     "max/msgarea.ctl: 1 area selected, 1 to change; nothing written (--apply writes this diff)\n"
     "--- max/msgarea.ctl\n+++ max/msgarea.ctl\n@@ -6,7 +6,7 @@\n \r\n"
     " Area FIDO_CHAT                     \r\n EchoMail spool/chat                    \r\n"
     "-MsgAccess Normal                        \r\n-Public Only\r\n+MsgAccess Normal/F                      \r\n"
     "+Public and Private\r\n End Area\r\n \r\n",
     ""},

    // Refusals: nothing is written.
    {"no area matches", kBoard, "", {"--where", "Tag=NOPE", "ACS=x"}, 1, "",
     "quorvel set: max/msgarea.ctl: no area matches; nothing written\n"},
    {"a value longer than the later form takes", kBoard, "",
     {"ACS=" + std::string(65, 'a')}, 2, "",
     "quorvel set: the value of ACS has 65 characters; the field takes 64; nothing was written\n"},
    {"a value longer than the earlier field", kEarlier, "", {"MsgInfo=" + std::string(31, 'a')}, 2, "",
     "quorvel set: the value of MsgInfo has 31 characters; the field takes 30; nothing was written\n"},
    {"a division in the earlier form", kEarlier, "", {"--where", "division=fido", "ACS=x"}, 2, "",
     "quorvel set: max/msgarea.ctl: the file is in the Area ... End Area form, which has no divisions; nothing "
     "was done\n"},
    {"a save the later form refuses", kBoard, "", {"--where", "position=1", "Type=Hudson"}, 2, "",
     "quorvel set: max/msgarea.ctl:2: area general (position 1): Type Hudson is no Style word: Squish or *.MSG\n"
     "quorvel set: max/msgarea.ctl: the editor's save would refuse the file with these changes, so an --apply "
     "would write nothing\n"},
    {"an earlier-form file with a line the editor does not understand", kEarlier + "Frobnicate 3\r\n", "",
     {"--apply", "MsgAccess=Sysop"}, 2, "",
     "quorvel set: max/msgarea.ctl:13: the editor does not understand the file as it stands ('quorvel check' "
     "lists where): a save would rewrite it without what it does not understand, so nothing was written (--force "
     "writes it all the same)\n"},
};

// Usage errors, before the board is read.
struct Usage {
  std::vector<std::string> args;
  const char* message;
};
const Usage kUsage[] = {
    {{"Nope=1"}, "no field 'Nope' (the names 'quorvel list messages' prints, or the later form's keywords, or a "
                 "Style word)"},
    {{"+Nope"}, "'Nope' is no Style word or flag"},
    {{"files", "+Pvt"}, "a file area has no Style words: set a field as FIELD=VALUE"},
    {{"ACS~x"}, "a setting is FIELD=VALUE, FIELD= (clear), +WORD or -WORD, not 'ACS~x'"},
    {{"division=fido"}, "'division' selects areas and cannot be set"},
    {{"--where", "Tag", "ACS=x"}, "a condition is FIELD=VALUE, FIELD!=VALUE or FIELD~GLOB, not 'Tag'"},
    {{"--where", "position=3..1", "ACS=x"}, "a position is N or N..M, counted from 1, not '3..1'"},
    {{"--where", "Local~x", "ACS=x"}, "a flag is compared by =on, =off or !="},
    {{"Local=maybe"}, "a flag is on or off, not 'maybe'"},
    {{"Desc=a\tb"}, "'a\xE2\x97\x8B" "b' holds a control character (a tab or a line end)"},
    {{"Desc=\xE2\x82\xAC"}, "'\xE2\x82\xAC' holds a character code page 437 has no glyph for"},
    {{"--force", "ACS=x"}, "--force goes with --apply"},
    {{"--where", "Tag=x"}, "name at least one setting (FIELD=VALUE, FIELD=, +WORD or -WORD)"},
};

TEST(GlobMatch, ShellPatternsInAnyCase) {
  const struct {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"FIDO_*", "fido_chat", true},  {"FIDO_*", "FIDO_", true},     {"FIDO_*", "XFIDO_A", false},
      {"*chat", "fido.chat", true},   {"*chat", "chats", false},     {"f?do*", "FIDO", true},
      {"*a*b*c", "xaybzc", true},     {"*a*b*c", "xaybz", false},    {"[a-c]x", "Bx", true},
      {"[!a-c]x", "dx", true},        {"[!a-c]x", "ax", false},      {"[^a]*", "b", true},
      {"[]]", "]", true},             {"[abc", "[abc", true},        {"", "", true},
      {"*", "", true},                {"?", "", false},              {"fido.*", "fido", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GlobMatch(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

class Set : public CommandBoard {
 protected:
  // The diff applied by patch to a copy of the old file.
  std::string Patched(const std::string& old, const std::string& diff) {
    WriteFile("tmp/old", old);
    WriteFile("tmp/diff", diff);
    EXPECT_EQ(std::system("patch -s tmp/old tmp/diff -o tmp/new"), 0);
    std::string out = ReadFile("tmp/new");
    for (const char* f : {"tmp/old", "tmp/diff", "tmp/new"}) fs::remove(f);
    return out;
  }
};

TEST_F(Set, EachCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Board(c.msgarea, c.filearea);
    fs::remove("max/msgarea.bak");
    Outcome o = Run(RunSet, c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), c.msgarea);
    EXPECT_EQ(ReadFile("max/filearea.ctl"), c.filearea);
    EXPECT_FALSE(fs::exists("max/msgarea.bak"));
  }
}

TEST_F(Set, UsageErrors) {
  Board(kBoard);
  for (const Usage& u : kUsage) {
    Outcome o = Run(RunSet, u.args);
    EXPECT_EQ(o.status, 2) << u.message;
    EXPECT_TRUE(o.err.starts_with("quorvel set: " + std::string(u.message) + "\n")) << o.err;
  }
}

// --apply writes what the dry run showed, in either form: patch takes the
// old file to the new one with it. A second identical apply changes
// nothing and writes nothing, so the backup keeps the first generation.
TEST_F(Set, ApplyWritesTheDiffOnce) {
  struct Apply {
    std::string board;
    std::vector<std::string> args;
  };
  const Apply kApplies[] = {
      {kBoard, {"--where", "division~fido*", "ACS=Normal/F", "+Pvt", "Origin=Harbour Light"}},
      {kEarlier, {"MsgAccess=Normal/F", "-Pub", "RenumDays=90"}},
  };
  for (const Apply& a : kApplies) {
    SCOPED_TRACE(a.args[0]);
    Board(a.board);
    Outcome dry = Run(RunSet, a.args);
    ASSERT_EQ(dry.status, 0) << dry.err;
    std::string diff = dry.out.substr(dry.out.find('\n') + 1);
    std::vector<std::string> apply = a.args;
    apply.push_back("--apply");
    Outcome o = Run(RunSet, apply);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, o.out.find(';')), dry.out.substr(0, dry.out.find(';')).replace(dry.out.find(" to change"), 10, " changed"));
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), Patched(a.board, diff));
    EXPECT_EQ(ReadFile("max/msgarea.bak"), a.board);
    const std::string written = ReadFile("max/msgarea.ctl");
    Outcome again = Run(RunSet, apply);
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("none changed; nothing written"), std::string::npos) << again.out;
    EXPECT_EQ(ReadFile("max/msgarea.ctl"), written);
    EXPECT_EQ(ReadFile("max/msgarea.bak"), a.board);
  }
}

TEST_F(Set, ForceWritesAnEarlierFileNotWhollyUnderstood) {
  Board(kEarlier + "Frobnicate 3\r\n");
  Outcome o = Run(RunSet, {"--apply", "--force", "--where", "position=1", "MsgAccess=Sysop"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFile("max/msgarea.ctl").find("Frobnicate"), std::string::npos);
  EXPECT_NE(ReadFile("max/msgarea.ctl").find("MsgAccess Sysop"), std::string::npos);
}

TEST_F(Set, JsonHasTheSelectionTheChangesAndTheDiff) {
  Board(kBoard);
  Outcome o = Run(RunSet, {"--json", "--where", "Tag~FIDO_*", "ACS=Normal/F"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out.substr(0, o.out.find("\"diff\"")),
            "{\"file\": \"max/msgarea.ctl\", \"form\": \"later\", \"kind\": \"messages\", \"applied\": false,\n"
            " \"selected\": [\n"
            "  {\"position\": 2, \"name\": \"CHAT\", \"division\": \"fido\"},\n"
            "  {\"position\": 4, \"name\": \"muffin\", \"division\": \"\"}],\n"
            " \"changes\": [\n"
            "  {\"position\": 2, \"name\": \"CHAT\", \"fields\": [{\"field\": \"MsgAccess\", \"keyword\": \"ACS\", "
            "\"from\": \"Normal\", \"to\": \"Normal/F\"}]},\n"
            "  {\"position\": 4, \"name\": \"muffin\", \"fields\": [{\"field\": \"MsgAccess\", \"keyword\": \"ACS\", "
            "\"from\": \"Normal\", \"to\": \"Normal/F\"}]}],\n ");
  EXPECT_NE(o.out.find("\"diff\": \"--- max/msgarea.ctl\\n+++ max/msgarea.ctl\\n@@ -6,7 +6,7 @@"), std::string::npos);
  // The flags a Style line holds change as the one Style field.
  o = Run(RunSet, {"--json", "--where", "Tag=FIDO_CHAT", "+Pvt"});
  EXPECT_NE(o.out.find("{\"field\": \"Style\", \"keyword\": \"Style\", \"from\": \"Squish Echo Pub\", \"to\": "
                       "\"Squish Echo Pub Pvt\"}]}"),
            std::string::npos)
      << o.out;
}

// Every file operation of an apply failed in turn: the control file is the
// old one or, past the rename, the new one whole; a failure is told with
// status 2, and no temporary file stays.
TEST_F(Set, ApplyFailingAtEachStep) {
  const std::vector<std::string> args = {"--apply", "--where", "division=fido", "ACS=Normal/F"};
  Board(kBoard);
  std::map<FileOp, int> ops;
  WatchFileOps([&](FileOp op, std::string_view) { ++ops[op]; });
  ASSERT_EQ(Run(RunSet, args).status, 0);
  WatchFileOps({});
  const std::string written = ReadFile("max/msgarea.ctl");
  ASSERT_NE(written, kBoard);
  for (const auto& [op, count] : ops) {
    for (int nth = 1; nth <= count; ++nth) {
      SCOPED_TRACE("operation " + std::to_string(static_cast<int>(op)) + " #" + std::to_string(nth));
      Board(kBoard);
      fs::remove("max/msgarea.bak");
      InjectFileFault(op, nth, "Disk full");
      Outcome o = Run(RunSet, args);
      ClearFileFaults();
      const std::string now = ReadFile("max/msgarea.ctl");
      EXPECT_FALSE(fs::exists("max/msgarea.$$$"));
      if (o.status == 0) {
        EXPECT_EQ(now, written);  // a warning at most: the file was in place
      } else {
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(now, kBoard);
        EXPECT_NE(o.err.find("Disk full"), std::string::npos) << o.err;
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
