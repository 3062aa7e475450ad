// The page where the sysop gives an area of a later-form list another
// division: the file's divisions as a tree, numbered, the top level first.
#pragma once

#include "areaedit/area_editor.h"

namespace qv {

// Shows the divisions, asks for one by its number and moves the area at
// pos (pos follows it) to the end of the one chosen, saying where it then
// goes and its full name. An empty answer, 0 or the area's own division
// changes nothing.
template <class Record>
void ChooseDivision(AreaEditor<Record>& ed, int& pos);

}  // namespace qv
