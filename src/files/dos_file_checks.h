// What a save asks of the file system before it writes: what stands under a
// name, which file a name leads to, whether the mode lets us write.
#pragma once

#include <string>
#include <string_view>

#include "files/dos_file.h"
#include "files/file_errors.h"

namespace qv {

// What stands under the name: lstat, so a link is told as a link. False
// when nothing does.
bool LinkStatus(std::string_view dosName, FileStatus& status, bool& isLink, bool& isPlain);
// The file a control file's name leads to, as a host path. A symbolic link
// is followed only when its owner is the process's user or root (a link the
// sysop made); one another user made could point anywhere and is refused
// (kForeignLink). The name itself when it is no link or names nothing.
std::string TrustedTarget(std::string_view dosName);
// The mode a new file gets from open with 0666: the umask applied.
unsigned NewFileMode();
// True when the mode lets the process write the file at host; for root,
// whom the kernel lets write anything, when any write bit is set at all.
bool WritableByMode(const std::string& host, const FileStatus& status);

}  // namespace qv
