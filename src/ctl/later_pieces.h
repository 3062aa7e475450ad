// A later-form save's new file as the pieces it is put together from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/later_document.h"

namespace qv {

// The new bytes in order: stretches of the file's bytes as read, and the
// save's own text between them. The file's bytes are not copied: they are
// given where the pieces are put together, the document's (or the same
// bytes moved out of it). So a save writes the new file out piece by piece
// and never holds it whole beside the old one.
class LaterPieces {
 public:
  static constexpr std::size_t kAll = SIZE_MAX;

  // The next stretch of the file's bytes, and the next text of the save's own.
  void Copy(std::size_t begin, std::size_t size);
  void Add(std::string_view text);

  std::size_t Size() const { return size_; }
  // The last byte so far (there must be one), of the file or the save's own.
  char Back(std::string_view file) const;

  // f(std::string_view) with each stretch of the new bytes [from, to), in order.
  template <class F>
  void Each(std::string_view file, F&& f, std::size_t from = 0, std::size_t to = kAll) const {
    if (to > size_) to = size_;
    if (from >= to) return;
    for (std::size_t k = First(from); k < pieces_.size() && pieces_[k].at < to; ++k) {
      const Piece& p = pieces_[k];
      std::string_view s = p.own ? std::string_view(own_).substr(p.begin, p.size) : file.substr(p.begin, p.size);
      const std::size_t skip = from > p.at ? from - p.at : 0;
      f(s.substr(skip, to - p.at - skip));
    }
  }
  // The new bytes [from, to) as one string.
  std::string Bytes(std::string_view file, std::size_t from = 0, std::size_t to = kAll) const;

 private:
  struct Piece {
    std::size_t at;             // where it starts in the new bytes
    std::uint32_t begin, size;  // in the file, or in own_
    bool own;
  };
  // The piece that holds byte `from` of the new bytes (the end past them all).
  std::size_t First(std::size_t from) const;

  std::vector<Piece> pieces_;
  std::string own_;  // the save's own text, every piece of it
  std::size_t size_ = 0;
};

}  // namespace qv
