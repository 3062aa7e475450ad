// The import's half of each form's codec: where the new echo areas go in a
// msgarea.ctl of that form and what they are compared with, what keeps an
// --apply from writing the file, the lines the save gives them, and what is
// noted after them. Chosen by the list's form with the rest of the
// commands' half (FormCommands::import); the import itself is one.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/board_echoes.h"
#include "commands/ctl_survey.h"
#include "commands/import_plan.h"
#include "config/config.h"
#include "records/area_lists.h"

namespace qv {

struct ImportPlace {
  std::vector<BoardArea> board;
  int after = 0;             // the position the new areas follow; 0: before any
  ImportForm form;           // the form's limits, and the division they join
  std::string defaultPath;   // where a .NA list's areas go
  std::string pathNote;      // why that is not the default record's Path; "" when it is
};

// A new area's lines as the save writes them: the first one's line number
// (from 1) and each line without its end.
struct NewAreaLines {
  int line = 0;
  std::vector<std::string> lines;
};

struct ImportSide {
  // Fills the place, or says why nothing is done (the whole message, which
  // names the file as ctl): "" when the import may go on.
  std::string (*place)(const Config& cfg, MsgAreaList& msgs, const CtlSurvey& survey, const std::string* division,
                       const std::string& ctl, ImportPlace& place);
  // Why an --apply must not write the file without --force; "" when it may.
  std::string (*refusal)(const CtlSurvey& survey, const std::string& ctl);
  // The lines of the new areas at positions after + 1 to after + count: as
  // written (saved) or as a save would write them; none for a form whose
  // import does not show them. Throws what the save throws.
  std::vector<NewAreaLines> (*newLines)(MsgAreaList& msgs, const std::string& ctl, int after, int count, bool saved);
  // What is noted after the echoes once areas were added (areas: how many
  // the file had).
  void (*notes)(const CtlSurvey& survey, int areas, const std::string& ctl, std::ostream& out);
  // The description's field as the notes name it.
  const char* descriptionWord;
  // The board's message areas as read, for the tosser's compare: every value
  // as the file holds it, each with its lines, the paths resolved from
  // where the form takes them (out.boardDir).
  void (*echoes)(const Config& cfg, MsgAreaList& msgs, const CtlSurvey& survey, HostPlaces& places,
                 BoardEchoList& out);
};

// The plan's new areas into the list right after position `after`, in list
// order, each built from the default record as the editor's insert builds
// one: EchoMail alone of the four types, named and tagged by the echo's
// tag, its description (under the form's limit), path and storage, values
// longer than their fields kept whole where the form keeps them. Every
// other value is the default record's, as in an area the editor adds.
void AddEchoAreas(const Config& cfg, MsgAreaList& msgs, int after, const ImportPlan& plan);

// The live areas as the import compares echoes with them, from the records;
// the default record's Path, where a .NA list's areas go.
std::vector<BoardArea> LiveAreas(MsgAreaList& msgs);
std::string DefaultPath(const Config& cfg);

}  // namespace qv
