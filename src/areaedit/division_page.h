// The division page of a list whose form has divisions (key d in both
// browsers): the file's divisions as a numbered tree, the top level first.
// A number moves the area to the end of that division; n creates one, e
// changes one's ACS, display file and description, r renames one (saying
// first how many areas' full names change with it), x removes an empty
// one. The page works on the list's division model; the save writes it.
#pragma once

#include "areaedit/area_editor.h"

namespace qv {

// The page for the area at pos (pos follows it when it moves). An empty
// answer, 0 or the area's own division moves nothing; with no area on view
// (an empty list) the page edits the divisions alone.
template <class Record>
void ChooseDivision(AreaEditor<Record>& ed, int& pos);

}  // namespace qv
