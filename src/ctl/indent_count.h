// The indentation most lines of a file use, so that a new line can be
// indented as the sysop indents: counted while the file is read, a line at
// a time, so it must cost next to nothing per line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/later_tables.h"

namespace qv::later {

// Counts the indentations seen, for the one most lines use (the first seen
// of those tied). A file of ever new indentations stops counting new ones.
class IndentCount {
 public:
  explicit IndentCount(std::string_view bytes) : bytes_(bytes) {}
  // The indentation of size bytes at begin in the bytes.
  void Add(std::size_t begin, std::size_t size) {
    std::uint64_t key = Key(begin, size);
    // Found by a hash of the key: a scan of the ones seen would branch on
    // which it is, and files alternate (a tab here, eight blanks there).
    std::size_t h = static_cast<std::size_t>((key ^ size) * 0x9E3779B97F4A7C15ull >> 57);
    for (; slot_[h]; h = (h + 1) % kSlots) {
      Seen& s = seen_[slot_[h] - 1];
      if (Same(s, begin, size, key)) {
        ++s.count;
        return;
      }
    }
    if (seen_.size() < kMost) {
      seen_.push_back({begin, size, key, 1});
      slot_[h] = static_cast<std::uint8_t>(seen_.size());
    }
  }
  std::string Most(const char* fallback) const {
    const Seen* best = nullptr;
    for (const Seen& s : seen_)
      if (!best || s.count > best->count) best = &s;
    return best ? std::string(bytes_.substr(best->begin, best->size)) : std::string(fallback);
  }

 private:
  struct Seen {
    std::size_t begin, size;
    std::uint64_t key;
    int count;
  };
  // Of a 64-bit word loaded from memory: the bits of its first n bytes (n <= 8).
  static std::uint64_t FirstBytes(std::size_t n) {
    std::uint64_t all = ~std::uint64_t{0};
    if (n >= 8) return all;
    return std::endian::native == std::endian::little ? ~(all << (8 * n)) : ~(all >> (8 * n));
  }
  // Up to eight bytes as one number, so that most indentations compare at once.
  std::uint64_t Key(std::size_t begin, std::size_t size) const {
    std::uint64_t key = 0;
    if (begin + 8 <= bytes_.size()) {
      std::memcpy(&key, bytes_.data() + begin, 8);
      key &= FirstBytes(size);
    } else {
      std::memcpy(&key, bytes_.data() + begin, size < 8 ? size : 8);
    }
    return key;
  }
  bool Same(const Seen& s, std::size_t begin, std::size_t size, std::uint64_t key) const {
    return s.size == size && s.key == key && (size <= 8 || SameBytes(bytes_.substr(s.begin, size), bytes_.substr(begin, size)));
  }

  static constexpr std::size_t kMost = 64, kSlots = 128;  // slots to spare: a free one ends each search
  std::string_view bytes_;
  std::vector<Seen> seen_;
  std::uint8_t slot_[kSlots] = {};  // an index into seen_, from 1; 0 for none
};

}  // namespace qv::later
