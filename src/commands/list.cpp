// quorvel list: the live areas of one control file, in order, with their
// position and every field, for scripts and spreadsheets.
#include <optional>
#include <string_view>
#include <type_traits>

#include "base/cp437.h"
#include "base/failure.h"
#include "commands/area_table.h"
#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/ctl_survey.h"
#include "commands/form_commands.h"
#include "commands/output_text.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"

namespace qv {

namespace {

constexpr OptionRow kListOptions[] = {
    {"format", '\0', "FORMAT", false, "tsv (the default), csv or json"},
};

struct FormatName {
  const char* name;
  ListFormat format;
};

// The first entry is the default when no --format is given. The names must match exactly, so "TSV"
// is refused.
constexpr FormatName kFormats[] = {{"tsv", ListFormat::Tsv}, {"csv", ListFormat::Csv}, {"json", ListFormat::Json}};

// Read as the editor reads it, then listed as the codec of its form lists.
template <class List, class Read>
void ListCtl(const Config& cfg, List& list, const char* bareName, std::span<const NamedField> names, ListFormat format,
             Read read, std::ostream& out, std::ostream& err) {
  // The survey is handed to the reader, finished, and only then passed on to the listing; Finish
  // has to stay between the two.
  CtlSurvey survey(bareName, names);
  read(survey);
  survey.Finish();
  // The form's commands are looked up after the read, because it is the read that fills the list,
  // including the later-form document that the later form's listing dereferences.
  CommandsOf(list).list(cfg, bareName, list, survey, format, out, err);
}

int RunListCommand(const CommandCall& c) {
  const FormatName* format = &kFormats[0];
  if (const std::string* f = c.args.Value("format")) {
    // Null marks a name not found yet; the default must not survive an unknown name, or a misspelt
    // format would be listed as TSV.
    format = nullptr;
    for (const FormatName& k : kFormats)
      if (*f == k.name) format = &k;
    if (!format) return c.UsageError("unknown format '" + *f + "' (tsv, csv or json)");
  }
  // The arguments are all checked before the configuration is read, so a usage error is reported
  // as such even where the board cannot be read.
  if (c.args.operands.size() != 1) return c.UsageError("name one list: messages or files");
  const std::string& which = c.args.operands[0];
  if (which != "messages" && which != "files")
    return c.UsageError("unknown list '" + which + "' (messages or files)");
  try {
    Config cfg;
    ReadBoardConfiguration(cfg);
    // Both lists exist whichever one is asked for, since PrivateWorkFiles takes the pair; only the
    // chosen one is read. They are declared before work, so they are destroyed after it.
    MsgAreaList msgs;
    FileAreaList files;
    PrivateWorkFiles work(msgs, files);
    if (which == "messages")
      ListCtl(cfg, msgs, "msgarea.ctl", MsgFieldNames(), format->format,
              [&](CtlSurvey& s) { ReadMsgAreaCtl(cfg, msgs, s); }, c.out, c.err);
    else
      ListCtl(cfg, files, "filearea.ctl", FileFieldNames(), format->format,
              [&](CtlSurvey& s) { ReadFileAreaCtl(cfg, files, s); }, c.out, c.err);
  } catch (const Failure& f) {
    // Covers the configuration, the reading and the listing alike. Rows are written to the output
    // as they are made, so a failure during the listing can follow rows already printed; the exit
    // status tells a script whether the table is whole.
    return c.Trouble(FailureMessage(f));
  }
  return kExitClean;
}

}  // namespace

// With constinit the row is initialized at compile time, so code that runs during static
// initialization can use it without depending on the order of the source files.
constinit const CommandRow kListCommand = {
    "list",
    "[--format=tsv|csv|json] messages|files",
    "List the areas of a control file as TSV, CSV or JSON.\n"
    "\n"
    "Prints the areas of msgarea.ctl (messages) or filearea.ctl (files) as the\n"
    "editor reads them: one line per area, in order, with its position and every\n"
    "field by its record name. Nothing is written.\n",
    kListOptions,
    true,
    "Values are printed without their trailing blanks and as UTF-8; a flag is X or\n"
    "empty. A control character in a value (a tab) is printed as the glyph the\n"
    "editor's screen shows for it, so it never splits a column or a line. TSV and\n"
    "CSV begin with a header line; CSV is quoted as RFC 4180 says, with CR LF line\n"
    "ends; JSON is an array of one object per area.\n"
    "\n"
    "Exit status: 0 listed, 2 a usage error or a failure.\n",
    RunListCommand,
};

}  // namespace qv
