// quorvel import: adds the echomail areas of a FidoNet echo list that the
// board does not have, each built as the editor's append builds a new area.
#include <cstring>

#include "base/cp437.h"
#include "base/failure.h"
#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/ctl_survey.h"
#include "commands/echo_list.h"
#include "commands/import_plan.h"
#include "commands/later_import.h"
#include "commands/output_text.h"
#include "ctl/area_codec.h"
#include "ctl/later_codec.h"
#include "ctl/msgarea_ctl.h"
#include "files/dir_lock.h"
#include "files/dos_files.h"

namespace qv {

namespace {

constexpr OptionRow kImportOptions[] = {
    {"apply", '\0', nullptr, false, "add the areas and write msgarea.ctl; without it\nnothing is written"},
    {"format", '\0', "FORMAT", false,
     "na or areas-bbs: the form of ECHOLIST, instead of\nthe one its content suggests"},
    {"force", '\0', nullptr, false,
     "with --apply: write even a msgarea.ctl the editor does\nnot wholly understand, losing what it does not"},
    {"division", '\0', "NAME", true,
     "a later-form msgarea.ctl: add the areas at the end of\nthe division NAME (its whole name, as cars.luxury)"},
};

std::vector<std::string> ReadLines(const std::string& name) {
  DosFile file = DosFile::OpenRead(name);
  TextLineReader reader(file);
  std::vector<std::string> lines;
  for (std::string line; reader.Next(line);) lines.push_back(line);
  file.Close();
  return lines;
}

std::vector<BoardArea> LiveAreas(MsgAreaList& msgs) {
  std::vector<BoardArea> areas;
  for (int n = 1; n <= msgs.count; ++n) {
    LoadRecord(msgs, n);
    const MsgAreaRecord& r = msgs.buffer;
    if (r.AreaNum.Get() <= 0) continue;
    areas.push_back({n, std::string(TrimTrailingBlanks(r.AreaName.Get())),
                     std::string(TrimTrailingBlanks(r.MsgName.Get())), std::string(TrimTrailingBlanks(r.Path.Get()))});
  }
  return areas;
}

std::string DefaultPath(const Config& cfg) {
  MsgAreaRecord rec;
  std::memset(&rec, ' ', sizeof rec);
  ApplyMsgDefaults(cfg, rec);
  return std::string(TrimTrailingBlanks(rec.Path.Get()));
}

// The default area with the echo's own fields: an EchoMail area and nothing
// else of the four types.
void AddEcho(const Config& cfg, MsgAreaList& msgs, const ImportEntry& e) {
  AppendArea(cfg, msgs);
  MsgAreaRecord& rec = msgs.buffer;
  rec.AreaName.Set(e.echo.tag);
  rec.MsgName.Set(e.echo.tag);
  if (!e.echo.description.empty()) rec.MsgInfo.Set(e.echo.description);
  rec.Local.Set(false);
  rec.Matrix.Set(false);
  rec.Conference.Set(false);
  rec.EchoMail.Set(true);
  rec.Path.Set(e.path);
  StoreRecord(msgs, msgs.count);
}

void PrintEntries(const ImportPlan& plan, const std::string& listName, bool apply, int firstNew, std::ostream& out) {
  int n = firstNew;
  for (const ImportEntry& e : plan.entries) {
    std::string at = listName + ":" + std::to_string(e.echo.line) + ": ";
    if (e.outcome == ImportOutcome::Add) {
      out << at << (apply ? "added " : "would add ") << ShownText(e.echo.tag) << " as area " << n++ << ", Path "
          << ShownText(e.path) << "\n";
      if (!e.echo.descriptionNoGlyph.empty())
        out << at << "note: the description holds " << NoGlyphText(e.echo.descriptionNoGlyph) << ": MsgInfo has ? "
            << (e.echo.descriptionNoGlyph.size() == 1 ? "in its place" : "in their places") << "\n";
    } else if (e.outcome == ImportOutcome::Skipped)
      out << at << "skipped" << (e.echo.tag.empty() ? "" : " " + ShownText(e.echo.tag)) << ": " << e.reason
          << "\n";
    else
      out << at << ShownText(e.echo.tag) << " is there already: " << e.reason << "\n";
  }
}

std::string Summary(const ImportPlan& plan, bool apply, const std::string& ctl, const std::string& bak) {
  int added = plan.Count(ImportOutcome::Add);
  std::string out = Counted(added, "area", "areas") + (apply ? " added, " : " to add, ") +
                    std::to_string(plan.Count(ImportOutcome::Present)) + " already there, " +
                    std::to_string(plan.Count(ImportOutcome::Skipped)) + " skipped";
  if (!apply) return out + "; nothing written (--apply adds them to " + ctl + ")";
  return out + (added ? "; " + ctl + " written, the old one kept as " + bak : "; nothing written");
}

// Why a save of the file as read would lose more than the comments and
// blank lines a check notes; "" when it would not. The first line at fault
// leads, in the check's form.
std::string NotUnderstood(const CtlSurvey& survey, const std::string& ctl) {
  std::vector<Finding> found = survey.LineFindings();
  const DroppedLines& d = survey.Dropped();
  if (found.empty() && d.unknown == 0) return "";
  int line = found.empty() ? d.firstLine : found[0].line;
  return ctl + ":" + std::to_string(line) +
         ": the editor does not understand the file as it stands ('quorvel check' lists where): a save would "
         "rewrite it without what it does not understand, so nothing was written (--force writes it all the same)";
}

// The board locked for the save, or why not.
std::string LockBoard(const Config& cfg, DirectoryLock& board) {
  try {
    board = DirectoryLock::TakeBoard(cfg.MaximusPath);
    return "";
  } catch (const Failure& f) {
    return std::string(f.what()) + "; nothing was written";
  }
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
};

// Another program changed msgarea.ctl after it was read: a save now would
// put its changes back.
bool ChangedOnDisk(const ImportRun& run) {
  return CtlSaveConcern(AreaSavePlan(run.cfg.MaximusPath, "msgarea"), run.msgs.readFrom).change != DiskChange::None;
}

// An earlier-form file: the areas added after the last, the file rewritten
// by the editor's save.
int ImportEarlier(ImportRun& run, const CtlSurvey& survey, bool force) {
  const CommandCall& c = run.c;
  MsgAreaList& msgs = run.msgs;
  const Config& cfg = run.cfg;
  const std::string& ctl = run.ctl;
  const bool apply = run.apply;
  if (survey.LaterSyntax())
    return c.Trouble(ctl + ":" + std::to_string(survey.LaterSyntaxLine()) +
                     ": the file holds the later form's keywords but opens with no MsgArea or division line, so the "
                     "editor reads it in the Area ... End Area form; an import would replace it with the areas it "
                     "makes of it, so nothing was done");

  int count = msgs.count;
  ImportPlan plan = PlanImport(run.echoes, run.format, LiveAreas(msgs), DefaultPath(cfg), count);
  bool adds = plan.Count(ImportOutcome::Add) > 0;
  if (apply && adds && !force)
    if (std::string refused = NotUnderstood(survey, ctl); !refused.empty()) return c.Trouble(refused);
  if (apply && adds) {
    if (ChangedOnDisk(run)) return c.Trouble(ctl + ": changed on disk while it was read; nothing was written");
    for (const ImportEntry& e : plan.entries)
      if (e.outcome == ImportOutcome::Add) AddEcho(cfg, msgs, e);
    try {
      SaveMsgAreaCtl(cfg, msgs);
    } catch (const Failure& f) {
      return c.Trouble("Save failed: " + FailureMessage(f) + "; " + ctl + " is as it was");
    }
  }
  PrintEntries(plan, TerminalSafe(run.listName), apply, count + 1, c.out);
  if (adds && survey.Dropped().Total() > 0)
    for (const Finding& f : FileFindings(survey, "msgarea.ctl", count))
      if (std::strcmp(f.kind, "dropped") == 0) c.out << ctl << ":" << f.line << ": note: " << f.message << "\n";
  c.out << Summary(plan, apply, ctl, TerminalSafe(CtlDiskPath(cfg, "msgarea.bak"))) << "\n";
  return plan.Count(ImportOutcome::Skipped) ? kExitFindings : kExitClean;
}

// A line of the file as written: its bytes as glyphs, its tabs as tabs.
std::string ShownLine(std::string_view line) {
  std::string out;
  for (std::size_t at = 0; at <= line.size();) {
    std::size_t tab = std::min(line.find('\t', at), line.size());
    out += ShownText(line.substr(at, tab - at));
    if (tab < line.size()) out += '\t';
    at = tab + 1;
  }
  return out;
}

// Each echo as the earlier form's are told, a new area with its whole name
// when it joins a division and the lines of its block (shown in full on a
// dry run, after a '+' each).
void PrintLaterEntries(const ImportRun& run, const ImportPlan& plan, const LaterImportPlace& place,
                       const std::vector<LaterNewBlock>& blocks) {
  std::ostream& out = run.c.out;
  const std::string listName = TerminalSafe(run.listName);
  std::size_t k = 0;
  for (const ImportEntry& e : plan.entries) {
    std::string at = listName + ":" + std::to_string(e.echo.line) + ": ";
    if (e.outcome != ImportOutcome::Add) {
      PrintEntries(ImportPlan{{e}}, listName, run.apply, 0, out);
      continue;
    }
    out << at << (run.apply ? "added " : "would add ") << ShownText(e.echo.tag) << " as area "
        << place.after + 1 + static_cast<int>(k);
    if (!place.form.division.empty()) out << " (" << ShownText(place.form.division + "." + e.echo.tag) << ")";
    out << ", Path " << ShownText(e.path);
    if (k < blocks.size()) {
      const LaterNewBlock& b = blocks[k];
      out << (run.apply ? ", " : ", as ") << "lines " << b.line << " to " << b.line + static_cast<int>(b.lines.size()) - 1
          << " of " << run.ctl << (run.apply ? "\n" : ":\n");
      if (!run.apply)
        for (const std::string& l : b.lines) out << "+" << ShownLine(l) << "\n";
    } else {
      out << "\n";
    }
    ++k;
    if (!e.echo.descriptionNoGlyph.empty())
      out << at << "note: the description holds " << NoGlyphText(e.echo.descriptionNoGlyph) << ": Desc has ? "
          << (e.echo.descriptionNoGlyph.size() == 1 ? "in its place" : "in their places") << "\n";
  }
}

// What makes a save refuse the file, each at its line: nothing is written.
int RefusedSave(const ImportRun& run, const LaterSaveRefused& r) {
  for (const LaterProblem& p : r.problems)
    run.c.err << CommandPrefix(run.c.command) << ": " << run.ctl << (p.line ? ":" + std::to_string(p.line) : "")
              << ": " << ShownText(p.what) << "\n";
  return run.c.Trouble(run.ctl + (run.apply ? ": the editor's save refused the file with these areas, so nothing "
                                              "was written"
                                            : ": the editor's save would refuse the file with these areas, so an "
                                              "--apply would write nothing"));
}

// A later-form file: the areas as new blocks after the last one or at the
// end of a division, through the editor's lossless save; a dry run plans
// the same save and shows its new lines.
int ImportLater(ImportRun& run, const std::string* division) {
  const CommandCall& c = run.c;
  MsgAreaList& msgs = run.msgs;
  LaterImportPlace place;
  if (std::string trouble = PlaceLaterImport(*msgs.later, run.cfg, division, place); !trouble.empty())
    return c.Trouble(run.ctl + " " + trouble + "; nothing was done");
  const int count = msgs.count;
  ImportPlan plan = PlanImport(run.echoes, run.format, place.board, place.defaultPath, count, place.form);
  const int adds = plan.Count(ImportOutcome::Add);
  std::vector<LaterNewBlock> blocks;
  if (adds) {
    if (run.apply && ChangedOnDisk(run))
      return c.Trouble(run.ctl + ": changed on disk while it was read; nothing was written");
    AddLaterEchoes(run.cfg, msgs, place.after, plan);
    try {
      if (run.apply) {
        SaveMsgAreaCtl(run.cfg, msgs);
        blocks = LaterNewBlocks(*msgs.later, place.after, adds);
      } else {
        LaterDocument saved = ParseLaterForm(PlannedLaterSave(msgs, run.ctl), LaterKind::Msg);
        blocks = LaterNewBlocks(saved, place.after, adds);
      }
    } catch (const LaterSaveRefused& r) {
      return RefusedSave(run, r);
    } catch (const Failure& f) {
      return c.Trouble("Save failed: " + FailureMessage(f) + "; " + run.ctl + " is as it was");
    }
  }
  if (!place.pathNote.empty() && run.format == EchoListFormat::Na && adds)
    c.out << kConfigFile << ":" << 2 + NamedFieldIndex(MsgFieldNames(), "Path") << ": note: " << place.pathNote << "\n";
  PrintLaterEntries(run, plan, place, blocks);
  c.out << Summary(plan, run.apply, run.ctl, TerminalSafe(CtlDiskPath(run.cfg, "msgarea.bak"))) << "\n";
  return plan.Count(ImportOutcome::Skipped) ? kExitFindings : kExitClean;
}

// The import itself, once the arguments are known: read, decide, print, and
// with apply add and save.
int Import(const CommandCall& c, const std::string& listName, const std::string* formatName, const std::string* division,
           bool apply, bool force) {
  std::vector<std::string> lines = ReadLines(listName);
  EchoListFormat format = !formatName           ? GuessEchoListFormat(lines)
                          : *formatName == "na" ? EchoListFormat::Na
                                                : EchoListFormat::AreasBbs;
  ImportRun run(c, listName, format, ParseEchoList(lines, format), apply);
  ConvertEchoText(run.echoes, lines);

  // Held from before the board is read until after the save: an editor
  // running here would write its own areas over the import when it saves,
  // and one starting meanwhile would not see it.
  DirectoryLock lock;
  if (apply) {
    try {
      lock = DirectoryLock::Take();
    } catch (const Failure& f) {
      return c.Trouble(FailureMessage(f) + "; nothing was written");
    }
  }
  ReadBoardConfiguration(run.cfg);
  // And the board's: an editor may work on it from another directory.
  DirectoryLock board;
  if (apply)
    if (std::string refused = LockBoard(run.cfg, board); !refused.empty()) return c.Trouble(refused);
  FileAreaList files;
  PrivateWorkFiles work(run.msgs, files);
  CtlSurvey survey("msgarea.ctl", MsgFieldNames());
  ReadMsgAreaCtl(run.cfg, run.msgs, survey);
  survey.Finish();
  run.ctl = TerminalSafe(CtlDiskPath(run.cfg, "msgarea.ctl"));
  if (run.msgs.later) return ImportLater(run, division);
  if (division)
    return c.Trouble(run.ctl + ": the file is in the Area ... End Area form, which has no divisions (--division is "
                               "for a file in the later form); nothing was done");
  return ImportEarlier(run, survey, force);
}

int RunImportCommand(const CommandCall& c) {
  const std::string* format = c.args.Value("format");
  if (format && *format != "na" && *format != "areas-bbs")
    return c.UsageError("unknown format '" + *format + "' (na or areas-bbs)");
  if (c.args.operands.size() != 1) return c.UsageError("name one echo list");
  try {
    return Import(c, c.args.operands[0], format, c.args.Value("division"), c.args.Has("apply"), c.args.Has("force"));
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
    "It is taken as AREAS.BBS when at least half of its lines after the first begin\n"
    "with a path (a word holding \\, / or :) and a tag, as .NA otherwise. An echo\n"
    "is already there when an area's AreaName or MsgName is its tag, in any case.\n"
    "A .NA echo's Path is the default Path followed by a name of at most 8\n"
    "characters made from the tag, unique on the board, and the default Path's\n"
    "separator; an AREAS.BBS echo keeps its path, and is skipped when another\n"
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
