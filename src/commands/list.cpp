// quorvel list: the live areas of one control file, in order, with their
// position and every field, for scripts and spreadsheets.
#include <string_view>

#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/ctl_survey.h"
#include "commands/output_text.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "platform/failure.h"

namespace qv {

namespace {

constexpr CommandOption kListOptions[] = {
    {"format", "FORMAT", "tsv (the default), csv or json"},
};

enum class Format { Tsv, Csv, Json };

struct FormatName {
  const char* name;
  Format format;
};

constexpr FormatName kFormats[] = {{"tsv", Format::Tsv}, {"csv", Format::Csv}, {"json", Format::Json}};

// One row of values in the format's own quoting; header and rows alike.
std::string Row(Format format, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += format == Format::Csv ? "," : "\t";
    out += format == Format::Csv ? CsvField(values[i]) : values[i];
  }
  return out + (format == Format::Csv ? "\r\n" : "\n");
}

std::string JsonObject(std::span<const NamedField> names, int pos, const std::vector<std::string>& values) {
  std::string out = "{\"Position\": " + std::to_string(pos);
  for (std::size_t i = 0; i < names.size(); ++i) out += ", \"" + std::string(names[i].name) + "\": " + JsonString(values[i]);
  return out + "}";
}

// Empty slots (AreaNum 0) are no areas and are left out.
template <class List>
void PrintAreas(List& list, std::span<const NamedField> names, Format format, std::ostream& out) {
  if (format != Format::Json) {
    std::vector<std::string> header{"Position"};
    for (const NamedField& f : names) header.push_back(f.name);
    out << Row(format, header);
  }
  const char* sep = "[\n  ";
  for (int n = 1; n <= AreaCount(list); ++n) {
    const auto& rec = AreaAt(list, n);
    if (rec.AreaNum.Get() <= 0) continue;
    std::vector<std::string> values;
    for (const NamedField& f : names) values.push_back(ShownText(FieldText(rec, f)));
    if (format == Format::Json) {
      out << sep << JsonObject(names, n, values);
      sep = ",\n  ";
    } else {
      values.insert(values.begin(), std::to_string(n));
      out << Row(format, values);
    }
  }
  if (format == Format::Json) out << (*sep == '[' ? "[]\n" : "\n]\n");
}

template <class List, class Read>
void ListCtl(const Config& cfg, List& list, const char* bareName, std::span<const NamedField> names, Format format,
             Read read, std::ostream& out, std::ostream& err) {
  CtlSurvey survey(bareName, names);
  read(survey);
  survey.Finish();
  if (survey.LaterSyntax())
    err << "quorvel list: " << CtlDiskPath(cfg, bareName) << ":" << survey.LaterSyntaxLine()
        << ": warning: the file is in the later MsgArea/FileArea syntax; these are the areas the editor makes of it\n";
  PrintAreas(list, names, format, out);
}

}  // namespace

const CommandUsage kListUsage = {
    "list",
    "[--format=tsv|csv|json] messages|files",
    "Print the areas of msgarea.ctl (messages) or filearea.ctl (files) as the\n"
    "editor reads them: one line per area, in order, with its position and every\n"
    "field by its record name. Nothing is written.\n",
    kListOptions,
    "Values are printed without their trailing blanks and as UTF-8; a flag is X or\n"
    "empty. A control character in a value (a tab) is printed as the glyph the\n"
    "editor's screen shows for it, so it never splits a column or a line. TSV and\n"
    "CSV begin with a header line; CSV is quoted as RFC 4180 says, with CR LF line\n"
    "ends; JSON is an array of one object per area.\n",
};

int RunList(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  CommandArgs parsed;
  if (!ParseCommandArgs(kListUsage, args, parsed, err)) return kExitTrouble;
  if (parsed.help) return Finished(kListUsage, kExitClean, out << CommandHelp(kListUsage), err);
  const FormatName* format = &kFormats[0];
  if (const std::string* f = parsed.Value("format")) {
    format = nullptr;
    for (const FormatName& k : kFormats)
      if (*f == k.name) format = &k;
    if (!format) return UsageError(kListUsage, "unknown format '" + *f + "' (tsv, csv or json)", err);
  }
  if (parsed.operands.size() != 1) return UsageError(kListUsage, "name one list: messages or files", err);
  const std::string& which = parsed.operands[0];
  if (which != "messages" && which != "files")
    return UsageError(kListUsage, "unknown list '" + which + "' (messages or files)", err);
  try {
    Config cfg;
    ReadBoardConfiguration(cfg);
    MsgAreaList msgs;
    FileAreaList files;
    PrivateWorkFiles work(msgs, files);
    if (which == "messages")
      ListCtl(cfg, msgs, "msgarea.ctl", MsgFieldNames(), format->format,
              [&](CtlSurvey& s) { ReadMsgAreaCtl(cfg, msgs, s); }, out, err);
    else
      ListCtl(cfg, files, "filearea.ctl", FileFieldNames(), format->format,
              [&](CtlSurvey& s) { ReadFileAreaCtl(cfg, files, s); }, out, err);
  } catch (const Failure& f) {
    return Trouble(kListUsage, f.what(), err);
  }
  return Finished(kListUsage, kExitClean, out, err);
}

}  // namespace qv
