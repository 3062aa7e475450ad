// The plan of an import over a small board and an echo list, both from the
// input: a control byte, then the board up to the first zero byte (its
// first line the default Path, then up to eight areas as
// "AreaName|MsgName|Path", each cut to its field and its trailing blanks
// dropped, as the import reads them from the records), then the echo list.
// The control byte picks the list's form (bit 0: forced, bit 1: AREAS.BBS,
// else guessed) and, with bit 2, a list that is full but for bits 3-7.
//
// Held: one entry per echo, in order, each with its echo; an added echo's
// tag fits AreaName, holds no control character and is no name the board or
// an earlier added echo has (in any case), its Path fits the field, and a
// .NA echo's Path is the default Path's directory and a DOS name of at
// most 8 characters (the default's final separator after it when it has
// one), unique among the board's paths and the other
// new ones (a Unix-style default Path: the whole tag, its case kept); an
// AREAS.BBS echo keeps its own path; no more are added than
// the list has room for; present and skipped entries say why.
#include <set>
#include <string>
#include <vector>

#include "commands/echo_list.h"
#include "commands/import_plan.h"
#include "commands/output_text.h"
#include "ctl/ctl_lines.h"
#include "fuzz_support.h"
#include "records/fields.h"
#include "records/msg_record.h"

namespace {

using qv::BoardArea;
using qv::EchoListFormat;
using qv::ImportOutcome;

constexpr std::size_t kNameWidth = decltype(qv::MsgAreaRecord::AreaName)::kWidth;
constexpr std::size_t kMsgNameWidth = decltype(qv::MsgAreaRecord::MsgName)::kWidth;
constexpr std::size_t kPathWidth = decltype(qv::MsgAreaRecord::Path)::kWidth;
constexpr std::size_t kMaxBoardAreas = 8;

std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    std::size_t end = text.find(sep, at);
    parts.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

// A field as a record gives it back: at most its width, no trailing blanks.
std::string AsField(std::string_view text, std::size_t width) {
  return std::string(qv::TrimTrailingBlanks(text.substr(0, width)));
}

// The echo list as the import splits its file: LF ends a line, a CR before
// it goes, an empty last piece is no line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines = Split(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  for (std::string& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  return lines;
}

// Two paths name one directory: either separator, any case, the final
// backslash or none.
std::string PathKey(std::string_view path) {
  std::string key = qv::UpperAscii(path);
  for (char& c : key)
    if (c == '/') c = '\\';
  if (key.empty() || key.back() != '\\') key += '\\';
  return key;
}

bool IsDosNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// As the editor's add makes an area of the default Path: a base (or
// directory) of its own in the default Path's directory, which is all of it
// when it ends in either separator and up to the last one otherwise; a
// final separator, the default's own, only where the default has one. The
// name is a DOS name, or on a Unix-style board the tag with nothing in it
// that separates.
void CheckNewPath(const std::string& path, const std::string& defaultPath, const std::string& tag) {
  const std::size_t last = defaultPath.find_last_of("\\/");
  const std::string dir = last == std::string::npos ? "" : defaultPath.substr(0, last + 1);
  const bool directory = !defaultPath.empty() && (defaultPath.back() == '\\' || defaultPath.back() == '/');
  QV_FUZZ_CHECK(path.starts_with(dir), "a new Path starts with the default Path's directory");
  std::string_view name = std::string_view(path).substr(dir.size());
  if (directory) {
    QV_FUZZ_CHECK(!name.empty() && name.back() == defaultPath.back(), "a new Path ends as the default Path does");
    name.remove_suffix(1);
  }
  QV_FUZZ_CHECK(!name.empty(), "a new name is not empty");
  QV_FUZZ_CHECK(name.find_first_of("\\/") == std::string_view::npos, "a new name is one level, no separator in it");
  if (qv::UnixStylePath(defaultPath)) {
    QV_FUZZ_CHECK(name.starts_with(qv::FileNameOf(tag)), "a Unix-style name is the whole tag");
    QV_FUZZ_CHECK(name[0] != '.', "a Unix-style name is never hidden, . or ..");
    return;
  }
  QV_FUZZ_CHECK(name.size() <= 8, "a new directory name has 1 to 8 characters");
  for (char c : name) QV_FUZZ_CHECK(IsDosNameChar(c), "a new directory name holds only what DOS allows");
}

