// The shared line rules, reports, progress row and save of the control files.
#include "ctl/ctl_lines.h"

#include "console/boxes.h"
#include "platform/dir_lock.h"
#include "platform/failure.h"

namespace qv {

namespace {

bool Holds(const CharTest& t, std::string_view line) {
  if (t.pos == 0) return true;
  if (line.size() < t.pos) return false;
  return std::string_view(t.chars).find(line[t.pos - 1]) != std::string_view::npos;
}

constexpr std::size_t kNoticeWidth = 47;

// A long path keeps its end, where the file name is.
std::string NoticeName(const std::string& name) {
  if (name.size() <= kNoticeWidth) return name;
  return "..." + name.substr(name.size() - (kNoticeWidth - 3));
}

}  // namespace

const LineRule& FindRule(std::span<const LineRule> rules, std::string_view line) {
  for (const LineRule& r : rules)
    if (Holds(r.tests[0], line) && Holds(r.tests[1], line) && Holds(r.tests[2], line)) return r;
  return rules.back();  // the tables end with a rule that always holds
}

std::string_view TrimLeadingBlanks(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  return line.substr(i == std::string_view::npos ? line.size() : i);
}

std::string_view TrimTrailingBlanks(std::string_view line) {
  std::size_t i = line.find_last_not_of(' ');
  return line.substr(0, i == std::string_view::npos ? 0 : i + 1);
}

std::string_view ValueFrom(std::string_view line, int pos) {
  // An empty view into the line, never a null one: the field setters copy
  // from data().
  if (pos < 1 || line.size() < static_cast<std::size_t>(pos)) return line.substr(line.size());
  return TrimLeadingBlanks(line.substr(static_cast<std::size_t>(pos - 1)));
}

void ConsoleReport::LineNotUnderstood(int, std::string_view text) {
  ++reported_;
  PrintText(con_, text, Ending::Zone);
  PrintText(con_, "error", Ending::Line);
}

void ConsoleReport::FileError(int) {
  ++reported_;
  PrintText(con_, std::string(" error in ") + bareName_ + " file", Ending::Line);
}

void ConsoleReport::AreaStored(int, int) {
  SetColours(con_, fg_, 0);
  PlaceCursor(con_, 24, column_);
  PrintText(con_, "\xB1", Ending::None);
  if (++column_ > kCols) column_ = 1;
}

int NextAreaCount(int count, const std::string& ctlName) {
  if (count >= kMaxAreas) Fail("Too many areas (at most " + std::to_string(kMaxAreas) + ")", ctlName);
  return count + 1;
}

SavePlan CtlSavePlan(const std::string& maximusPath, const char* stem) {
  std::string base = maximusPath + stem;
  return SavePlan{base + ".ctl", base + ".bak", base + ".$$$"};
}

void SaveCtlFile(const SavePlan& plan, const std::string& maximusPath, FileIdentity& read,
                 const std::function<void(ChunkWriter&)>& write) {
  // After a change of the Maximus path in Setup the save goes to a board
  // the start did not lock: another editor may be at work there.
  DirectoryLock board = DirectoryLock::TakeBoard(maximusPath);
  read = SaveWithBackup(plan, [&](DosFile& f) {
    ChunkWriter w(f);
    write(w);
    w.Drain();
  });
}

SaveConcern CtlSaveConcern(const SavePlan& plan, const FileIdentity& read) {
  if (!read.known) return {};
  FileIdentity now = IdentifyFile(plan.target);
  const bool sameFile = now.known && now.info.dev == read.info.dev && now.info.ino == read.info.ino;
  if (sameFile && now.info.size == read.info.size && now.info.mtimeNs == read.info.mtimeNs && now.hash == read.hash)
    return {};
  // Our own save renames a new file into place, so another program's save
  // does too: a new file under the same name is a change, not another file.
  bool other = !sameFile && now.host != read.host;
  return {other ? DiskChange::OtherFile : DiskChange::Changed, now.host};
}

bool SaveShowingFailure(Console& con, const SavePlan& plan, const std::function<void()>& save) {
  try {
    save();
    return true;
  } catch (const Failure& e) {
    std::string name = e.file.empty() ? plan.target : e.file;
    ShowNotice(con, "Save failed: " + e.text, NoticeName(name));
    return false;
  }
}

}  // namespace qv
