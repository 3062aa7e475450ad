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
#include <string>
#include <thread>

#include "base/failure.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Never through a symbolic link, and never anything but a plain file: as
// root, a planted link would otherwise have us empty the file it points to.
// A lock file we may not write is still locked through a read-only descriptor.
// -1 when the file is missing and not to be made.
int OpenLockFile(bool create) {
  const int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(kLockFile, O_RDWR | (create ? O_CREAT : 0) | common, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    int err = errno;
    fd = ::open(kLockFile, O_RDONLY | common);
    if (fd < 0) errno = err;
  }
  if (fd < 0 && !create && errno == ENOENT) return -1;
  if (fd < 0) FailForErrno(errno == ELOOP ? EISDIR : errno, kLockFile);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    FailForErrno(EISDIR, kLockFile);
  }
  return fd;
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

DirectoryLock DirectoryLock::Take() { return Lock(OpenLockFile(true)); }

DirectoryLock DirectoryLock::TakeExisting() {
  int fd = OpenLockFile(false);
  return fd < 0 ? DirectoryLock() : Lock(fd);
}

DirectoryLock DirectoryLock::Lock(int fd) {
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
    std::string text = "Another copy of Quorvel is editing this directory";
    if (pid > 0) text += " (process " + std::to_string(pid) + ")";
    Fail(text, WorkingDirectory());
  }
  WritePid(fd);
  return DirectoryLock(fd);
}

// Emptied while still held, so that no other copy can have written its own
// pid in the meantime.
void DirectoryLock::Release() {
  if (fd_ < 0) return;
  (void)!::ftruncate(fd_, 0);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace qv
