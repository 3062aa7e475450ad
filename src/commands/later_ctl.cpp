// Reading a later-form control file whole.
#include "commands/later_ctl.h"

#include "ctl/ctl_lines.h"
#include "ctl/later_ctl.h"
#include "files/dos_files.h"

namespace qv {

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::optional<LaterDocument> ReadLaterDocument(const Config& cfg, const char* bareName, LaterKind kind) {
  // Only looked at, not complained about, here: a file that is not there and one in the earlier
  // form both come back as nullopt.
  std::string name = CtlFileName(cfg.MaximusPath, bareName);
  if (!DosFileExists(name)) return std::nullopt;
  TrustedTarget(name);
  DosFile file = DosFile::OpenRead(name);
  if (!LaterFormFile(file)) return std::nullopt;
  return ParseLaterForm(ReadWholeFile(file), kind);
}

std::string BoardDirectory(const std::string& maximusPath) {
  // With "/bbs/etc/" end stops at 8 and start at 5, so the name compared is "etc" and "/bbs/" is
  // returned.
  std::size_t end = maximusPath.size();
  while (end > 0 && IsSep(maximusPath[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !IsSep(maximusPath[start - 1])) --start;
  if (!SameLetters(std::string_view(maximusPath).substr(start, end - start), "etc")) return maximusPath;
  // The cut keeps the separator before the name.
  return maximusPath.substr(0, start);
}

}  // namespace qv
