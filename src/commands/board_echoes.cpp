// The board's message areas for the tosser's comparison.
#include "commands/board_echoes.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "commands/board_files.h"
#include "commands/ctl_survey.h"
#include "commands/later_ctl.h"
#include "ctl/later_tables.h"
#include "ctl/msgarea_ctl.h"
#include "files/dos_files.h"
#include "records/field_names.h"

namespace qv {

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

// Absolute, its links and dot parts resolved as far as it exists.
std::string Settled(const std::string& host) {
  if (host.empty()) return host;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(host, ec), ec);
  if (ec) return host;
  std::string out = p.native();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

Storage StorageOf(const MsgAreaRecord& rec) {
  const std::string field = rec.Type.Get();
  std::string_view type = TrimTrailingBlanks(field);
  if (SameLetters(type, "Squish")) return Storage::Squish;
  if (SameLetters(type, "Jam")) return Storage::Jam;
  return Storage::Msg;
}

std::string Text(std::string_view field) { return std::string(TrimTrailingBlanks(field)); }

std::string HostOf(const std::string& path, const std::string& from, const DriveMap& drives) {
  if (path.empty()) return "";
  ResolvedPath r = ResolveBoardPath(path, from, drives, PathKind::Directory);
  return r.state == PathState::NotChecked ? "" : Settled(r.host);
}

BoardEcho EchoOf(const MsgAreaRecord& rec) {
  BoardEcho e;
  e.name = Text(rec.AreaName.Get());
  e.tag = Text(rec.MsgName.Get());
  e.path = Text(rec.Path.Get());
  e.storage = StorageOf(rec);
  e.echo = rec.EchoMail.IsSet();
  e.net = rec.Matrix.IsSet();
  e.description = Text(rec.MsgInfo.Get());
  return e;
}

void ReadLater(const LaterDocument& doc, BoardEchoList& out, const DriveMap& drives) {
  const later::FormWords& form = later::WordsOf(doc.kind);
  for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
    const LaterBlock& block = doc.blocks[b];
    BoardEcho e = EchoOf(LaterMsgRecord(doc, b));
    for (const LaterWholeValue& w : LaterLongValues(doc, b)) {
      if (w.field.offset == QV_MSG_FIELD(Path).offset) e.path = w.value;
      if (w.field.offset == QV_MSG_FIELD(MsgName).offset) e.tag = w.value;
      if (w.field.offset == QV_MSG_FIELD(AreaName).offset) e.name = w.value;
    }
    const std::string& division = LaterDivision(doc, b);
    if (!division.empty()) e.name = division + "." + e.name;
    if (e.tag.empty()) e.tag = e.name;
    e.line = e.tagLine = e.pathLine = e.styleLine = static_cast<int>(block.first + 1);
    for (const LaterValueLine& v : block.values) {
      std::uint16_t offset = form.rows[v.row].field.offset;
      if (offset == QV_MSG_FIELD(Path).offset) e.pathLine = static_cast<int>(v.line + 1);
      if (offset == QV_MSG_FIELD(MsgName).offset) e.tagLine = static_cast<int>(v.line + 1);
    }
    if (block.styleLine >= 0) e.styleLine = block.styleLine + 1;
    e.host = HostOf(e.path, out.boardDir, drives);
    out.areas.push_back(std::move(e));
  }
}

}  // namespace

BoardEchoList BoardEchoes(const Config& cfg, const DriveMap& drives) {
  BoardEchoList out;
  out.ctl = CtlDiskPath(cfg, "msgarea.ctl");
  if (std::optional<LaterDocument> doc = ReadLaterDocument(cfg, "msgarea.ctl", LaterKind::Msg)) {
    out.later = true;
    out.boardDir = BoardDirectory(cfg.MaximusPath);
    ReadLater(*doc, out, drives);
    return out;
  }
  out.boardDir = cfg.MaximusPath;
  MsgAreaList msgs;
  FileAreaList files;
  PrivateWorkFiles work(msgs, files);
  std::span<const NamedField> names = MsgFieldNames();
  CtlSurvey survey("msgarea.ctl", names);
  ReadMsgAreaCtl(cfg, msgs, survey);
  survey.Finish();
  auto lineOf = [&](int n, const char* field, int otherwise) {
    int line = survey.FieldLine(n, NamedFieldIndex(names, field));
    return line > 0 ? line : otherwise;
  };
  for (int n = 1; n <= msgs.count; ++n) {
    LoadRecord(msgs, n);
    if (msgs.buffer.AreaNum.Get() <= 0) continue;
    BoardEcho e = EchoOf(msgs.buffer);
    if (e.tag.empty()) e.tag = e.name;
    e.line = survey.FieldLine(n, 0);
    e.tagLine = lineOf(n, "MsgName", e.line);
    e.pathLine = lineOf(n, "Path", e.line);
    e.styleLine = lineOf(n, "Type", e.line);
    e.host = HostOf(e.path, out.boardDir, drives);
    out.areas.push_back(std::move(e));
  }
  return out;
}

std::string TosserHost(const std::string& path, const std::string& listFile, const DriveMap& drives) {
  if (path.empty()) return "";
  if (path.size() >= 2 && path[1] == ':') {
    char letter = static_cast<char>(path[0] & ~0x20);
    const std::string* root = drives.Find(letter);
    return root ? Settled(HostPath(*root + "/" + path.substr(2))) : "";
  }
  return Settled(HostPath(IncludedName(listFile, path)));
}

std::string BoardPathFor(const BoardEchoList& board, const std::string& host, Storage storage) {
  int back = 0, forward = 0, ended = 0, open = 0;
  for (const BoardEcho& e : board.areas) {
    if (e.path.empty()) continue;
    back += e.path.find('\\') != std::string::npos;
    forward += e.path.find('/') != std::string::npos;
    if (e.storage == Storage::Msg) ++(IsSep(e.path.back()) ? ended : open);
  }
  char sep = back > forward ? '\\' : '/';
  std::string path = host;
  std::string dir = Settled(HostPath(board.boardDir.empty() ? "." : board.boardDir));
  if (!dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
      (dir == "/" || path[dir.size()] == '/'))
    path = path.substr(dir == "/" ? 1 : dir.size() + 1);
  for (char& c : path)
    if (IsSep(c)) c = sep;
  if (storage == Storage::Msg && ended > open) path += sep;
  return path;
}

}  // namespace qv
