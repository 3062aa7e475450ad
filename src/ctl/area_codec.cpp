// The codecs of the three forms, and the one place that chooses between them.
#include "ctl/area_codec.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "ctl/area_extras.h"
#include "ctl/filearea_ctl.h"
#include "ctl/later_tables.h"
#include "ctl/later_codec.h"
#include "ctl/msgarea_ctl.h"
#include "ctl/toml_codec.h"
#include "records/field_table.h"

namespace qv {

namespace {

template <class Record>
void WriteEarlier(AreaList<Record>& list, const std::function<void(std::string_view)>& add) {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) WriteEarlierMsgs(list, add);
  else WriteEarlierFiles(list, add);
}

template <class Record>
std::uint64_t ReadEarlier(DosFile& file, const std::string& ctlName, AreaList<Record>& list, CtlReport& report) {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) return ReadEarlierMsgs(file, ctlName, list, report);
  else return ReadEarlierFiles(file, ctlName, list, report);
}

template <class Record>
std::string PlanEarlier(AreaList<Record>& list, const std::string&) {
  std::string bytes;
  WriteEarlier(list, [&](std::string_view b) { bytes += b; });
  return bytes;
}

// The earlier writer regenerates the whole file from the records.
template <class Record>
void SaveEarlier(const SavePlan& plan, const std::string& maximusPath, AreaList<Record>& list) {
  SaveCtlFile(plan, maximusPath, list.readFrom,
              [&](ChunkWriter& w) { WriteEarlier(list, [&](std::string_view b) { w.Add(b); }); });
}

// The later form's keyword of a field and its limit, from its keyword rows.
template <class Record>
FormWord LaterFormWord(FieldRef f) {
  later::LaterFieldWord w = later::LaterWordOf(LaterKindOf<Record>(), f);
  return {w.keyword, w.limit, true};
}

// The fork's key of a field where it has one; a field the later form keeps
// on a line of its own and the fork has no key for is not held at all.
template <class Record>
FormWord TomlFormWord(FieldRef f) {
  FormWord w = LaterFormWord<Record>(f);
  const FieldRow* s = FindFieldRow(FieldRowsOf<Record>(), f);
  if (s && s->toml) w.keyword = s->toml;
  else if (s && s->later == LaterWay::Keyword) w.held = false;
  return w;
}

// The fork's key names over the later form's labels, where they differ.
std::string TomlLabel(const std::string& later) {
  struct Label {
    const char* later;
    const char* key;
  };
  static constexpr Label kLabels[] = {{"MsgArea", "name"}, {"FileArea", "name"},      {"Desc", "description"},
                                      {"ACS", "acs"},      {"Style", "style"},        {"Barricade", "barricade"},
                                      {"MenuName", "menu"}, {"Tag", "tag"}};
  for (const Label& l : kLabels)
    if (later == l.later) return l.key;
  return later;
}

constexpr FormNames kNames[] = {
    {"the earlier form", "the earlier form (Area ... End Area)"},
    {"the later form", "the later form (MsgArea ... End MsgArea, divisions, Style words)"},
    {"the fork's TOML", "the maintained fork's TOML ([[area]] and [[division]] tables)"},
};

template <class Record>
constexpr AreaCodec<Record> kEarlier{
    .name = kNames[0].name, .lossless = false, .read = ReadEarlier<Record>, .plan = PlanEarlier<Record>,
    .save = SaveEarlier<Record>};
template <class Record>
constexpr AreaCodec<Record> kLater{
    .name = kNames[1].name, .lossless = true, .read = ReadLaterCtl<Record>, .plan = PlannedLaterSave<Record>,
    .save = SaveLaterCtl<Record>, .hint = "Later form  ", .wordOf = LaterFormWord<Record>,
    .labelOf = [](const std::string& label) { return label; }, .extras = LaterExtras<Record>};
template <class Record>
constexpr AreaCodec<Record> kToml{
    .name = kNames[2].name, .lossless = true, .read = ReadTomlAreas<Record>, .plan = PlannedTomlSave<Record>,
    .save = SaveTomlAreas<Record>,
    .boardLine = " A board of the fork: areas read from TOML, a save changes only what you edit",
    .hint = "Fork TOML   ", .wordOf = TomlFormWord<Record>, .labelOf = TomlLabel, .extras = TomlExtras<Record>};

constexpr const char* kTomlMsgFile = "config\\areas\\msg\\areas.toml";
constexpr const char* kTomlFileFile = "config\\areas\\file\\areas.toml";

const char* TomlFileOf(std::string_view stem) { return stem == "msgarea" ? kTomlMsgFile : kTomlFileFile; }

std::string StemOf(std::string_view bareName) {
  std::string_view stem = bareName.substr(0, bareName.find('.'));
  return std::string(stem);
}

}  // namespace

