// What the two area editors share about their lists: shifting records, the
// length limit, the refused move, the move page's blank rows and the
// numbered form header.
#pragma once

#include <string_view>

#include "console/console.h"
#include "records/record_ops.h"
#include "shell/app_state.h"

namespace qv {

// One kind of area list: how its records are loaded and stored by position,
// and where the buffer keeps AreaNum.
struct AreaFile {
  void (*load)(AppState&, int);
  void (*store)(AppState&, int);
  void (*clear)(AppState&);  // every text and flag field blank
  AreaNumField& (*areaNum)(AppState&);
};
inline constexpr AreaFile kMsgAreas{LoadMsgRecord, StoreMsgRecord, ClearMsgRecord,
                                    [](AppState& st) -> AreaNumField& { return st.MsgRecordBuffer.AreaNum; }};
inline constexpr AreaFile kFileAreas{LoadFileRecord, StoreFileRecord, ClearFileRecord,
                                     [](AppState& st) -> AreaNumField& { return st.FileRecordBuffer.AreaNum; }};

// Records first to last move one position up (delta +1, insert) or down
// (delta -1, kill), live areas renumbered with them and empty slots staying
// empty. The far end goes first, so no record is overwritten before it moved.
void ShiftAreas(AppState& st, const AreaFile& list, int first, int last, int delta);

// True, after telling the operator, when one more area would make the list
// longer than AreaNum can number; the second line says what was not done.
bool RefuseFullList(Console& con, int count, std::string_view nothingDone);

// The move after its "Where ? " answer: past the count the area goes right
// after the last one (the count grows); into an empty slot it goes there; a
// position below 1 moves nothing. The old position becomes an empty slot and
// pos follows the area. A full list or a position that holds an area (moving
// there would lose one of the two) is refused with a notice.
void MoveAreaTo(AppState& st, const AreaFile& list, double answer, int& count, int& pos);

// Rows fromRow to 19 of a move page: 10 blanks at column 2, 30 at 16 and 30 at 49.
void BlankMoveRows(Console& con, int fromRow, int toRow = 19);

// Both forms print their header at row 2, column 45. The headers differ in
// length, so the place is blanked first to the longest one ("File # 32767
// of 32767 "): a shorter header leaves no tail of the one before it.
inline constexpr int kHeaderRow = 2, kHeaderCol = 45, kHeaderWidth = 22;
void BlankHeaderPlace(Console& con);  // leaves the cursor at the header place
void PrintNumberedHeader(Console& con, int areaNum, int count);  // "File #" n "of" count, line end

}  // namespace qv
