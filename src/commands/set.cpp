// quorvel set: one change to every area a selection takes, shown as the
// diff its save would make, and written with the editor's save on --apply.
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/cp437.h"
#include "base/failure.h"
#include "ctl/area_codec.h"
#include "commands/area_select.h"
#include "commands/board_files.h"
#include "commands/commands.h"
#include "commands/output_text.h"
#include "records/area_values.h"
#include "commands/save_refusals.h"
#include "commands/set_board.h"
#include "commands/unified_diff.h"
#include "ctl/later_codec.h"
#include "ctl/later_tables.h"
#include "files/dir_lock.h"
#include "records/list_ops.h"

namespace qv {

namespace {

// Carries out one "set" run: RunSetCommand turns the words into a SetRequest, and RunSet locks,
// reads the board, checks the settings against its form and has SelectAndSet change the areas in
// memory. Only then is a diff planned or the file saved, and the result is printed last. Locks
// come before reading and every setting is checked before the first is applied, so a refusal
// leaves the file untouched. The SetOutcome filled on the way feeds the summary, the JSON and the
// exit status.
constexpr OptionRow kSetOptions[] = {
    {"where", '\0', "COND", false,
     "take the areas for which COND holds; given again,\nall must hold (FIELD=VALUE, FIELD!=VALUE, FIELD~GLOB)"},
    {"apply", '\0', nullptr, false, "write the change; without it only the count and the\ndiff are shown"},
    {"force", '\0', nullptr, false,
     "with --apply: write even an earlier-form file the\neditor does not wholly understand, losing what it\ndoes not"},
    {"json", '\0', nullptr, false, "print the selection and the changes as JSON"},
};

// One field of one area as the change leaves it; in the later form a
// message area's Style words as one (field nullptr).
struct FieldChange {
  // Points into the name table given to SelectAndSet, which must outlive the outcome because
  // PrintJson reads the name through it.
  const NamedField* field;
  std::string from, to;
};
// Without --json fields stays empty, and the entry only marks the area as changed.
struct AreaChange {
  int position;
  std::string name;
  std::vector<FieldChange> fields;
};
struct Selected {
  int position;
  std::string name, division;
};

// RunSetCommand lets through only requests with at least one setting, and force only together with
// apply.
struct SetRequest {
  LaterKind kind = LaterKind::Msg;
  std::vector<Condition> where;
  std::vector<Setting> settings;
  bool apply = false, force = false, json = false;
};

struct SetOutcome {
  std::vector<Selected> selected;
  std::vector<AreaChange> changes;
};

// Describes AreaName by its offset and width, so that FileValue reads it the way it reads a named
// field.
template <class Record>
FieldRef NameField() {
  return {static_cast<std::uint16_t>(offsetof(Record, AreaName)), static_cast<std::uint16_t>(sizeof(Record::AreaName))};
}

// Covers the values a slot holds beside the record, which comparing the record's bytes would miss.
// Entries are matched by index, so the same values in another order count as different.
bool SameWhole(const LaterSlot& a, const LaterSlot& b) {
  if (a.whole.size() != b.whole.size()) return false;
  for (std::size_t i = 0; i < a.whole.size(); ++i)
    if (a.whole[i].field.offset != b.whole[i].field.offset || a.whole[i].value != b.whole[i].value) return false;
  return true;
}

std::string Shown(const NamedField& f, const std::string& held) {
  // A flag that is set is held as "X"; anything else shows as "off".
  if (f.IsFlag()) return held == "X" ? "on" : "off";
  return ShownText(held);
}

// The Style words a message area's record says, each in its spelling for
// new words: the storage word first, then as the table orders them.
template <class Record>
std::string StyleText(const Record& rec) {
  std::string out;
  // For file areas this block is not compiled and the text is empty.
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) {
    out = LaterValue(rec.Type.Get());
    // PublicAndPrivate counts for both sides, so such an area gets the Pub group's word and the
    // Pvt group's word.
    const bool pub = rec.PublicOnly.IsSet() || rec.PublicAndPrivate.IsSet();
    const bool pvt = rec.PrivateOnly.IsSet() || rec.PublicAndPrivate.IsSet();
    // Words that are not canonical are passed over, so a second spelling of a flag does not repeat
    // it. Words of any group but these three are left out too.
    for (const later::StyleWord& w : later::StyleWords()) {
      bool on = w.canonical && (w.group == later::StyleGroup::Flag ? GetField(rec, w.flag) == "X"
                                : w.group == later::StyleGroup::Pub ? pub
                                : w.group == later::StyleGroup::Pvt ? pvt
                                                                    : false);
      if (on) out += (out.empty() ? "" : " ") + std::string(w.word);
    }
  }
  return out;
}

// The Type field and the flags: what a later-form Style line holds.
bool InStyle(const NamedField& f) { return f.IsFlag() || std::string_view(f.name) == "Type"; }

// Each area in turn through the buffer: selected when every condition
// holds, then given every setting, and stored when that changed it.
template <class Record>
SetOutcome SelectAndSet(AreaList<Record>& list, std::span<const NamedField> names, const SetRequest& r) {
  SetOutcome o;
  const bool later = CodecOf(list).lossless;  // a division only where the form keeps them
  for (int n = 1; n <= list.count; ++n) {
    LoadRecord(list, n);
    // Such a record is neither selected nor changed, but n still counts it, so the positions
    // reported remain places in the list.
    if (list.buffer.AreaNum.Get() <= 0) continue;
    // A fork board's areas name their division by its key.
    const std::string division = SourceDivision(list, list.bufferSlot.source);
    AreaAt<Record> area{list.buffer, list.bufferSlot, n, division};
    bool all = true;
    // With no --where, all stays true and every area that gets here is selected. After the first
    // condition that fails, the rest are not evaluated.
    for (const Condition& c : r.where) all = all && Holds(c, area);
    if (!all) continue;
    // Read before the settings are applied, so an area that is being renamed is reported under its
    // old name.
    std::string name = FileValue(area.rec, area.slot, NameField<Record>());
    o.selected.push_back({n, ShownText(name), ShownText(division)});
    // Record and slot are both copied, because Apply works through area on the list's own buffer
    // and the old values would be gone.
    Record before = list.buffer;
    LaterSlot beforeSlot = list.bufferSlot;
    for (const Setting& s : r.settings) Apply(s, area);
    // A setting that gives an area the value it already has leaves it selected but not changed, so
    // five selected areas may show two changes. Both tests are needed, as a change may lie in the
    // slot alone.
    if (std::memcmp(&before, &list.buffer, sizeof before) == 0 && SameWhole(beforeSlot, list.bufferSlot)) continue;
    AreaChange change{n, ShownText(name), {}};
    // The buffer is shared by all areas: without storing it here, the next LoadRecord would
    // overwrite the change.
    StoreRecord(list, n);
    // What each field was and is: told by --json alone.
    if (!r.json) {
      o.changes.push_back(std::move(change));
      continue;
    }
    AreaAt<Record> old{before, beforeSlot, n, division};
    const bool wholeSame = SameWhole(beforeSlot, list.bufferSlot);
    // Only message areas in the later form have a Style line to report as one entry; elsewhere
    // each flag is told by itself.
    const bool styles = later && std::is_same_v<Record, MsgAreaRecord>;
    if (styles && StyleText(before) != StyleText(list.buffer))
      change.fields.push_back({nullptr, ShownText(StyleText(before)), ShownText(StyleText(list.buffer))});
    for (const NamedField& f : names) {
      // These were covered by the Style entry above and would otherwise be told twice.
      if (styles && InStyle(f)) continue;
      const char* was = reinterpret_cast<const char*>(&before) + f.field.offset;
      const char* now = reinterpret_cast<const char*>(&list.buffer) + f.field.offset;
      // Equal bytes in the record prove nothing when the slots differ, since the full value may be
      // held there, so the shortcut needs wholeSame.
      if (wholeSame && std::memcmp(was, now, f.field.width) == 0) continue;
      std::string from = FileValue(old.rec, old.slot, f.field), to = FileValue(area.rec, area.slot, f.field);
      // Bytes may differ while the value the file holds is the same, so the values decide.
      if (from != to) change.fields.push_back({&f, Shown(f, from), Shown(f, to)});
    }
    o.changes.push_back(std::move(change));
  }
  return o;
}

// The later form's keyword for a field: "ACS", "Renum Days"; a flag's is
// Style. "" for none.
std::string KeywordOf(LaterKind kind, const NamedField& f) {
  // File areas have no Style line in this mapping, so their flags get an empty keyword.
  if (f.IsFlag()) return kind == LaterKind::Msg ? "Style" : "";
  return later::LaterWordOf(kind, f.field).keyword;
}

// Called after any save has succeeded, so "applied" can rest on the request and the changes alone.
// Names and values were made UTF-8 by SelectAndSet, as JsonString needs.
void PrintJson(const SetRequest& r, SetBoard& board, const SetOutcome& o, const std::string& diff, std::ostream& out) {
  out << "{\"file\": " << JsonString(board.Ctl()) << ", \"form\": \"" << (board.Toml() ? "toml" : board.Later() ? "later" : "earlier")
      << "\", \"kind\": \"" << (r.kind == LaterKind::Msg ? "messages" : "files")
      << "\", \"applied\": " << (r.apply && !o.changes.empty() ? "true" : "false") << ",\n \"selected\": [";
  // The separator is empty before the first entry and a comma after it, so an empty list prints as
  // [] and no comma trails. The changes and their fields work the same way.
  const char* sep = "";
  for (const Selected& s : o.selected) {
    out << sep << "\n  {\"position\": " << s.position << ", \"name\": " << JsonString(s.name);
    if (board.Later()) out << ", \"division\": " << JsonString(s.division);
    out << "}";
    sep = ",";
  }
  out << "],\n \"changes\": [";
  sep = "";
  for (const AreaChange& c : o.changes) {
    out << sep << "\n  {\"position\": " << c.position << ", \"name\": " << JsonString(c.name) << ", \"fields\": [";
    const char* fsep = "";
    for (const FieldChange& f : c.fields) {
      out << fsep << "{\"field\": \"" << (f.field ? f.field->name : "Style") << "\"";
      if (board.Later()) out << ", \"keyword\": " << JsonString(f.field ? KeywordOf(r.kind, *f.field) : "Style");
      out << ", \"from\": " << JsonString(f.from) << ", \"to\": " << JsonString(f.to) << "}";
      fsep = ", ";
    }
    out << "]}";
    sep = ",";
  }
  out << "],\n \"diff\": " << JsonString(diff) << "}\n";
}

// Three areas matched and two altered read "3 areas selected, 2 to change", or "2 changed" with
// --apply. With no change the text ends at "nothing written" in both cases, since no save took
// place.
std::string Summary(const SetRequest& r, const SetBoard& board, const SetOutcome& o) {
  const std::size_t changed = o.changes.size();
  std::string out = board.Ctl() + ": " + Counted(static_cast<long>(o.selected.size()), "area", "areas") +
                    " selected, " + (changed ? std::to_string(changed) : "none") +
                    (r.apply ? " changed" : " to change");
  if (!changed) return out + "; nothing written";
  if (!r.apply) return out + "; nothing written (--apply writes this diff)";
  return out + "; written, the old one kept as " + TerminalSafe(CtlDiskPath(board.cfg, (std::string(board.Stem()) + ".bak").c_str()));
}

// Whether an earlier-form save may go ahead: the import's refusals.
std::string EarlierRefusal(const SetBoard& board) {
  // Later-form keywords are looked for first, because then the whole file was read in the wrong
  // form and a single line at fault would explain too little.
  const CtlSurvey& survey = board.Survey();
  if (survey.LaterSyntax())
    return board.Ctl() + ":" + std::to_string(survey.LaterSyntaxLine()) +
           ": the file holds the later form's keywords but opens with no area block or division line, so the "
           "editor reads it in the Area ... End Area form; a save would replace it with the areas it makes of "
           "it, so nothing was written";
  return NotUnderstood(survey, board.Ctl());
}

int RunSet(const CommandCall& c, const SetRequest& r) {
  // Held from before the board is read until after the save, as import
  // holds them: an editor saving meanwhile would write over the change.
  DirectoryLock lock;
  if (r.apply)
    if (std::string refused = LockWorkingDirectory(lock); !refused.empty()) return c.Trouble(refused);
  SetBoard board(r.kind);
  // The board's lock needs MaximusPath, so the configuration has to be read between the two locks.
  ReadBoardConfiguration(board.cfg);
  // Declared outside the if, like lock above, so that the locks last until RunSet returns, after
  // the save.
  std::vector<DirectoryLock> boardLock;
  if (r.apply)
    if (std::string refused = LockBoard(board.cfg, boardLock); !refused.empty()) return c.Trouble(refused);
  board.ReadAreas();
  // Which form the file has is known only once the areas are read, so this cannot be refused while
  // parsing.
  for (const Condition& w : r.where)
    if (w.subject.kind == SubjectKind::Division && !board.Later())
      return c.Trouble(board.Ctl() + ": the file is in the Area ... End Area form, which has no divisions; nothing "
                                     "was done");
  // All settings are checked before any is applied, so a bad second one does not leave the first
  // half done. The limits depend on the form, hence board.Later().
  for (const Setting& s : r.settings)
    if (std::string bad = CheckSetting(r.kind, board.Later(), s); !bad.empty())
      return c.Trouble(bad + "; nothing was written");

  // Changes only the lists in memory; the disk is not touched before board.Save().
  SetOutcome o = r.kind == LaterKind::Msg ? SelectAndSet(board.msgs, board.Names(), r)
                                          : SelectAndSet(board.files, board.Names(), r);
  if (o.selected.empty()) {
    // JSON readers still get a whole document, with empty lists and an empty diff, while the
    // message goes to err and the status is 1.
    if (r.json) PrintJson(r, board, o, "", c.out);
    c.err << CommandPrefix(c.command) << ": " << board.Ctl() << ": no area matches; nothing written\n";
    return kExitFindings;
  }
  std::string diff;
  if (!o.changes.empty()) {
    // A run without --apply skips this test and still shows its diff, as it writes nothing.
    if (!board.Later() && r.apply && !r.force)
      if (std::string refused = EarlierRefusal(board); !refused.empty()) return c.Trouble(refused);
    try {
      // An apply shows no diff but in its JSON; its save plans for itself.
      if (!r.apply || r.json) diff = UnifiedDiff(board.Before(), board.PlannedBytes(), board.Ctl(), ShownLine);
      if (r.apply) {
        // Tested right before the save, since writing now would undo what another program put in
        // the file after it was read.
        if (board.ChangedOnDisk())
          return c.Trouble(board.Ctl() + ": changed on disk while it was read; nothing was written");
        board.Save();
      }
    } catch (const LaterSaveRefused& refused) {
      // Caught apart from Failure because it carries a list of problems, each printed with its
      // line.
      return RefusedSave(c, board.Ctl(), refused, r.apply, "these changes");
    } catch (const Failure& f) {
      return c.Trouble("Save failed: " + FailureMessage(f) + "; " + board.Ctl() + " is as it was");
    }
  }
  if (r.json) {
    PrintJson(r, board, o, diff, c.out);
  } else {
    c.out << Summary(r, board, o) << "\n";
    // The diff goes out only when nothing was written; after --apply the summary stands alone.
    if (!r.apply) c.out << diff;
  }
  return kExitClean;
}

int RunSetCommand(const CommandCall& c) {
  SetRequest r;
  std::span<const std::string> words = c.args.operands;
  // The kind is optional and only looked for in the first operand; without it message areas are
  // meant. It must be settled first, as conditions and settings are parsed for one kind.
  if (!words.empty() && (words[0] == "messages" || words[0] == "files")) {
    r.kind = words[0] == "messages" ? LaterKind::Msg : LaterKind::File;
    words = words.subspan(1);
  }
  for (const std::string& w : c.args.Values("where")) {
    Condition cond;
    if (std::string bad = ParseCondition(r.kind, w, cond); !bad.empty()) return c.UsageError(bad);
    r.where.push_back(std::move(cond));
  }
  // The order given is kept, so when two settings touch the same field the later one has the last
  // word.
  for (const std::string& w : words) {
    Setting s;
    if (std::string bad = ParseSetting(r.kind, w, s); !bad.empty()) return c.UsageError(bad);
    r.settings.push_back(std::move(s));
  }
  if (r.settings.empty()) return c.UsageError("name at least one setting (FIELD=VALUE, FIELD=, +WORD or -WORD)");
  r.apply = c.args.Has("apply");
  r.force = c.args.Has("force");
  r.json = c.args.Has("json");
  // Without --apply nothing is written, so there would be nothing to force.
  if (r.force && !r.apply) return c.UsageError("--force goes with --apply");
  try {
    return RunSet(c, r);
  } catch (const Failure& f) {
    // Reading the configuration or the areas may fail outside RunSet's own try block; such a
    // Failure ends here as a plain message with status 2.
    return c.Trouble(FailureMessage(f));
  }
}

}  // namespace

