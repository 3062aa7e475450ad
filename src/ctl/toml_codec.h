// A board of the maintained fork: its TOML area files as the editors and
// commands read and save them, through the same safe save as the control
// files. Where a board keeps each kind's areas is chosen in area_codec.h.
#pragma once

#include <string>

#include "ctl/ctl_lines.h"
#include "files/dos_files.h"
#include "records/area_lists.h"

namespace qv {

// Reads the whole TOML file into the list, one slot per area; the document
// becomes the list's. Invalid TOML throws TomlSyntaxError before any area
// is stored. Returns the hash of the bytes read.
template <class Record>
std::uint64_t ReadTomlAreas(DosFile& file, const std::string& name, AreaList<Record>& list, CtlReport& report);

// The bytes a save would write, read back by the library and compared, or
// LaterSaveRefused naming file.
template <class Record>
std::string PlannedTomlSave(AreaList<Record>& list, const std::string& file);

// The save through SaveCtlFile; afterwards the list's document is the file
// as saved.
template <class Record>
void SaveTomlAreas(const SavePlan& plan, const std::string& maximusPath, AreaList<Record>& list);

// An empty document of the list's kind, for a fork board without this file.
template <class Record>
void StartEmptyToml(AreaList<Record>& list);

}  // namespace qv
