// The access checks of `quorvel check`: an area's ACS less restrictive
// than its division's, an ACS naming an access level or key the board's
// access.ctl does not define, and two areas on one tag.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/check_report.h"
#include "config/config.h"
#include "ctl/later_form.h"

namespace qv {

// The access levels of access.ctl, beside the control files: one block
// per level, "Access NAME" ... "End Access", with "Level N", "Alias NAME"
// and "Key LETTER" lines; everything else in it is passed over.
struct AccessLevels {
  std::string file;                   // as it lies on the disk
  std::map<std::string, long> levels; // names and aliases in capitals -> Level (-1 when it has none)
  std::string keys;                   // the letters of its Key lines, in capitals
};
// Nothing when the board has no access.ctl; a Failure when it cannot be read.
std::optional<AccessLevels> ReadAccessLevels(const Config& cfg);

// What the checks look at of one area, and of one division.
struct AreaAccess {
  std::string name;      // code page 437, the whole name
  std::string division;  // its whole name, "" for none
  std::string acs;
  int acsLine = 0;
  std::string tag;
  int tagLine = 0;
};
struct DivisionAccess {
  std::string name;  // the whole name ("fido.net")
  std::string acs;
  int line = 0;
};

struct AccessFacts {
  std::vector<AreaAccess> areas;
  std::vector<DivisionAccess> divisions;
};

// The areas and divisions of a later-form file as its blocks and
// division lines give them.
std::vector<AreaAccess> LaterAreaAccess(const LaterDocument& doc);
std::vector<DivisionAccess> LaterDivisionAccess(const LaterDocument& doc);

// The findings, each at its line; levels nullptr without access.ctl (the
// stock names are then compared by their order).
void CheckAccess(const AccessFacts& facts, const AccessLevels* levels, CheckedFile& file);

}  // namespace qv
