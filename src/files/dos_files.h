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

namespace qv {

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
  static DosFile Create(std::string_view dosName);         // new and empty (an old one is emptied)

  // Reads up to n bytes; fewer only at the end of the file, 0 there.
  std::size_t Read(void* buf, std::size_t n);
  std::size_t ReadAt(std::uint64_t pos, void* buf, std::size_t n);
  // Writes all bytes or throws ("Disk full" when there is no room).
  void Write(std::string_view bytes);
  void WriteAt(std::uint64_t pos, const void* buf, std::size_t n);
  void Flush();  // to the disk (fsync)
  void Close();  // throws when the close fails; a closed file may be closed again
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

 private:
  DosFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  int fd_ = -1;
  std::string name_;
};

// Reads text lines from an open file: CR LF, a lone LF and a last line
// without an end all end a line; the line ending is not part of the line.
class TextLineReader {
 public:
  explicit TextLineReader(DosFile& file) : file_(file) {}
  bool Next(std::string& line);  // false at the end of the file

 private:
  DosFile& file_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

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

// Throws the Failure the file layer gives for errno err on dosName, for the
// few places that must make a system call of their own (the directory lock).
[[noreturn]] void FailForErrno(int err, std::string_view dosName);

// Test hook: the nth next call (1 = the very next) of the operation fails
// with the given text; the file layer throws Failure as for a real failure.
enum class FileOp { Open, Create, Read, Write, Flush, Close, Rename, Remove, Link };
void InjectFileFault(FileOp op, int nth, std::string text = "Disk full");
void ClearFileFaults();

// Test hook: told of every operation as it is asked for, before any injected
// fault, with the name the program gave the file; so a test can count the
// operations of a clean run and then fail each one in turn. Empty to stop.
using FileOpWatcher = std::function<void(FileOp op, std::string_view name)>;
void WatchFileOps(FileOpWatcher watcher);

}  // namespace qv
