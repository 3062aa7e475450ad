// DosFile over a POSIX descriptor.
#include "files/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure.h"
#include "files/dos_names.h"
#include "files/file_errors.h"
#include "files/file_faults.h"

namespace qv {

FileStatus StatusOf(const struct stat& st) {
  FileStatus f;
  f.dev = static_cast<std::uint64_t>(st.st_dev);
  f.ino = static_cast<std::uint64_t>(st.st_ino);
  f.size = static_cast<std::uint64_t>(st.st_size);
  f.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  f.mode = static_cast<unsigned>(st.st_mode & 07777);
  f.uid = st.st_uid;
  f.gid = st.st_gid;
  f.links = static_cast<unsigned>(st.st_nlink);
  return f;
}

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

namespace {

// The descriptor of the opened file; a directory is refused.
int OpenFd(std::string_view dosName, int flags, FileOp op) {
  CheckFileFault(op, dosName);
  std::string host = HostPath(dosName);
  int fd;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailErrno(errno, host, dosName);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    FailErrno(EISDIR, host, dosName);
  }
  return fd;
}

}  // namespace

DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_), name_(std::move(other.name_)) {
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

DosFile DosFile::OpenRead(std::string_view dosName) {
  return DosFile(OpenFd(dosName, O_RDONLY, FileOp::Open), std::string(dosName));
}

DosFile DosFile::OpenReadWrite(std::string_view dosName) {
  return DosFile(OpenFd(dosName, O_RDWR | O_CREAT, FileOp::Open), std::string(dosName));
}

DosFile DosFile::OpenPlain(std::string_view dosName) {
  int fd = OpenFd(dosName, O_RDWR | O_CREAT | O_NOFOLLOW, FileOp::Open);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    Fail(kNotPlainFile, std::string(dosName));
  }
  return DosFile(fd, std::string(dosName));
}

DosFile DosFile::Create(std::string_view dosName, unsigned mode) {
  CheckFileFault(FileOp::Create, dosName);
  std::string host = HostPath(dosName);
  struct stat st;
  // unlink never follows a link: a planted one goes, its target stays.
  if (::lstat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(host.c_str()) != 0)
    FailErrno(errno, host, dosName);
  int fd;
  do {
    fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailErrno(errno, host, dosName);
  return DosFile(fd, std::string(dosName));
}

std::size_t DosFile::Read(void* buf, std::size_t n) {
  CheckFileFault(FileOp::Read, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  auto* p = static_cast<char*>(buf);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd_, p + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) FailErrno(errno, HostPath(name_), name_);
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

std::size_t DosFile::ReadAt(std::uint64_t pos, void* buf, std::size_t n) {
  CheckFileFault(FileOp::Read, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  auto* p = static_cast<char*>(buf);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd_, p + got, n - got, static_cast<off_t>(pos + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) FailErrno(errno, HostPath(name_), name_);
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

void DosFile::Write(std::string_view bytes) { WriteAt(UINT64_MAX, bytes.data(), bytes.size()); }

// pos UINT64_MAX writes at the file position. An injected fault writes half
// the bytes first, as a disk that fills up part way through would.
void DosFile::WriteAt(std::uint64_t pos, const void* buf, std::size_t n) {
  if (fd_ < 0) Fail("Bad file number", name_);
  const auto* p = static_cast<const char*>(buf);
  std::string faultText;
  bool fault = FileFaultDue(FileOp::Write, name_, faultText);
  std::size_t limit = fault ? n / 2 : n;
  std::size_t done = 0;
  while (done < limit) {
    ssize_t r = pos == UINT64_MAX ? ::write(fd_, p + done, limit - done)
                                  : ::pwrite(fd_, p + done, limit - done, static_cast<off_t>(pos + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) FailErrno(errno, HostPath(name_), name_);
    if (r == 0) FailErrno(ENOSPC, HostPath(name_), name_);
    done += static_cast<std::size_t>(r);
  }
  if (fault) Fail(faultText, name_);
}

void DosFile::Flush() {
  CheckFileFault(FileOp::Flush, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  // Pipes and character devices cannot be synced; that is no failure.
  if (::fsync(fd_) != 0 && errno != EINVAL) FailErrno(errno, HostPath(name_), name_);
}

FileStatus DosFile::Status() {
  CheckFileFault(FileOp::Stat, name_);
  struct stat st;
  if (fd_ < 0) Fail("Bad file number", name_);
  if (::fstat(fd_, &st) != 0) FailErrno(errno, HostPath(name_), name_);
  return StatusOf(st);
}

void DosFile::SetModeAndOwner(const FileStatus& like) {
  CheckFileFault(FileOp::Attr, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  struct stat st;
  if (::fstat(fd_, &st) != 0) FailErrno(errno, HostPath(name_), name_);
  // The group alone is worth keeping when the owner cannot be.
  if ((st.st_uid != like.uid || st.st_gid != like.gid) && ::fchown(fd_, like.uid, like.gid) != 0)
    (void)!::fchown(fd_, static_cast<uid_t>(-1), like.gid);
  if (::fchmod(fd_, static_cast<mode_t>(like.mode)) != 0) FailErrno(errno, HostPath(name_), name_);
}

std::uint64_t DosFile::Hash() {
  ContentHasher hash;
  std::string buf(1 << 16, '\0');
  for (std::uint64_t pos = 0;;) {
    std::size_t got = ReadAt(pos, buf.data(), buf.size());
    if (got == 0) return hash.Value();
    hash.Add(std::string_view(buf).substr(0, got));
    pos += got;
  }
}

// The descriptor is released even when the close fails, so a failed close
// never leaks it.
void DosFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  std::string text;
  bool fault = FileFaultDue(FileOp::Close, name_, text);
  int rc = ::close(fd);
  if (fault) Fail(text, name_);
  if (rc != 0 && errno != EINTR) FailErrno(errno, HostPath(name_), name_);
}

std::string ReadDosFile(std::string_view dosName) {
  DosFile file = DosFile::OpenRead(dosName);
  std::string bytes;
  char buf[1 << 16];
  while (std::size_t n = file.Read(buf, sizeof buf)) bytes.append(buf, n);
  file.Close();
  return bytes;
}

}  // namespace qv