struct Input {
  EchoListFormat format = EchoListFormat::Na;
  int areaCount = 0;
  std::string defaultPath;
  std::vector<BoardArea> board;
  std::vector<qv::Echo> echoes;
};

Input Read(std::string_view bytes) {
  Input in;
  unsigned char control = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(bytes.empty() ? 0 : 1);
  std::size_t zero = bytes.find('\0');
  std::vector<std::string> boardLines = Lines(bytes.substr(0, zero));
  std::string_view list = zero == std::string_view::npos ? std::string_view() : bytes.substr(zero + 1);
  if (!boardLines.empty()) in.defaultPath = AsField(boardLines[0], kPathWidth);
  for (std::size_t i = 1; i < boardLines.size() && in.board.size() < kMaxBoardAreas; ++i) {
    std::vector<std::string> f = Split(boardLines[i], '|');
    f.resize(3);
    in.board.push_back({static_cast<int>(i), AsField(f[0], kNameWidth), AsField(f[1], kMsgNameWidth),
                        AsField(f[2], kPathWidth)});
  }
  in.areaCount = control & 4 ? qv::kMaxAreas - (control >> 3) : static_cast<int>(in.board.size());
  std::vector<std::string> listLines = Lines(list);
  in.format = !(control & 1) ? qv::GuessEchoListFormat(listLines)
              : control & 2  ? EchoListFormat::AreasBbs
                             : EchoListFormat::Na;
  in.echoes = qv::ParseEchoList(listLines, in.format);
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input in = Read(qv::fuzz::Bytes(data, size));
  qv::ImportForm form;
  form.wholeTagNames = qv::UnixStylePath(in.defaultPath);
  const qv::ImportPlan plan = qv::PlanImport(in.echoes, in.format, in.board, in.defaultPath, in.areaCount, form);
  QV_FUZZ_CHECK(plan.entries.size() == in.echoes.size(), "one entry per echo");

  std::set<std::string> names, paths;  // names in capitals; PathKey of every path taken
  for (const BoardArea& a : in.board) {
    if (!a.areaName.empty()) names.insert(qv::UpperAscii(a.areaName));
    if (!a.msgName.empty()) names.insert(qv::UpperAscii(a.msgName));
    if (!a.path.empty()) paths.insert(PathKey(a.path));
  }
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    const qv::ImportEntry& e = plan.entries[i];
    QV_FUZZ_CHECK(e.echo.line == in.echoes[i].line && e.echo.tag == in.echoes[i].tag, "entries keep list order");
    if (e.outcome != ImportOutcome::Add) {
      QV_FUZZ_CHECK(!e.reason.empty(), "an echo not added says why");
      bool known = names.count(qv::UpperAscii(e.echo.tag)) > 0;
      QV_FUZZ_CHECK(e.outcome != ImportOutcome::Present || known, "an echo present has a name already there");
      continue;
    }
    const std::string& tag = e.echo.tag;
    QV_FUZZ_CHECK(!tag.empty() && tag.size() <= kNameWidth, "an added tag fits AreaName");
    for (unsigned char c : tag) QV_FUZZ_CHECK(c >= 0x20 && c != 0x7F, "an added tag holds no control character");
    QV_FUZZ_CHECK(names.insert(qv::UpperAscii(tag)).second, "an added tag is no name already there");
    QV_FUZZ_CHECK(e.path.size() <= kPathWidth, "an added Path fits its field");
    if (in.format == EchoListFormat::AreasBbs) {
      QV_FUZZ_CHECK(e.path == e.echo.path, "an AREAS.BBS echo keeps its path");
    } else {
      CheckNewPath(e.path, in.defaultPath, tag);
      QV_FUZZ_CHECK(paths.insert(PathKey(e.path)).second, "a new Path is no path already taken");
    }
  }
  QV_FUZZ_CHECK(plan.Count(ImportOutcome::Add) <= std::max(0, qv::kMaxAreas - in.areaCount),
                "no more are added than the list has room for");
  return 0;
}