// IsWordSetting, the last entry, is what the parser asks about one-dash words. Without it "-Pvt"
// would be looked up as the option "-P" and refused as unknown instead of reaching RunSetCommand
// as a setting.
constinit const CommandRow kSetCommand = {
    "set",
    "[messages|files] [--where COND]... [--apply [--force]] [--json] SETTING...",
    "Set fields of many areas at once.\n"
    "\n"
    "Takes the message areas (or with 'files' the file areas) for which every\n"
    "--where holds, gives each every SETTING in turn, and shows how many areas\n"
    "were selected and the diff of the control file a save would write. With\n"
    "--apply it writes exactly that, with the editor's save.\n",
    kSetOptions,
    true,
    "A field is named as 'quorvel list' names it (MsgAccess, MsgName, FileAccess)\n"
    "or by its later-form keyword (ACS, Desc, Tag, Renum Days as RenumDays), in\n"
    "any case; a message area's Style words (Pvt, Echo, HiBit...) name the flags\n"
    "they stand for.\n"
    "\n"
    "COND is FIELD=VALUE (equal, without regard to case), FIELD!=VALUE, or\n"
    "FIELD~GLOB (a shell pattern: * ? [a-z], without regard to case, as\n"
    "Tag~FIDO_*). A field's value is the one the file holds, whole. A flag is\n"
    "compared as FLAG=on or FLAG=off. Also: division=NAME (a later-form area's\n"
    "whole division, as fido.net; division~fido.* its sub-divisions),\n"
    "style~WORD (the area's Style holds WORD), flag=NAME (the flag is on),\n"
    "position=N..M (its place in the list, from 1).\n"
    "\n"
    "SETTING is FIELD=VALUE, FIELD= (clear it), FLAG=on or FLAG=off, +WORD or\n"
    "-WORD (add or remove one Style word; -WORD is never taken for options),\n"
    "or Style=WORDS (exactly those words). A value is checked as the form's\n"
    "entry checks it: code page 437, no tab or line end, no longer than the\n"
    "field takes (in the later form: 64 for names, ACS and Tag, 59 for Desc,\n"
    "120 for paths); a value refused writes nothing.\n"
    "\n"
    "The save is the editor's: the old file becomes msgarea.bak (filearea.bak),\n"
    "and a failed save leaves it as it was. A later-form file keeps every line\n"
    "but those of the fields changed; an earlier-form file is written by the\n"
    "editor's writer, and refused when it holds lines the editor does not\n"
    "understand unless --force is given. --apply refuses while an editor runs\n"
    "in the working directory or on the board, and when the file changed after\n"
    "it was read. --json prints the selection, the changes and the diff.\n"
    "\n"
    "Exit status: 0 done, 1 no area matches, 2 a usage error or a failure.\n",
    RunSetCommand,
    IsWordSetting,
};

}  // namespace qv