const FormNames& NamesOf(CtlForm form) { return kNames[static_cast<std::size_t>(form)]; }

// A fork board's area files have names of their own; a control file is in
// one of the two forms by its first lines.
CtlForm FormOfFile(DosFile& file) {
  const std::string& name = file.Name();
  if (name.size() >= 5 && SameLetters(std::string_view(name).substr(name.size() - 5), ".toml")) return CtlForm::Toml;
  return LaterFormFile(file) ? CtlForm::Later : CtlForm::Earlier;
}

template <class Record>
const AreaCodec<Record>& CodecOf(const AreaList<Record>& list) {
  switch (list.form) {
    case CtlForm::Later: return kLater<Record>;
    case CtlForm::Toml: return kToml<Record>;
    case CtlForm::Earlier: break;
  }
  return kEarlier<Record>;
}

bool ForkBoard(const std::string& maximusPath) {
  return DosFileExists(maximusPath + kTomlMsgFile) || DosFileExists(maximusPath + kTomlFileFile);
}

AreaFile AreaFileOf(const std::string& maximusPath, const char* stem) {
  if (ForkBoard(maximusPath)) return {maximusPath + TomlFileOf(stem), true};
  return {CtlFileName(maximusPath, (std::string(stem) + ".ctl").c_str()), false};
}

namespace {

std::string FileLabel(bool toml, const char* stem) {
  if (!toml) return std::string(stem) + ".ctl";
  std::string name = TomlFileOf(stem);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

std::string AreaFileLabel(const std::string& maximusPath, const char* stem) {
  return FileLabel(ForkBoard(maximusPath), stem);
}

template <class Record>
std::string AreaFileLabel(const AreaList<Record>& list, const char* stem) {
  return FileLabel(list.form == CtlForm::Toml, stem);
}

SavePlan AreaSavePlan(const std::string& maximusPath, const char* stem) {
  AreaFile f = AreaFileOf(maximusPath, stem);
  if (!f.toml) return CtlSavePlan(maximusPath, stem);
  return SavePlan{f.name, f.name + ".bak", f.name + ".$$$"};
}

template <class Record>
void ReadAreaCtl(const Config& cfg, const char* bareName, AreaList<Record>& list, CtlReport& report) {
  ClearRecord(list);
  const AreaFile where = AreaFileOf(cfg.MaximusPath, StemOf(bareName).c_str());
  const std::string& ctlName = where.name;
  list.later.reset();
  list.toml.reset();
  list.slots.clear();
  list.bufferSlot = {};
  if (where.toml && !DosFileExists(ctlName)) {
    // The fork's board may keep one kind only; the first save makes the other.
    list.form = CtlForm::Toml;
    list.keepsSlots = true;
    StartEmptyToml(list);
    list.readFrom = FileIdentity{};
    return;
  }
  // A link another user made is not followed: as root, it could show any
  // file of the system on the screen as lines not understood.
  const std::string host = TrustedTarget(ctlName);
  DosFile file = DosFile::OpenRead(ctlName);
  // Before the first byte: a change made while we read shows as one later.
  const FileStatus info = file.Status();
  list.form = FormOfFile(file);
  list.keepsSlots = CodecOf(list).lossless;
  const std::uint64_t hash = CodecOf(list).read(file, ctlName, list, report);
  file.Close();
  list.readFrom = FileIdentity{true, host, info, hash};
}

template <class Record>
void SaveAreaCtl(const Config& cfg, const char* stem, AreaList<Record>& list) {
  // A TOML file is never written with a control file's lines, nor a
  // control file with TOML (after Setup pointed the path at another board).
  const AreaFile where = AreaFileOf(cfg.MaximusPath, stem);
  if (where.toml != (list.form == CtlForm::Toml))
    Fail(where.toml ? "Not saved: that board keeps its areas in TOML; these were read from a control file"
                    : "Not saved: these areas were read from a fork board's TOML; that board has control files",
         where.name);
  CodecOf(list).save(AreaSavePlan(cfg.MaximusPath, stem), cfg.MaximusPath, list);
}

#define QV_CODEC_FOR(Record)                                                                 \
  template const AreaCodec<Record>& CodecOf(const AreaList<Record>&);                        \
  template std::string AreaFileLabel(const AreaList<Record>&, const char*);                 \
  template void ReadAreaCtl(const Config&, const char*, AreaList<Record>&, CtlReport&);      \
  template void SaveAreaCtl(const Config&, const char*, AreaList<Record>&);

QV_CODEC_FOR(MsgAreaRecord)
QV_CODEC_FOR(FileAreaRecord)

#undef QV_CODEC_FOR

}  // namespace qv
