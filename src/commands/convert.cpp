// quorvel convert: a board's areas between its control files and the
// maintained fork's TOML, written into another directory laid out as that
// form's board keeps them (the two ways are in convert_forms.cpp).
#include <filesystem>
#include <fstream>

#include "base/cp437.h"
#include "base/failure.h"
#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/convert_forms.h"
#include "commands/ctl_survey.h"
#include "commands/output_text.h"
#include "ctl/area_codec.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "records/field_names.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Runs one conversion from the options to the two written files. RunConvertCommand reads both area
// lists, refuses a target form the board already has, builds both new texts in memory, then checks
// the target paths and hands them to WriteNew. That order matters: several refusals promise that
// nothing was written, which holds because the writes come last. A Failure thrown on the way is
// caught in one place and becomes the trouble status.
constexpr OptionRow kConvertOptions[] = {
    {"to", '\0', "FORM", true, "toml (the fork's area files) or ctl (msgarea.ctl and filearea.ctl)"},
    {"out", '\0', "DIR", true, "the directory the new files go into"},
    {"force", '\0', nullptr, false, "write over files of those names in DIR"},
};

// Makes the missing directories above the file and replaces what the file held. An error from
// making the directories is not looked at by itself: the stream then fails to open, and the test
// at the end reports it.
void WriteNew(const fs::path& p, const std::string& bytes, bool force) {
  std::error_code ec;
  if (fs::exists(p, ec) && !force) Fail("File exists (--force writes over it)", p.string());
  fs::create_directories(p.parent_path(), ec);
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
  // Closing flushes the buffer, so the test below also sees a write that failed only at the end,
  // as on a full disk.
  f.close();
  if (!f) Fail("Write failed", p.string());
}

int RunConvertCommand(const CommandCall& c) {
  const std::string* to = c.args.Value("to");
  const std::string* outDir = c.args.Value("out");
  if (!to || (*to != "toml" && *to != "ctl")) return c.UsageError("give --to toml or --to ctl");
  if (!outDir) return c.UsageError("give --out DIR, the directory the new files go into");
  try {
    Config cfg;
    ReadBoardConfiguration(cfg);
    MsgAreaList msgs;
    FileAreaList files;
    PrivateWorkFiles work(msgs, files);
    CtlSurvey ms("msgarea.ctl", MsgFieldNames()), fsv("filearea.ctl", FileFieldNames());
    ReadMsgAreaCtl(cfg, msgs, ms);
    ReadFileAreaCtl(cfg, files, fsv);
    const fs::path out = c.FromStart(*outDir);
    const bool fromToml = msgs.form == CtlForm::Toml;
    // True when the wanted form is the one already there: toml asked of a TOML board (true ==
    // true), or ctl asked of control files (false == false).
    if ((*to == "toml") == fromToml)
      return c.Trouble(std::string("the board's areas are in ") + (fromToml ? "TOML" : "control files") +
                       " already; nothing was written");
    // Never over the files read: the new ones go to a directory of their own.
    const fs::path source = fs::weakly_canonical(HostPath(AreaFileOf(cfg.MaximusPath, "msgarea").name));
    Told toldMsgs{c.err, TerminalSafe(CtlDiskPath(cfg, "msgarea.ctl"))};
    Told toldFiles{c.err, TerminalSafe(CtlDiskPath(cfg, "filearea.ctl"))};
    std::string m, f;
    fs::path mp, fp;
    if (*to == "toml") {
      // Both texts are complete before any path is touched, so a failure while converting leaves
      // DIR as it was.
      m = ToToml(msgs, toldMsgs), f = ToToml(files, toldFiles);
      mp = out / "config/areas/msg/areas.toml", fp = out / "config/areas/file/areas.toml";
    } else {
      m = ToCtl(msgs, toldMsgs), f = ToCtl(files, toldFiles);
      mp = out / "msgarea.ctl", fp = out / "filearea.ctl";
    }
    // Each target is compared with both files read, even under --force. The weakly canonical form
    // resolves links and dots and also works for a target that does not exist yet.
    for (const fs::path& p : {mp, fp})
      if (fs::weakly_canonical(p) == source ||
          fs::weakly_canonical(p) == fs::weakly_canonical(HostPath(AreaFileOf(cfg.MaximusPath, "filearea").name)))
        return c.Trouble("--out names the board the areas are read from; nothing was written");
    // Both refused before either is written.
    std::error_code ec;
    if (!c.args.Has("force"))
      for (const fs::path& p : {mp, fp})
        if (fs::exists(p, ec)) return c.Trouble(p.string() + " exists (--force writes over it); nothing was written");
    // The test for existing files is already done above for the pair, so force is passed as true
    // here.
    WriteNew(mp, m, true);
    WriteNew(fp, f, true);
    c.out << "Wrote " << TerminalSafe(mp.string()) << " (" << msgs.count << " areas) and " << TerminalSafe(fp.string())
          << " (" << files.count << " areas); quorvel --init " << TerminalSafe(out.string()) << " opens them.\n";
  } catch (const Failure& f) {
    return c.Trouble(FailureMessage(f));
  }
  return kExitClean;
}

}  // namespace

// RunConvert in commands.h passes this row to RunCommand. Being constinit it is filled in before
// any code runs, so other files may refer to it whatever the order of static initialisation.
constinit const CommandRow kConvertCommand = {
    "convert",
    "--to toml|ctl --out DIR [--force]",
    "Convert the board's areas between its control files and the fork's TOML.\n"
    "\n"
    "Writes the areas and divisions of msgarea.ctl and filearea.ctl (in either\n"
    "form) as the maintained fork's config/areas/msg/areas.toml and\n"
    "config/areas/file/areas.toml under DIR, or a fork board's TOML as msgarea.ctl\n"
    "and filearea.ctl in the later form in DIR. The board is only read.\n",
    kConvertOptions,
    false,
    "Comments go with the areas they stood above (% lines become # lines and back).\n"
    "What the target has no place for (an Override in TOML; a division's key and\n"
    "level, the Email style word in a control file) is named on standard error and\n"
    "carried as a comment that the way back turns into its line again. Files of\n"
    "the same names in DIR are refused unless --force.\n"
    "\n"
    "Exit status: 0 written, 2 a usage error or a failure.\n",
    RunConvertCommand,
};

}  // namespace qv
