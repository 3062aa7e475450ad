// The divisions of a list edited through its model (records/area_divisions.h),
// whatever the form: created, changed, renamed and removed, the areas in
// each counted, and an area given another one. The codecs write the model
// back as they save; these keep the list's areas consistent with it
// meanwhile.
#pragma once

#include <string>

#include "records/area_lists.h"

namespace qv {

// The model's division (-1 the top level) the area at pos is in, as the
// next save writes it.
template <class Record>
int DivisionIndexAt(const AreaList<Record>& list, int pos);

// The live areas in division d or in one inside it.
template <class Record>
int AreasInside(const AreaList<Record>& list, int d);

// The position before which an area goes to stand at the end of division d
// (-1 the top level), the area at pos left out; pos itself where areas name
// their division by a key.
template <class Record>
int EndOfDivision(const AreaList<Record>& list, int d, int pos);

// Moves the area at pos to the end of division d of the list's model (-1:
// the top level): after the last area in it or in a division inside it; for
// a division with no area yet, where its lines stand (a new one's at the end
// of its parent); where areas name their division by a key, it stays where
// it is. Marks it placed there; pos follows the area.
template <class Record>
void MoveToDivision(AreaList<Record>& list, int d, int& pos);

// Each refuses with the reason, changing nothing, or returns "".
// A new division of those values (its source and flags are set here).
template <class Record>
std::string CreateDivision(AreaList<Record>& list, AreaDivision values);
// Division d given those values (name, ACS, display file, description);
// a new name renames every area inside it with it.
template <class Record>
std::string ChangeDivision(AreaList<Record>& list, int d, const AreaDivision& values);
// Division d removed; only an empty one can go (RemovalProblem says why
// another stays, changing nothing).
template <class Record>
std::string RemoveDivision(AreaList<Record>& list, int d);
template <class Record>
std::string RemovalProblem(const AreaList<Record>& list, int d);

// Why the values cannot be a division's on this list, "" when they can.
std::string DivisionValuesProblem(const AreaDivisions& divs, const AreaDivision& values, int self);

}  // namespace qv
