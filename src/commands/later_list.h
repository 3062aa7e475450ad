// quorvel list on a control file in the later form: the areas as written,
// every value whole, with the division of each and what no field holds.
#pragma once

#include <ostream>

#include "commands/area_table.h"
#include "ctl/later_form.h"

namespace qv {

// The columns (JSON members) of the fields, as for the earlier form, with
// Division after Position, and after the fields those of the lines the
// records cannot hold: for message areas Owner, AttachPath, OtherStyle (the
// Style words no field holds, a blank between) and OtherLines; for file
// areas Type (its words) and OtherLines. OtherLines holds every other line
// of the block the records do not hold, as written, in file order: a JSON
// array, joined by " | " in TSV and CSV.
void PrintLaterTable(const LaterDocument& doc, ListFormat format, std::ostream& out);

}  // namespace qv
