// The list operations both kinds of area share: shifting records for an
// insert or a kill, and moving one area to another position. These two are
// the only places where records change position.
#pragma once

#include <cstddef>
#include <string>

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

// Moves the area at pos to stand right before the area at position before
// (the areas between close up behind it); pos follows the area. Nothing
// moves when it stands there already or before is no position.
template <class Record>
MoveOutcome MoveAreaBefore(AreaList<Record>& list, int before, int& pos);

// The division the area read from block or table source of the list's
// document is in: its whole name ("fido.retro") in the later form, its key
// on a fork board; "" for none, for a new area and for the earlier form.
template <class Record>
std::string SourceDivision(const AreaList<Record>& list, int source);

// The division (its whole name, "" for none) the area at pos is in, as the
// next save writes it: its block's, unless the sysop placed it since.
template <class Record>
std::string DivisionAt(const AreaList<Record>& list, int pos);
// The same for the slot given (the buffer's, while the form edits it).
template <class Record>
std::string DivisionOf(const AreaList<Record>& list, const LaterSlot& slot, int pos);

// Marks the area at pos as placed there by the sysop, in the division at
// its place: that of the area it now stands before or, at the end, of the
// area before it. The move, insert and append call it; a list without
// slots has no divisions.
template <class Record>
void PlaceArea(AreaList<Record>& list, int pos);


}  // namespace qv
