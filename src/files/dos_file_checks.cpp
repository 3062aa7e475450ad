// What a save asks of the file system before it writes: which file a name
// leads to, whether a link may be followed, whether the mode lets us write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/failure.h"
#include "files/dos_files.h"

namespace qv {

void ContentHasher::Add(std::string_view bytes) {
  size_ += bytes.size();
  std::size_t at = 0;
  if (heldSize_) {
    while (heldSize_ < 8 && at < bytes.size()) held_[heldSize_++] = static_cast<unsigned char>(bytes[at++]);
    if (heldSize_ < 8) return;
    std::uint64_t word;
    std::memcpy(&word, held_, 8);
    Mix(word);
    heldSize_ = 0;
  }
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    Mix(word);
  }
  for (; at < bytes.size(); ++at) held_[heldSize_++] = static_cast<unsigned char>(bytes[at]);
}

std::uint64_t ContentHasher::Value() const {
  std::uint64_t h = h_;
  for (unsigned i = 0; i < heldSize_; ++i) h = (h ^ held_[i]) * 1099511628211ull;
  // The length, and the high bits brought down to the low ones, which a
  // product alone never reaches.
  h = (h ^ size_) * 1099511628211ull;
  return h ^ (h >> 29) ^ (h >> 47);
}

std::uint64_t ContentHash(std::string_view bytes) {
  ContentHasher h;
  h.Add(bytes);
  return h.Value();
}

bool LinkInfo(std::string_view dosName, FileInfo& info, bool& isLink, bool& isPlain) {
  CheckFileFault(FileOp::Stat, dosName);
  std::string host = HostPath(dosName);
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    FailForErrno(errno, dosName);
  }
  info = InfoOf(st);
  isLink = S_ISLNK(st.st_mode);
  isPlain = S_ISREG(st.st_mode);
  return true;
}

namespace {

std::string Parent(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
}

}  // namespace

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
    host = !to.empty() && to[0] == '/' ? to : Parent(host) + to;
  }
  FailForErrno(ELOOP, dosName);
}

unsigned NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

bool WritableByMode(const std::string& host, const FileInfo& info) {
  if (::geteuid() == 0) return (info.mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace qv
