// quorvel tosser: the board's message areas against the mail tosser's list
// of areas, and with --apply the lines either side lacks.
#include <algorithm>
#include <optional>

#include "base/cp437.h"
#include "base/failure.h"
#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/import_echoes.h"
#include "commands/output_text.h"
#include "commands/save_refusals.h"
#include "commands/tosser_check.h"
#include "files/dir_lock.h"
#include "files/safe_save.h"
#include "tosser/tosser_lines.h"

namespace qv {

namespace {

// Compares the board's message areas with a mail tosser's list, prints the differences, and shows
// or writes what either side lacks. RunTosserCommand fills one Run from the arguments and the
// files, and AddToBoard and AddToTosser then both work from the matches in run.side. Both also run
// without --apply, as a preview. The board is done before the list, and the matches are not worked
// out again in between. A step that ends in trouble stops the command with that status.
constexpr OptionRow kTosserOptions[] = {
    {"squish", '\0', "FILE", true, "the tosser's list is FILE, a squish.cfg"},
    {"areas-bbs", '\0', "FILE", true, "the tosser's list is FILE, an AREAS.BBS"},
    {"fidoconfig", '\0', "FILE", true, "the tosser's list is FILE, a fidoconfig"},
    {"json", '\0', nullptr, false, "print the findings as one JSON document"},
    {"apply", '\0', nullptr, false, "write the missing areas; without it nothing is\nwritten"},
    {"to", '\0', "SIDE", true, "with --apply: board, tosser or both (the default)"},
    {"force", '\0', nullptr, false,
     "with --apply: write even a msgarea.ctl the editor does\nnot wholly understand, as import --force does"},
    {"drive", '\0', "X=DIR", false, "paths on drive X: lie in DIR, as check --drive"},
};

// Ties an option to the format its file is read as. The name has to equal one in kTosserOptions,
// because the command looks the argument up by it.
struct ListOption {
  const char* name;
  TosserFormat format;
};
constexpr ListOption kListOptions[] = {
    {"squish", TosserFormat::Squish}, {"areas-bbs", TosserFormat::AreasBbs}, {"fidoconfig", TosserFormat::Fidoconfig}};

// A backup and a temporary name beside the list, as a control file's are:
// its extension replaced (squish.bak, squish.$$$), or added to a name
// without one (fidoconfig.bak).
std::string WithExtension(const std::string& name, const char* ext) {
  std::size_t base = name.find_last_of("/\\") + 1;  // 0 without a directory
  // The dot counts only inside the file name. "/etc/squish.cfg" gives "/etc/squish.bak", while in
  // "conf.d/fidoconfig" the dot at 4 lies before the name's start at 7, so the result is
  // "conf.d/fidoconfig.bak".
  std::size_t dot = name.find_last_of('.');
  bool hasExt = dot != std::string::npos && dot > base;  // ".profile" is a name, not an extension
  return (hasExt ? name.substr(0, dot) : name) + ext;
}

// Goes character by character so that tabs pass unchanged and the columns look as they do in the
// list, while everything else goes through ShownText.
std::string ShownLine(std::string_view line) {
  std::string out;
  for (char c : line) out += c == '\t' ? std::string("\t") : ShownText(std::string_view(&c, 1));
  return out;
}

// Built by position in RunTosserCommand, so a member added or moved here changes what that
// initializer sets. The call is held by reference and must outlive the Run. Both sides start as
// true, so a preview covers both unless --to, which needs --apply, picks one.
struct Run {
  const CommandCall& c;
  Config cfg;
  DriveMap drives;
  TosserSide side;
  bool apply = false;
  bool toBoard = true, toTosser = true;
  bool force = false;
};

// The tosser's echoes the board lacks, as import adds them: tag, the path
// as the board writes its own, the storage as its Type.
int AddToBoard(Run& run) {
  std::vector<Echo> echoes;
  for (const TosserMatch& m : run.side.matches) {
    if (m.what != TosserMismatch::NoArea) continue;
    // One index serves both list.areas and hosts, which run in parallel.
    const auto t = static_cast<std::size_t>(m.tosser);
    const TosserArea& a = run.side.list.areas[t];
    Echo e;
    e.line = a.line;
    e.file = run.side.list.files[a.file].name;
    e.tag = a.tag;
    e.description = a.description;
    // An empty host path means that no drive mapping placed the area. The storage is tested first
    // in the message, so a Jam base on an unplaced drive is reported as Jam.
    if (run.side.hosts[t].empty() || a.storage == Storage::Jam) {
      run.c.out << TosserFileName(run.side, a.file) << ":" << a.line << ": skipped " << ShownText(a.tag) << ": "
                << (a.storage == Storage::Jam ? "a Jam base, which a message area cannot hold"
                                              : "its path is on a drive no --drive places")
                << "\n";
      continue;
    }
    e.path = BoardPathFor(run.side.board, run.side.hosts[t], a.storage);
    e.type = StorageName(a.storage);
    echoes.push_back(std::move(e));
  }
  // With nothing left to add, import is not called at all.
  if (echoes.empty()) return kExitClean;
  // Each echo already carries its own file, line and values, so the format is passed as AreasBbs
  // whatever kind of list was read. run.apply goes along, so a preview and a real run take the
  // same path.
  return ImportEchoes(run.c, run.side.list.files[0].name, EchoListFormat::AreasBbs, std::move(echoes),
                      {run.apply, run.force, nullptr});
}

// The board's echo areas the tosser lacks, as lines in the list's style.
int AddToTosser(Run& run) {
  std::vector<NewTosserEcho> echoes;
  // Runs in step with echoes: an index the plan gives back finds both the new entry and the board
  // area it came from. The pointers stay valid because board.areas is not changed here.
  std::vector<const BoardEcho*> from;
  for (const TosserMatch& m : run.side.matches) {
    if (m.what != TosserMismatch::NotCarried) continue;
    const BoardEcho& e = run.side.board.areas[static_cast<std::size_t>(m.board)];
    if (e.host.empty()) {
      run.c.out << TerminalSafe(run.side.board.ctl) << ":" << e.pathLine << ": skipped " << ShownText(e.tag)
                << ": its Path is on a drive no --drive places\n";
      continue;
    }
    echoes.push_back({e.tag, e.host, e.storage, e.description});
    from.push_back(&e);
  }
  // Comes before the test for a partly read list, so such a list is trouble only when there is
  // something to add to it.
  if (echoes.empty()) return kExitClean;
  const TosserList& list = run.side.list;
  // Lines added to a list not read whole could repeat the echoes of the
  // part not read.
  if (!list.whole)
    return run.c.Trouble(TosserFileName(run.side, 0) +
                         ": an included file was not read, so the list's echoes are not all known; nothing was "
                         "written to it");
  // Planned once for both modes, so the lines a preview shows are worked out just as those that
  // --apply writes.
  TosserLinePlan plan = PlanTosserLines(list, echoes);
  for (const auto& [n, why] : plan.skipped)
    run.c.out << TerminalSafe(run.side.board.ctl) << ":" << from[static_cast<std::size_t>(n)]->line << ": skipped "
              << ShownText(echoes[static_cast<std::size_t>(n)].tag) << ": " << why << "\n";
  if (run.apply && !plan.lines.empty()) {
    // Both lock holders are declared outside the file loop, so they last over the check and the
    // save of every file in it.
    DirectoryLock lock;
    std::vector<DirectoryLock> board;
    if (std::string refused = LockWorkingDirectory(lock); !refused.empty()) return run.c.Trouble(refused);
    if (std::string refused = LockBoard(run.cfg, board); !refused.empty()) return run.c.Trouble(refused);
    // A list can span several files through its includes. Each is saved on its own, and one that
    // gets no line is left alone, without a new backup.
    for (std::size_t f = 0; f < list.files.size(); ++f) {
      const TosserFile& file = list.files[f];
      bool touched = false;
      for (const AddedTosserLine& l : plan.lines) touched |= l.file == f;
      if (!touched) continue;
      const std::string shown = TosserFileName(run.side, f);
      // A list that is the sysop's link into another directory: that
      // directory's lock too, as a control file's save takes it.
      try {
        // Moved into board so that the locks outlast this try block and still hold during the save
        // below.
        for (DirectoryLock& l : DirectoryLock::TakeBoardOf(run.cfg.MaximusPath, {file.name})) board.push_back(std::move(l));
      } catch (const Failure& fail) {
        // Speaks of this file only, since an earlier file of the loop may already have been saved.
        return run.c.Trouble(FailureMessage(fail) + "; nothing was written to " + shown);
      }
      // Compared only once the locks are held. The new content is built from the bytes read
      // earlier, so saving over a file changed since then would lose the other program's edit.
      FileIdentity now = IdentifyFile(file.name);
      if (!now.known || now.hash != ContentHash(file.bytes))
        return run.c.Trouble(shown + ": changed on disk while it was read; nothing was written");
      // Builds the whole new content of file f from its old bytes; lines planned for other files
      // are left to their own turn.
      std::string bytes = WithAddedLines(file, f, plan.lines);
      try {
        // Writes under the temporary name's scheme with the old file kept as .bak, both from
        // WithExtension, so they lie in the list's own directory.
        SaveWithBackup({file.name, WithExtension(file.name, ".bak"), WithExtension(file.name, ".$$$"), true},
                       [&](DosFile& out) { out.Write(bytes); });
      } catch (const Failure& fail) {
        return run.c.Trouble("Save failed: " + FailureMessage(fail) + "; " + shown + " is as it was");
      }
    }
  }
  // Reached only when every save succeeded, as a failed one has returned by now, so "added" is not
  // printed for a line that was not written.
  for (const AddedTosserLine& l : plan.lines)
    run.c.out << TosserFileName(run.side, l.file) << ":" << l.line << ": " << (run.apply ? "added " : "would add ")
              << ShownText(echoes[static_cast<std::size_t>(l.echo)].tag) << (run.apply ? ":\n" : ", as:\n") << "+"
              << ShownLine(l.text) << "\n";
  std::string names, written;  // the files the lines go to; with their backups
  // Walks the files rather than the lines, so a file that gets several lines is named once.
  for (std::size_t f = 0; f < list.files.size(); ++f)
    if (std::any_of(plan.lines.begin(), plan.lines.end(), [&](const AddedTosserLine& l) { return l.file == f; })) {
      // Empty for the first name and ", " from then on; both texts grow together, so one separator
      // serves them.
      std::string sep = names.empty() ? "" : ", ";
      names += sep + TosserFileName(run.side, f);
      written += sep + TosserFileName(run.side, f) + " written, the old one kept as " +
                 TerminalSafe(WithExtension(list.files[f].name, ".bak"));
    }
  std::string lines = Counted(static_cast<long>(plan.lines.size()), "line", "lines");
  if (plan.lines.empty()) run.c.out << "no line to add\n";
  else if (run.apply) run.c.out << lines << " added; " << written << "\n";
  else run.c.out << lines << " to add; nothing written (--apply adds them to " << names << ")\n";
  return kExitClean;
}

int Mismatches(const TosserSide& side, TosserMismatch what) {
  return static_cast<int>(
      std::count_if(side.matches.begin(), side.matches.end(), [&](const TosserMatch& m) { return m.what == what; }));
}

// Only these two mismatches can be mended by adding something. Differing paths or storages are
// reported, but give the add steps nothing to do.
bool Missing(const TosserSide& side) {
  for (const TosserMatch& m : side.matches)
    if (m.what == TosserMismatch::NoArea || m.what == TosserMismatch::NotCarried) return true;
  return false;
}

int RunTosserCommand(const CommandCall& c) {
  // The arguments are all checked before the configuration is read, so a usage error is reported
  // without touching the board's files.
  Run run{c, {}, {}, {}, c.args.Has("apply"), true, true, c.args.Has("force")};
  // Stays empty when no file option is given, which leaves ReadTosserSide to look for a list
  // itself.
  std::optional<FoundTosserList> named;
  for (const ListOption& o : kListOptions)
    if (const std::string* f = c.args.Value(o.name)) {
      // Already set by an earlier row of the table, so a second kind of list was given.
      if (named) return c.UsageError("name one tosser's list: --squish, --areas-bbs or --fidoconfig");
      named = FoundTosserList{o.format, c.FromStart(*f)};  // as given on the command line, -C or not
    }
  if (const std::string* to = c.args.Value("to")) {
    if (*to != "board" && *to != "tosser" && *to != "both")
      return c.UsageError("unknown side '" + *to + "' (board, tosser or both)");
    if (!run.apply) return c.UsageError("--to names the side --apply writes: give --apply too");
    // Each side is switched off by naming the other: "tosser" gives false and true, "board" true
    // and false, and "both" leaves both true.
    run.toBoard = *to != "tosser";
    run.toTosser = *to != "board";
  }
  for (const std::string& d : c.args.Values("drive"))
    if (!run.drives.Add(d)) return c.UsageError("option '--drive' wants X=DIR, as C=/srv/dos/c");
  bool json = c.args.Has("json");
  if (json && run.apply) return c.UsageError("--json prints the findings only: give it without --apply");
  // A Failure thrown by any reading or adding step below ends in the one handler, which turns it
  // into a message and the trouble status.
  try {
    ReadBoardConfiguration(run.cfg);
    std::optional<TosserSide> side = ReadTosserSide(run.cfg, run.drives, named);
    // An empty result means that no list was found, which is told apart from a list that failed to
    // read and gets a message saying where it was looked for.
    if (!side)
      return c.Trouble("no tosser's list found (looked for " + TosserListNames() + " in " +
                       TosserListPlaces(run.cfg) + "): name it with --squish, --areas-bbs or --fidoconfig");
    // From here on only run.side may be used, as side has been moved from.
    run.side = std::move(*side);
    std::vector<CheckedFile> files = TosserFindings(run.side);
    // Returns before the note, the text findings and the previews, so that the output is one JSON
    // document and nothing else.
    if (json) {
      PrintCheckJson(files, c.out);
      return CountFindings(files).findings ? kExitFindings : kExitClean;
    }
    // Tells which file the search settled on, so the user can name another if it is the wrong one.
    if (run.side.found)
      c.out << TosserFileName(run.side, 0) << ": note: the tosser's list (" << TosserFormatName(run.side.named.format)
            << "), found " << run.side.named.where << "\n";
    PrintCheckText(files, c.out);
    const int found = CountFindings(files).findings;
    // Nothing is missing on either side, so the add steps are skipped and the findings alone
    // decide the status.
    if (!Missing(run.side)) return found ? kExitFindings : kExitClean;
    int left = found;  // the findings an apply leaves: the disagreements
    if (run.toBoard) {
      int s = AddToBoard(run);
      // Trouble on the board's side ends the command before the tosser's list is touched.
      if (s == kExitTrouble) return s;
      if (run.apply && s == kExitClean) left -= Mismatches(run.side, TosserMismatch::NoArea);
    }
    if (run.toTosser) {
      int s = AddToTosser(run);
      if (s == kExitTrouble) return s;
      if (run.apply && s == kExitClean) left -= Mismatches(run.side, TosserMismatch::NotCarried);
    }
    // Without --apply nothing is taken off left, so a preview returns the findings status whenever
    // there was a finding, even though it ran to its end.
    return left > 0 ? kExitFindings : kExitClean;
  } catch (const Failure& f) {
    return c.Trouble(FailureMessage(f));
  }
}

}  // namespace

// constinit makes the compiler insist that the row is set up before any code runs, so its use
// can't depend on the order in which sources are initialized.
constinit const CommandRow kTosserCommand = {
    "tosser",
    "[--squish FILE|--areas-bbs FILE|--fidoconfig FILE] [--json] [--drive X=DIR]... [--apply [--to=SIDE] [--force]]",
    "Keep the message areas and the mail tosser's list of areas in step.\n"
    "\n"
    "Compares msgarea.ctl (either form) with the tosser's list, echo by echo: an\n"
    "echo of the list without a message area, an echo area the tosser does not\n"
    "carry, one tag at two paths or in two storages, two tags at one path. Without\n"
    "--apply it also shows the lines --apply would add, and writes nothing.\n",
    kTosserOptions,
    false,
    "The list is a squish.cfg (EchoArea, NetArea, BadArea, DupeArea lines and\n"
    "Include), an AREAS.BBS (an origin line, then [#][$]path TAG [nodes...]) or a\n"
    "fidoconfig (EchoArea and the other area lines, EchoAreaDefaults, include).\n"
    "A relative FILE is found from where the command was run, -C or not. Without\n"
    "a file option the first of squish.cfg, areas.bbs and fidoconfig is taken from\n"
    "beside the control files, the board's directory or its etc/.\n"
    "Tags are compared without regard to case; an area's tag is its Tag or\n"
    "MsgName, or its name when it has neither (in a division its whole name or\n"
    "its name there). The board's paths are taken as check takes them (a drive's\n"
    "through --drive; without it they are noted and not compared), the tosser's\n"
    "from its list's directory when relative.\n"
    "A passthrough echo (-0, #, -pass) with a message area is a note, and so is a\n"
    "purge (-$d, -$m, -p) that differs from the area's Renum where both are set.\n"
    "\n"
    "--apply adds only what is missing: a message area as import adds one, with\n"
    "the tosser's tag, path (relative to the board where it lies inside it) and\n"
    "storage; a line in the list with the area's tag, its path and storage flag,\n"
    "written as the list's last echo line is (keyword, columns, flag order, nodes,\n"
    "line ends) right after it. A path or storage that differs is reported and\n"
    "never changed. The list is saved as the control files are: under the board's\n"
    "lock, the old file kept as a .bak beside it, the new one put in place at once.\n"
    "\n"
    "Exit status: 0 in step, 1 findings, 2 a usage error or a failure.\n",
    RunTosserCommand,
};

}  // namespace qv
