// quorvel import: adds the echomail areas of a FidoNet echo list that the
// board does not have, each built as the editor's append builds a new area.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/cp437.h"
#include "base/failure.h"
#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/ctl_survey.h"
#include "commands/echo_list.h"
#include "commands/import_plan.h"
#include "commands/import_echoes.h"
#include "commands/form_commands.h"
#include "commands/import_side.h"
#include "commands/output_text.h"
#include "commands/save_refusals.h"
#include "ctl/area_codec.h"
#include "ctl/later_codec.h"
#include "ctl/msgarea_ctl.h"
#include "files/dir_lock.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Reads an echo list and the board's msgarea.ctl, plans which echoes become new areas, and tells
// the plan, saving just when --apply is given. RunImportCommand checks the arguments; Import takes
// the locks, reads everything into an ImportRun and picks ImportEarlier or ImportLater by the form
// of the control file. Both plan first, then check the disk for changes, add the areas and save,
// and print last, so an echo told as added has been saved. A refusal or a failed save returns
// through Trouble before any entry is printed.
constexpr OptionRow kImportOptions[] = {
    {"apply", '\0', nullptr, false, "add the areas and write msgarea.ctl; without it\nnothing is written"},
    {"format", '\0', "FORMAT", false,
     "na or areas-bbs: the form of ECHOLIST, instead of\nthe one its content suggests"},
    {"force", '\0', nullptr, false,
     "with --apply: write even a msgarea.ctl the editor does\nnot wholly understand, losing what it does not"},
    {"division", '\0', "NAME", true,
     "a later-form msgarea.ctl: add the areas at the end of\nthe division NAME (its whole name, as cars.luxury)"},
};

// Far above the largest echo list there is (a whole network's backbone
// list is well under a megabyte), and small enough to hold in memory.
constexpr std::size_t kMaxEchoListBytes = 16u << 20;

// The lines of the echo list at path (named in messages as name), which
// must be a plain file: opened without waiting, since a FIFO would hold the
// import until something wrote to it, and read no further than the limit,
// since a device such as /dev/zero never ends. Lines end as the control
// files' do: CR LF, LF or a lone CR.
std::vector<std::string> ReadLines(const std::string& path, const std::string& name) {
  const std::string host = HostPath(path);
  int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) FailForErrno(errno, name);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail("Not a plain file: an echo list is read from a file, not a pipe, device or directory", name);
  }
  std::string bytes;
  char buf[1 << 16];
  for (ssize_t n; bytes.size() <= kMaxEchoListBytes;) {
    n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      FailForErrno(err, name);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.size() > kMaxEchoListBytes)
    Fail("Larger than any echo list (at most " + std::to_string(kMaxEchoListBytes >> 20) + " MiB)", name);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    lines.push_back(bytes.substr(at, end - at));
    at = end + 1;
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++at;
  }
  return lines;
}

// Where an echo was read, as its messages begin.
std::string EchoAt(const std::string& listName, const Echo& echo) {
  return (echo.file.empty() ? listName : TerminalSafe(echo.file)) + ":" + std::to_string(echo.line) + ": ";
}

// An echo that adds no area: skipped, or there already.
void PrintNotAdded(const ImportEntry& e, const std::string& at, std::ostream& out) {
  if (e.outcome == ImportOutcome::Skipped)
    out << at << "skipped" << (e.echo.tag.empty() ? "" : " " + ShownText(e.echo.tag)) << ": " << e.reason << "\n";
  else
    out << at << ShownText(e.echo.tag) << " is there already: " << e.reason << "\n";
}

// The ending has three cases: a dry run points to --apply, an apply that added something names the
// backup, and an apply with nothing to add says that nothing was written.
std::string Summary(const ImportPlan& plan, bool apply, const std::string& ctl, const std::string& bak) {
  int added = plan.Count(ImportOutcome::Add);
  std::string out = Counted(added, "area", "areas") + (apply ? " added, " : " to add, ") +
                    std::to_string(plan.Count(ImportOutcome::Present)) + " already there, " +
                    std::to_string(plan.Count(ImportOutcome::Skipped)) + " skipped";
  if (!apply) return out + "; nothing written (--apply adds them to " + ctl + ")";
  return out + (added ? "; " + ctl + " written, the old one kept as " + bak : "; nothing written");
}

// Where the save keeps the old file: beside the file a link the sysop made
// leads to, not beside the link.
std::string BackupName(const Config& cfg) {
  return TerminalSafe(HostPath(FollowedPlan(AreaSavePlan(cfg.MaximusPath, "msgarea")).backup));
}

// What one import has read: the list, the board and its msgarea.ctl.
struct ImportRun {
  ImportRun(const CommandCall& call, std::string list, EchoListFormat f, std::vector<Echo> e, bool a)
      : c(call), listName(std::move(list)), format(f), echoes(std::move(e)), apply(a) {}
  const CommandCall& c;
  std::string listName;
  EchoListFormat format;
  std::vector<Echo> echoes;
  bool apply = false;
  Config cfg;
  MsgAreaList msgs;
  std::string ctl;  // the control file as the messages name it
  std::string bak;  // and its backup
};

