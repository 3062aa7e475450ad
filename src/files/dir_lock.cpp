// The working directory's lock file: open, flock, pid in, and the refusal
// that names the copy holding it.
#include "files/dir_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Never through a symbolic link, and never anything but a plain file of one
// name: as root, a planted link (symbolic or hard) would otherwise have us
// empty the file it leads to. A lock file we may not write is still locked
// through a read-only descriptor. -1 when the file is missing and not to be
// made.
int OpenLockFile(const std::string& name, bool create) {
  const int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  const std::string host = HostPath(name);
  int fd = ::open(host.c_str(), O_RDWR | (create ? O_CREAT : 0) | common, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    int err = errno;
    fd = ::open(host.c_str(), O_RDONLY | common);
    if (fd < 0) errno = err;
  }
  if (fd < 0 && !create && errno == ENOENT) return -1;
  if (fd < 0) FailForErrno(errno, name);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    Fail(kNotPlainFile, name);
  }
  return fd;
}

// The locks this process holds, by file: a flock conflicts even with
// another open file of the same process, so asking twice must be answered
// here.
std::vector<std::pair<dev_t, ino_t>>& HeldLocks() {
  static std::vector<std::pair<dev_t, ino_t>> held;
  return held;
}

std::pair<dev_t, ino_t> FileOf(int fd) {
  struct stat st {};
  (void)::fstat(fd, &st);
  return {st.st_dev, st.st_ino};
}

// Best effort: the pid only helps the operator find the other copy, so a
// full disk or a read-only file costs the message its number, nothing more.
// Written over the old content before cutting it, so a reader sees the old
// pid or the new one, never an empty file in between.
void WritePid(int fd) {
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
    (void)!::ftruncate(fd, static_cast<off_t>(pid.size()));
}

bool ProcessExists(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// The holder's pid, or 0. A copy that has just taken the lock may not have
// written its pid over the one a killed copy left yet, so an empty file or a
// pid no process has is given a moment.
long HolderPid(int fd) {
  for (int tries = 0; tries < 20; ++tries) {
    char buf[24] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    long pid = 0;
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9' && pid < 100000000; ++i)
      pid = pid * 10 + (buf[i] - '0');
    if (pid > 0 && ProcessExists(pid)) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

std::string WorkingDirectory() {
  std::string dir(4096, '\0');
  if (!::getcwd(dir.data(), dir.size())) return ".";
  dir.resize(dir.find('\0'));
  return dir;
}

}  // namespace

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DirectoryLock DirectoryLock::Take() { return Lock(OpenLockFile(kLockFile, true), "directory", WorkingDirectory()); }

DirectoryLock DirectoryLock::TakeExisting() {
  int fd = OpenLockFile(kLockFile, false);
  return fd < 0 ? DirectoryLock() : Lock(fd, "directory", WorkingDirectory());
}

DirectoryLock DirectoryLock::TakeBoard(const std::string& maximusPath) {
  const std::string name = maximusPath + kLockFile;
  try {
    int fd = OpenLockFile(name, true);
    for (const auto& held : HeldLocks())
      if (held == FileOf(fd)) {
        ::close(fd);
        return DirectoryLock();
      }
    // Named as the directory lock names its own: whole, without a final slash.
    std::string dir = HostPath(maximusPath);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.empty() || dir == ".") dir = WorkingDirectory();
    else if (dir[0] != '/') dir = WorkingDirectory() + "/" + dir;
    return Lock(fd, "board", dir);
  } catch (const LockHeld&) {
    throw;
  } catch (const Failure& f) {
    // A missing directory takes no file at all: the save fails by its own
    // name, which tells the sysop more than the lock's would.
    struct stat st;
    std::string dir = HostPath(maximusPath);
    if (!dir.empty() && ::stat(dir.c_str(), &st) != 0 && errno == ENOENT) return DirectoryLock();
    throw LockUnavailable("Cannot lock the board (" + f.text + ")", name);
  }
}

std::vector<DirectoryLock> DirectoryLock::TakeBoardOf(const std::string& maximusPath,
                                                      std::initializer_list<std::string_view> ctlFiles) {
  std::vector<DirectoryLock> locks;
  locks.push_back(TakeBoard(maximusPath));
  for (std::string_view ctl : ctlFiles) {
    std::string host = TrustedTarget(ctl);
    if (host == HostPath(ctl)) continue;
    std::size_t slash = host.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string(".") : host.substr(0, slash + 1);
    // Named in the refusal as the sysop would name it, without "a/../b";
    // the same directory by another name finds its lock held already.
    if (char* real = ::realpath(dir.c_str(), nullptr)) {
      dir = std::string(real) + "/";
      std::free(real);
    }
    locks.push_back(TakeBoard(dir));
  }
  return locks;
}

DirectoryLock DirectoryLock::Lock(int fd, const char* what, const std::string& dir) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno;
    if (err != EWOULDBLOCK) {
      ::close(fd);
      FailForErrno(err, kLockFile);
    }
    long pid = HolderPid(fd);
    ::close(fd);
    std::string text = std::string("Another copy of Quorvel is editing this ") + what;
    if (pid > 0) text += " (process " + std::to_string(pid) + ")";
    throw LockHeld(text, dir);
  }
  WritePid(fd);
  HeldLocks().push_back(FileOf(fd));
  return DirectoryLock(fd);
}

// Emptied while still held, so that no other copy can have written its own
// pid in the meantime.
void DirectoryLock::Release() {
  if (fd_ < 0) return;
  auto& held = HeldLocks();
  for (auto it = held.begin(); it != held.end(); ++it)
    if (*it == FileOf(fd_)) {
      held.erase(it);
      break;
    }
  (void)!::ftruncate(fd_, 0);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace qv
