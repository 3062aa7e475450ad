// What the two area editors share on the screen: the refused append and
// move, the move page's blank rows and the numbered form header.
#pragma once

#include <string_view>

#include "console/console.h"
#include "records/list_ops.h"

namespace qv {

// True, after telling the operator, when one more area would make the list
// longer than AreaNum can number; the second line says what was not done.
bool RefuseFullList(Console& con, int count, std::string_view nothingDone);

// The move after its "Where ? " answer (see MoveTarget); a full list or a
// position that holds an area is refused with a notice.
template <class Record>
void MoveAreaAnswered(Console& con, AreaList<Record>& list, double answer, int& pos);

// Rows fromRow to toRow of a move page: 10 blanks at column 2, 30 at 16 and 30 at 49.
void BlankMoveRows(Console& con, int fromRow, int toRow = 19);

// Both forms print their header at row 2, column 45. The headers differ in
// length, so the place is blanked first to the longest one ("File # 32767
// of 32767 "): a shorter header leaves no tail of the one before it.
inline constexpr int kHeaderRow = 2, kHeaderCol = 45, kHeaderWidth = 22;
void BlankHeaderPlace(Console& con);  // leaves the cursor at the header place
void PrintNumberedHeader(Console& con, int areaNum, int count);  // "File #" n "of" count, line end

}  // namespace qv
