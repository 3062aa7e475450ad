// check and list on a control file in the earlier form: what the reader
// met, as the survey heard it, and the records it made.
#include <cstring>
#include <map>
#include <type_traits>

#include "base/cp437.h"
#include "commands/board_files.h"
#include "commands/form_commands.h"
#include "commands/output_text.h"
#include "commands/save_refusals.h"
#include "records/field_names.h"

namespace qv {

namespace {

struct PathField {
  const char* name;
  PathKind kind;
};

constexpr PathField kMsgPaths[] = {{"Path", PathKind::Directory}};
constexpr PathField kFilePaths[] = {
    {"Download", PathKind::Directory}, {"Upload", PathKind::Directory}, {"FileList", PathKind::File}};

template <class Record>
std::span<const NamedField> NamesOf() {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) return MsgFieldNames();
  else return FileFieldNames();
}

template <class Record>
std::span<const PathField> PathsOf() {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) return kMsgPaths;
  else return kFilePaths;
}

std::string Quoted(std::string_view cp437) { return "\"" + ShownText(cp437) + "\""; }

// A Squish area's Path names its base, not a directory.
bool IsSquishArea(const MsgAreaRecord& rec) { return UpperAscii(TrimTrailingBlanks(rec.Type.Get())) == "SQUISH"; }
bool IsSquishArea(const FileAreaRecord&) { return false; }

// Duplicate names and missing paths of the live areas; a relative path is
// taken from the Maximus directory.
template <class Record>
void CheckAreas(const Config& cfg, AreaList<Record>& list, const CtlSurvey& survey, const PathLook& look,
                CheckedFile& file) {
  std::span<const NamedField> names = NamesOf<Record>();
  std::map<std::string, int> seen;  // the name in capitals -> its Area line
  for (int n = 1; n <= list.count; ++n) {
    LoadRecord(list, n);
    const auto& rec = list.buffer;
    if (rec.AreaNum.Get() <= 0) continue;
    std::string name = FieldText(rec, names[0]);
    int nameLine = survey.FieldLine(n, 0);
    // A tag in double quotes from an echo list, say: the quotes are read as
    // part of the name.
    for (int field : {0, NamedFieldIndex(names, "MsgName")})
      if (field >= 0)
        if (std::string v = FieldText(rec, names[static_cast<std::size_t>(field)]); v.find('"') != std::string::npos)
          file.findings.push_back({survey.FieldLine(n, field), "limit",
                                   std::string(names[static_cast<std::size_t>(field)].name) + " " + Quoted(v) +
                                       " holds a double quote, which is no part of a name"});
    if (!name.empty()) {
      auto [it, fresh] = seen.emplace(UpperAscii(name), nameLine);
      if (!fresh)
        file.findings.push_back({nameLine, "duplicate",
                                 "area name " + Quoted(name) + " is already used by the area of line " +
                                     std::to_string(it->second)});
    }
    for (PathField p : PathsOf<Record>()) {
      int field = NamedFieldIndex(names, p.name);
      std::string value = FieldText(rec, names[static_cast<std::size_t>(field)]);
      if (IsSquishArea(rec)) p.kind = PathKind::SquishBase;
      if (!value.empty()) look.check(p.name, p.kind, value, survey.FieldLine(n, field), cfg.MaximusPath);
    }
  }
}

template <class Record>
void CheckEarlier(const Config& cfg, const char* bareName, AreaList<Record>& list, const CtlSurvey& survey,
                  const PathLook& look, CheckedFile& file) {
  file.areas = list.count;
  file.lines = survey.LinesRead();
  file.laterSyntax = survey.LaterSyntax();
  file.findings = FileFindings(survey, bareName, file.areas);
  // The areas of a file in the other syntax are the reader's guesses: their
  // names and paths tell nothing.
  if (!file.laterSyntax) CheckAreas(cfg, list, survey, look, file);
}

template <class Record>
void ListEarlier(const Config& cfg, const char* bareName, AreaList<Record>& list, const CtlSurvey& survey,
                 ListFormat format, std::ostream& out, std::ostream& err) {
  if (survey.LaterSyntax())
    err << "quorvel list: " << CtlDiskPath(cfg, bareName) << ":" << survey.LaterSyntaxLine()
        << ": warning: the file holds the later form's keywords but opens with no MsgArea, FileArea or division "
           "line; these are the areas the editor makes of it in the Area ... End Area form\n";
  PrintAreaTable(list, format, out);
}

