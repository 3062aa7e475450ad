// msgarea.ctl in MaximusPath: read into mtemp.dat at start, regenerated on save.
#pragma once

#include <string>

#include "records/msg_record.h"

namespace qv {

struct AppState;

void ReadMsgAreaCtl(AppState& st, int& MsgAreaCount);
// Writes msgarea.ctl from records 1 to the count, the old file becoming
// msgarea.bak. A failed save keeps a complete control file, tells the
// operator in a box and returns false.
bool WriteMsgAreaCtl(AppState& st, int MsgAreaCount);

// The block the writer writes for one record, CR LF line ends included.
std::string MsgAreaBlock(const MsgAreaRecord& rec);

}  // namespace qv
