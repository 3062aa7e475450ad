// The fork's divisions: its [[division]] tables read into the list's model,
// and the model's edits written back into them before a save writes the
// areas: an edited table changed key by key, a new one appended with every
// key as the fork writes them, a removed one taken out with its blank line.
// Divisions do not nest there; an area names its division by the key,
// which a rename keeps, so no area's table changes with it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/area_lists.h"

namespace qv {

AreaDivisions TomlDivisionModel(const TomlDocument& doc);

// The document with the model's edits in its division tables, read again
// by the library; its areas are the document's, in the same order. nullopt
// with problems (each with its line where one is meant) when that cannot be
// done losing nothing.
using StagedToml = StagedDivisions<TomlDocument>;
StagedToml StageTomlDivisions(const TomlDocument& doc, const AreaDivisions& divs, std::span<const LaterSlot> slots,
                              const std::string& file);

}  // namespace qv
