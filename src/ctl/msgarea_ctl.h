// msgarea.ctl in MaximusPath: read into mtemp.dat at start, regenerated on save.
#pragma once

#include <string>

#include "config/config.h"
#include "ctl/ctl_lines.h"
#include "records/area_lists.h"

namespace qv {

// Appends the areas of msgarea.ctl to the list, telling the report what
// it meets. A file in the later form (see LaterFormFile) is read as that,
// its document and slots kept in the list; otherwise the list has none.
void ReadMsgAreaCtl(const Config& cfg, MsgAreaList& msgs, CtlReport& report);

// Writes msgarea.ctl from records 1 to the count, the old file becoming
// msgarea.bak; throws the failure, after which a complete control file is
// in place. A later-form list is saved as SaveLaterCtl says.
void SaveMsgAreaCtl(const Config& cfg, MsgAreaList& msgs);

// The block the writer writes for one record, CR LF line ends included.
std::string MsgAreaBlock(const MsgAreaRecord& rec);

}  // namespace qv
