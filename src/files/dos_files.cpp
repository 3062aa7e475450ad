// DOS-style names and failures over POSIX files.
#include "files/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/cp437.h"
#include "base/failure.h"

namespace qv {

// Resolves DOS-style names to host paths and runs the system calls behind opening, reading,
// writing, renaming, linking, removing and syncing files. Operations that can be made to fail on
// purpose first count themselves against a process-wide list of injected faults; a failed system
// call then has its errno turned into a thrown DOS text by FailErrno. HostPath looks at the disk
// on each call, so one name can resolve differently once files appear or go. A DosFile owns its
// descriptor, with -1 meaning closed, and can be moved but not copied. TextLineReader builds on
// DosFile reads to hand out lines while hashing the raw bytes.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// lstat, so a symbolic link whose target is gone still counts as an entry.
bool Exists(const std::string& host) {
  struct stat st;
  return ::lstat(host.c_str(), &st) == 0;
}

// A name part typed on the PC screen holds code page 437 bytes, while the
// names on disk are UTF-8: "caf\x82" must find café. Empty when the part is
// plain ASCII and needs no second try.
std::string Utf8Of(std::string_view part) {
  std::string utf8;
  bool high = false;
  for (unsigned char c : part) {
    high = high || c >= 0x80;
    utf8 += c >= 0x80 ? Cp437Glyph(c) : std::string(1, static_cast<char>(c));
  }
  return high ? utf8 : std::string();
}

// The entry of dir whose name equals part without regard to case; the exact
// spelling wins so that two names differing only in case stay reachable.
std::string MatchPart(const std::string& dir, std::string_view part) {
  std::string utf8 = Utf8Of(part);
  // dir is empty or ends in a slash, so plain joining gives a path. Trying the exact spelling
  // first also spares the directory scan in the common case.
  if (Exists(dir + std::string(part))) return std::string(part);
  if (!utf8.empty() && Exists(dir + utf8)) return utf8;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  // A directory that cannot be listed is no failure here; the name goes on as given and the
  // operation that uses it reports the error.
  if (!d) return std::string(part);
  std::string found(part);
  // When several entries differ from part only in case and none is spelled exactly so, the first
  // one readdir returns wins, and that order is up to the file system.
  while (dirent* e = ::readdir(d)) {
    if (SameLetters(e->d_name, part) || (!utf8.empty() && SameLetters(e->d_name, utf8))) {
      // Copied into found before closedir, since the entry's memory belongs to the directory
      // stream.
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The directory part of a host path, with its trailing slash ("" for cwd).
std::string ParentOf(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
}

// stat follows links, so a link to a directory counts. An empty path stands for the working
// directory, matching what ParentOf returns for a bare name.
bool IsDirectory(const std::string& host) {
  struct stat st;
  return ::stat(host.empty() ? "." : host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct ErrnoText {
  int err;
  const char* text;
};

// ENOENT and ENOTDIR are missing because FailErrno settles them before it searches here; a code
// not listed falls back to the system's own text.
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

// A failure for errno after an operation on host (named dosName by the
// program). A missing entry is "File not found" only when its directory is
// there; otherwise the path is at fault.
[[noreturn]] void FailErrno(int err, const std::string& host, std::string_view dosName) {
  std::string name(dosName);
  if (err == ENOENT || err == ENOTDIR) {
    // For "data\x.txt" with no x.txt, an existing data directory gives "File not found", and a
    // missing one gives "Path not found".
    if (err == ENOENT && IsDirectory(ParentOf(host))) Fail("File not found", name);
    Fail("Path not found", name);
  }
  for (const ErrnoText& e : kErrnoTexts)
    if (e.err == err) Fail(e.text, name);
  Fail(std::strerror(err), name);
}

// left is the number of matching calls until the fault strikes, that call included: 1 fails the
// next one.
struct Fault {
  FileOp op;
  int left;
  std::string text;
};

// A static inside the function is built on first use, so the list is ready however early a file
// operation runs.
std::vector<Fault>& Faults() {
  static std::vector<Fault> faults;
  return faults;
}

FileOpWatcher& Watcher() {
  static FileOpWatcher watcher;
  return watcher;
}

// Counts a call of op against the injected faults; true, with the fault's
// text, when one falls due on this call.
bool FaultDue(FileOp op, std::string_view name, std::string& text) {
  // The watcher sees the call before the faults are counted, so it is told of calls that are then
  // made to fail too.
  if (Watcher()) Watcher()(op, name);
  auto& faults = Faults();
  bool due = false;
  for (auto it = faults.begin(); it != faults.end();) {
    // The op is compared first, so only matching calls count down. With left at 3, two calls pass
    // and the third brings it to 0 and fails.
    if (it->op == op && --it->left <= 0) {
      // Faults due on the same call are all used up by it, but the text of the one injected first
      // is kept.
      if (!due) text = it->text;
      due = true;
      // erase returns the next element, so the iterator must not be advanced as well.
      it = faults.erase(it);
    } else {
      ++it;
    }
  }
  return due;
}

void CheckFault(FileOp op, std::string_view dosName) {
  std::string text;
  if (FaultDue(op, dosName, text)) Fail(text, std::string(dosName));
}

// The descriptor of the opened file; a directory is refused.
int OpenFd(std::string_view dosName, int flags, FileOp op) {
  // Checked before open, so an injected fault leaves no newly created file behind.
  CheckFault(op, dosName);
  std::string host = HostPath(dosName);
  int fd;
  do {
    // The mode matters only when flags hold O_CREAT, and the umask is applied to it. O_CLOEXEC
    // keeps the descriptor from programs started later.
    fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailErrno(errno, host, dosName);
  struct stat st;
  // Opening a directory read-only succeeds on Unix, so it has to be found out afterwards and the
  // descriptor closed before throwing.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    FailErrno(EISDIR, host, dosName);
  }
  return fd;
}

}  // namespace

FileInfo InfoOf(const struct stat& st) {
  FileInfo f;
  f.dev = static_cast<std::uint64_t>(st.st_dev);
  f.ino = static_cast<std::uint64_t>(st.st_ino);
  f.size = static_cast<std::uint64_t>(st.st_size);
  // Seconds are widened to 64 bits before the multiplication; 2 s and 5 ns become 2000000005.
  f.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // Keeps the set-user-ID, set-group-ID and sticky bits with the nine permission bits and drops
  // the file type.
  f.mode = static_cast<unsigned>(st.st_mode & 07777);
  f.uid = st.st_uid;
  f.gid = st.st_gid;
  f.links = static_cast<unsigned>(st.st_nlink);
  return f;
}

// Lets code outside this file's unnamed namespace count against the same faults and watcher.
void CheckFileFault(FileOp op, std::string_view dosName) { CheckFault(op, dosName); }

std::string HostPath(std::string_view dosName) {
  std::string host;
  std::size_t i = 0;
  // A leading run of separators, however long, becomes one slash.
  if (!dosName.empty() && IsSep(dosName[0])) {
    host = "/";
    while (i < dosName.size() && IsSep(dosName[i])) ++i;
  }
  while (i < dosName.size()) {
    std::size_t end = i;
    while (end < dosName.size() && !IsSep(dosName[end])) ++end;
    std::string_view part = dosName.substr(i, end - i);
    if (part == "." || part == "..") {
      host += part;
    } else {
      host += MatchPart(host, part);
    }
    // A separator after the last part is kept as one slash: "data\" gives "data/".
    if (end < dosName.size()) host += '/';
    i = end;
    while (i < dosName.size() && IsSep(dosName[i])) ++i;
  }
  return host;
}

// stat follows links, so a link to nothing does not exist here, while anything that is not a
// directory, a device included, does.
bool DosFileExists(std::string_view dosName) {
  struct stat st;
  std::string host = HostPath(dosName);
  return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_), name_(std::move(other.name_)) {
  // The source gives up the descriptor, or its destructor would close the file under the new
  // owner.
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test a self-move would close the file it is meant to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

DosFile::~DosFile() {
  // A close error is dropped because a destructor must not throw; a caller who needs to know calls
  // Close first.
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
  // A link count of 2 means the same file also has another name, through which a write would show.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(fd);
    Fail(kNotPlainFile, std::string(dosName));
  }
  return DosFile(fd, std::string(dosName));
}

DosFile DosFile::Create(std::string_view dosName, unsigned mode) {
  CheckFault(FileOp::Create, dosName);
  std::string host = HostPath(dosName);
  // A directory under the name is left alone; the exclusive open then fails with "File already
  // exists". The same happens if another process makes the name again between the unlink and the
  // open.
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
  CheckFault(FileOp::Read, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  auto* p = static_cast<char*>(buf);
  std::size_t got = 0;
  // read may return less than asked, on a pipe for one, so it is repeated until n bytes are in or
  // the end is met.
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
  CheckFault(FileOp::Read, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  auto* p = static_cast<char*>(buf);
  std::size_t got = 0;
  while (got < n) {
    // pread leaves the file position alone, so ReadAt can be mixed with Read and Write.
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
  bool fault = FaultDue(FileOp::Write, name_, faultText);
  // With a fault due, a write of 10 bytes puts 5 in the file and then throws; a write of 1 byte
  // puts none.
  std::size_t limit = fault ? n / 2 : n;
  std::size_t done = 0;
  while (done < limit) {
    ssize_t r = pos == UINT64_MAX ? ::write(fd_, p + done, limit - done)
                                  : ::pwrite(fd_, p + done, limit - done, static_cast<off_t>(pos + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) FailErrno(errno, HostPath(name_), name_);
    // No progress without an error is treated as a full disk, since trying again could loop
    // forever.
    if (r == 0) FailErrno(ENOSPC, HostPath(name_), name_);
    done += static_cast<std::size_t>(r);
  }
  if (fault) Fail(faultText, name_);
}

void DosFile::Flush() {
  CheckFault(FileOp::Flush, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  // Pipes and character devices cannot be synced; that is no failure.
  if (::fsync(fd_) != 0 && errno != EINVAL) FailErrno(errno, HostPath(name_), name_);
}

FileInfo DosFile::Info() {
  CheckFault(FileOp::Stat, name_);
  struct stat st;
  if (fd_ < 0) Fail("Bad file number", name_);
  if (::fstat(fd_, &st) != 0) FailErrno(errno, HostPath(name_), name_);
  return InfoOf(st);
}

void DosFile::SetModeAndOwner(const FileInfo& like) {
  CheckFault(FileOp::Attr, name_);
  if (fd_ < 0) Fail("Bad file number", name_);
  struct stat st;
  // The current owner is read first so that fchown is called only when something differs.
  if (::fstat(fd_, &st) != 0) FailErrno(errno, HostPath(name_), name_);
  // The group alone is worth keeping when the owner cannot be.
  if ((st.st_uid != like.uid || st.st_gid != like.gid) && ::fchown(fd_, like.uid, like.gid) != 0)
    (void)!::fchown(fd_, static_cast<uid_t>(-1), like.gid);
  // The mode comes last because a change of owner can clear the set-user-ID and set-group-ID bits.
  if (::fchmod(fd_, static_cast<mode_t>(like.mode)) != 0) FailErrno(errno, HostPath(name_), name_);
}

std::uint64_t DosFile::Hash() {
  ContentHasher hash;
  std::string buf(1 << 16, '\0');
  for (std::uint64_t pos = 0;;) {
    // Each piece counts as a Read for the injected faults, the final empty one too.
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
  // Cleared before anything can throw, so neither a second Close nor the destructor closes a
  // number that may by then belong to another file.
  fd_ = -1;
  std::string text;
  bool fault = FaultDue(FileOp::Close, name_, text);
  int rc = ::close(fd);
  if (fault) Fail(text, name_);
  // EINTR is passed over and close is not tried again: on Linux the descriptor is already gone by
  // then.
  if (rc != 0 && errno != EINTR) FailErrno(errno, HostPath(name_), name_);
}

// Pre: a CR ends a line alone only when the byte after it is known, so a
// CR LF split between two reads is never taken for two line ends.
bool TextLineReader::Next(std::string& line) {
  constexpr std::size_t kChunk = 1 << 16;
  for (;;) {
    const char* p = buf_.data();
    std::size_t i = pos_, n = buf_.size();
    while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
    // With "A" and CR at the end of the buffer, the line is held back until more is read; if the
    // next chunk starts with LF, both bytes end the one line. At the end of the file a lone CR is
    // enough.
    if (i < n && (p[i] == '\n' || i + 1 < n || eof_)) {
      line.assign(buf_, pos_, i - pos_);
      pos_ = i + 1;
      if (p[i] == '\r' && pos_ < n && p[pos_] == '\n') ++pos_;
      return true;
    }
    if (eof_) break;
    // Drops the lines already handed out and keeps the unfinished one, which is then scanned again
    // from its start with the new bytes behind it.
    buf_.erase(0, pos_);
    pos_ = 0;
    std::size_t old = buf_.size();
    buf_.resize(old + kChunk);
    std::size_t got = file_.Read(buf_.data() + old, kChunk);
    buf_.resize(old + got);
    // Hash and byte count take the raw bytes, line ends included, as they are read, so they run
    // ahead of the lines returned and cover the whole file only once its end was reached.
    hash_.Add(std::string_view(buf_).substr(old));
    bytes_ += got;
    if (got == 0) eof_ = true;
  }
  // Text after the last line end is a line of its own, but a closing line end starts none: "a",
  // LF, "b" gives two lines, "a", LF only one.
  if (pos_ >= buf_.size()) return false;
  line.assign(buf_, pos_, buf_.size() - pos_);
  pos_ = buf_.size();
  return true;
}

std::string ReadDosFile(std::string_view dosName) {
  DosFile file = DosFile::OpenRead(dosName);
  std::string bytes;
  char buf[1 << 16];
  while (std::size_t n = file.Read(buf, sizeof buf)) bytes.append(buf, n);
  // Closed by hand rather than by the destructor, so that a failing close is thrown.
  file.Close();
  return bytes;
}

void RenameDosFile(std::string_view from, std::string_view to) {
  CheckFault(FileOp::Rename, from);
  std::string hostFrom = HostPath(from);
  struct stat sf;
  // A missing source is caught here under its own name, which is why ENOENT from the rename
  // further down is put to the target.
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
  CheckFault(FileOp::Rename, from);
  std::string hostFrom = HostPath(from);
  std::string hostTo = HostPath(to);
  struct stat st;
  // Tested beforehand because rename would let a directory take the place of an empty one.
  if (::lstat(hostTo.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) FailErrno(EISDIR, hostTo, to);
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    int err = errno;
    if (err == ENOTDIR) FailErrno(err, hostTo, to);
    FailErrno(err, hostFrom, from);
  }
}

void LinkDosFile(std::string_view existing, std::string_view newName) {
  CheckFault(FileOp::Link, existing);
  std::string hostFrom = HostPath(existing);
  std::string hostTo = HostPath(newName);
  if (::link(hostFrom.c_str(), hostTo.c_str()) != 0) {
    int err = errno;
    // The first group means that no hard link can be made here, by file system, across disks or
    // for too many links; it gets its own text, apart from a name already taken.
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
  CheckFault(FileOp::Remove, dosName);
  std::string host = HostPath(dosName);
  // unlink removes a symbolic link itself and not its target.
  if (::unlink(host.c_str()) != 0) FailErrno(errno, host, dosName);
}

// A new, renamed or removed entry lives in the directory, so syncing the file alone does not put
// its name on the disk.
void SyncDirectoryOf(std::string_view dosName) {
  CheckFault(FileOp::SyncDir, dosName);
  std::string host = HostPath(dosName);
  std::string dir = ParentOf(host);
  if (dir.empty()) dir = ".";
  int fd;
  do {
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailErrno(errno, host, dosName);
  int rc = ::fsync(fd);
  // Saved at once, as the close that follows may change errno.
  int err = errno;
  ::close(fd);
  if (rc != 0 && err != EINVAL) FailErrno(err, host, dosName);
}

void FailForErrno(int err, std::string_view dosName) { FailErrno(err, HostPath(dosName), dosName); }

void InjectFileFault(FileOp op, int nth, std::string text) {
  // Anything below 1 is taken as 1, so the next matching call fails.
  Faults().push_back(Fault{op, nth < 1 ? 1 : nth, std::move(text)});
}

// The watcher stays in place.
void ClearFileFaults() { Faults().clear(); }

void WatchFileOps(FileOpWatcher watcher) { Watcher() = std::move(watcher); }

}  // namespace qv
