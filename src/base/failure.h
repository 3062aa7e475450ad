// A failure that no caller handles ends the program: main catches it, shows
// the screen as it stands and the message, and exits non-zero. The control-file
// writers catch it to report a failed save instead.
#pragma once

#include <stdexcept>
#include <string>

namespace qv {

struct Failure : std::runtime_error {
  std::string text;  // "File not found", "Disk full", ...
  std::string file;  // the file concerned, as the program named it; may be empty
  Failure(std::string t, std::string f = {})
      : std::runtime_error(f.empty() ? t : t + ": " + f), text(std::move(t)), file(std::move(f)) {}
};

[[noreturn]] inline void Fail(std::string text, std::string file = {}) {
  throw Failure(std::move(text), std::move(file));
}

}  // namespace qv
