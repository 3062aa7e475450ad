// The move page both editors show: the positions 15 to a page (Space for
// the next), then "Where ? " and the move into an empty slot or past the
// last area.
#pragma once

#include "areaedit/area_editor.h"

namespace qv {

// pos follows the area; the page ends with the browser's image loaded.
template <class Record>
void MoveArea(AreaEditor<Record>& ed, int& pos);

}  // namespace qv
