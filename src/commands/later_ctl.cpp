// Reading a later-form control file whole.
#include "commands/later_ctl.h"

#include "ctl/ctl_lines.h"
#include "ctl/later_ctl.h"
#include "files/dos_files.h"

namespace qv {

std::optional<LaterDocument> ReadLaterDocument(const Config& cfg, const char* bareName, LaterKind kind) {
  std::string name = CtlFileName(cfg.MaximusPath, bareName);
  if (!DosFileExists(name)) return std::nullopt;
  TrustedTarget(name);
  // The form test and the whole read share this one open file, so both see the same contents even
  // if the name is replaced in between.
  DosFile file = DosFile::OpenRead(name);
  if (!LaterFormFile(file)) return std::nullopt;
  return ParseLaterForm(ReadWholeFile(file), kind);
}

}  // namespace qv
