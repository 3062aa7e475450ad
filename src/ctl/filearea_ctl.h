// filearea.ctl in MaximusPath: read into ftemp.dat at start, regenerated on save.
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

// As the message-area reader and writers, for filearea.ctl and filearea.bak.
void ReadFileAreaCtl(const Config& cfg, FileAreaList& files, CtlReport& report);
void SaveFileAreaCtl(const Config& cfg, FileAreaList& files);

std::string FileAreaBlock(const FileAreaRecord& rec);

// The earlier form's reader of the open file (from its first byte) into the
// list, and its writer of the live areas' blocks: the parts of that form's
// codec (ctl/area_codec.h). The reader returns the hash of the bytes read.
std::uint64_t ReadEarlierFiles(DosFile& file, const std::string& ctlName, FileAreaList& files, CtlReport& report);
void WriteEarlierFiles(FileAreaList& files, const std::function<void(std::string_view)>& add);

}  // namespace qv
