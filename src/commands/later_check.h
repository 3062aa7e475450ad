// quorvel check on a control file in the later form: its blocks and
// divisions, the keywords and words of each area, the form's limits, paths
// shared or missing. The findings go with the others of the file.
#pragma once

#include <functional>
#include <string>

#include "commands/board_paths.h"
#include "commands/check_report.h"
#include "ctl/later_form.h"

namespace qv {

struct LaterPaths {
  std::string boardDir;  // BoardDirectory (config.h): relative paths are taken from here
  const DriveMap& drives;
  // Looks for one path of a line (1-based), reporting it as missing or
  // noting its drive; field names the keyword ("Path", "Download", ...).
  std::function<void(const char* field, PathKind kind, const std::string& value, int line)> check;
};

// Adds the file's findings; file.areas, lines and laterSyntax are set too.
void CheckLaterCtl(const LaterDocument& doc, const LaterPaths& paths, CheckedFile& file);

}  // namespace qv
