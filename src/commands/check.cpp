// quorvel check: reads the board as the editor's start does and tells, in
// the compiler form, what the start would report and what it does not.
#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <map>
#include <optional>
#include <type_traits>

#include "base/cp437.h"
#include "base/failure.h"
#include "commands/access_check.h"
#include "commands/board_files.h"
#include "commands/board_paths.h"
#include "commands/check_files.h"
#include "commands/check_report.h"
#include "commands/commands.h"
#include "commands/form_commands.h"
#include "commands/output_text.h"
#include "commands/tosser_check.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"

namespace qv {

namespace {

// Gathers findings in one CheckedFile per source, sorts them by line, prints them as text or JSON
// and derives the exit status from them. RunCheckCommand settles the --drive options, then checks
// quorvel.cfg, and only if that passes reads the control files, the tosser's list and stray files.
// Slots 0, 1 and 2 of its list belong to quorvel.cfg, msgarea.ctl and filearea.ctl. BoardCheck
// carries the state shared by both control files, above all the tally of paths on drives without a
// directory.
constexpr OptionRow kCheckOptions[] = {
    {"json", '\0', nullptr, false, "print the findings as one JSON document"},
    {"drive", '\0', "X=DIR", false,
     "look for the paths on drive X: in DIR, as\n--drive C=/srv/dos/c; give it once per drive"},
    {"no-tosser", '\0', nullptr, false, "leave out what 'quorvel tosser' finds"},
};

// The field's name as the finding prints it, and what kind of thing its path must lead to.
struct PathField {
  const char* name;
  PathKind kind;
};


// Paths on drives without --drive: told once per drive, where first met.
struct DriveNote {
  // 0 means that no path on this drive was met, and then file is null.
  int paths = 0;
  // Points into RunCheckCommand's list of files, which must not grow while this is in use.
  CheckedFile* file = nullptr;
  int line = 0;
};

struct BoardCheck {
  const Config& cfg;
  const DriveMap& drives;
  // Indexed by drive letter, 0 for A to 25 for Z, as is lost.
  std::array<DriveNote, 26> notes{};
  std::array<bool, 26> lost{};  // given by --drive, but no directory there
  // Also null when access.ctl could not be read.
  const AccessLevels* access = nullptr;  // the board's access.ctl, when it has one
};

std::string Quoted(std::string_view cp437) { return "\"" + ShownText(cp437) + "\""; }

// from: where a relative path is taken from, ending in its separator.
void CheckPath(BoardCheck& bc, CheckedFile& file, const PathField& p, const std::string& value, int line,
               const std::string& from) {
  ResolvedPath r = ResolveBoardPath(value, from, bc.drives, p.kind);
  if (r.state == PathState::NotChecked) {
    DriveNote& n = bc.notes[static_cast<std::size_t>(r.drive - 'A')];
    if (!n.paths++) n = {1, &file, line};
  } else if (r.state == PathState::NoBaseYet) {
    // The closing true marks a note, which does not affect the exit status.
    file.findings.push_back({line, "no-base-yet",
                             std::string(p.name) + " " + Quoted(value) +
                                 ": the Squish base has no files yet; Maximus makes them when the area is first used",
                             true});
  } else if (r.state == PathState::Missing && p.kind == PathKind::SquishBase && !value.empty() &&
             value.back() != '\\' && value.back() != '/') {
    // ResolveBoardPath has cut r.host down to the base's directory here, so that is the name shown
    // as looked for.
    file.findings.push_back({line, "missing",
                             std::string(p.name) + " " + Quoted(value) + ": the directory of its Squish base does " +
                                 "not exist (looked for " + TerminalSafe(r.host) + ")"});
  } else if (r.state == PathState::Missing) {
    // A Squish path written with a final separator comes here as well and is worded as a
    // directory.
    file.findings.push_back({line, "missing",
                             std::string(p.name) + (p.kind == PathKind::File ? " file " : " directory ") +
                                 Quoted(value) + " does not exist (looked for " + TerminalSafe(r.host) + ")"});
  }
}

// Read as the editor reads it, then checked as the codec of its form checks.
template <class Record, class Read>
void CheckCtl(BoardCheck& bc, CheckedFile& file, AreaList<Record>& list, const char* bareName,
              std::span<const NamedField> names, Read read) {
  file.path = TerminalSafe(CtlDiskPath(bc.cfg, bareName));
  CtlSurvey survey(bareName, names);
  read(survey);
  // The survey collects while the reader runs, so it is finished after the read and before the
  // checks that use it.
  survey.Finish();
  // The codec knows which fields hold paths and on which lines; this hands each one back to
  // CheckPath with the file it belongs to.
  PathLook look{bc.drives, [&](const char* field, PathKind kind, const std::string& value, int line,
                               const std::string& from) { CheckPath(bc, file, {field, kind}, value, line, from); }};
  CommandsOf(list).check(bc.cfg, bareName, list, survey, look, file);
  CheckAccess(CommandsOf(list).access(list, survey), bc.access, file);
}

void AddDriveNotes(BoardCheck& bc) {
  for (std::size_t d = 0; d < bc.notes.size(); ++d) {
    const DriveNote& n = bc.notes[d];
    if (!n.paths) continue;
    char letter = static_cast<char>('A' + d);
    // A lost drive did have its option, so asking the sysop for --drive again would mislead.
    std::string why = bc.lost[d] ? std::string("the directory --drive gives for it does not exist")
                                 : std::string("give --drive ") + letter + "=DIR to check them";
    // The note goes to the file and line where the drive was first met, so both control files
    // together yield one note per drive.
    n.file->findings.push_back(
        {n.line, "not-checked", Counted(n.paths, "path", "paths") + " on drive " + letter + ": not checked: " + why,
         true});
  }
}

// What `quorvel tosser` finds, when the board keeps a tosser's list: those
// about msgarea.ctl go with its own, the list's files after the others.
void AddTosserFindings(const Config& cfg, const DriveMap& drives, std::vector<CheckedFile>& files) {
  std::vector<CheckedFile> found;
  try {
    std::optional<TosserSide> side = ReadTosserSide(cfg, drives, std::nullopt);
    // A board without a tosser's list adds nothing.
    if (!side) return;
    found = TosserFindings(*side, "tosser");
  } catch (const Failure& f) {
    // The list is looked up again only to name the file that failed; without one the finding
    // stands under "tosser".
    std::optional<FoundTosserList> list = FindTosserList(cfg.MaximusPath);
    CheckedFile file;
    file.path = list ? TerminalSafe(list->name) : "tosser";
    file.role = FileRole::Other;
    // Being a finding and not a failure, this leaves the rest of the check to be printed.
    file.findings.push_back({0, "tosser", "the tosser's list cannot be read: " + FailureMessage(f)});
    files.push_back(std::move(file));
    return;
  }
  // Relies on TosserFindings putting the entry for msgarea.ctl last.
  CheckedFile& ctl = found.back();
  files[1].findings.insert(files[1].findings.end(), ctl.findings.begin(), ctl.findings.end());
  // Its findings now stand in slot 1, so the entry goes, or msgarea.ctl would be listed twice.
  found.pop_back();
  files.insert(files.end(), found.begin(), found.end());
}

void SortByLine(std::vector<CheckedFile>& files) {
  for (CheckedFile& f : files)
    std::stable_sort(f.findings.begin(), f.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

bool IsDirectory(const std::string& dir) {
  std::error_code ec;
  // With an error code given, a path that cannot be looked at counts as no directory instead of
  // throwing.
  return std::filesystem::is_directory(dir, ec);
}

// The --drive options, the last one given for a drive counting; a
// directory that is not there is noted, and its drive's paths are left
// unchecked as without the option.
bool ReadDrives(const CommandCall& c, DriveMap& drives, std::array<bool, 26>& lost, std::vector<CheckedFile>& notes) {
  std::array<std::string, 26> given;
  for (const std::string& d : c.args.Values("drive")) {
    // The throwaway map only tests the form; the real one is filled below, once the last option
    // for each drive is known.
    if (!DriveMap().Add(d)) return false;
    // "c=/a" goes to index 2, and a later "C=/b" replaces it, so /a is not even looked for.
    given[static_cast<std::size_t>(UpperAscii(d.substr(0, 1))[0] - 'A')] = d;
  }
  for (std::size_t n = 0; n < given.size(); ++n) {
    const std::string& d = given[n];
    if (d.empty()) continue;
    std::string dir = d.substr(2);
    if (IsDirectory(dir)) {
      drives.Add(d);
      continue;
    }
    // The drive stays out of the map, so ResolveBoardPath answers NotChecked for its paths, and
    // this flag gives AddDriveNotes the reason.
    lost[n] = true;
    CheckedFile f;
    f.path = "--drive " + d;
    f.role = FileRole::Other;
    f.findings.push_back({0, "no-drive",
                          "no directory " + dir + " exists: the paths on drive " + static_cast<char>('A' + n) +
                              ": are not checked",
                          true});
    notes.push_back(std::move(f));
  }
  return true;
}

int RunCheckCommand(const CommandCall& c) {
  DriveMap drives;
  std::array<bool, 26> lost{};
  std::vector<CheckedFile> driveNotes;
  // A malformed option ends the run before any file is read.
  if (!ReadDrives(c, drives, lost, driveNotes)) return c.UsageError("option '--drive' wants X=DIR, as C=/srv/dos/c");

  std::vector<CheckedFile> files(3);  // not resized before the drive notes are added: they point into it
  try {
    if (!CheckConfigurationFile(files[0])) {
      files.resize(1);  // the editor stops there, before any control file
    } else {
      Config cfg;
      ReadBoardConfiguration(cfg);
      MsgAreaList msgs;
      FileAreaList fileAreas;
      PrivateWorkFiles work(msgs, fileAreas);
      BoardCheck bc{cfg, drives};
      bc.lost = lost;
      std::optional<AccessLevels> access;
      try {
        access = ReadAccessLevels(cfg);
      } catch (const Failure& f) {
        // The areas are checked all the same, but for the levels.
        CheckedFile unread;
        unread.path = TerminalSafe(CtlDiskPath(cfg, "access.ctl"));
        unread.role = FileRole::Other;
        unread.findings.push_back({0, "unreadable", FailureMessage(f) + ": the access levels were not checked", true});
        // Kept with the drive notes because the list of files must not grow yet.
        driveNotes.push_back(std::move(unread));
      }
      // Points into the optional above, which lives until both control files are checked.
      bc.access = access ? &*access : nullptr;
      CheckCtl(bc, files[1], msgs, "msgarea.ctl", MsgFieldNames(),
               [&](CtlSurvey& s) { ReadMsgAreaCtl(cfg, msgs, s); });
      CheckCtl(bc, files[2], fileAreas, "filearea.ctl", FileFieldNames(),
               [&](CtlSurvey& s) { ReadFileAreaCtl(cfg, fileAreas, s); });
      // Has to come after both control files, for the full counts, and before anything is added to
      // files, since that could move the entries the notes point to.
      AddDriveNotes(bc);
      if (!c.args.Has("no-tosser")) AddTosserFindings(cfg, drives, files);
      for (auto&& more : {CaseTwinsOfControlFiles(cfg), LeftoverSaveFiles(cfg)})
        files.insert(files.end(), more.begin(), more.end());
    }
  } catch (const Failure& f) {
    // Findings gathered so far are not printed in this case.
    return c.Trouble(FailureMessage(f));
  }
  // The pointers into files are out of use by now, so it may grow.
  files.insert(files.end(), driveNotes.begin(), driveNotes.end());
  SortByLine(files);
  if (c.args.Has("json")) PrintCheckJson(files, c.out);
  else PrintCheckText(files, c.out);
  // Notes alone still give the clean status.
  return CountFindings(files).findings ? kExitFindings : kExitClean;
}

}  // namespace

// The help text states the exit statuses and what counts as a note, so a change to either in the
// code above needs one here too.
constinit const CommandRow kCheckCommand = {
    "check",
    "[--json] [--drive X=DIR]... [--no-tosser]",
    "Check the board's control files as the editor's start reads them.\n"
    "\n"
    "Reads quorvel.cfg, msgarea.ctl and filearea.ctl with the editor's own readers\n"
    "and tells what the start would report, and what it would not: a quorvel.cfg\n"
    "of too few or too many lines, values cut to their field, lines that land in\n"
    "another area or in none, two areas of one name, paths that do not exist.\n"
    "Nothing is written.\n",
    kCheckOptions,
    false,
    "Findings are printed as FILE:LINE: message, then a summary line. A relative\n"
    "path is taken from the Maximus directory; a path on a drive (C:\\...) is looked\n"
    "for only in the directory --drive gives for it, and otherwise noted as not\n"
    "checked. Notes tell what is no finding: the comments and blank lines a save\n"
    "from the editor would drop, a *.$$$ file a killed save left, a control file\n"
    "twice under names that differ only in case, a --drive directory not there.\n"
    "A Squish area's Path names its base: its directory must be there, and a base\n"
    "without files yet is a note (Maximus makes them).\n"
    "When the board keeps a tosser's list (squish.cfg, areas.bbs or fidoconfig, as\n"
    "'quorvel tosser' finds it), what that command finds is told too, of kind\n"
    "tosser; --no-tosser leaves it out.\n"
    "\n"
    "Exit status: 0 nothing found but notes, 1 findings, 2 a usage error or a\n"
    "failure.\n",
    RunCheckCommand,
};

}  // namespace qv
