// The manual page against the program's table of commands: the options it
// describes and the commands with their usage are the ones the table holds,
// so an option or a command added, renamed or dropped in one shows in the
// other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/test_support.h"

#ifndef QV_SOURCE_DIR
#error "QV_SOURCE_DIR must name the source tree"
#endif

namespace qv {
namespace {

// The words of a request line: blanks split them, double quotes keep one.
std::vector<std::string> MacroArgs(const std::string& line) {
  std::vector<std::string> args;
  std::string word;
  bool quoted = false, any = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
    } else if (ch == ' ' && !quoted) {
      if (any) args.push_back(word);
      word.clear();
      any = false;
    } else {
      word += ch;
      any = true;
    }
  }
  if (any) args.push_back(word);
  return args;
}

// A line of the page as it reads: font requests and changes dropped, the
// alternating-font requests (.BI, .BR, ...) joining their words, the escapes
// this page uses turned back into their characters.
std::string Rendered(const std::string& line) {
  std::string text = line;
  if (line.starts_with(".")) {
    std::vector<std::string> args = MacroArgs(line.substr(1));
    const std::string macro = args.empty() ? "" : args[0];
    const bool alternating = macro.size() == 2 && macro.find_first_not_of("BIR") == std::string::npos;
    text.clear();
    for (std::size_t i = 1; i < args.size(); ++i) text += (i > 1 && !alternating ? " " : "") + args[i];
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
    } else if (text[i + 1] == 'f' && i + 2 < text.size()) {
      i += 2;  // \fB, \fI, \fR, \fP
    } else {
      char next = text[++i];
      if (next == '-') out += '-';
      else if (next == 'e') out += '\\';
      else if (next != '&') out += std::string("\\") + next;
    }
  }
  return out;
}

struct Page {
  std::map<std::string, std::vector<std::string>> tags;   // section -> the line after each .TP
  std::map<std::string, std::vector<std::string>> lines;  // section -> every line, as read
};

Page ReadPage() {
  Page page;
  std::string section;
  bool tagNext = false;
  std::istringstream in(test::ReadFile(std::string(QV_SOURCE_DIR) + "/man/quorvel.1"));
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH ")) {
      section = Rendered(line);
      continue;
    }
    page.lines[section].push_back(line);
    if (tagNext) page.tags[section].push_back(Rendered(line));
    tagNext = line == ".TP";
  }
  return page;
}

// An option as the page names it: "-C DIR, --directory=DIR", "--version".
std::string OptionTag(const OptionRow& o) {
  std::string tag;
  if (o.shortName) tag = std::string("-") + o.shortName + (o.valueName ? std::string(" ") + o.valueName : "") + ", ";
  return tag + "--" + o.longName + (o.valueName ? std::string("=") + o.valueName : "");
}

TEST(ManPage, TheOptionsAreTheEditorsAndTheCommonOnes) {
  std::vector<std::string> expected;
  for (std::span<const OptionRow> table : {ProgramCommands()[0].options, kCommonOptions})
    for (const OptionRow& o : table) expected.push_back(OptionTag(o));
  std::vector<std::string> described = ReadPage().tags["OPTIONS"];
  std::sort(expected.begin(), expected.end());
  std::sort(described.begin(), described.end());
  EXPECT_EQ(described, expected);
}

TEST(ManPage, TheCommandsAreTheTablesWithTheirUsage) {
  const Page page = ReadPage();
  std::vector<std::string> expected;
  for (const CommandRow& c : ProgramCommands().subspan(1)) {
    SCOPED_TRACE(c.name);
    expected.push_back(std::string(c.name) + " " + c.synopsis);
    // The usage names every option of the command, so the page's usage does.
    for (const OptionRow& o : c.options)
      EXPECT_NE(std::string(c.synopsis).find(std::string("--") + o.longName), std::string::npos) << o.longName;
    const std::vector<std::string>& synopsis = page.lines.at("SYNOPSIS");
    EXPECT_NE(std::find(synopsis.begin(), synopsis.end(), std::string(".B ") + c.name), synopsis.end());
  }
  EXPECT_EQ(page.tags.at("COMMANDS"), expected);
}

// The reading above, on lines of each kind the page holds.
TEST(ManPage, LinesReadAsTheyPrint) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(.BI \-C " DIR\fR, \fP" \-\-directory= DIR)", "-C DIR, --directory=DIR"},
      {R"(.BR \-h ", " \-\-help)", "-h, --help"},
      {R"(.B \-\-version)", "--version"},
      {R"(.B check \fR[\fB\-\-json\fR] [\fB\-\-drive\fR \fIX\fB=\fIDIR\fR]...)", "check [--json] [--drive X=DIR]..."},
      {R"x(.IR msgarea.ctl ", " filearea.ctl " (in the Maximus directory)")x",
       "msgarea.ctl, filearea.ctl (in the Maximus directory)"},
      {R"(a path (\fIC:\e...\fR) \&here)", R"(a path (C:\...) here)"},
  };
  for (const auto& [line, text] : cases) EXPECT_EQ(Rendered(line), text) << line;
}

}  // namespace
}  // namespace qv
