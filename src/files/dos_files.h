// DOS-style files over the Unix file system. Every file operation of the
// program goes through here: a backslash separates directories, each part of a
// name is matched against what exists without regard to letter case, a new
// file takes the name as given, and failures throw Failure with the DOS texts
// ("File not found", "Path not found", "Disk full", ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct stat;

namespace qv {

// What the file system says of a file, as far as a save needs it to tell
// one file from another and to give a new file the old one's rights.
struct FileInfo {
  std::uint64_t dev = 0, ino = 0, size = 0;
  std::int64_t mtimeNs = 0;
  unsigned mode = 0;  // the permission bits
  unsigned uid = 0, gid = 0;
  unsigned links = 0;
};

// A file as it was read: where, which one, and what it held. Compared before
// a save, so that a change made meanwhile by another program (or a save
// going to another file than the one read) is never written over unasked.
struct FileIdentity {
  bool known = false;  // false until a file was read
  std::string host;    // the host path it was read under, links followed
  FileInfo info;
  std::uint64_t hash = 0;  // of its bytes, ContentHash
};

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

// The host path a DOS name stands for. Existing parts are matched without
// regard to case ("MSGAREA.CTL" finds msgarea.ctl); a part that matches
// nothing is kept as given. Both '\\' and '/' separate parts.
std::string HostPath(std::string_view dosName);
bool DosFileExists(std::string_view dosName);
// Equal but for the case of ASCII letters, as the parts of DOS names are
// matched; code page letters must be the same.
bool SameLetters(std::string_view a, std::string_view b);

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
  FileInfo Info();  // fstat
  // The permission bits, and the owner and group where the process may set
  // them (a failed chown is passed over: only root may give a file away).
  void SetModeAndOwner(const FileInfo& like);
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

// Reads text lines from an open file: CR LF, a lone LF, a lone CR (as old
// Macintosh editors leave them) and a last line without an end all end a
// line; the line ending is not part of the line. Every byte read is hashed,
// so the reader of a file can tell afterwards which content it read.
class TextLineReader {
 public:
  explicit TextLineReader(DosFile& file) : file_(file) {}
  bool Next(std::string& line);  // false at the end of the file
  std::uint64_t Hash() const { return hash_.Value(); }
  std::uint64_t BytesRead() const { return bytes_; }

 private:
  DosFile& file_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  ContentHasher hash_;
  std::uint64_t bytes_ = 0;
};

// What stands under the name: lstat, so a link is told as a link. False
// when nothing does.
bool LinkInfo(std::string_view dosName, FileInfo& info, bool& isLink, bool& isPlain);
// The file a control file's name leads to, as a host path. A symbolic link
// is followed only when its owner is the process's user or root (a link the
// sysop made); one another user made could point anywhere and is refused
// (kForeignLink). The name itself when it is no link or names nothing.
std::string TrustedTarget(std::string_view dosName);
inline constexpr const char* kForeignLink = "A link another user made";
inline constexpr const char* kNotPlainFile = "Not a plain file (a link?)";
// The mode a new file gets from open with 0666: the umask applied.
unsigned NewFileMode();
// True when the mode lets the process write the file at host; for root,
// whom the kernel lets write anything, when any write bit is set at all.
bool WritableByMode(const std::string& host, const FileInfo& info);

// A whole file's bytes, for the files read at once (a control file in the
// later form, max.ctl); "File not found" when missing.
std::string ReadDosFile(std::string_view dosName);

void RenameDosFile(std::string_view from, std::string_view to);  // "File not found" when missing
// Renames from over an existing to in one step, so that at every moment to
// names its old file or the new one; to must not be a directory.
void ReplaceDosFile(std::string_view from, std::string_view to);
// Gives an existing file a second name (a hard link), which must be free.
// Fails with kNoLinks where the file system has no such links (FAT, many
// network shares).
void LinkDosFile(std::string_view existing, std::string_view newName);
inline constexpr const char* kNoLinks = "Links not supported";
void RemoveDosFile(std::string_view dosName);                    // "File not found" when missing
// Puts the directory holding dosName on the disk (fsync of the directory),
// so that the names a rename or link gave or took there survive a power
// cut; the files' own bytes need their own Flush. A file system that cannot
// sync a directory is no failure.
void SyncDirectoryOf(std::string_view dosName);

// Throws the Failure the file layer gives for errno err on dosName, for the
// few places that must make a system call of their own (the directory lock).
[[noreturn]] void FailForErrno(int err, std::string_view dosName);

// Test hook: the nth next call (1 = the very next) of the operation fails
// with the given text; the file layer throws Failure as for a real failure.
enum class FileOp { Open, Create, Read, Write, Flush, Close, Rename, Remove, Link, Stat, Attr, SyncDir };
void InjectFileFault(FileOp op, int nth, std::string text = "Disk full");
void ClearFileFaults();

// Test hook: told of every operation as it is asked for, before any injected
// fault, with the name the program gave the file; so a test can count the
// operations of a clean run and then fail each one in turn. Empty to stop.
using FileOpWatcher = std::function<void(FileOp op, std::string_view name)>;
void WatchFileOps(FileOpWatcher watcher);

// For the file layer's own sources: counts one call of op on dosName
// against the injected faults and the watcher, throwing when one falls due.
void CheckFileFault(FileOp op, std::string_view dosName);
FileInfo InfoOf(const struct stat& st);

}  // namespace qv
