// The browser both area editors run: one area at a time on the form, a key
// table of named actions, and the list operations they start.
#pragma once

#include "areaedit/area_editor.h"

namespace qv {

// Until an action says Leave; starts at position 1 on the browser's image.
template <class Record>
void BrowseAreas(AreaEditor<Record>& ed);

// The actions the kinds' key tables name.
namespace browse {
template <class Record> Then Next(Browse<Record>& b);
template <class Record> Then Previous(Browse<Record>& b);
template <class Record> Then EditFields(Browse<Record>& b);  // Enter: the field selection
template <class Record> Then Leave(Browse<Record>& b);       // asks whether to save
template <class Record> Then Append(Browse<Record>& b);
template <class Record> Then Jump(Browse<Record>& b);
template <class Record> Then Move(Browse<Record>& b);
template <class Record> Then Insert(Browse<Record>& b);      // asks first
template <class Record> Then Kill(Browse<Record>& b);        // asks first
template <class Record> Then Help(Browse<Record>& b);
template <class Record> Then ShowAgain(Browse<Record>& b);   // reloads the shown record
// Asks for a text and goes to the next area after the shown one whose
// find fields hold it, in any case, on from the first after the last; a
// notice says when none does. Enter alone looks for the last text again.
template <class Record> Then Find(Browse<Record>& b);
template <class Record> Then FindAgain(Browse<Record>& b);   // the last text, or asks as Find
// A lossless form only: the form's second page (second_page.h). On an
// earlier-form list the key does nothing.
template <class Record> Then LaterLines(Browse<Record>& b);
// A later-form list: another division for the area on view.
template <class Record> Then Division(Browse<Record>& b);
}  // namespace browse

// A new area from the defaults after the last one, the position following
// it; refused with a notice when the list is full.
template <class Record>
void AddArea(AreaEditor<Record>& ed, int& pos);
// A new area from the defaults at pos, the areas from there on one up.
template <class Record>
void InsertArea(AreaEditor<Record>& ed, int pos);
// The areas after pos one down over it; pos then as the kind's afterKill
// says. With no areas nothing happens.
template <class Record>
void KillArea(AreaEditor<Record>& ed, int& pos);

// The two landings after a kill.
int ShowPreviousAfterKill(int pos, int count);  // the area before, or the first
int ShowNextAfterKill(int pos, int count);      // the one that took its place, or the last

}  // namespace qv
