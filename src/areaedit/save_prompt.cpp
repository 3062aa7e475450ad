// The question before a save over a file that is not the one read.
#include "areaedit/save_prompt.h"

#include <optional>
#include <string>

#include "areaedit/ctl_screens.h"
#include "areaedit/later_screens.h"
#include "ctl/area_codec.h"
#include "console/boxes.h"

namespace qv {

namespace {

// The form of what stands under the host name now; none when nothing does.
std::optional<CtlForm> FormOnDisk(const std::string& host) {
  if (!DosFileExists(host)) return std::nullopt;
  DosFile file = DosFile::OpenRead(host);
  CtlForm form = FormOfFile(file);
  file.Close();
  return form;
}

}  // namespace

bool SaveWhenAsked(Console& con, const SavePlan& plan, const FileIdentity& read, CtlForm listForm,
                   const std::function<bool()>& write) {
  SaveConcern concern;
  if (!SaveShowingFailure(con, plan, [&] { concern = CtlSaveConcern(plan, read); })) return false;
  if (concern.change != DiskChange::None) {
    // One form written over the other would replace the whole file, every
    // line the sysop wrote: never, whatever is answered.
    std::optional<CtlForm> diskForm;
    if (!SaveShowingFailure(con, plan, [&] { diskForm = FormOnDisk(concern.file); })) return false;
    if (diskForm && *diskForm != listForm) {
      ShowFormRefused(con, concern.file, NamesOf(*diskForm).description, NamesOf(listForm).description);
      return false;
    }
    ShowNotice(con,
               concern.change == DiskChange::Changed ? "Changed on disk since the areas were read:"
                                                     : "Another board's file; a save replaces it whole:",
               NoticeName(concern.file));
    if (AskYesNoCareful(con, "Save over it all the same?") != Answer::Yes) return false;
  }
  return write();
}

}  // namespace qv
