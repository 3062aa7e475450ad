// Rewriting a text file so that a failure at any step leaves a complete one:
// the new content goes to a temporary file first, and only when that is on
// the disk does the old file get the backup's name as a second name and the
// new one take the target's name in one rename.
//
// Written in directories other users may write to, as root as often as not:
// the temporary file is made exclusively and never through a link, a link
// under the target's name is followed only when the sysop or root made it
// (then the file it leads to is saved, beside itself, and the link stays),
// and the new file takes the old one's mode, owner and group.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/dos_files.h"

namespace qv {

struct SavePlan {
  std::string target;   // "C:\\MAX\\msgarea.ctl"
  std::string backup;   // the previous target, one generation
  std::string temp;     // beside the target, so the last rename stays on one disk
  bool targetMustExist = false;  // a first save may create the target
};

inline constexpr const char* kReadOnlyFile = "Read-only file";

// Throws the Failure of the step that failed, after undoing what was done:
// no temporary file is left, and the target is the old one or the new one.
// A target whose mode forbids writing is refused (kReadOnlyFile). A new
// file byte for byte the old one is not put in its place: nothing changes
// on the disk, and the backup keeps the generation before. Returns what
// stands under the target afterwards.
FileIdentity SaveWithBackup(const SavePlan& plan, const std::function<void(DosFile&)>& write);

// A save whose new file stands under the target's name but whose directory
// could not be synced afterwards is done, not failed: only a power cut soon
// after could still undo it. The save returns as usual and keeps a warning
// here ("msgarea.ctl: saved, but ..."), for whoever can tell the sysop
// without disturbing a screen: the command runner prints them at the end of
// every command, the editor's run included. Each is taken once.
std::vector<std::string> TakeSaveWarnings();

// The plan a link under the target's name leads to: the target it is
// followed to, with the backup and temporary names beside it, made of its
// own name. The plan itself when the target is no link.
SavePlan FollowedPlan(const SavePlan& plan);

// What now stands under a name, its content hashed; known false when
// nothing does. Links are followed as a save follows them.
FileIdentity IdentifyFile(std::string_view dosName);

// Collects small writes into large ones, so a file of many short lines does
// not cost a system call per line.
class ChunkWriter {
 public:
  explicit ChunkWriter(DosFile& file) : file_(file) {}
  void Add(std::string_view bytes) {
    if (buf_.size() + bytes.size() < kChunk) {
      buf_ += bytes;
      return;
    }
    Drain();
    // A long stretch goes out as it is, not copied into the buffer first.
    if (bytes.size() >= kChunk) file_.Write(bytes);
    else buf_ = bytes;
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
