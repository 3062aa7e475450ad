// Rewriting a text file so that a failure at any step leaves a complete one:
// the new content goes to a temporary file first, and only when that is on
// the disk does the old file get the backup's name as a second name and the
// new one take the target's name in one rename.
#pragma once

#include <functional>
#include <string>

#include "files/dos_files.h"

namespace qv {

struct SavePlan {
  std::string target;   // "C:\\MAX\\msgarea.ctl"
  std::string backup;   // the previous target, one generation
  std::string temp;     // beside the target, so the last rename stays on one disk
  bool targetMustExist = false;  // a first save may create the target
};

// Throws the Failure of the step that failed, after undoing what was done:
// no temporary file is left, and the target is the old one or the new one.
void SaveWithBackup(const SavePlan& plan, const std::function<void(DosFile&)>& write);

// Collects small writes into large ones, so a file of many short lines does
// not cost a system call per line.
class ChunkWriter {
 public:
  explicit ChunkWriter(DosFile& file) : file_(file) {}
  void Add(std::string_view bytes) {
    buf_ += bytes;
    if (buf_.size() >= kChunk) Drain();
  }
  void Drain() {
    if (!buf_.empty()) file_.Write(buf_);
    buf_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  DosFile& file_;
  std::string buf_;
};

}  // namespace qv
