// errno values told as the DOS texts a sysop knows.
#include "files/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/failure.h"
#include "files/dos_names.h"

namespace qv {

namespace {

// Turns an errno value into a thrown Failure. A missing entry is settled first by looking at the
// disk, then the table is searched, and strerror words whatever is left. An empty directory name
// is checked as the current directory.
bool IsDirectory(const std::string& host) {
  struct stat st;
  return ::stat(host.empty() ? "." : host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct ErrnoText {
  int err;
  const char* text;
};

// ENOENT and ENOTDIR have no row because FailErrno deals with them before it searches here.
constexpr ErrnoText kErrnoTexts[] = {
    {ENOSPC, "Disk full"},
    {EDQUOT, "Disk full"},
    {EACCES, "Permission denied"},
    {EPERM, "Permission denied"},
    {EROFS, "Disk write-protected"},
    {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"},
    {EISDIR, "Path/File access error"},
    {EEXIST, "File already exists"},
    {EIO, "Device I/O error"},
    {ENAMETOOLONG, "Bad file name"},
    {EXDEV, "Rename across disks"},
    {EBADF, "Bad file number"},
    {ELOOP, kNotPlainFile},  // O_NOFOLLOW met a link
};

}  // namespace

void FailErrno(int err, const std::string& host, std::string_view dosName) {
  std::string name(dosName);
  if (err == ENOENT || err == ENOTDIR) {
    // The stat made here may overwrite errno, but err is a copy and keeps the original cause.
    // ENOTDIR skips the check, since part of the path itself is no directory.
    if (err == ENOENT && IsDirectory(HostParent(host))) Fail("File not found", name);
    Fail("Path not found", name);
  }
  for (const ErrnoText& e : kErrnoTexts)
    if (e.err == err) Fail(e.text, name);
  Fail(std::strerror(err), name);
}

void FailForErrno(int err, std::string_view dosName) { FailErrno(err, HostPath(dosName), dosName); }

}  // namespace qv
