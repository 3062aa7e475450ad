// msgarea.ctl in MaximusPath: read into mtemp.dat at start, regenerated on save.
#pragma once

#include <string>

#include "config/config.h"
#include "console/console.h"
#include "ctl/ctl_lines.h"
#include "records/area_lists.h"

namespace qv {

// Appends the areas of msgarea.ctl to the list, telling the report what
// it meets; the start's form shows the reports on the console.
void ReadMsgAreaCtl(const Config& cfg, MsgAreaList& msgs, CtlReport& report);
int ReadMsgAreaCtl(Console& con, const Config& cfg, MsgAreaList& msgs);  // the lines it reported

// Writes msgarea.ctl from records 1 to the count, the old file becoming
// msgarea.bak; throws the failure, after which a complete control file is
// in place.
void SaveMsgAreaCtl(const Config& cfg, MsgAreaList& msgs);
// The same, telling the operator of a failure in a box; false then.
bool WriteMsgAreaCtl(Console& con, const Config& cfg, MsgAreaList& msgs);

// The block the writer writes for one record, CR LF line ends included.
std::string MsgAreaBlock(const MsgAreaRecord& rec);

}  // namespace qv
