// Reading both sides and telling where they disagree.
#include "commands/tosser_check.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "base/failure.h"
#include "commands/output_text.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Turns a tosser's echo list and the board's message areas into findings grouped by the file they
// concern. ReadTosserSide fills a TosserSide with both readings and hands it to CompareSides,
// which adds the resolved paths and the matches. TosserFindings then reads that state without
// changing it, so it must come after the comparison. Matches refer to areas by index, so the area
// vectors must not be reordered or resized between the two steps.
std::string Shown(const std::string& cp437) { return ShownText(cp437); }

// The pointer may lead into the area's own string, so it holds only while the area lives
// unchanged; the callers copy it into a std::string at once.
const char* KeywordOf(const TosserArea& a) { return a.words.empty() ? "EchoArea" : a.words[0].text.c_str(); }

// How the list keeps an area's storage, in its own words.
std::string ListStorage(const TosserSide& side, const TosserArea& a) {
  const char* name = StorageName(a.storage);
  switch (side.list.format) {
    case TosserFormat::Squish: return std::string(name) + (a.storage == Storage::Squish ? " (-$)" : " (no -$)");
    case TosserFormat::AreasBbs: return std::string(name) + (a.storage == Storage::Squish ? " ($)" : " (no $)");
    case TosserFormat::Fidoconfig: return name;
  }
  return name;
}

// Findings are collected flat with a file index, because the vector they end up in is built only
// after the last one is known.
struct Placed {
  std::size_t file;  // the list's file, or the list's file count for msgarea.ctl
  Finding finding;
};

}  // namespace

// The index must be below the list's file count: msgarea.ctl's index, one past the list's files,
// is not valid here.
std::string TosserFileName(const TosserSide& side, std::size_t file) { return TerminalSafe(side.list.files[file].name); }

std::optional<TosserSide> ReadTosserSide(const Config& cfg, const DriveMap& drives,
                                         const std::optional<FoundTosserList>& named) {
  TosserSide side;
  if (named) {
    // found stays false on this branch, which tells a list given by the caller from one that was
    // searched for.
    side.named = *named;
  } else if (std::optional<FoundTosserList> found = FindTosserList(cfg.MaximusPath)) {
    side.named = *found;
    side.found = true;
  } else {
    // Nothing has been read at this point, so a board without a list returns before msgarea.ctl is
    // opened.
    return std::nullopt;
  }
  // The list itself: a missing or refused one is trouble, told as the
  // control files' are.
  TrustedTarget(side.named.name);
  std::string bytes = ReadDosFile(side.named.name);
  bool first = true;
  // The first call is answered with the bytes already read, whatever name it passes; later calls,
  // for includes, go to ReadTosserFile.
  side.list = ReadTosserList(side.named.format, side.named.name, [&](const std::string& name) {
    if (!first) return ReadTosserFile(name);
    first = false;  // the list named is read first, and only once
    return std::optional<std::string>(std::move(bytes));
  });
  // One HostPlaces serves both sides, so their paths are resolved under the same drive map and can
  // be compared.
  HostPlaces places(drives);
  side.board = BoardEchoes(cfg, places);
  CompareSides(side, places);
  return side;
}

void CompareSides(TosserSide& side, HostPlaces& places) {
  // The list's relative paths, its includes' too, from the list's own directory.
  const std::string from = DirectoryOf(side.list.files[0].name);
  // hosts runs parallel to list.areas: a passthrough area gets an empty entry to keep the indexes
  // aligned, and clearing first lets the comparison be run again on the same side.
  side.hosts.clear();
  for (const TosserArea& a : side.list.areas) side.hosts.push_back(a.passthrough ? "" : places.Resolve(a.path, from));
  side.matches = CompareWithTosser(side.board.areas, side.list, side.hosts);
}

