// One editing session per working directory. Two copies sharing mtemp.dat
// and ftemp.dat would overwrite and delete each other's work, so the start
// takes an exclusive kernel lock on quorvel.lck before it touches them and
// holds it until they are deleted.
//
// flock rather than fcntl: a POSIX record lock is dropped as soon as the
// process closes any descriptor of the file, wherever that happens, and never
// conflicts within one process; a flock lock belongs to its one open file, so
// nothing else lets go of it, and a test can hold one against another. Linux,
// the BSDs and macOS all have it, and Linux carries it over NFS. (Linux's
// open file description locks would do too, but only there.)
//
// The file is never deleted: a copy that unlinked it at exit could leave a
// starting copy locking a file that no longer has a name while a third one
// creates and locks a fresh one. A kernel lock dies with its process, so the
// file left by a killed copy (with its pid still in it) is simply locked again.
//
// The board has a lock of its own, the same kind of file in the Maximus
// directory, since copies working in different directories may edit one
// board: each would otherwise save over what the other saved. See
// docs/DESIGN.md for why a file beside the control files rather than a lock
// on them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"

namespace qv {

inline constexpr const char* kLockFile = "quorvel.lck";

// The refusal because another process holds the lock: the one a starting
// editor stops for.
struct LockHeld : Failure {
  using Failure::Failure;
};
// The board's lock cannot be had for another reason: nothing may be
// written, though the board may still be read.
struct LockUnavailable : Failure {
  using Failure::Failure;
};

class DirectoryLock {
 public:
  DirectoryLock() = default;  // holds nothing
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock() { Release(); }

  // Locks quorvel.lck in the working directory (made when missing) and puts
  // our process id in it. Throws Failure naming the directory and the
  // holder's process id when another process has it, or naming the lock file
  // when it cannot be opened or locked at all.
  static DirectoryLock Take();
  // The same where quorvel.lck is there; where it is not, no editor has ever
  // started in the directory, and a lock that holds nothing is returned
  // rather than a file made. For commands that only add files of their own.
  static DirectoryLock TakeExisting();
  // The board's lock: quorvel.lck in the Maximus directory (maximusPath
  // ends in a backslash, as in quorvel.cfg), made when missing; refused as
  // Take is (LockHeld), naming the board's directory. A lock that holds
  // nothing when this process holds that very file already (the working
  // directory is the Maximus directory, or the start took it and a save
  // asks again), and when the Maximus directory is missing (no save can
  // make a file there). Any other reason the lock cannot be had (a
  // directory or a link under its name, a file another user's umask keeps
  // us out of, a read-only directory) is LockUnavailable "Cannot lock the
  // board (why)" naming the lock file: whoever writes must not go on unlocked.
  static DirectoryLock TakeBoard(const std::string& maximusPath);
  // TakeBoard's lock, and for each control file named (as it is named
  // after the Maximus path) that is a link the sysop made into another
  // directory, that directory's as well: a copy working on the target
  // through its own directory must meet the lock too. A link another user
  // made is refused as a save refuses it (kForeignLink).
  static std::vector<DirectoryLock> TakeBoardOf(const std::string& maximusPath,
                                                std::initializer_list<std::string_view> ctlFiles);

  // Empties the file, then lets go. Nothing happens when nothing is held.
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  static DirectoryLock Lock(int fd, const char* what, const std::string& dir);
  int fd_ = -1;
};

}  // namespace qv
