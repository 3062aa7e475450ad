// The board's message areas for the tosser's comparison.
#include "commands/board_echoes.h"

#include <filesystem>
#include <system_error>

#include "commands/board_files.h"
#include "commands/ctl_survey.h"
#include "commands/form_commands.h"
#include "ctl/msgarea_ctl.h"
#include "files/dos_files.h"
#include "records/field_names.h"

namespace qv {

namespace {

// Turns the records of msgarea.ctl into a list of areas whose host paths can be compared with the
// tosser's. BoardEchoes reads the file and lets the codec of its form fill the list; EchoOf trims
// one record's values, and AddBoardEcho settles its names and path. HostPlaces remembers the
// directories it has resolved, so areas sharing one cost a single lookup. BoardPathFor goes the
// other way, from a host path to the board's own manner of writing.
bool IsSep(char c) { return c == '/' || c == '\\'; }

// Absolute, its links and dot parts resolved as far as it exists.
std::string Settled(const std::string& host) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(host.empty() ? "." : host, ec), ec);
  if (ec) return host;
  // One directory needs one spelling to compare equal, so "/a/b/" becomes "/a/b"; the root stays
  // "/".
  std::string out = p.native();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

Storage StorageOf(const MsgAreaRecord& rec) {
  std::string_view type = TrimTrailingBlanks(std::string_view(rec.Type.c, sizeof rec.Type.c));
  if (SameLetters(type, "Squish")) return Storage::Squish;
  if (SameLetters(type, "Jam")) return Storage::Jam;
  // A blank or unknown Type ends up here too.
  return Storage::Msg;
}

template <std::size_t W>
std::string Text(const TextField<W>& field) {
  return std::string(TrimTrailingBlanks(std::string_view(field.c, W)));
}

}  // namespace

BoardEcho EchoOf(const MsgAreaRecord& rec) {
  BoardEcho e;
  e.name = Text(rec.AreaName);
  e.tag = Text(rec.MsgName);
  e.path = Text(rec.Path);
  e.storage = StorageOf(rec);
  e.echo = rec.EchoMail.IsSet();
  e.net = rec.Matrix.IsSet();
  e.description = Text(rec.MsgInfo);
  e.renumDays = Text(rec.RenumDays);
  e.renumMax = Text(rec.RenumMax);
  return e;
}

void AddBoardEcho(BoardEchoList& out, HostPlaces& places, BoardEcho e, const std::string& fullName) {
  if (!fullName.empty()) {
    // The short name has to be kept before the next line overwrites it.
    if (e.tag.empty()) e.alias = e.name;
    e.name = fullName;
  }
  if (e.tag.empty()) e.tag = e.name;
  // boardDir must be set by now and end in its separator, as Resolve joins the two without adding
  // one.
  e.host = places.Resolve(e.path, out.boardDir);
  out.areas.push_back(std::move(e));
}

BoardEchoList BoardEchoes(const Config& cfg, HostPlaces& places) {
  BoardEchoList out;
  out.ctl = CtlDiskPath(cfg, "msgarea.ctl");
  MsgAreaList msgs;
  // Nothing is read into this list; PrivateWorkFiles needs both.
  FileAreaList files;
  PrivateWorkFiles work(msgs, files);
  std::span<const NamedField> names = MsgFieldNames();
  CtlSurvey survey("msgarea.ctl", names);
  ReadMsgAreaCtl(cfg, msgs, survey);
  survey.Finish();
  CommandsOf(msgs).import->echoes(cfg, msgs, survey, places, out);
  return out;
}

std::string HostPlaces::Resolve(const std::string& path, const std::string& from) {
  if (path.empty()) return "";
  std::string& whole = scratch_;
  if (path.size() >= 2 && path[1] == ':') {
    // Clearing bit 0x20 turns 'c' (0x63) into 'C' (0x43); Find refuses whatever is then no capital
    // letter.
    const std::string* root = drives_.Find(static_cast<char>(path[0] & ~0x20));
    if (!root) return "";
    whole.assign(*root).append("/").append(path, 2);
  } else if (IsSep(path[0])) {
    whole.assign(path);
  } else {
    whole.assign(from).append(path);
  }
  std::size_t end = whole.size();
  while (end > 1 && IsSep(whole[end - 1])) --end;
  // For "/max/Msg\Sales\" the search starts before the final separator, so dir is "/max/Msg\" and
  // leaf is "Sales".
  std::size_t cut = whole.find_last_of("/\\", end - 1);
  std::size_t leafAt = cut == std::string::npos ? 0 : cut + 1;
  std::string_view dir = std::string_view(whole).substr(0, leafAt);
  std::string_view leaf = std::string_view(whole).substr(leafAt, end - leafAt);
  // Areas come in runs of one directory: the last one answers most.
  if (!lastDir_ || lastDir_->first != dir) {
    auto it = dirs_.find(dir);
    // dir is a view into scratch_, which the next call overwrites, so the key is a copy.
    if (it == dirs_.end()) it = dirs_.emplace(std::string(dir), Settled(HostPath(dir))).first;
    // Entries of a std::map stay in place when others are added, so the pointer remains valid.
    lastDir_ = &*it;
  }
  const std::string& settled = lastDir_->second;
  if (leaf == "." || leaf == ".." || leaf.empty()) return Settled(settled + "/" + std::string(leaf));
  std::string out;
  out.reserve(settled.size() + 1 + leaf.size());
  out += settled == "/" ? "" : settled;
  out += '/';
  out += leaf;
  return out;
}

std::string DirectoryOf(const std::string& name) {
  std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string BoardPathFor(const BoardEchoList& board, const std::string& host, Storage storage) {
  int back = 0, forward = 0, ended = 0, open = 0;
  for (const BoardEcho& e : board.areas) {
    if (e.path.empty()) continue;
    back += e.path.find('\\') != std::string::npos;
    forward += e.path.find('/') != std::string::npos;
    if (e.storage == Storage::Msg) ++(IsSep(e.path.back()) ? ended : open);
  }
  // A tie, or a board without paths, gives '/'.
  char sep = back > forward ? '\\' : '/';
  std::string path = host;
  std::string dir = Settled(HostPath(board.boardDir));
  // The character after the prefix must be a separator, or "/maxold/x" would pass as lying inside
  // "/max". A host equal to the directory itself stays absolute.
  if (!dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
      (dir == "/" || path[dir.size()] == '/'))
    path = path.substr(dir == "/" ? 1 : dir.size() + 1);
  for (char& c : path)
    if (IsSep(c)) c = sep;
  if (storage == Storage::Msg && ended > open) path += sep;
  return path;
}

}  // namespace qv
