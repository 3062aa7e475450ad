// A small table of words looked up by their bytes in place, the case of
// their letters aside: the reader looks up every line's first word and every
// Style word, so a look-up must cost a few compares and no call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qv::later {

// Words of a table by length, in lower case: every line's first word and
// every Style word is looked up, so a look-up compares the word, as one
// 64-bit word (three past eight bytes), with the two to five words of its
// length only. Case is folded as SameWord folds it: on the table's letters
// only.
template <class T>
class PackedWords {
 public:
  static constexpr std::size_t kLongest = 24;  // no word of a table is this long
  void Put(const char* w, T value) {
    std::size_t n = std::strlen(w);
    if (n == 0 || n >= kLongest) return;
    Length& l = byLength_[n];
    if (l.count == kPerLength) return;  // more than any table has
    Entry& e = l.e[l.count++];
    char lower[kLongest] = {}, fold[kLongest] = {};
    for (std::size_t i = 0; i < n; ++i) {
      bool letter = (w[i] | 0x20) >= 'a' && (w[i] | 0x20) <= 'z';
      lower[i] = letter ? static_cast<char>(w[i] | 0x20) : w[i];
      fold[i] = letter ? 0x20 : 0;
    }
    std::memcpy(e.lower, lower, kLongest);
    std::memcpy(e.fold, fold, kLongest);
    e.value = value;
    char mask[kLongest] = {};
    std::memset(mask, 0xFF, n);
    std::memcpy(l.mask, mask, kLongest);
  }
  // The word of n bytes at p, of which `room` bytes (n at least) may be read:
  // with room for kLongest it is loaded whole, else copied.
  const T* Look(const char* p, std::size_t n, std::size_t room) const {
    if (n - 1 >= kLongest - 1) return nullptr;  // n is 0 or too long
    const Length& l = byLength_[n];
    if (n <= 8) {  // most words: one 64-bit word each
      std::uint64_t x = 0;
      if (room >= 8) std::memcpy(&x, p, 8);
      else std::memcpy(&x, p, n);
      x &= l.mask[0];
      for (std::size_t k = 0; k < l.count; ++k)
        if ((x | l.e[k].fold[0]) == l.e[k].lower[0]) return &l.e[k].value;
      return nullptr;
    }
    std::uint64_t x[3] = {0, 0, 0};
    if (room >= kLongest) std::memcpy(x, p, kLongest);
    else std::memcpy(x, p, n);
    x[0] &= l.mask[0], x[1] &= l.mask[1], x[2] &= l.mask[2];
    for (std::size_t k = 0; k < l.count; ++k) {
      const Entry& e = l.e[k];
      if (((x[0] | e.fold[0]) ^ e.lower[0]) == 0 && ((x[1] | e.fold[1]) ^ e.lower[1]) == 0 &&
          ((x[2] | e.fold[2]) ^ e.lower[2]) == 0)
        return &e.value;
    }
    return nullptr;
  }
  const T* Look(std::string_view w) const { return Look(w.data(), w.size(), w.size()); }

 private:
  static constexpr std::size_t kPerLength = 6;
  struct Entry {
    std::uint64_t lower[3], fold[3];
    T value;
  };
  struct Length {
    std::uint64_t mask[3] = {0, 0, 0};
    Entry e[kPerLength];
    std::size_t count = 0;
  };
  Length byLength_[kLongest];
};

}  // namespace qv::later
