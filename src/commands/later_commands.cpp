// check and list on a control file in the later form: the document it was
// read from, as written, every value whole.
#include <type_traits>

#include "base/cp437.h"
#include "commands/board_files.h"
#include "commands/form_commands.h"
#include "commands/later_check.h"
#include "commands/later_import.h"
#include "ctl/later_codec.h"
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

constexpr ImportSide kLaterImport{PlaceLater, NoRefusal, NewBlockLines, NoNotes, "Desc"};

template <class Record>
const FormCommands<Record>& LaterCommands() {
  static constexpr FormCommands<Record> kCommands{CheckLater<Record>, ListLater<Record>, LaterAccess<Record>,
                                                  std::is_same_v<Record, MsgAreaRecord> ? &kLaterImport : nullptr};
  return kCommands;
}

template const FormCommands<MsgAreaRecord>& LaterCommands();
template const FormCommands<FileAreaRecord>& LaterCommands();

}  // namespace qv
