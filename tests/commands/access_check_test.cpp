// The access checks of quorvel check, each finding at its line: an area
// less restrictive than its division, an ACS naming a level or key the
// board's access.ctl does not define, and two areas on one tag; in both
// forms where they apply.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "commands_fixture.h"

namespace qv::test {
namespace {

// Writes area control files and an optional access.ctl into a test board, runs the check command
// there and compares what it prints about access levels, keys and tags with the expected lines.
// The first test takes its boards from a table and filters the output, so findings of other kinds
// do not disturb it. The second puts access.ctl behind a link of another owner and expects the
// remaining checks to go on. Both use the texts below, in which Worthy is an alias of Member and
// so stands for level 30.
const std::string kAccess = Lf({
    "% The board's own levels",
    "Access Guest",
    "    Level 5",
    "End Access",
    "Access Normal",
    "    Level 20",
    "    Key A",
    "End Access",
    "Access Member",
    "    Alias Worthy",
    "    Level 30",
    "    Key B",
    "End Access",
});

const std::string kLater = Lf({
    "MsgArea general",                         // 1
    "    ACS Guest",                           // 2
    "End MsgArea",                             // 3
    "MsgDivisionBegin fido Worthy . FidoNet",  // 4
    "MsgArea CHAT",                            // 5
    "    ACS Normal",                          // 6
    "    Tag FIDO_CHAT",                       // 7
    "End MsgArea",                             // 8
    "MsgArea MUFFIN",                          // 9
    "    ACS >=Member/B",                      // 10
    "    Tag fido_chat",                       // 11
    "End MsgArea",                             // 12
    "MsgArea LOOSE",                           // 13
    "    ACS Normal|name=Joe",                 // 14: an expression: not compared
    "End MsgArea",                             // 15
    "MsgDivisionBegin net Wizard . Net",       // 16
    "MsgArea MAIL",                            // 17
    "    ACS 10/AZ",                           // 18
    "End MsgArea",                             // 19
    "MsgDivisionEnd",                          // 20
    "MsgDivisionEnd",                          // 21
});

struct Case {
  const char* name;
  // An empty access means that the board has no access.ctl at all, not an empty one.
  std::string msgarea, filearea, access;
  std::string findings;  // the lines of the output but its summary
};

const Case kCases[] = {
    {"the later form with access.ctl", kLater, "", kAccess,
     Lf({"max/msgarea.ctl:6: ACS \"Normal\" lets in more callers than the ACS \"Worthy\" of its division fido (line "
         "4): an area should be at least as restrictive as its division",
         "max/msgarea.ctl:11: Tag \"fido_chat\" is already the tag of area fido.CHAT (line 7): the mail of both would "
         "go into one",
         "max/msgarea.ctl:16: ACS \"Wizard\" names the access level \"Wizard\", which max/access.ctl does not define",
         "max/msgarea.ctl:18: ACS \"10/AZ\" names the key \"Z\", which no level of max/access.ctl gives"})},
    {"without access.ctl: the stock classes by their order, no level or key unknown", kLater, "", "",
     Lf({"max/msgarea.ctl:6: ACS \"Normal\" lets in more callers than the ACS \"Worthy\" of its division fido (line "
         "4): an area should be at least as restrictive as its division",
         "max/msgarea.ctl:11: Tag \"fido_chat\" is already the tag of area fido.CHAT (line 7): the mail of both would "
         "go into one"})},
    {"file areas: levels and divisions, no tags", "",
     Lf({"FileDivisionBegin up Member . Uploads", "FileArea new", "    ACS Guest", "End FileArea", "FileDivisionEnd",
         "FileArea old", "    ACS Nobody", "End FileArea"}),
     kAccess,
     Lf({"max/filearea.ctl:3: ACS \"Guest\" lets in more callers than the ACS \"Member\" of its division up (line "
         "1): an area should be at least as restrictive as its division",
         "max/filearea.ctl:7: ACS \"Nobody\" names the access level \"Nobody\", which max/access.ctl does not "
         "define"})},
    {"the earlier form: tags and levels at the lines that gave them",
     Crlf({"Area GENERAL", "EchoMail spool/general", "MsgName FIDO_GENERAL", "MsgAccess Normal", "End Area",
           "Area OTHER", "EchoMail spool/other", "MsgAccess Visitor", "MsgName fido_general", "End Area"}),
     Crlf({"FileArea 1", "FileAccess NoAccess", "End Area"}), kAccess,
     Lf({"max/msgarea.ctl:8: ACS \"Visitor\" names the access level \"Visitor\", which max/access.ctl does not define",
         "max/msgarea.ctl:9: Tag \"fido_general\" is already the tag of area GENERAL (line 3): the mail of both "
         "would go into one"})},
};

class AccessCheck : public CommandBoard {};

TEST_F(AccessCheck, EachFindingAtItsLine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Board(c.msgarea, c.filearea);
    // The second row needs a board without the access.ctl that the first row wrote; removing a
    // file that is not there is no error.
    fs::remove("max/access.ctl");
    if (!c.access.empty()) WriteFile("max/access.ctl", c.access);
    Outcome o = Run(RunCheck, {});
    std::string findings;
    // Cuts the output into lines that keep their newline, so that the ones picked out join into
    // the same form Lf gives the expected text. Adding 1 to the newline's place relies on each
    // line being ended by one.
    for (std::size_t at = 0; at < o.out.size();) {
      std::size_t end = o.out.find('\n', at) + 1;
      std::string line = o.out.substr(at, end - at);
      // Only the access checks: paths and the rest have tests of their own.
      for (const char* kind : {"ACS ", "Tag "})
        if (line.find(std::string(": ") + kind) != std::string::npos) findings += line;
      at = end;
    }
    EXPECT_EQ(findings, c.findings) << o.out;
  }
  fs::remove("max/access.ctl");
}

// An access.ctl that is not read (a link another user made) is a note;
// the rest is checked.
TEST_F(AccessCheck, AnAccessFileNotReadIsANote) {
  Board(kLater);
  // The levels go into a file of another name, so the link has a real target and its owner is what
  // keeps it from being read.
  WriteFile("max/levels", kAccess);
  fs::create_symlink("levels", "max/access.ctl");
  // lchown changes the owner of the link itself where chown would follow it to max/levels. It
  // fails without the right to give files away, and the test then cleans up and skips.
  if (::lchown("max/access.ctl", 12345, 12345) != 0) {
    fs::remove("max/access.ctl");
    fs::remove("max/levels");
    GTEST_SKIP() << "a link of another user needs root to make";
  }
  Outcome o = Run(RunCheck, {});
  fs::remove("max/access.ctl");
  fs::remove("max/levels");
  // The status comes from the findings that remain, such as the double tag; a note alone leaves it
  // at 0.
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.out.find("max/access.ctl: note: "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(": the access levels were not checked\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("Wizard"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("max/msgarea.ctl:11: Tag \"fido_chat\""), std::string::npos) << o.out;
}

}  // namespace
}  // namespace qv::test
