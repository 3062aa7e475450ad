// The save after a browser's Save Changes "yes": when the control file on
// disk is no longer the one the areas were read from (another program
// changed it, or Setup pointed the Maximus path at another board), the
// sysop is shown which file and asked before it is written over, unless it
// is in the other form, which is refused.
#pragma once

#include <functional>

#include "console/console.h"
#include "ctl/ctl_lines.h"
#include "records/area_lists.h"

namespace qv {

// write is the browser's own save with its failure notice; its result, or
// false when the sysop kept the file (or the file could not be examined,
// which is told as a failed save). listForm: the form the areas were read
// in. A file there in another form is never written over, whatever the
// answer would be: a page says which form each is in, and nothing is saved.
bool SaveWhenAsked(Console& con, const SavePlan& plan, const FileIdentity& read, CtlForm listForm,
                   const std::function<bool()>& write);

}  // namespace qv
