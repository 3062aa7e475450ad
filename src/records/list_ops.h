// The list operations both kinds of area share: shifting records for an
// insert or a kill, and moving one area to another position. These two are
// the only places where records change position.
#pragma once

#include <cstddef>

#include "records/area_lists.h"

namespace qv {

// The bytes the shift reads and writes at a time: few system calls even for
// the longest list, and little memory.
inline constexpr std::size_t kShiftBlockBytes = std::size_t{1} << 20;

// Records first to last move one position up (delta +1, insert) or down
// (delta -1, kill), live areas renumbered with them and empty slots staying
// empty, every block written to the work file before the next is read. The
// record buffer is left holding the last record moved (renumbered). The count
// is the caller's to change. A later-form list's slots move the same way, and
// the position an insert opens or a kill leaves at the end gets a new area's
// slot, even when no record moves.
template <class Record>
void ShiftAreas(AreaList<Record>& list, int first, int last, int delta);

enum class MoveOutcome {
  Moved,
  NothingMoved,   // a target below 1
  ListFull,       // past the last area, but the list cannot grow
  PositionTaken,  // the target holds an area: moving there would lose one
};

// Moves the area at pos to target. Past the count it goes right after the
// last area (the count grows); into an empty slot it goes there. The old
// position becomes an empty slot and pos follows the area; its later-form
// slot goes with it.
template <class Record>
MoveOutcome MoveAreaTo(AreaList<Record>& list, int target, int& pos);

}  // namespace qv
