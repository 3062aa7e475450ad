// The message-area editor: the area editor with the message areas' keys,
// form, texts and colours, and the list of all areas that only it has.
#pragma once

#include "areaedit/area_editor.h"
#include "records/area_lists.h"

namespace qv {

using MsgEditor = AreaEditor<MsgAreaRecord>;

// Its form (kMsgAreas.form.rows) is what the tests check against the
// screen images.
extern const AreaKind<MsgAreaRecord> kMsgAreas;

// Z in the browser: the positions with their names in two columns, six rows
// each, Space for the next page.
void ListMsgAreas(MsgEditor& ed);

}  // namespace qv
