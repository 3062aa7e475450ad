// One open file under its DOS name: reads, writes and syncs that either do
// all they were asked or throw Failure with the DOS text, and what the file
// system says of the file (FileStatus) as far as a save needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct stat;

namespace qv {

// What the file system says of a file (its stat), as far as a save needs it
// to tell one file from another and to give a new file the old one's rights.
struct FileStatus {
  std::uint64_t dev = 0, ino = 0, size = 0;
  std::int64_t mtimeNs = 0;
  unsigned mode = 0;  // the permission bits
  unsigned uid = 0, gid = 0;
  unsigned links = 0;
};
FileStatus StatusOf(const struct stat& st);

// A hash of a file's bytes, fed in pieces of any size: the same bytes give
// the same value however they were split. It tells a file changed by
// accident or by another program from the one read (two files that differ
// in one 8-byte word of the stream never share it); it is no defence
// against a file made to collide. Eight bytes a step, FNV-1a's way: every
// start reads and hashes both control files whole.
class ContentHasher {
 public:
  void Add(std::string_view bytes);
  std::uint64_t Value() const;

 private:
  void Mix(std::uint64_t word) { h_ = (h_ ^ word) * 1099511628211ull; }
  std::uint64_t h_ = 14695981039346656037ull, size_ = 0;
  unsigned char held_[8] = {};  // the bytes of a word not yet whole
  unsigned heldSize_ = 0;
};
std::uint64_t ContentHash(std::string_view bytes);

// A file as it was read: where, which one, and what it held. Compared before
// a save, so that a change made meanwhile by another program (or a save
// going to another file than the one read) is never written over unasked.
struct FileIdentity {
  bool known = false;  // false until a file was read
  std::string host;    // the host path it was read under, links followed
  FileStatus status;
  std::uint64_t hash = 0;  // of its bytes, ContentHash
};

class DosFile {
 public:
  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();  // closes quietly when still open

  static DosFile OpenRead(std::string_view dosName);       // "File not found" when missing
  static DosFile OpenReadWrite(std::string_view dosName);  // created when missing, content kept
  // A work file: as OpenReadWrite, but never through a symbolic link and
  // only a plain file of one name; anything else is refused (kNotPlainFile).
  static DosFile OpenPlain(std::string_view dosName);
  // A new, empty file. An old entry of the name (a leftover, a planted link)
  // is removed first, without following it, and the file is then created
  // exclusively: nothing that stands under the name is ever written through.
  // mode is given to open, so the umask applies.
  static DosFile Create(std::string_view dosName, unsigned mode = 0666);

  // Reads up to n bytes; fewer only at the end of the file, 0 there.
  std::size_t Read(void* buf, std::size_t n);
  std::size_t ReadAt(std::uint64_t pos, void* buf, std::size_t n);
  // Writes all bytes or throws ("Disk full" when there is no room).
  void Write(std::string_view bytes);
  void WriteAt(std::uint64_t pos, const void* buf, std::size_t n);
  void Flush();  // to the disk (fsync)
  FileStatus Status();  // fstat
  // The permission bits, and the owner and group where the process may set
  // them (a failed chown is passed over: only root may give a file away).
  void SetModeAndOwner(const FileStatus& like);
  // Its whole content hashed, read from the start with pread.
  std::uint64_t Hash();
  void Close();  // throws when the close fails; a closed file may be closed again
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

 private:
  DosFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  int fd_ = -1;
  std::string name_;
};

// A whole file's bytes, for the files read at once (a control file in the
// later form, max.ctl); "File not found" when missing.
std::string ReadDosFile(std::string_view dosName);

}  // namespace qv
