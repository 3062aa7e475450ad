// The commands' half of each control-file form's codec (ctl/area_codec.h
// holds the reading and saving half): what `check` finds in a file of the
// form and how `list` prints its areas. Chosen by the list's form, as the
// file was read; no command asks which form it is.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "commands/access_check.h"
#include "commands/area_table.h"
#include "commands/board_paths.h"
#include "commands/check_report.h"
#include "commands/ctl_survey.h"
#include "commands/import_side.h"
#include "config/config.h"
#include "records/area_lists.h"

namespace qv {

// Where check looks for the paths a control file names: the drives the
// sysop gave, and the look for one path (field as the findings name it,
// from where a relative one is taken from, line 1-based).
struct PathLook {
  const DriveMap& drives;
  std::function<void(const char* field, PathKind kind, const std::string& value, int line, const std::string& from)>
      check;
};

template <class Record>
struct FormCommands {
  // The findings of the file the list was read from, the survey having
  // heard the read; file.areas, lines and laterSyntax are set too.
  void (*check)(const Config& cfg, const char* bareName, AreaList<Record>& list, const CtlSurvey& survey,
                const PathLook& paths, CheckedFile& file);
  // The areas in the format on out; what is wrong with the file, as
  // warnings, on err.
  void (*list)(const Config& cfg, const char* bareName, AreaList<Record>& list, const CtlSurvey& survey,
               ListFormat format, std::ostream& out, std::ostream& err);
  // What check's access checks look at: each area's ACS and tag with their
  // lines, and the divisions' ACS; nothing of areas that are the reader's
  // guesses.
  AccessFacts (*access)(AreaList<Record>& list, const CtlSurvey& survey);
  // What import needs of the form (message areas only; nullptr for file
  // areas, which take no echoes).
  const ImportSide* import;
};

template <class Record>
const FormCommands<Record>& CommandsOf(const AreaList<Record>& list);

// Each form's own, for the table.
template <class Record>
const FormCommands<Record>& EarlierCommands();
template <class Record>
const FormCommands<Record>& LaterCommands();
template <class Record>
const FormCommands<Record>& TomlCommands();

}  // namespace qv