std::vector<CheckedFile> TosserFindings(const TosserSide& side, const char* kind) {
  // The index msgarea.ctl takes after the list's files: a list with two includes has files 0 to 2,
  // so ctl is 3.
  const std::size_t ctl = side.list.files.size();
  std::vector<Placed> placed;
  auto at = [&](const TosserArea& a) { return TosserFileName(side, a.file) + ":" + std::to_string(a.line); };
  auto add = [&](std::size_t file, int line, const char* k, std::string message, bool note = false) {
    placed.push_back({file, {line, kind ? kind : k, std::move(message), note}});
  };
  const char* listName = TosserFormatName(side.list.format);
  for (const TosserProblem& p : side.list.problems) add(p.file, p.line, "list", p.what);
  for (const TosserMatch& m : side.matches) {
    // A negative index means that side has no area in the match. Each case below dereferences just
    // the pointers its mismatch needs, so a new case must make sure its side is set: NoArea has
    // only a to go by, NotCarried only e.
    const TosserArea* a = m.tosser >= 0 ? &side.list.areas[static_cast<std::size_t>(m.tosser)] : nullptr;
    const BoardEcho* e = m.board >= 0 ? &side.board.areas[static_cast<std::size_t>(m.board)] : nullptr;
    switch (m.what) {
      case TosserMismatch::NoArea:
        add(a->file, a->line, "no-area", "echo " + Shown(a->tag) + " has no message area of its tag");
        break;
      case TosserMismatch::NotCarried:
        add(ctl, e->tagLine, "not-carried",
            "echo area " + Shown(e->tag) + " is not carried by the tosser (" + listName + " has no echo of its tag)");
        break;
      case TosserMismatch::Path:
        add(ctl, e->pathLine, "path",
            Shown(e->tag) + ": Path " + Shown(e->path) + " lies at " + TerminalSafe(e->host) + ", but " + at(*a) +
                " keeps it at " + TerminalSafe(side.hosts[static_cast<std::size_t>(m.tosser)]));
        break;
      case TosserMismatch::Storage:
        add(ctl, e->styleLine, "storage",
            Shown(e->tag) + ": the area is " + StorageName(e->storage) + ", but " + at(*a) + " keeps it as " +
                ListStorage(side, *a));
        break;
      case TosserMismatch::NotEcho:
        add(ctl, e->line, "not-echo",
            Shown(e->tag) + ": " + at(*a) + " carries it as an echo, but the area is no echo area (Style Echo, "
                                            "EchoMail)");
        break;
      case TosserMismatch::Passthrough:
        add(a->file, a->line, "passthrough",
            "echo " + Shown(a->tag) + " passes through the tosser without a base, yet has a message area (" +
                side.board.ctl + ":" + std::to_string(e->line) + ")",
            true);
        break;
      case TosserMismatch::BoardTwice: {
        // For this mismatch other indexes the board's areas; in TosserTwice and TagTwice it
        // indexes the list's.
        const BoardEcho& first = side.board.areas[static_cast<std::size_t>(m.other)];
        add(ctl, e->pathLine, "shared-path",
            Shown(e->tag) + ": Path " + Shown(e->path) + " is the place of " + Shown(first.tag) + " too (line " +
                std::to_string(first.pathLine) + ")");
        break;
      }
      case TosserMismatch::TosserTwice: {
        const TosserArea& first = side.list.areas[static_cast<std::size_t>(m.other)];
        add(a->file, a->line, "shared-path",
            std::string(KeywordOf(*a)) + " " + Shown(a->tag) + ": " + Shown(a->path) + " is the place of " +
                Shown(first.tag) + " too (" + at(first) + ")");
        break;
      }
      case TosserMismatch::Purge: {
        // Gives an empty string when either side sets no value or both texts are equal, so only a
        // real difference is named: 30 on the board and 14 in the list give "days 30 against 14".
        auto both = [](const char* what, const std::string& board, const std::string& list) {
          return board.empty() || list.empty() || board == list ? std::string()
                                                                : std::string(what) + " " + board + " against " + list;
        };
        std::string days = both("days", e->renumDays, a->purgeDays), most = both("messages", e->renumMax, a->purgeMax);
        add(ctl, e->line, "purge",
            Shown(e->tag) + ": the area's Renum and " + at(*a) + "'s purge differ (" + days +
                (days.empty() || most.empty() ? "" : ", ") + most + ")",
            true);
        break;
      }
      case TosserMismatch::TagTwice: {
        const TosserArea& first = side.list.areas[static_cast<std::size_t>(m.other)];
        add(a->file, a->line, "tag-twice",
            std::string(KeywordOf(*a)) + " " + Shown(a->tag) + " again: the tosser reads the first, at " + at(first));
        break;
      }
    }
  }
  // Paths on a drive no --drive places are not compared: told once a drive
  // and side, where first met.
  auto driveNotes = [&](std::size_t n, auto path, auto host, auto place) {
    std::array<int, 26> count{};
    std::array<std::pair<std::size_t, int>, 26> first{};
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& p = path(i);
      // A path counts here only if it has a drive prefix and did not resolve to a host path.
      if (p.size() < 2 || p[1] != ':' || !host(i).empty()) continue;
      // Clearing bit 0x20 folds lower case to upper, 'c' (0x63) to 'C' (0x43). The range check
      // after it keeps the array index within 0 to 25.
      char d = static_cast<char>(p[0] & ~0x20);
      if (d < 'A' || d > 'Z') continue;
      auto k = static_cast<std::size_t>(d - 'A');
      // The old count is tested before it grows, so the place is kept from the first path on the
      // drive and later ones only add to the count.
      if (!count[k]++) first[k] = place(i);
    }
    for (std::size_t k = 0; k < count.size(); ++k)
      if (count[k]) {
        char d = static_cast<char>('A' + k);
        add(first[k].first, first[k].second, "not-compared",
            Counted(count[k], "path", "paths") + " on drive " + d + ": not compared: give --drive " + d + "=DIR",
            true);
      }
  };
  // The board and the list are walked separately, so a drive unplaced on both sides is noted
  // twice, once in each side's file.
  driveNotes(
      side.board.areas.size(), [&](std::size_t i) -> const std::string& { return side.board.areas[i].path; },
      [&](std::size_t i) -> const std::string& { return side.board.areas[i].host; },
      [&](std::size_t i) { return std::pair<std::size_t, int>(ctl, side.board.areas[i].pathLine); });
  driveNotes(
      side.list.areas.size(),
      [&](std::size_t i) -> const std::string& {
        // Static because the lambda returns a reference: a temporary empty string would be gone
        // before the caller looked at it.
        static const std::string kNoBase;  // a passthrough echo's path names no base
        return side.list.areas[i].passthrough ? kNoBase : side.list.areas[i].path;
      },
      [&](std::size_t i) -> const std::string& { return side.hosts[i]; },
      [&](std::size_t i) { return std::pair<std::size_t, int>(side.list.areas[i].file, side.list.areas[i].line); });

  std::vector<CheckedFile> files(ctl + 1);
  for (std::size_t f = 0; f < ctl; ++f) {
    files[f].path = TosserFileName(side, f);
    files[f].role = f == 0 ? FileRole::Tosser : FileRole::Other;
    files[f].lines = static_cast<int>(side.list.files[f].lines.size());
  }
  // Echoes from included files are counted here too, so the first file carries the total for the
  // whole list.
  files[0].areas = static_cast<int>(std::count_if(side.list.areas.begin(), side.list.areas.end(),
                                                  [](const TosserArea& a) { return a.kind == TosserKind::Echo; }));
  files[ctl].path = TerminalSafe(side.board.ctl);
  files[ctl].areas = static_cast<int>(side.board.areas.size());
  files[ctl].laterSyntax = side.board.later;
  files[ctl].lines = side.board.lines;
  for (Placed& p : placed) files[p.file].findings.push_back(std::move(p.finding));
  // The stable sort keeps findings on one line in the order they were added: the list's problems,
  // then mismatches, then drive notes.
  for (CheckedFile& f : files)
    std::stable_sort(f.findings.begin(), f.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return files;
}

std::string TosserListPlaces(const Config& cfg) {
  std::string out;
  for (const std::string& d : TosserListDirs(cfg.MaximusPath)) {
    // An empty directory is shown as "." so that the message does not have a blank between its
    // commas.
    std::string shown = d.empty() ? "." : HostPath(d);
    out += (out.empty() ? "" : ", ") + TerminalSafe(shown);
  }
  return out;
}

}  // namespace qv
