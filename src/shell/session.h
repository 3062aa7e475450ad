// What one run of the editor keeps, built by the shell from the parts each
// layer owns; the screens below get only the parts they use.
#pragma once

#include <optional>
#include <vector>

#include "config/config.h"
#include "console/console.h"
#include "files/dir_lock.h"
#include "records/area_lists.h"

namespace qv {

struct Session {
  DirectoryLock lock;  // quorvel.lck: held from the start until the work files are gone
  // quorvel.lck of the Maximus directory (and of a linked control file's),
  // as long as lock; none when it could not be had (boardUnlocked says why)
  std::vector<DirectoryLock> boardLocks;
  std::optional<LockUnavailable> boardUnlocked;
  Console con;
  Config cfg;
  MsgAreaList msgs;
  FileAreaList files;
  int MenuChoice = 1;
};

}  // namespace qv