// Another program changed msgarea.ctl after it was read: a save now would
// put its changes back.
bool ChangedOnDisk(const ImportRun& run) { return ChangedOnDisk(run.cfg, "msgarea", run.msgs); }

// Each echo's outcome, a new area with its whole name when it joins a
// division and the lines of its block when its form shows them (in full
// on a dry run, after a '+' each).
void PrintAdded(const ImportRun& run, const ImportPlan& plan, const ImportPlace& place, const ImportSide& side,
                const std::vector<NewAreaLines>& blocks) {
  std::ostream& out = run.c.out;
  const std::string listName = TerminalSafe(run.listName);
  std::size_t k = 0;
  for (const ImportEntry& e : plan.entries) {
    std::string at = EchoAt(listName, e.echo);
    if (e.outcome != ImportOutcome::Add) {
      PrintNotAdded(e, at, out);
      continue;
    }
    out << at << (run.apply ? "added " : "would add ") << ShownText(e.echo.tag) << " as area "
        << place.after + 1 + static_cast<int>(k);
    if (!place.form.division.empty()) out << " (" << ShownText(place.form.division + "." + e.echo.tag) << ")";
    out << ", Path " << ShownText(e.path);
    if (k < blocks.size()) {
      const NewAreaLines& b = blocks[k];
      out << (run.apply ? ", " : ", as ") << "lines " << b.line << " to " << b.line + static_cast<int>(b.lines.size()) - 1
          << " of " << run.ctl << (run.apply ? "\n" : ":\n");
      if (!run.apply)
        for (const std::string& l : b.lines) out << "+" << ShownLine(l) << "\n";
    } else {
      out << "\n";
    }
    ++k;
    if (!e.echo.descriptionNoGlyph.empty())
      out << at << "note: the description holds " << NoGlyphText(e.echo.descriptionNoGlyph) << ": "
          << side.descriptionWord << " has ? "
          << (e.echo.descriptionNoGlyph.size() == 1 ? "in its place" : "in their places") << "\n";
  }
}

// The echoes into the list as its form's import side places them, saved
// with apply through the editor's save, planned without it.
int ImportInto(ImportRun& run, const CtlSurvey& survey, const ImportChoices& how) {
  const CommandCall& c = run.c;
  MsgAreaList& msgs = run.msgs;
  const ImportSide& side = *CommandsOf(msgs).import;
  ImportPlace place;
  if (std::string trouble = side.place(run.cfg, msgs, survey, how.division, run.ctl, place); !trouble.empty())
    return c.Trouble(trouble);
  const int count = msgs.count;
  ImportPlan plan = PlanImport(run.echoes, run.format, place.board, place.defaultPath, count, place.form);
  const int adds = plan.Count(ImportOutcome::Add);
  if (run.apply && adds && !how.force)
    if (std::string refused = side.refusal(survey, run.ctl); !refused.empty()) return c.Trouble(refused);
  std::vector<NewAreaLines> blocks;
  if (adds) {
    if (run.apply && ChangedOnDisk(run))
      return c.Trouble(run.ctl + ": changed on disk while it was read; nothing was written");
    AddEchoAreas(run.cfg, msgs, place.after, plan);
    try {
      if (run.apply) SaveMsgAreaCtl(run.cfg, msgs);
      blocks = side.newLines(msgs, run.ctl, place.after, adds, run.apply);
    } catch (const LaterSaveRefused& r) {
      return RefusedSave(run.c, run.ctl, r, run.apply, "these areas");
    } catch (const Failure& f) {
      return c.Trouble("Save failed: " + FailureMessage(f) + "; " + run.ctl + " is as it was");
    }
  }
  if (!place.pathNote.empty() && run.format == EchoListFormat::Na && adds)
    c.out << kConfigFile << ":" << 2 + NamedFieldIndex(MsgFieldNames(), "Path") << ": note: " << place.pathNote << "\n";
  PrintAdded(run, plan, place, side, blocks);
  if (adds) side.notes(survey, count, run.ctl, c.out);
  c.out << Summary(plan, run.apply, run.ctl, run.bak) << "\n";
  return plan.Count(ImportOutcome::Skipped) ? kExitFindings : kExitClean;
}

}  // namespace

int ImportEchoes(const CommandCall& c, const std::string& listName, EchoListFormat format, std::vector<Echo> echoes,
                 const ImportChoices& how) {
  ImportRun run(c, listName, format, std::move(echoes), how.apply);
  // Held from before the board is read until after the save: an editor
  // running here would write its own areas over the import when it saves,
  // and one starting meanwhile would not see it.
  DirectoryLock lock;
  if (how.apply)
    if (std::string refused = LockWorkingDirectory(lock); !refused.empty()) return c.Trouble(refused);
  ReadBoardConfiguration(run.cfg);
  // And the board's: an editor may work on it from another directory.
  std::vector<DirectoryLock> board;
  if (how.apply)
    if (std::string refused = LockBoard(run.cfg, board); !refused.empty()) return c.Trouble(refused);
  FileAreaList files;
  PrivateWorkFiles work(run.msgs, files);
  CtlSurvey survey("msgarea.ctl", MsgFieldNames());
  ReadMsgAreaCtl(run.cfg, run.msgs, survey);
  survey.Finish();
  run.ctl = TerminalSafe(CtlDiskPath(run.cfg, "msgarea.ctl"));
  run.bak = BackupName(run.cfg);
  return ImportInto(run, survey, how);
}

