// What every command that saves a control file checks before it writes and
// says when it may not: the lines an earlier-form save would drop, the
// board's lock, a file changed on disk, a later-form save refused.
#pragma once

#include <string>
#include <vector>

#include "commands/ctl_survey.h"
#include "commands/options.h"
#include "config/config.h"
#include "ctl/area_codec.h"
#include "ctl/later_codec.h"
#include "files/dir_lock.h"
#include "records/area_lists.h"

namespace qv {

// Why a save of the file as read would lose more than the comments and
// blank lines a check notes; "" when it would not. The first line at fault
// leads, in the check's form.
std::string NotUnderstood(const CtlSurvey& survey, const std::string& ctl);

// The working directory locked for the save, or why not: an editor running
// there would write its own areas over the change when it saves.
std::string LockWorkingDirectory(DirectoryLock& lock);
// The board locked for the save, or why not: the Maximus directory's lock
// and, for a control file that is the sysop's link into another directory,
// that directory's (DirectoryLock::TakeBoardOf). Any reason but another
// copy holding it is a refusal too: no save goes on unlocked.
std::string LockBoard(const Config& cfg, std::vector<DirectoryLock>& board);

// Another program changed the control file (its stem: "msgarea") after the
// list was read from it: a save now would put its changes back.
template <class Record>
bool ChangedOnDisk(const Config& cfg, const char* stem, const AreaList<Record>& list) {
  return CtlSaveConcern(AreaSavePlan(cfg.MaximusPath, stem), list.readFrom).change != DiskChange::None;
}

// What makes a save refuse the file, each at its line on err; then the
// trouble: with apply nothing was written, without it an --apply would
// write nothing. what names the change ("these areas").
int RefusedSave(const CommandCall& c, const std::string& ctl, const LaterSaveRefused& r, bool apply,
                const std::string& what);

}  // namespace qv