// No divisions; the tag is a message area's MsgName.
template <class Record>
AccessFacts EarlierAccess(AreaList<Record>& list, const CtlSurvey& survey) {
  AccessFacts facts;
  if (survey.LaterSyntax()) return facts;
  std::span<const NamedField> names = NamesOf<Record>();
  const int acs = NamedFieldIndex(names, std::is_same_v<Record, MsgAreaRecord> ? "MsgAccess" : "FileAccess");
  const int tag = NamedFieldIndex(names, "MsgName");
  for (int n = 1; n <= list.count; ++n) {
    LoadRecord(list, n);
    const auto& rec = list.buffer;
    if (rec.AreaNum.Get() <= 0) continue;
    AreaAccess a{FieldText(rec, names[0]), "", FieldText(rec, names[static_cast<std::size_t>(acs)]),
                 survey.FieldLine(n, acs), "", 0};
    if (tag >= 0) a.tag = FieldText(rec, names[static_cast<std::size_t>(tag)]), a.tagLine = survey.FieldLine(n, tag);
    facts.areas.push_back(std::move(a));
  }
  return facts;
}

}  // namespace

// The import: the new areas after the last, compared with the records as
// read, the file rewritten by the editor's save.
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

std::string PlaceEarlier(const Config& cfg, MsgAreaList& msgs, const CtlSurvey& survey, const std::string* division,
                         const std::string& ctl, ImportPlace& place) {
  if (division)
    return ctl + ": the file is in the Area ... End Area form, which has no divisions (--division is "
                 "for a file in the later form); nothing was done";
  if (survey.LaterSyntax())
    return ctl + ":" + std::to_string(survey.LaterSyntaxLine()) +
           ": the file holds the later form's keywords but opens with no MsgArea or division line, so the "
           "editor reads it in the Area ... End Area form; an import would replace it with the areas it "
           "makes of it, so nothing was done";
  place.after = msgs.count;
  place.board = LiveAreas(msgs);
  place.defaultPath = DefaultPath(cfg);
  // A board of Unix paths has no 8-character names to keep to.
  place.form.wholeTagNames = UnixStylePath(place.defaultPath);
  return "";
}

// The save rewrites the file and drops what the writer does not write.
std::vector<NewAreaLines> NoLines(MsgAreaList&, const std::string&, int, int, bool) { return {}; }

void DroppedNotes(const CtlSurvey& survey, int areas, const std::string& ctl, std::ostream& out) {
  if (survey.Dropped().Total() == 0) return;
  for (const Finding& f : FileFindings(survey, "msgarea.ctl", areas))
    if (std::strcmp(f.kind, "dropped") == 0) out << ctl << ":" << f.line << ": note: " << f.message << "\n";
}

// The records as read, with the lines the survey heard each field at; the
// paths from the Maximus directory, as the earlier form takes them.
void EarlierEchoes(const Config& cfg, MsgAreaList& msgs, const CtlSurvey& survey, HostPlaces& places,
                   BoardEchoList& out) {
  out.boardDir = cfg.MaximusPath;
  out.lines = survey.LinesRead();
  std::span<const NamedField> names = MsgFieldNames();
  auto lineOf = [&](int n, const char* field, int otherwise) {
    int line = survey.FieldLine(n, NamedFieldIndex(names, field));
    return line > 0 ? line : otherwise;
  };
  for (int n = 1; n <= msgs.count; ++n) {
    LoadRecord(msgs, n);
    if (msgs.buffer.AreaNum.Get() <= 0) continue;
    BoardEcho e = EchoOf(msgs.buffer);
    e.line = survey.FieldLine(n, 0);
    e.tagLine = lineOf(n, "MsgName", e.line);
    e.pathLine = lineOf(n, "Path", e.line);
    e.styleLine = lineOf(n, "Type", e.line);
    AddBoardEcho(out, places, std::move(e), {});
  }
}

constexpr ImportSide kEarlierImport{PlaceEarlier, NotUnderstood, NoLines, DroppedNotes, "MsgInfo", EarlierEchoes};

template <class Record>
const FormCommands<Record>& EarlierCommands() {
  static constexpr FormCommands<Record> kCommands{CheckEarlier<Record>, ListEarlier<Record>, EarlierAccess<Record>,
                                                  std::is_same_v<Record, MsgAreaRecord> ? &kEarlierImport : nullptr};
  return kCommands;
}

template const FormCommands<MsgAreaRecord>& EarlierCommands();
template const FormCommands<FileAreaRecord>& EarlierCommands();

}  // namespace qv
