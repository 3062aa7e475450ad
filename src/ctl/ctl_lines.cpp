// The shared line rules and save of the control files.
#include "ctl/ctl_lines.h"

#include "base/failure.h"
#include "files/dir_lock.h"

namespace qv {

namespace {

// Every line of a start goes through here a few times: the few characters
// of a test are compared in place, without a length counted or a search
// called for each.
bool Holds(const CharTest& t, std::string_view line) {
  if (t.pos == 0) return true;
  if (line.size() < t.pos) return false;
  const char c = line[t.pos - 1];
  for (const char* k = t.chars; *k; ++k)
    if (*k == c) return true;
  return false;
}

}  // namespace

const LineRule& FindRule(std::span<const LineRule> rules, std::string_view line, std::size_t from) {
  // The rules of one first character stand together: once their first test
  // fails, the others of the run are passed over unread.
  const char* failed = nullptr;
  for (const LineRule& r : rules.subspan(from)) {
    if (failed && r.tests[0].chars == failed) continue;
    if (!Holds(r.tests[0], line)) {
      failed = r.tests[0].pos == 1 ? r.tests[0].chars : nullptr;
      continue;
    }
    if (Holds(r.tests[1], line) && Holds(r.tests[2], line)) return r;
  }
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
  std::vector<DirectoryLock> board = DirectoryLock::TakeBoardOf(maximusPath, {plan.target});
  read = SaveWithBackup(plan, [&](DosFile& f) {
    ChunkWriter w(f);
    write(w);
    w.Drain();
  });
}

SaveConcern CtlSaveConcern(const SavePlan& plan, const FileIdentity& read) {
  if (!read.known) return {};
  FileIdentity now = IdentifyFile(plan.target);
  const bool sameFile = now.known && now.status.dev == read.status.dev && now.status.ino == read.status.ino;
  if (sameFile && now.status.size == read.status.size && now.status.mtimeNs == read.status.mtimeNs && now.hash == read.hash)
    return {};
  // Our own save renames a new file into place, so another program's save
  // does too: a new file under the same name is a change, not another file.
  bool other = !sameFile && now.host != read.host;
  return {other ? DiskChange::OtherFile : DiskChange::Changed, now.host};
}

}  // namespace qv
