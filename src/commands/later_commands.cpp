// check and list on a control file in the later form: the document it was
// read from, as written, every value whole.
#include <type_traits>

#include "base/cp437.h"
#include "commands/board_files.h"
#include "commands/form_commands.h"
#include "commands/later_check.h"
#include "commands/later_import.h"
#include "ctl/later_codec.h"
#include "ctl/later_tables.h"
#include "commands/later_list.h"
#include "commands/output_text.h"

namespace qv {

namespace {

// The paths are taken from the board's directory, as Maximus takes them.
template <class Record>
void CheckLater(const Config& cfg, const char*, AreaList<Record>& list, const CtlSurvey&, const PathLook& look,
                CheckedFile& file) {
  std::string from = BoardDirectory(cfg.MaximusPath);
  LaterPaths paths{from, look.drives, [&](const char* field, PathKind k, const std::string& value, int line) {
                     look.check(field, k, value, line, from);
                   }};
  CheckLaterCtl(*list.later, paths, file);
}

// What the reader found wrong is told on the side, since the areas may then
// be guesses.
template <class Record>
void ListLater(const Config& cfg, const char* bareName, AreaList<Record>& list, const CtlSurvey&, ListFormat format,
               std::ostream& out, std::ostream& err) {
  const LaterDocument& doc = *list.later;
  for (const LaterProblem& p : doc.problems)
    err << "quorvel list: " << TerminalSafe(CtlDiskPath(cfg, bareName)) << ":" << p.line
        << ": warning: " << ShownText(p.what) << "\n";
  PrintLaterTable(doc, format, out);
}

template <class Record>
AccessFacts LaterAccess(AreaList<Record>& list, const CtlSurvey&) {
  return {LaterAreaAccess(*list.later), LaterDivisionAccess(*list.later)};
}

}  // namespace

// The import: new blocks after the last one or at the end of a division,
// through the editor's lossless save; a dry run plans the same save and
// shows its new lines.
std::string PlaceLater(const Config& cfg, MsgAreaList& msgs, const CtlSurvey&, const std::string* division,
                       const std::string& ctl, ImportPlace& place) {
  std::string trouble = PlaceLaterImport(*msgs.later, cfg, division, place);
  return trouble.empty() ? trouble : ctl + " " + trouble + "; nothing was done";
}

std::string NoRefusal(const CtlSurvey&, const std::string&) { return ""; }

std::vector<NewAreaLines> NewBlockLines(MsgAreaList& msgs, const std::string& ctl, int after, int count, bool saved) {
  if (saved) return LaterNewBlocks(*msgs.later, after, count);
  return LaterNewBlocks(ParseLaterForm(PlannedLaterSave(msgs, ctl), LaterKind::Msg), after, count);
}

void NoNotes(const CtlSurvey&, int, const std::string&, std::ostream&) {}

// The later form as written: every value whole, and its lines; the paths
// from the board's directory.
void LaterEchoes(const Config& cfg, MsgAreaList& msgs, const CtlSurvey&, HostPlaces& places, BoardEchoList& out) {
  const LaterDocument& doc = *msgs.later;
  out.later = true;
  out.lines = static_cast<int>(doc.lines.size());
  out.boardDir = BoardDirectory(cfg.MaximusPath);
  const later::FormWords& form = later::WordsOf(doc.kind);
  out.areas.reserve(doc.blocks.size());
  for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
    const LaterBlock& block = doc.blocks[b];
    // The Style line as the records read it; the values whole, as written
    // (a value without its line is empty in the record too).
    BoardEcho e = EchoOf(LaterMsgRecord(doc, b));
    e.line = e.tagLine = e.pathLine = e.styleLine = static_cast<int>(block.first + 1);
    for (const LaterValueLine& v : block.values) {
      std::uint16_t offset = form.rows[v.row].field.offset;
      std::string_view value = std::string_view(doc.bytes).substr(v.begin, v.size);
      if (offset == QV_MSG_FIELD(AreaName).offset) {
        e.name = value;
      } else if (offset == QV_MSG_FIELD(Path).offset) {
        e.path = value;
        e.pathLine = static_cast<int>(v.line + 1);
      } else if (offset == QV_MSG_FIELD(MsgName).offset) {
        e.tag = value;
        e.tagLine = static_cast<int>(v.line + 1);
      } else if (offset == QV_MSG_FIELD(MsgInfo).offset) {
        e.description = value;
      }
    }
    if (block.styleLine >= 0) e.styleLine = block.styleLine + 1;
    const std::string& division = LaterDivision(doc, b);
    std::string fullName = division.empty() ? std::string() : division + "." + e.name;
    AddBoardEcho(out, places, std::move(e), fullName);
  }
}

constexpr ImportSide kLaterImport{PlaceLater, NoRefusal, NewBlockLines, NoNotes, "Desc", LaterEchoes};

template <class Record>
const FormCommands<Record>& LaterCommands() {
  static constexpr FormCommands<Record> kCommands{CheckLater<Record>, ListLater<Record>, LaterAccess<Record>,
                                                  std::is_same_v<Record, MsgAreaRecord> ? &kLaterImport : nullptr};
  return kCommands;
}

template const FormCommands<MsgAreaRecord>& LaterCommands();
template const FormCommands<FileAreaRecord>& LaterCommands();

}  // namespace qv
