// What the two control-file readers and writers share: line rules walked as
// tables, values taken from fixed positions, the reports of lines not
// understood, the progress row, and the save with its notice.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "records/fields.h"
#include "records/safe_save.h"

namespace qv {

// The character at 1-based position pos is one of chars. pos 0 always holds;
// a line too short for pos never does.
struct CharTest {
  std::uint8_t pos;
  const char* chars;
};

enum class LineAction {
  Nothing,      // comments and lines passed over silently
  SetFlag,      // field := "X"
  Value,        // field := value from position `from`
  FlagAndPath,  // field := "X" and path := value from position `from`
  EndArea,      // store the record
  ReportLine,   // report the whole trimmed line
  ReportFrom,   // report the text from position `from`
  FileError,    // " error in msgarea.ctl file"
};

// A line matches a rule when all its tests hold; the first rule that matches
// decides. Each group of rules ends with one testing the first character
// only, so a line never falls into another group's rules.
struct LineRule {
  CharTest tests[3];
  LineAction action;
  FieldRef field{0, 0};
  std::uint8_t from = 0;
};

const LineRule& FindRule(std::span<const LineRule> rules, std::string_view line);

// Text from 1-based position pos to the end, leading blanks removed; empty
// when the line is shorter than pos.
std::string_view ValueFrom(std::string_view line, int pos);
std::string_view TrimLeadingBlanks(std::string_view line);
std::string_view TrimTrailingBlanks(std::string_view line);

// The text, the next print zone (or a line end), then "error".
void ReportText(Console& con, std::string_view text);

// One block per stored area on row 24, wrapping after column 80.
struct ProgressRow {
  int fg;
  int column = 1;
  void Step(Console& con);
};

// The count after one more area; a list never grows past the largest AreaNum.
int NextAreaCount(int count, const std::string& ctlName);

// A control file's name: the bare name right after MaximusPath, which is
// expected to end in a backslash.
inline std::string CtlFileName(const std::string& maximusPath, const char* bare) { return maximusPath + bare; }

// Writes a control file through SaveWithBackup. A failure leaves the old
// file in place and is shown to the operator, who presses a key; false then.
bool SaveCtlFile(Console& con, const SavePlan& plan, const std::function<void(ChunkWriter&)>& write);

}  // namespace qv
