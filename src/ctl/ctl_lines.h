// What the two control-file readers and writers share: line rules walked as
// tables, values taken from fixed positions, the reports of lines not
// understood, and the save.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "files/safe_save.h"
#include "records/fields.h"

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

// The first rule that matches, looked for from rules[from] on.
const LineRule& FindRule(std::span<const LineRule> rules, std::string_view line, std::size_t from = 0);

// Per first character, the first rule of a table that may match a line
// beginning with it: the ones before test another first character.
struct FirstRules {
  std::array<std::uint8_t, 256> from{};
};
template <std::size_t N>
constexpr FirstRules IndexRules(const LineRule (&rules)[N]) {
  static_assert(N <= 256);
  FirstRules index;
  for (int c = 0; c < 256; ++c) {
    std::size_t r = 0;
    for (; r + 1 < N; ++r) {
      const CharTest& t = rules[r].tests[0];
      if (t.pos != 1) break;
      bool holds = false;
      for (const char* k = t.chars; *k; ++k) holds = holds || static_cast<unsigned char>(*k) == c;
      if (holds) break;
    }
    index.from[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(r);
  }
  return index;
}

// The same for a table known when the program is built: a line is tried
// against its first character's rules only, every line of a start.
template <const auto& Rules>
const LineRule& FindRule(std::string_view line) {
  static constexpr FirstRules kIndex = IndexRules(Rules);
  return FindRule(Rules, line, line.empty() ? 0 : kIndex.from[static_cast<unsigned char>(line[0])]);
}

// Text from 1-based position pos to the end, leading blanks removed; empty
// when the line is shorter than pos.
std::string_view ValueFrom(std::string_view line, int pos);
std::string_view TrimLeadingBlanks(std::string_view line);
std::string_view TrimTrailingBlanks(std::string_view line);

// Where a reader tells what it met while reading: the screen at the
// editor's start, a list of findings elsewhere. Line numbers count from 1.
class CtlReport {
 public:
  virtual ~CtlReport() = default;
  // A line not understood, as the reader shows it (trimmed, or its tail).
  virtual void LineNotUnderstood(int lineNo, std::string_view text) = 0;
  // A message-area line that begins with "A" and is no keyword.
  virtual void FileError(int lineNo) = 0;
  // An "End Area" line stored the area as number `count`.
  virtual void AreaStored(int lineNo, int count) = 0;

  // For a report that collects what a file holds; the start shows nothing
  // of them. Every line comes to LineRead as read, before it is classified.
  virtual void LineRead(int /*lineNo*/, std::string_view /*raw*/) {}
  // A line gave the field a value: as the line holds it, before the field
  // cuts it to its width ("X" for a flag).
  virtual void FieldSet(int /*lineNo*/, FieldRef /*field*/, std::string_view /*value*/) {}

  // A later-form file holds something a save could not keep (lineNo 0: no
  // one line); every save of it is refused until it is mended. A report
  // that does not tell these apart counts them with the lines not
  // understood.
  virtual void CannotKeep(int lineNo, std::string_view what) { LineNotUnderstood(lineNo, what); }
};

// The count after one more area; a list never grows past the largest AreaNum.
int NextAreaCount(int count, const std::string& ctlName);

// A control file's name: the bare name right after MaximusPath, which is
// expected to end in a backslash.
inline std::string CtlFileName(const std::string& maximusPath, const char* bare) { return maximusPath + bare; }

// The plan of a control file's save: the bare name's stem with .ctl, .bak
// and .$$$ after MaximusPath.
SavePlan CtlSavePlan(const std::string& maximusPath, const char* stem);

// Writes a control file through SaveWithBackup, holding the board's lock
// (see DirectoryLock::TakeBoard) while it does; throws the failure, after
// which the old file is in place. read becomes what now stands there.
void SaveCtlFile(const SavePlan& plan, const std::string& maximusPath, FileIdentity& read,
                 const std::function<void(ChunkWriter&)>& write);

// What stands in the way of a save, as the file on disk compares with the
// one the areas were read from.
enum class DiskChange {
  None,       // the same file, as it was read
  Changed,    // the same name, but changed, replaced or removed since
  OtherFile,  // another file altogether: the Maximus path was changed in Setup
};
struct SaveConcern {
  DiskChange change = DiskChange::None;
  std::string file;  // the host path the save would write
};
// Throws a failure of the file layer. A list never read has no concern.
SaveConcern CtlSaveConcern(const SavePlan& plan, const FileIdentity& read);

}  // namespace qv
