// The mail tosser's list of areas in its three common forms: squish.cfg's
// EchoArea lines, AREAS.BBS, and a fidoconfig's EchoArea lines. Each is read
// with the files it includes, line by line, keeping every file's bytes so
// that lines can later be added without touching the others.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class TosserFormat { Squish, AreasBbs, Fidoconfig };

// "squish.cfg", "AREAS.BBS", "fidoconfig": how the messages name a form.
const char* TosserFormatName(TosserFormat format);

enum class TosserKind { Echo, Net, Bad, Dupe, Local };
enum class Storage { Msg, Squish, Jam };

// "Squish", "*.MSG", "Jam": as the board's Style and Type words say it.
const char* StorageName(Storage s);

// One word of a line: where it starts and its text (a fidoconfig word in
// quotes keeps them).
struct TosserWord {
  std::size_t begin = 0;
  std::string text;
};

struct TosserArea {
  TosserKind kind = TosserKind::Echo;
  std::string tag;
  std::string path;          // as written; "" for a passthrough without one
  Storage storage = Storage::Msg;
  bool passthrough = false;  // -0, #, -pass or the path "passthrough"
  std::string group;         // fidoconfig -g
  std::string description;   // fidoconfig -d, without its quotes
  // What the tosser purges to: -$d / -$m in squish.cfg, -p / -$m in a
  // fidoconfig, as written ("" for none).
  std::string purgeDays, purgeMax;
  // fidoconfig: the -b of the EchoAreaDefaults in force at this line, which
  // a line added right after it takes too.
  std::optional<Storage> defaults;
  std::size_t file = 0;      // index into TosserList::files
  int line = 0;              // from 1
  std::size_t flagsAt = 0;   // index into words of the first word after the path
  std::size_t nodesAt = 0;   // index into words of the first node
  std::vector<TosserWord> words;  // the whole line's words, the keyword first
};

struct TosserFile {
  std::string name;   // as it was opened
  std::string bytes;  // as read
  struct Span {
    std::size_t begin, size;
  };
  std::vector<Span> lines;  // in bytes, each without its end
  std::string lineEnd;  // the more common end: "\n" or "\r\n"
  bool lastLineEnded = true;

  std::string_view Line(std::size_t i) const { return std::string_view(bytes).substr(lines[i].begin, lines[i].size); }
};

struct TosserProblem {
  std::size_t file = 0;
  int line = 0;
  std::string what;  // UTF-8
};

struct TosserList {
  TosserFormat format = TosserFormat::Squish;
  std::vector<TosserFile> files;  // [0] the list named; then its includes as met
  std::vector<TosserArea> areas;  // in reading order, includes in place
  std::vector<TosserProblem> problems;
  bool whole = true;  // false when an include could not be read, or went too deep
  int originLine = 0;  // AREAS.BBS: the origin's line in the list named; 0 for none
  // fidoconfig: the -b of the EchoAreaDefaults in force at the end of each
  // file's lines (where a line added at its end would fall); Msg without one.
  std::vector<std::optional<Storage>> defaultStorageAtEnd;
};

// The bytes of a file by the name an include gives (already resolved
// against the including file's directory); nothing when it cannot be read.
using TosserSource = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the list named `name` (whose bytes `source` gives too). An include
// that cannot be read, or that includes itself, is a problem at its line;
// includes go at most 16 deep.
TosserList ReadTosserList(TosserFormat format, const std::string& name, const TosserSource& source);

// A list's file as the readers read a control file: a link another user
// made is refused; nothing when it is not there or cannot be read (an
// include is then told at its line).
std::optional<std::string> ReadTosserFile(const std::string& name);

// An include's name as the file that names it means it: an absolute one
// as it stands, a relative one from the directory of that file.
std::string IncludedName(const std::string& including, std::string_view named);

// The directories a board keeps its tosser's list in: beside the control
// files, the board's directory, and etc/ in it; each once, in that order,
// each ending in a separator ("" is the working directory).
std::vector<std::string> TosserListDirs(const std::string& maximusPath);

struct FoundTosserList {
  TosserFormat format;
  std::string name;
  const char* where = "";  // found: "beside the control files", "in the board's directory", ...
};

// The first of squish.cfg, areas.bbs and fidoconfig (any case) in those
// directories, in that order.
std::optional<FoundTosserList> FindTosserList(const std::string& maximusPath);

// The names FindTosserList tries, for the message that none was found.
std::string TosserListNames();

// A fidoconfig area option that takes the next word as its value (-b, -d,
// -g, -a, ...).
bool FidoOptionTakesValue(std::string_view option);

// The words of a line: blanks and tabs part them, a fidoconfig word in
// double quotes holds its blanks.
std::vector<TosserWord> TosserWords(std::string_view line, bool quotes);

}  // namespace qv
