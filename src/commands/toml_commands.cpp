// check and list on a board of the maintained fork: its TOML file as read,
// every value whole, the division of each area and the keys no field holds.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <type_traits>

#include "base/cp437.h"
#include "commands/access_check.h"
#include "commands/board_files.h"
#include "commands/form_commands.h"
#include "commands/import_side.h"
#include "commands/output_text.h"
#include "ctl/area_codec.h"
#include "ctl/toml_form.h"
#include "records/area_values.h"
#include "records/field_names.h"
#include "records/field_table.h"

namespace qv {

namespace {

// Serves boards whose areas are kept in TOML: it checks the parsed document, lists its areas,
// gathers what the access checks and the echo comparison need, and gives import its hooks. The
// work centres on the TomlDocument in list.toml, whose tables and entries carry the line numbers
// that findings quote, so the list must have been read from TOML first. The functions are bound
// into one table per record type, handed out by TomlCommands, and only message areas get an import
// side. In an import, PlaceToml sets the position after which new areas go, and NewTables later
// takes the new tables from that position on.
constexpr const char* kEmailWord = "Email";

// Expects UTF-8, so names held in cp437 are passed through Utf8FromCp437 by the caller first.
std::string Quoted(std::string_view utf8) { return "\"" + TerminalSafe(utf8) + "\""; }

// A value as the file holds it, as UTF-8.
std::string WholeText(const TomlEntry& e) { return e.exact ? Utf8FromCp437(e.text) : e.utf8.empty() ? TerminalSafe(Utf8FromCp437(e.text)) : e.utf8; }

bool StandardKey(LaterKind kind, std::string_view key) { return StandardTomlKey(kind, key); }

// The lines of the file, a last one without its end counted too.
int LinesIn(std::string_view bytes) {
  // Counts newlines and adds one for an unfinished last line: "a\nb" gives 1 + 1 = 2, "a\nb\n"
  // gives 2 + 0 = 2, and an empty file gives 0. The emptiness test must come before back(), which
  // is undefined on an empty view.
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') + (!bytes.empty() && bytes.back() != '\n'));
}

// Where the areas' relative paths are taken from: the sys_path of
// config/maximus.toml when that directory is there, else the board's root.
std::string PathBase(const Config& cfg) {
  const std::string root = BoardDirectory(cfg.MaximusPath);
  // The name is joined without a separator, so MaximusPath has to end in one.
  const std::string maximusToml = cfg.MaximusPath + "config\\maximus.toml";
  if (!DosFileExists(maximusToml)) return root;
  std::string sys;
  try {
    sys = TomlSysPath(ReadDosFile(maximusToml));
  } catch (const Failure&) {
    // A maximus.toml that can't be read or understood doesn't stop the command; paths are then
    // taken from the board's root.
    return root;
  }
  // With an error_code, is_directory reports a failed lookup as false instead of throwing, so an
  // unreachable sys_path falls back to the root like a missing one.
  std::error_code ec;
  if (sys.empty() || !std::filesystem::is_directory(sys, ec)) return root;
  // A sys_path is handed on with a closing slash, so "/srv/max" becomes "/srv/max/" and a relative
  // path can be appended directly.
  return sys.back() == '/' ? sys : sys + "/";
}

// Findings are appended in the order of the tests: the reader's own problems, unknown top-level
// keys, then area by area, and the divisions last. They are not sorted by line here.
template <class Record>
void CheckToml(const Config& cfg, const char*, AreaList<Record>& list, const CtlSurvey&, const PathLook& look,
               CheckedFile& file) {
  const TomlDocument& doc = *list.toml;
  file.areas = static_cast<int>(doc.areas.size());
  file.lines = LinesIn(doc.bytes);
  auto add = [&](std::uint32_t line, const char* kind, std::string message) {
    file.findings.push_back({static_cast<int>(line), kind, std::move(message)});
  };
  for (const LaterProblem& p : doc.problems) add(static_cast<std::uint32_t>(p.line), "cannot-keep", p.what);
  for (const std::string& k : doc.topKeys) add(0, "unknown-key", "top-level key " + Quoted(k) + " is not one the fork's files have");
  const std::string from = PathBase(cfg);
  std::map<std::string, std::uint32_t> names;
  // Declared outside the area loop because the Email style word is looked for across the whole
  // file. It is 0 until the first one is met and then keeps that line.
  std::uint32_t emailLine = 0;
  for (std::size_t a = 0; a < doc.areas.size(); ++a) {
    const TomlTable& t = doc.areas[a];
    const std::string full = doc.FullName(a);
    // A nameless area is reported here and never enters the map, so two of them are not also
    // called duplicates of each other.
    if (t.Text("name").empty()) add(t.line, "limit", "area without a name");
    else if (auto [it, fresh] = names.emplace(UpperAscii(full), t.line); !fresh)
      add(t.line, "duplicate", "area name " + Quoted(Utf8FromCp437(full)) + " is already used by the area of line " +
                                   std::to_string(it->second));
    // The finding quotes the line of the area's own division key, so a non-empty DivisionOf has to
    // mean that the table holds that key.
    if (const std::string div = doc.DivisionOf(a); !div.empty() && !doc.Division(div))
      add(t.Find("division")->line, "unknown-division", "division " + Quoted(Utf8FromCp437(div)) + " is defined by no [[division]]");
    for (const TomlEntry& e : t.entries) {
      // An unknown key gets this one finding; the tests below know what to expect of standard keys
      // only.
      if (!StandardKey(doc.kind, e.key)) {
        add(e.line, "unknown-key", "key " + Quoted(e.key) + " is not one the fork's area tables have");
        continue;
      }
      // These two keys hold lists of words, so they are judged word by word and leave before the
      // type test, which would report an array as a wrong type.
      if (e.key == "style" || e.key == "types") {
        for (const std::string& w : e.words) {
          if (e.key == "style" && SameLetters(w, kEmailWord)) {
            if (emailLine) add(e.line, "duplicate", "a second area with the Email style word (the first: line " + std::to_string(emailLine) + ")");
            else emailLine = e.line;
          } else if (e.key == "style" ? !KnownTomlStyleWord(w) : !KnownTomlFileType(w)) {
            add(e.line, "unknown-word", e.key + " word " + Quoted(w) + " is not one the form knows");
          }
        }
        continue;
      }
      // Two keys must be integers; the other standard keys must not be an integer, an array or a
      // value of kind Other. So renum_max = "50" is told it should be a whole number, and name = 5
      // that it should be a string.
      const bool number = e.key == "renum_max" || e.key == "renum_days";
      if (number ? e.kind != TomlValueKind::Integer
                 : e.kind == TomlValueKind::Integer || e.kind == TomlValueKind::Array || e.kind == TomlValueKind::Other)
        add(e.line, "type", e.key + (number ? " should be a whole number" : " should be a string"));
    }
    for (const FieldRow& s : FieldRowsOf<Record>()) {
      const TomlEntry* e = s.toml ? t.Find(s.toml) : nullptr;
      // Passes over rows without a TOML key, keys this table lacks, and the flag and storage rows,
      // which are not measured as text.
      if (!e || s.later == LaterWay::StyleFlag || s.later == LaterWay::Storage) continue;
      const std::string value = LaterValue(e->text);
      // A laterLimit of 0 means no limit, and integers have no length to test. The limit itself is
      // allowed: with 64, a value of 64 characters passes and one of 65 is reported.
      if (s.laterLimit && e->kind != TomlValueKind::Integer && value.size() > s.laterLimit)
        add(e->line, "limit", std::string(s.toml) + " of " + std::to_string(value.size()) + " characters: at most " +
                                  std::to_string(s.laterLimit));
    }
    struct PathKey {
      const char* key;
      PathKind kind;
    };
    static constexpr PathKey kPaths[] = {{"path", PathKind::Directory}, {"download", PathKind::Directory},
                                         {"upload", PathKind::Directory}, {"filelist", PathKind::File}};
    for (const PathKey& p : kPaths) {
      const TomlEntry* e = t.Find(p.key);
      // The last test keeps "path" for message areas and the other three for file areas. For a
      // message area "download" gives true != false and is skipped; for a file area it gives false
      // != false and is looked at.
      if (!e || LaterValue(e->text).empty() || (doc.kind == LaterKind::Msg) != (std::string_view(p.key) == "path")) continue;
      std::string value = LaterValue(e->text);
      // A Squish base is a file name the format adds extensions to: its directory is what must be there.
      PathKind kind = p.kind;
      if (doc.kind == LaterKind::Msg) {
        const TomlEntry* style = t.Find("style");
        // An area without a style key counts as not MSG, so its path is treated as a base name
        // below.
        bool msg = style && std::any_of(style->words.begin(), style->words.end(),
                                        [](const std::string& w) { return SameLetters(w, "MSG"); });
        if (!msg) {
          // Cuts after the last separator of either kind and keeps it: "msgs/fido/net" becomes
          // "msgs/fido/". A bare name such as "net" has no directory part to look for, so the
          // area's path is not checked.
          std::size_t slash = value.find_last_of("/\\");
          if (slash == std::string::npos) continue;
          value = value.substr(0, slash + 1);
        }
      }
      look.check(p.key, kind, value, static_cast<int>(e->line), from);
    }
  }
  for (const TomlTable& d : doc.divisions)
    if (d.Text("key").empty()) add(d.line, "limit", "division without a key");
}

// The columns, as for the later form: Division after Position, the fields,
// then the keys no field holds.
template <class Record>
void ListToml(const Config&, const char*, AreaList<Record>& list, const CtlSurvey&, ListFormat format,
              std::ostream& out, std::ostream& err) {
  // The header and each row are built separately and must keep the same order, since the JSON form
  // pairs values[i] with header[i]. In JSON a row stays one shorter than the header, because
  // OtherLines is written apart as an array.
  const TomlDocument& doc = *list.toml;
  const bool msg = doc.kind == LaterKind::Msg;
  // Warnings go to err, so that a table or JSON document on out stays readable by another program.
  for (const LaterProblem& p : doc.problems) err << "quorvel list: line " << p.line << ": warning: " << p.what << "\n";
  std::span<const NamedField> names = msg ? MsgFieldNames() : FileFieldNames();
  std::vector<std::string> header{"Position", "Division"};
  for (const NamedField& f : names) header.push_back(f.name);
  if (msg) header.insert(header.end(), {"Owner", "AttachPath", "OtherStyle"});
  else header.push_back("Type");
  header.push_back("OtherLines");
  if (format != ListFormat::Json) out << TableRow(format, header);
  // Also remembers whether a row was written: it begins with '[' until the first JSON row and with
  // ',' afterwards. The closing line tests this to print "[]" for a board without areas.
  const char* sep = "[\n  ";
  for (std::size_t a = 0; a < doc.areas.size(); ++a) {
    const TomlTable& t = doc.areas[a];
    const Record rec = TomlRecord<Record>(doc, a);
    std::vector<std::string> values{std::to_string(a + 1), Utf8FromCp437(doc.DivisionOf(a))};
    for (const NamedField& f : names) {
      const FieldRow* s = FindFieldRow(FieldRowsOf<Record>(), f.field);
      // A text field is taken from the table's entry, where its value is whole. Flags, storage and
      // keys the table lacks come from the record instead.
      const TomlEntry* e = s && s->toml && !f.IsFlag() && s->later != LaterWay::Storage ? t.Find(s->toml) : nullptr;
      values.push_back(e ? WholeText(*e) : ShownText(LaterValue(GetField(rec, f.field))));
    }
    std::vector<std::string> others;
    std::string otherWords;
    for (const TomlEntry& e : t.entries) {
      if (e.key == "style" || e.key == "types") {
        // File areas put every word of types into their Type column; message areas put only the
        // style words the form doesn't know into OtherStyle.
        for (const std::string& w : e.words)
          if (e.key == "types" || !KnownTomlStyleWord(w)) otherWords += (otherWords.empty() ? "" : " ") + w;
      } else if (!StandardKey(doc.kind, e.key)) {
        // Copies the value's bytes straight from the file, so it is shown as written there, quotes
        // and all.
        others.push_back(e.key + " = " + std::string(doc.bytes.substr(e.valueBegin, e.valueEnd - e.valueBegin)));
      }
    }
    if (msg) {
      values.push_back(t.Find("owner") ? WholeText(*t.Find("owner")) : "");
      values.push_back(t.Find("attach_path") ? WholeText(*t.Find("attach_path")) : "");
    }
    values.push_back(otherWords);
    if (format == ListFormat::Json) {
      // Position is the one value written as a JSON number; the fields after it are strings.
      std::string row = "{\"Position\": " + values[0];
      for (std::size_t i = 1; i < values.size(); ++i) row += ", \"" + header[i] + "\": " + JsonString(values[i]);
      row += ", \"OtherLines\": [";
      for (std::size_t i = 0; i < others.size(); ++i) row += (i ? ", " : "") + JsonString(TerminalSafe(others[i]));
      out << sep << row << "]}";
      sep = ",\n  ";
      continue;
    }
    std::string joined;
    for (const std::string& o : others) joined += (joined.empty() ? "" : " | ") + TerminalSafe(o);
    values.push_back(joined);
    out << TableRow(format, values);
  }
  if (format == ListFormat::Json) out << (*sep == '[' ? "[]\n" : "\n]\n");
}

// What the access checks look at: each area's full name, acs and tag with
// their lines (duplicate tags are theirs to find).
template <class Record>
AccessFacts TomlAccess(AreaList<Record>& list, const CtlSurvey&) {
  const TomlDocument& doc = *list.toml;
  AccessFacts facts;
  for (std::size_t a = 0; a < doc.areas.size(); ++a) {
    const TomlTable& t = doc.areas[a];
    AreaAccess x;
    x.name = doc.FullName(a);
    x.division = doc.DivisionOf(a);
    if (const TomlEntry* e = t.Find("acs")) x.acs = LaterValue(e->text), x.acsLine = static_cast<int>(e->line);
    // Only message areas hand over a tag. An area without the key keeps the defaults of AreaAccess
    // for its tag and line.
    if (const TomlEntry* e = t.Find("tag"); e && doc.kind == LaterKind::Msg)
      x.tag = LaterValue(e->text), x.tagLine = static_cast<int>(e->line);
    facts.areas.push_back(std::move(x));
  }
  // A division's acs decides only whether callers see the division, not
  // who enters its areas (the shipped files give an area of Transient to a
  // division of Demoted): the areas are not held against it.
  return facts;
}

// The import: new [[area]] tables after the last, compared with the records
// as read, through the editor's lossless save; a dry run plans the same
// save (read back by the library) and shows the new tables.
std::string PlaceToml(const Config& cfg, MsgAreaList& msgs, const CtlSurvey&, const std::string* division,
                      const std::string& ctl, ImportPlace& place) {
  // A returned text is a refusal and an empty one lets the import go on, so this test comes before
  // anything in place is filled in.
  if (division)
    return ctl + ": --division is for a control file in the later form; on a fork board the new areas join the "
                 "division of the last area; nothing was done";
  // The count before the import, which NewTables receives as its zero-based start.
  place.after = msgs.count;
  place.board = LiveAreas(msgs);
  place.defaultPath = DefaultPath(cfg);
  place.form.wholeTagNames = true;
  place.form.pathWidth = 0;
  place.form.tagWidth = 64;
  place.form.tagLimit = "a name";
  place.form.tagWord = "tag";
  place.form.nameWord = "its name";
  return "";
}

// Fills the hook's place in the table; the empty text means there is nothing to refuse.
std::string NoTomlRefusal(const CtlSurvey&, const std::string&) { return ""; }

std::vector<NewAreaLines> NewTables(MsgAreaList& msgs, const std::string& ctl, int after, int count, bool saved) {
  // Declared at function level because doc may refer into it until the last line is copied.
  std::optional<TomlDocument> planned;
  // Before a save the new tables exist only in the planned bytes, so these are parsed to get their
  // lines; after a save msgs.toml is used as it stands.
  if (!saved) planned = ParseTomlAreas(CodecOf(msgs).plan(msgs, ctl), LaterKind::Msg, ctl);
  const TomlDocument& doc = saved ? *msgs.toml : *planned;
  std::vector<NewAreaLines> out;
  for (int k = 0; k < count; ++k) {
    // With 12 areas before the import, after is 12 and the first new table is doc.areas[12], the
    // thirteenth.
    const auto a = static_cast<std::size_t>(after + k);
    if (a >= doc.areas.size()) break;
    const TomlTable& t = doc.areas[a];
    NewAreaLines lines{static_cast<int>(t.line), {}};
    std::string_view text = std::string_view(doc.bytes).substr(t.begin, t.end - t.begin);
    // Steps past each newline. For "a\nb" the starts are 0 and 2; the last line sets nl to the
    // size, 3, so the next start of 4 ends the loop. A closing newline adds no empty line.
    for (std::size_t at = 0, nl; at < text.size(); at = nl + 1) {
      nl = text.find('\n', at);
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view line = text.substr(at, nl - at);
      // In a file with CR LF line ends the CR would otherwise stay at the end of each shown line.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::u32string missing;
      lines.lines.push_back(Cp437FromUtf8(line, '?', missing));
    }
    out.push_back(std::move(lines));
  }
  return out;
}

void NoTomlNotes(const CtlSurvey&, int, const std::string&, std::ostream&) {}

// The records with their whole values, each at its table's lines: the key's
// own where the table has it; the paths from the sys_path, as the fork
// takes them. A tagless area in a division is found by its full name as by
// its own name.
void TomlEchoes(const Config& cfg, MsgAreaList& msgs, const CtlSurvey&, HostPlaces& places, BoardEchoList& out) {
  const TomlDocument& doc = *msgs.toml;
  out.lines = LinesIn(doc.bytes);
  out.boardDir = PathBase(cfg);
  for (int n = 1; n <= msgs.count; ++n) {
    // Loads area n into msgs.buffer and msgs.bufferSlot, which the next turn overwrites, so
    // everything needed is copied into e before then. Areas count from 1 here.
    LoadRecord(msgs, n);
    if (msgs.buffer.AreaNum.Get() <= 0) continue;
    BoardEcho e = EchoOf(msgs.buffer);
    // These four replace what EchoOf took from the record with the whole values.
    e.name = FileValue(msgs, QV_MSG_FIELD(AreaName));
    e.tag = FileValue(msgs, QV_MSG_FIELD(MsgName));
    e.path = FileValue(msgs, QV_MSG_FIELD(Path));
    e.description = FileValue(msgs, QV_MSG_FIELD(MsgInfo));
    const int source = msgs.bufferSlot.source;
    std::string fullName;
    // source is a zero-based index into doc.areas. A record without a table there is still added,
    // with its line fields left as EchoOf set them and no full name.
    if (source >= 0 && static_cast<std::size_t>(source) < doc.areas.size()) {
      const auto a = static_cast<std::size_t>(source);
      const TomlTable& t = doc.areas[a];
      auto lineOf = [&](const char* key) {
        const TomlEntry* entry = t.Find(key);
        // A key the table lacks is reported at the table's own line.
        return static_cast<int>(entry ? entry->line : t.line);
      };
      e.line = static_cast<int>(t.line);
      e.tagLine = lineOf("tag");
      e.pathLine = lineOf("path");
      e.styleLine = lineOf("style");
      if (!doc.DivisionOf(a).empty()) fullName = doc.FullName(a);
    }
    AddBoardEcho(out, places, std::move(e), fullName);
  }
}

// The hooks are matched to ImportSide's members by position, so their order matters.
constexpr ImportSide kTomlImport{PlaceToml, NoTomlRefusal, NewTables, NoTomlNotes, "description", TomlEchoes};

}  // namespace

// Each record type has its own static table, built at compile time, so the returned reference
// stays valid for the whole run. File areas get a null import side, which callers have to test
// for.
template <class Record>
const FormCommands<Record>& TomlCommands() {
  static constexpr FormCommands<Record> kCommands{CheckToml<Record>, ListToml<Record>, TomlAccess<Record>,
                                                  std::is_same_v<Record, MsgAreaRecord> ? &kTomlImport : nullptr};
  return kCommands;
}

// The template's body is visible in this source only, so other sources can link just to the
// instances named here; another record type would need its own line.
template const FormCommands<MsgAreaRecord>& TomlCommands();
template const FormCommands<FileAreaRecord>& TomlCommands();

}  // namespace qv
