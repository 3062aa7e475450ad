// The texts a failed file operation is told with: the DOS ones ("File not
// found", "Path not found", "Disk full", ...) for the errno values that have
// one, the system's own text for the rest. Every failure of the file layer
// is a Failure naming the file as the program named it.
#pragma once

#include <string>
#include <string_view>

namespace qv {

inline constexpr const char* kForeignLink = "A link another user made";
inline constexpr const char* kNotPlainFile = "Not a plain file (a link?)";
inline constexpr const char* kNoLinks = "Links not supported";

// Throws the Failure for errno err after an operation on host, the path the
// program's dosName led to. A missing entry is "File not found" only when
// its directory is there; otherwise the path is at fault.
[[noreturn]] void FailErrno(int err, const std::string& host, std::string_view dosName);

// The same for the few places outside the file layer that must make a
// system call of their own (the directory lock).
[[noreturn]] void FailForErrno(int err, std::string_view dosName);

}  // namespace qv
