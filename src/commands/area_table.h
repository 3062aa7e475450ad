// The live areas of a list as a table: TSV, CSV or JSON, one area a line,
// with its position and every field that is shown and written.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "records/area_lists.h"

namespace qv {

enum class ListFormat { Tsv, Csv, Json };

// One row of TSV or CSV in the format's own quoting and line end; header
// and rows alike.
std::string TableRow(ListFormat format, const std::vector<std::string>& values);

// Empty slots (AreaNum 0) are no areas and are left out.
void PrintAreaTable(MsgAreaList& msgs, ListFormat format, std::ostream& out);
void PrintAreaTable(FileAreaList& files, ListFormat format, std::ostream& out);

}  // namespace qv
