// TextLineReader: a chunk at a time, so a large file is never held whole.
#include "files/text_lines.h"

#include <string_view>

namespace qv {

// Pre: a CR ends a line alone only when the byte after it is known, so a
// CR LF split between two reads is never taken for two line ends.
bool TextLineReader::Next(std::string& line) {
  constexpr std::size_t kChunk = 1 << 16;
  for (;;) {
    const char* p = buf_.data();
    std::size_t i = pos_, n = buf_.size();
    while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
    if (i < n && (p[i] == '\n' || i + 1 < n || eof_)) {
      line.assign(buf_, pos_, i - pos_);
      pos_ = i + 1;
      if (p[i] == '\r' && pos_ < n && p[pos_] == '\n') ++pos_;
      return true;
    }
    if (eof_) break;
    buf_.erase(0, pos_);
    pos_ = 0;
    std::size_t old = buf_.size();
    buf_.resize(old + kChunk);
    std::size_t got = file_.Read(buf_.data() + old, kChunk);
    buf_.resize(old + got);
    hash_.Add(std::string_view(buf_).substr(old));
    bytes_ += got;
    if (got == 0) eof_ = true;
  }
  if (pos_ >= buf_.size()) return false;
  line.assign(buf_, pos_, buf_.size() - pos_);
  pos_ = buf_.size();
  return true;
}

}  // namespace qv
