// msgarea.ctl in MaximusPath: read into mtemp.dat at start, regenerated on save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "ctl/ctl_lines.h"
#include "files/dos_files.h"
#include "records/area_lists.h"

namespace qv {

// Appends the areas of msgarea.ctl to the list, telling the report what
// it meets: read by the codec of the file's form (ctl/area_codec.h).
void ReadMsgAreaCtl(const Config& cfg, MsgAreaList& msgs, CtlReport& report);

// Writes msgarea.ctl from records 1 to the count, the old file becoming
// msgarea.bak; throws the failure, after which a complete control file is
// in place. A later-form list is saved as SaveLaterCtl says, through the
// list's codec.
void SaveMsgAreaCtl(const Config& cfg, MsgAreaList& msgs);

// The block the writer writes for one record, CR LF line ends included.
std::string MsgAreaBlock(const MsgAreaRecord& rec);

// The earlier form's reader of the open file (from its first byte) into the
// list, and its writer of the live areas' blocks: the parts of that form's
// codec (ctl/area_codec.h). The reader returns the hash of the bytes read.
std::uint64_t ReadEarlierMsgs(DosFile& file, const std::string& ctlName, MsgAreaList& msgs, CtlReport& report);
void WriteEarlierMsgs(MsgAreaList& msgs, const std::function<void(std::string_view)>& add);

}  // namespace qv
