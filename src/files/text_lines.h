// A file read as text lines, whatever line ends it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/dos_file.h"

namespace qv {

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

}  // namespace qv
