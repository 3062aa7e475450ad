// What a save asks of the file system before it writes: which file a name
// leads to, whether a link may be followed, whether the mode lets us write.
#include "files/dos_file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "base/failure.h"
#include "files/dos_names.h"
#include "files/file_faults.h"

namespace qv {

bool LinkStatus(std::string_view dosName, FileStatus& status, bool& isLink, bool& isPlain) {
  CheckFileFault(FileOp::Stat, dosName);
  std::string host = HostPath(dosName);
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    FailForErrno(errno, dosName);
  }
  status = StatusOf(st);
  isLink = S_ISLNK(st.st_mode);
  isPlain = S_ISREG(st.st_mode);
  return true;
}

// Each link of a chain is judged by its own owner: one planted link in the
// middle is as bad as one at the start.
std::string TrustedTarget(std::string_view dosName) {
  CheckFileFault(FileOp::Stat, dosName);
  std::string host = HostPath(dosName);
  const uid_t me = ::geteuid();
  for (int hops = 0; hops < 16; ++hops) {
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return host;
    if (st.st_uid != me && st.st_uid != 0) Fail(kForeignLink, std::string(dosName));
    std::string to(PATH_MAX, '\0');
    ssize_t n = ::readlink(host.c_str(), to.data(), to.size());
    if (n < 0) FailForErrno(errno, dosName);
    to.resize(static_cast<std::size_t>(n));
    host = !to.empty() && to[0] == '/' ? to : HostParent(host) + to;
  }
  FailForErrno(ELOOP, dosName);
}

unsigned NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

bool WritableByMode(const std::string& host, const FileStatus& status) {
  if (::geteuid() == 0) return (status.mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace qv
