// The form of an area editor: drawing it, the field selection over it, and
// editing one item in the one-line box.
#pragma once

#include "areaedit/area_editor.h"

namespace qv {

// Every item of the list's buffer at its place in the form's colours, the
// header right after the first.
template <class Record>
void DrawForm(AreaEditor<Record>& ed, FormTarget target);

// Up and Down move the highlight (wrapping), Enter edits the item, S (also
// Del) stores the record and Esc drops every change since it was loaded
// (for an area; the default record stays in the buffer either way), both
// then drawing the form over the browser's image; X goes back at once with
// the buffer as it is. selection is the caller's and follows the highlight;
// a number outside the form shows selection 1.
template <class Record>
void SelectField(AreaEditor<Record>& ed, int& selection, FormTarget target);

// The item's entry in the one-line box (outside the form: selection 1),
// then the form's image loaded again for the caller to redraw over. A text
// field of a later-form area takes its whole value (see EnterWholeValue).
template <class Record>
void EditField(AreaEditor<Record>& ed, int selection, FormTarget target = FormTarget::AreaAt(0));

}  // namespace qv
