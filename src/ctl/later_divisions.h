// The later form's divisions: read from their MsgDivisionBegin lines into
// the list's model, and the model's edits written back as division lines
// before a save places the areas (a new division is then in the file, a
// renamed one has its new name, a removed one is gone).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ctl/later_form.h"
#include "records/area_lists.h"

namespace qv {

// The file's divisions, each whole name once, in the order of their first
// begin lines; the values those lines give (a "." display file as none).
AreaDivisions LaterDivisionModel(const LaterDocument& doc);

// The document with the model's edits in its division lines, read again:
// an edited division's begin lines rewritten (their separators kept), a new
// one's begin and end lines at the end of its parent (at the file's end, for
// the top level, before a closing comment that belongs to nothing) as the
// file lays out its division lines, a removed one's begin and end lines gone
// with one blank line beside them. Its blocks are the document's, in the same
// order, so the slots still name them. nullopt with problems (each with its
// line) when it cannot be done losing nothing; the document as it is when
// nothing changed.
using StagedLater = StagedDivisions<LaterDocument>;
StagedLater StageLaterDivisions(const LaterDocument& doc, const AreaDivisions& divs, const LaterSlots& slots);

}  // namespace qv
