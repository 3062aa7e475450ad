// The refusals the saving commands share.
#include "commands/save_refusals.h"

#include "ctl/area_codec.h"

#include "base/failure.h"
#include "commands/board_files.h"
#include "commands/output_text.h"

namespace qv {

// Builds the messages that stop a saving command before it writes. The check and the two lock
// functions return "" when the save may go on and the reason otherwise, handing any lock to the
// caller's object. RefusedSave instead prints its problems and returns the exit status.
std::string NotUnderstood(const CtlSurvey& survey, const std::string& ctl) {
  std::vector<Finding> found = survey.LineFindings();
  const DroppedLines& d = survey.Dropped();
  if (found.empty() && d.unknown == 0) return "";
  // With no findings, d.unknown is above zero here, so the first dropped line is the one to name.
  int line = found.empty() ? d.firstLine : found[0].line;
  return ctl + ":" + std::to_string(line) +
         ": the editor does not understand the file as it stands ('quorvel check' lists where): a save would "
         "rewrite it without what it does not understand, so nothing was written (--force writes it all the same)";
}

std::string LockWorkingDirectory(DirectoryLock& lock) {
  try {
    lock = DirectoryLock::Take();
    return "";
  } catch (const Failure& f) {
    // Only a Failure becomes a message; any other exception passes on to the caller.
    return FailureMessage(f) + "; nothing was written";
  }
}

std::string LockBoard(const Config& cfg, std::vector<DirectoryLock>& board) {
  try {
    board = DirectoryLock::TakeBoardOf(cfg.MaximusPath, {AreaFileOf(cfg.MaximusPath, "msgarea").name,
                                                         AreaFileOf(cfg.MaximusPath, "filearea").name});
    return "";
  } catch (const Failure& f) {
    return FailureMessage(f) + "; nothing was written";
  }
}

int RefusedSave(const CommandCall& c, const std::string& ctl, const LaterSaveRefused& r, bool apply,
                const std::string& what) {
  for (const LaterProblem& p : r.problems)
    c.err << CommandPrefix(c.command) << ": " << ctl << (p.line ? ":" + std::to_string(p.line) : "") << ": "
          << ShownText(p.what) << "\n";
  return c.Trouble(ctl + (apply ? ": the editor's save refused the file with " + what + ", so nothing was written"
                                : ": the editor's save would refuse the file with " + what +
                                      ", so an --apply would write nothing"));
}

}  // namespace qv