namespace {

// The import itself, once the arguments are known: read the list, then
// decide, print, and with apply add and save.
int Import(const CommandCall& c, const std::string& listName, const std::string* formatName, const ImportChoices& how) {
  std::vector<std::string> lines = ReadLines(c.FromStart(listName), listName);
  EchoListFormat format = !formatName           ? GuessEchoListFormat(lines)
                          : *formatName == "na" ? EchoListFormat::Na
                                                : EchoListFormat::AreasBbs;
  std::vector<Echo> echoes = ParseEchoList(lines, format);
  ConvertEchoText(echoes, lines);
  return ImportEchoes(c, listName, format, std::move(echoes), how);
}

int RunImportCommand(const CommandCall& c) {
  const std::string* format = c.args.Value("format");
  if (format && *format != "na" && *format != "areas-bbs")
    return c.UsageError("unknown format '" + *format + "' (na or areas-bbs)");
  if (c.args.operands.size() != 1) return c.UsageError("name one echo list");
  try {
    return Import(c, c.args.operands[0], format, {c.args.Has("apply"), c.args.Has("force"), c.args.Value("division")});
  } catch (const Failure& f) {
    return c.Trouble(FailureMessage(f));
  }
}

}  // namespace

constinit const CommandRow kImportCommand = {
    "import",
    "[--apply [--force]] [--format=na|areas-bbs] [--division=NAME] ECHOLIST",
    "Add the echomail areas of a FidoNet echo list to msgarea.ctl.\n"
    "\n"
    "Adds the echoes the board does not have yet, each built from the default\n"
    "message area of quorvel.cfg as the editor builds a new area, named by its tag\n"
    "(AreaName and MsgName), typed EchoMail and given a Path. Without --apply it\n"
    "only tells what it would add.\n",
    kImportOptions,
    true,
    "ECHOLIST is a .NA list (TAG description, one echo a line) or an AREAS.BBS file\n"
    "(a first line with the origin, then path TAG [nodes...]); ';' starts a comment.\n"
    "A relative ECHOLIST is found from where the command was run, -C or not; it\n"
    "must be a plain file (not a pipe, device or directory) of at most 16 MiB.\n"
    "It is taken as AREAS.BBS when at least half of its lines after the first begin\n"
    "with a path (a word holding \\, / or :) and a tag, as .NA otherwise. An echo\n"
    "is already there when an area's AreaName or MsgName is its tag, in any case.\n"
    "A .NA echo gets a base of its own beside the default Path, as the editor's\n"
    "add makes the default Path a new area's: in the default Path's directory\n"
    "(all of it when it ends in a separator), named from the tag (a DOS name of\n"
    "at most 8 capitals, or on a Unix-path or later-form board the whole tag),\n"
    "unique on the board, ending as the default Path ends, with the default\n"
    "record's other values; an AREAS.BBS echo keeps its path, and is skipped when another\n"
    "area has that path. A UTF-8 list is converted to code page 437 as the editor\n"
    "converts typed text: a character without a glyph becomes ? in a description\n"
    "and skips the echo in a tag or a path; any other list is taken as code page\n"
    "437. A tag or path too long for its field is skipped, and so is a path\n"
    "holding a control character. --apply refuses while an editor runs in the\n"
    "working directory or on the board, and when msgarea.ctl holds lines the\n"
    "editor does not understand (what 'quorvel check' finds beyond comments and\n"
    "blank lines), which a save would lose, unless --force is given; its save is\n"
    "the editor's: the old file becomes msgarea.bak, and a failed save leaves it\n"
    "as it was.\n"
    "\n"
    "A msgarea.ctl in the later form gets each echo as one MsgArea block (ACS, Desc,\n"
    "Style, Path and Tag, from the default record) after its last block, in that\n"
    "block's division, or with --division after the last area of the division's\n"
    "own; no other line of the file changes, and a dry run shows the new lines.\n"
    "An echo is there already when its tag is an area's Tag or whole name (the\n"
    "division's name, a dot, its own), or its name in the division is an area's.\n"
    "A name may have 64 characters and a description is cut to 59; paths are\n"
    "written as the board's are (relative or not, / or \\): a default Path written\n"
    "otherwise gives way to a directory new beside the first area's, and a Squish\n"
    "area's path names its base, without a final separator. --force is not needed:\n"
    "the save keeps every line. A save the editor would refuse is told line by\n"
    "line, and nothing is written.\n"
    "\n"
    "Exit status: 0 done, 1 some echoes skipped, 2 a usage error or a failure.\n",
    RunImportCommand,
};

}  // namespace qv
