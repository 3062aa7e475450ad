// DOS names over the Unix file system: a backslash separates directories and
// each part of a name is matched against what exists without regard to
// letter case; a part that matches nothing (a file still to be made) is kept
// as given.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The host path a DOS name stands for. Existing parts are matched without
// regard to case ("MSGAREA.CTL" finds msgarea.ctl); a part that matches
// nothing is kept as given. Both '\\' and '/' separate parts.
std::string HostPath(std::string_view dosName);
bool DosFileExists(std::string_view dosName);
// Equal but for the case of ASCII letters, as the parts of DOS names are
// matched; code page letters must be the same.
bool SameLetters(std::string_view a, std::string_view b);
// The directory part of a host path, with its trailing slash ("" for the
// working directory).
std::string HostParent(const std::string& host);

}  // namespace qv
