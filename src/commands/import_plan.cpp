// Deciding each echo of an import, and the paths of the new areas.
#include "commands/import_plan.h"

#include <map>
#include <set>

#include "commands/output_text.h"
#include "records/fields.h"
#include "records/msg_record.h"

namespace qv {

namespace {

constexpr std::size_t kDosNameLength = 8;
constexpr std::string_view kDosPunctuation = "!#$%&'()-@^_`{}~";
constexpr std::size_t kTagWidth = decltype(MsgAreaRecord::AreaName)::kWidth;
constexpr std::size_t kPathWidth = decltype(MsgAreaRecord::Path)::kWidth;

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Paths compared as DOS compares them: either separator, any case, with or
// without the final backslash.
std::string PathKey(std::string_view path) {
  std::string key = UpperAscii(path);
  for (char& c : key)
    if (c == '/') c = '\\';
  if (key.empty() || key.back() != '\\') key += '\\';
  return key;
}

bool HoldsControl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Why a tag cannot be an area name; "" when it can. Blanks cannot be in it:
// they end it.
std::string TagFault(std::string_view tag) {
  if (tag.empty()) return "no tag after the path";
  if (tag.size() > kTagWidth) return "the tag is longer than the " + std::to_string(kTagWidth) + " characters of AreaName";
  if (HoldsControl(tag)) return "the tag holds a control character";
  return "";
}

struct Planner {
  std::string base;                         // the default Path with its final backslash
  std::set<std::string> paths;              // PathKey of every path taken
  std::map<std::string, std::string> tags;  // a name in capitals -> where it is already
  int room;

  void Know(const std::string& name, std::string where) {
    if (!name.empty()) tags.emplace(UpperAscii(name), std::move(where));
  }

  // The first free name: the tag's, then with a number in its last places.
  std::string NewPath(const std::string& tag) {
    std::string name = DosNameOf(tag);
    std::string path = base + name + "\\";
    for (int n = 1; paths.count(PathKey(path)); ++n) {
      std::string digits = std::to_string(n);
      path = base + name.substr(0, kDosNameLength - digits.size()) + digits + "\\";
    }
    return path;
  }

  void Decide(ImportEntry& e, EchoListFormat format) {
    std::string fault = TagFault(e.echo.tag);
    if (!fault.empty()) {
      e.reason = fault;
      return;
    }
    if (auto it = tags.find(UpperAscii(e.echo.tag)); it != tags.end()) {
      e.outcome = ImportOutcome::Present;
      e.reason = it->second;
      return;
    }
    e.path = format == EchoListFormat::AreasBbs ? e.echo.path : NewPath(e.echo.tag);
    // It would reach the sysop's terminal from every later check and list.
    if (HoldsControl(e.path)) {
      e.reason = "the path holds a control character";
      return;
    }
    if (e.path.size() > kPathWidth) {
      e.reason = "its path " + e.path + " is longer than the " + std::to_string(kPathWidth) + " characters of Path";
      return;
    }
    if (room <= 0) {
      e.reason = "the list is full (at most " + std::to_string(kMaxAreas) + " areas)";
      return;
    }
    --room;
    e.outcome = ImportOutcome::Add;
    paths.insert(PathKey(e.path));
    Know(e.echo.tag, "listed before, at line " + std::to_string(e.echo.line));
  }
};

}  // namespace

int ImportPlan::Count(ImportOutcome o) const {
  int n = 0;
  for (const ImportEntry& e : entries) n += e.outcome == o;
  return n;
}

std::string DosNameOf(std::string_view tag) {
  std::string name;
  for (char c : UpperAscii(tag)) {
    if (name.size() == kDosNameLength) break;
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || kDosPunctuation.find(c) != std::string_view::npos;
    if (allowed) name += c;
  }
  return name.empty() ? "ECHO" : name;
}

ImportPlan PlanImport(std::span<const Echo> echoes, EchoListFormat format, std::span<const BoardArea> board,
                      const std::string& defaultPath, int areaCount) {
  Planner p{defaultPath, {}, {}, kMaxAreas - areaCount};
  if (!p.base.empty() && !IsSep(p.base.back())) p.base += '\\';
  for (const BoardArea& a : board) {
    if (!a.path.empty()) p.paths.insert(PathKey(a.path));
    std::string at = "area " + std::to_string(a.position) + " has it as ";
    p.Know(a.areaName, at + "AreaName " + a.areaName);
    p.Know(a.msgName, at + "MsgName " + a.msgName);
  }
  ImportPlan plan;
  for (const Echo& echo : echoes) {
    ImportEntry e;
    e.echo = echo;
    p.Decide(e, format);
    plan.entries.push_back(std::move(e));
  }
  return plan;
}

}  // namespace qv
