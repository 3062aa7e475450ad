// The question before a save over a file that is not the one read.
#include "areaedit/save_prompt.h"

#include <string>

#include "areaedit/ctl_screens.h"
#include "console/boxes.h"

namespace qv {

bool SaveWhenAsked(Console& con, const SavePlan& plan, const FileIdentity& read, const std::function<bool()>& write) {
  SaveConcern concern;
  if (!SaveShowingFailure(con, plan, [&] { concern = CtlSaveConcern(plan, read); })) return false;
  if (concern.change != DiskChange::None) {
    ShowNotice(con,
               concern.change == DiskChange::Changed ? "Changed on disk since the areas were read:"
                                                     : "Not the file the areas were read from:",
               NoticeName(concern.file));
    if (AskYesNoCareful(con, "Save over it all the same?") != Answer::Yes) return false;
  }
  return write();
}

}  // namespace qv
