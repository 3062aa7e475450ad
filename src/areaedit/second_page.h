// The second page of a lossless form's area: what the first page cannot
// hold (Owner, AttachPath, the Style or Type words no field owns, every
// Override line, values longer than their fields), each to change, add or
// remove, and what no editor here knows, shown and kept as it is.
#pragma once

#include "areaedit/area_editor.h"

namespace qv {

// The page of the area at pos, which is in the buffer. Up, Down, PgUp,
// PgDn, Home and End choose an entry; Enter changes it (a word: on or off,
// as Space does); Ins adds (another Override, a word, a line the area
// lacks); Del removes. Each change is stored at once, as the form's S
// stores; any other key goes back.
template <class Record>
void EditSecondPage(AreaEditor<Record>& ed, int pos);

}  // namespace qv
