// Directory entries renamed, replaced, linked and removed under DOS names.
#include "files/dir_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/failure.h"
#include "files/dos_names.h"
#include "files/file_faults.h"

namespace qv {

void RenameDosFile(std::string_view from, std::string_view to) {
  CheckFileFault(FileOp::Rename, from);
  std::string hostFrom = HostPath(from);
  struct stat sf;
  if (::lstat(hostFrom.c_str(), &sf) != 0) FailErrno(errno, hostFrom, from);
  std::string hostTo = HostPath(to);
  // Renaming never replaces another file; a change of letter case only is
  // the same file.
  struct stat st;
  if (::lstat(hostTo.c_str(), &st) == 0 && !(st.st_dev == sf.st_dev && st.st_ino == sf.st_ino))
    Fail("File already exists", std::string(to));
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) FailErrno(err, hostTo, to);
    FailErrno(err, hostFrom, from);
  }
}

void ReplaceDosFile(std::string_view from, std::string_view to) {
  CheckFileFault(FileOp::Rename, from);
  std::string hostFrom = HostPath(from);
  std::string hostTo = HostPath(to);
  struct stat st;
  if (::lstat(hostTo.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) FailErrno(EISDIR, hostTo, to);
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    int err = errno;
    if (err == ENOTDIR) FailErrno(err, hostTo, to);
    FailErrno(err, hostFrom, from);
  }
}

void LinkDosFile(std::string_view existing, std::string_view newName) {
  CheckFileFault(FileOp::Link, existing);
  std::string hostFrom = HostPath(existing);
  std::string hostTo = HostPath(newName);
  if (::link(hostFrom.c_str(), hostTo.c_str()) != 0) {
    int err = errno;
    switch (err) {
      case EPERM:
      case EOPNOTSUPP:
      case EXDEV:
      case EMLINK:
      case ENOSYS:
        Fail(kNoLinks, std::string(existing));
      case EEXIST:
        Fail("File already exists", std::string(newName));
      default:
        FailErrno(err, hostFrom, existing);
    }
  }
}

void RemoveDosFile(std::string_view dosName) {
  CheckFileFault(FileOp::Remove, dosName);
  std::string host = HostPath(dosName);
  if (::unlink(host.c_str()) != 0) FailErrno(errno, host, dosName);
}

void SyncDirectoryOf(std::string_view dosName) {
  CheckFileFault(FileOp::SyncDir, dosName);
  std::string host = HostPath(dosName);
  std::string dir = HostParent(host);
  if (dir.empty()) dir = ".";
  int fd;
  do {
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailErrno(errno, host, dosName);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (rc != 0 && err != EINVAL) FailErrno(err, host, dosName);
}

}  // namespace qv
