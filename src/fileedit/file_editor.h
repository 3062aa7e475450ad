// The file-area editor: the area editor with the file areas' keys, form,
// texts and colours.
#pragma once

#include "areaedit/area_editor.h"
#include "records/area_lists.h"

namespace qv {

using FileEditor = AreaEditor<FileAreaRecord>;

// Its form (kFileAreas.form.rows) is what the tests check against the
// screen images.
extern const AreaKind<FileAreaRecord> kFileAreas;

}  // namespace qv
