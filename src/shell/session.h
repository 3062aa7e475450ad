// What one run of the editor keeps, built by the shell from the parts each
// layer owns; the screens below get only the parts they use.
#pragma once

#include "config/config.h"
#include "console/console.h"
#include "files/dir_lock.h"
#include "records/area_lists.h"

namespace qv {

struct Session {
  DirectoryLock lock;  // quorvel.lck: held from the start until the work files are gone
  DirectoryLock boardLock;  // quorvel.lck of the Maximus directory, as long as lock
  Console con;
  Config cfg;
  MsgAreaList msgs;
  FileAreaList files;
  int MenuChoice = 1;
};

}  // namespace qv
