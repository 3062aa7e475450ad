// The byte loops of the later-form reader: where the lines of a file end,
// and within a line where its blanks stop and its words end. A file of
// 32,767 areas has every byte looked at here, so FastScan takes 64 bytes at
// a time as bit masks (SSE2 where the build targets it); PlainScan answers
// the same questions a byte at a time. Both are always built, and a test
// holds them equal over every file it has. A blank is later::IsBlank's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "ctl/later_tables.h"

namespace qv::scan {

// The 64 bytes at p: a bit for each blank and for each LF, the first byte
// lowest.
struct Bits64 {
  std::uint64_t blank = 0, lf = 0;
};
Bits64 ScanBits(const char* p);       // SSE2 where the build has it
Bits64 ScanBitsPlain(const char* p);  // its twin

// Calls lineEnd(nl) for the offset of each LF of the size bytes at d from
// `from` on, in order: a byte at a time, as memchr goes.
template <class F>
void LineEndsFrom(const char* d, std::size_t size, std::size_t from, F& lineEnd) {
  for (std::size_t at = from; at < size;) {
    const void* found = std::memchr(d + at, '\n', size - at);
    if (!found) break;
    std::size_t nl = static_cast<std::size_t>(static_cast<const char*>(found) - d);
    lineEnd(nl);
    at = nl + 1;
  }
}

// Pre for both scanners: StartLine is given a line whose end EachLineEnd
// has just passed on (from inside the call), or any line once EachLineEnd
// has returned; Blanks and WordEnd then take positions in that line.
class PlainScan {
 public:
  explicit PlainScan(std::string_view bytes) : d_(bytes.data()), size_(bytes.size()) {}

  // Calls lineEnd(nl) for the offset of each LF, in order.
  template <class F>
  void EachLineEnd(F&& lineEnd) {
    LineEndsFrom(d_, size_, 0, lineEnd);
  }
  // The line [begin, end), its end not included.
  void StartLine(std::size_t begin, std::size_t end) {
    (void)begin;
    end_ = end;
  }
  // Past the blanks at `at`; the line's end at most.
  std::size_t Blanks(std::size_t at) const {
    while (at < end_ && later::IsBlank(d_[at])) ++at;
    return at;
  }
  // The end of the word at `at`: the next blank or the line's end.
  std::size_t WordEnd(std::size_t at) const {
    while (at < end_ && !later::IsBlank(d_[at])) ++at;
    return at;
  }

 private:
  const char* d_;
  std::size_t size_;
  std::size_t end_ = 0;
};

class FastScan {
 public:
  explicit FastScan(std::string_view bytes) : d_(bytes.data()), size_(bytes.size()) {}

  // As PlainScan's: the whole 64-byte chunks by their masks, each chunk's
  // blanks kept for the lines that end in it; the rest by memchr.
  template <class F>
  void EachLineEnd(F&& lineEnd) {
    std::size_t scanned = 0;
    for (; scanned + 64 <= size_; scanned += 64) {
      Bits64 bits = ScanBits(d_ + scanned);
      chunkBlank_[0] = chunkBlank_[1];
      chunkBlank_[1] = bits.blank;
      chunk_ = scanned;
      for (std::uint64_t ends = bits.lf; ends; ends &= ends - 1)
        lineEnd(scanned + static_cast<std::size_t>(__builtin_ctzll(ends)));
    }
    chunk_ = kNoChunk;
    LineEndsFrom(d_, size_, scanned, lineEnd);
  }

  // The blanks of the line's first 64 bytes, found once: its words and the
  // gaps between them are then found with a shift and a count of zeros.
  // Past the 64th byte the bytes are tested one at a time.
  void StartLine(std::size_t begin, std::size_t end) {
    begin_ = begin;
    end_ = end;
    known_ = end - begin < 64 ? end - begin : 64;
    std::uint64_t bits;
    if (chunk_ != kNoChunk && begin + 64 > chunk_) {
      // The line began in this chunk or the one before: its 64 bits from
      // the two, picked without a branch (a quarter of the lines straddle).
      std::size_t shift = begin + 64 - chunk_, s = shift & 63;  // 1 to 127
      std::uint64_t low = shift >= 64 ? chunkBlank_[1] : chunkBlank_[0];
      std::uint64_t high = shift >= 64 ? 0 : chunkBlank_[1];
      bits = low >> s | (high << 1) << (63 - s);
    } else if (begin + 64 <= size_) {
      bits = ScanBits(d_ + begin).blank;
    } else {
      char tail[64] = {};  // the file's last bytes; NULs are no blanks
      std::memcpy(tail, d_ + begin, size_ - begin);
      bits = ScanBits(tail).blank;
    }
    std::uint64_t beyond = known_ < 64 ? ~std::uint64_t{0} << known_ : 0;
    lineBlank_ = bits & ~beyond;
    stop_ = bits | beyond;
  }
  std::size_t Blanks(std::size_t at) const {
    std::size_t k = at - begin_;
    if (k < known_) {
      if (std::uint64_t other = ~lineBlank_ >> k) {
        std::size_t p = k + static_cast<std::size_t>(__builtin_ctzll(other));
        if (p < known_) return begin_ + p;
      }
      if (begin_ + known_ == end_) return end_;
      at = begin_ + 64;
    }
    while (at < end_ && later::IsBlank(d_[at])) ++at;
    return at;
  }
  std::size_t WordEnd(std::size_t at) const {
    std::size_t k = at - begin_;
    if (k < known_) {
      if (std::uint64_t stop = stop_ >> k) {
        std::size_t p = k + static_cast<std::size_t>(__builtin_ctzll(stop));
        if (p < known_) return begin_ + p;
      }
      if (begin_ + known_ == end_) return end_;
      at = begin_ + 64;
    }
    while (at < end_ && !later::IsBlank(d_[at])) ++at;
    return at;
  }

 private:
  static constexpr std::size_t kNoChunk = ~std::size_t{0};
  const char* d_;
  std::size_t size_;
  // The chunk whose line ends are being passed on (kNoChunk past the last
  // whole one), and the blanks of it and of the chunk before it.
  std::size_t chunk_ = kNoChunk;
  std::uint64_t chunkBlank_[2] = {0, 0};
  // The line being read: where it begins and ends, how many of its bytes
  // the masks hold, its blanks and where its words stop (a blank or past it).
  std::size_t begin_ = 0, end_ = 0, known_ = 0;
  std::uint64_t lineBlank_ = 0, stop_ = 0;
};

// n bytes copied as two copies of a fixed size that may overlap: the
// values copied into records are short, and a call to memcpy for each costs
// more than the copy. The twin is memcpy itself.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  auto copy = [&](auto width) {
    constexpr std::size_t w = decltype(width)::value;
    std::memcpy(to, from, w);
    std::memcpy(to + n - w, from + n - w, w);
  };
  if (n >= 16) {
    for (; n > 32; n -= 16, to += 16, from += 16) std::memcpy(to, from, 16);
    copy(std::integral_constant<std::size_t, 16>());
  } else if (n >= 8) {
    copy(std::integral_constant<std::size_t, 8>());
  } else if (n >= 4) {
    copy(std::integral_constant<std::size_t, 4>());
  } else if (n) {
    to[0] = from[0], to[n / 2] = from[n / 2], to[n - 1] = from[n - 1];
  }
}

}  // namespace qv::scan
