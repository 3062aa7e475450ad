// An area given another division by the sysop: it goes to the end of that
// division in the list, and is marked placed there, so the save writes its
// block into the division whatever its neighbours are.
#pragma once

#include <string>
#include <vector>

#include "records/area_lists.h"

namespace qv {

// The file's divisions by whole name, in the file's order, the top level
// ("") first; each once.
std::vector<std::string> LaterDivisionNames(const LaterDocument& doc);

// Moves the area at pos to the end of the division named (after the last
// area in it or in a division inside it; for a division with no area yet,
// before the first area the file has after its begin line) and marks it
// placed there; pos follows the area.
template <class Record>
void MoveToDivision(AreaList<Record>& list, const std::string& division, int& pos);

}  // namespace qv
