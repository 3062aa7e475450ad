// The three commands' arguments: help on standard output, usage errors on
// standard error with exit status 2, and nothing read or written then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands_fixture.h"

namespace qv::test {
namespace {

// One row of the table: HelpAndUsageErrors calls entry with args on the demo board and compares
// all three results.
struct ArgCase {
  Entry entry;
  std::vector<std::string> args;
  // 0 for help, 2 for an error; any status but 0 also demands an empty standard output.
  int status;
  std::string out;  // the start of standard output
  std::string err;  // all of standard error
};

// Builds the three lines a usage error prints. With "check" and "unknown option '-j'" the first is
// "quorvel check: unknown option '-j'", then come the Usage line with the synopsis and the Try
// line.
std::string UsageError(const char* command, const std::string& message, const char* synopsis) {
  return std::string("quorvel ") + command + ": " + message + "\nUsage: quorvel " + command + " " + synopsis +
         "\nTry 'quorvel " + command + " --help' for more information.\n";
}

// These synopses are compared as part of the whole error text, so they must match the commands'
// own character for character.
constexpr const char* kCheck = "[--json] [--drive X=DIR]... [--no-tosser]";
constexpr const char* kList = "[--format=tsv|csv|json] messages|files";
constexpr const char* kImport = "[--apply [--force]] [--format=na|areas-bbs] [--division=NAME] ECHOLIST";

// Help wins even after an operand, as the RunImport row with list.na shows. The last row is no
// usage error: its arguments are well formed but the file does not exist, so no synopsis follows.
const ArgCase kCases[] = {
    {RunCheck, {"--help"}, 0, "Usage: quorvel check [--json]", ""},
    {RunList, {"-h"}, 0, "Usage: quorvel list [--format", ""},
    {RunImport, {"list.na", "--help"}, 0, "Usage: quorvel import [--apply [--force]]", ""},
    {RunCheck, {"--jsn"}, 2, "", UsageError("check", "unknown option '--jsn'", kCheck)},
    {RunCheck, {"-j"}, 2, "", UsageError("check", "unknown option '-j'", kCheck)},
    {RunCheck, {"--json=yes"}, 2, "", UsageError("check", "option '--json' takes no value", kCheck)},
    {RunCheck, {"--drive"}, 2, "", UsageError("check", "option '--drive' requires a value", kCheck)},
    {RunCheck, {"--drive=CC=/x"}, 2, "", UsageError("check", "option '--drive' wants X=DIR, as C=/srv/dos/c", kCheck)},
    {RunCheck, {"--drive", "1=/x"}, 2, "", UsageError("check", "option '--drive' wants X=DIR, as C=/srv/dos/c", kCheck)},
    {RunCheck, {"max"}, 2, "", UsageError("check", "unexpected argument 'max'", kCheck)},
    {RunList, {}, 2, "", UsageError("list", "name one list: messages or files", kList)},
    {RunList, {"areas"}, 2, "", UsageError("list", "unknown list 'areas' (messages or files)", kList)},
    {RunList, {"--format=xml", "files"}, 2, "", UsageError("list", "unknown format 'xml' (tsv, csv or json)", kList)},
    {RunImport, {}, 2, "", UsageError("import", "name one echo list", kImport)},
    {RunImport, {"a.na", "b.na"}, 2, "", UsageError("import", "name one echo list", kImport)},
    {RunImport, {"--format", "bbs", "a.na"}, 2, "", UsageError("import", "unknown format 'bbs' (na or areas-bbs)", kImport)},
    {RunImport, {"missing.na"}, 2, "", "quorvel import: File not found: missing.na\n"},
};

using CommandArgs = CommandBoard;

TEST_F(CommandArgs, HelpAndUsageErrors) {
  UseDemoBoard();
  for (const ArgCase& c : kCases) {
    std::string shown;
    for (const std::string& a : c.args) shown += " '" + a + "'";
    SCOPED_TRACE(shown);
    Outcome o = Run(c.entry, c.args);
    EXPECT_EQ(o.status, c.status);
    // Every string starts with an empty one, so for the error rows the first half proves nothing;
    // the second half makes sure they printed nothing.
    EXPECT_TRUE(o.out.starts_with(c.out) && (c.status == 0 || o.out.empty())) << o.out;
    EXPECT_EQ(o.err, c.err);
  }
}

// "--" ends the options, so an echo list may be named like one.
TEST_F(CommandArgs, DoubleDashEndsTheOptions) {
  UseDemoBoard();
  WriteFile("list.na", "NEWECHO A new echo\r\n");
  fs::rename("list.na", "--apply");
  Outcome o = Run(RunImport, {"--", "--apply"});
  // The name goes back before the test ends because TearDown accepts list.na in the directory but
  // not a file called --apply.
  fs::rename("--apply", "list.na");
  EXPECT_EQ(o.status, 0) << o.err;
  // The dry run's closing line shows that the second argument was taken as the list's name and not
  // as the option.
  EXPECT_TRUE(o.out.ends_with("nothing written (--apply adds them to max/msgarea.ctl)\n")) << o.out;
}

// Output that cannot be written (a full disk, a closed pipe) is trouble, not
// a clean run.
TEST_F(CommandArgs, AnUnwritableOutputIsTrouble) {
  UseDemoBoard();
  for (Entry entry : {RunCheck, RunList}) {
    std::ostringstream out, err;
    // The stream is bad before the command starts, so each write to it fails. Run makes its own
    // good streams, hence the direct call below.
    out.setstate(std::ios::badbit);
    const std::vector<std::string> args = {entry == RunList ? "files" : "--json"};
    EXPECT_EQ(entry(args, out, err), 2);
    EXPECT_TRUE(err.str().ends_with(": cannot write to standard output\n")) << err.str();
  }
}

}  // namespace
}  // namespace qv::test
