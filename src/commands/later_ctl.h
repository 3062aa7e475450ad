// A board's control file in the later form, read whole for the commands
// that look at it as it is written (check, list) rather than as records,
// and the directory its relative paths are taken from.
#pragma once

#include <optional>
#include <string>

#include "config/config.h"
#include "ctl/later_form.h"

namespace qv {

// The file named bareName in the Maximus directory, read and parsed when
// it is in the later form; nothing when it is in the earlier form (told from
// its first lines, so such a file is read once, by the earlier reader) or is
// not there (the earlier reader then says so as the start does). A link
// another user made is refused, as the readers refuse it.
std::optional<LaterDocument> ReadLaterDocument(const Config& cfg, const char* bareName, LaterKind kind);

}  // namespace qv
