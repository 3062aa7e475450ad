// Fixed-width fields of the area records. Every field is plain bytes, so a
// record in memory is byte for byte the record in the work file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

// Left-justified, blank-filled, cut when a longer value is stored; read back
// whole with its trailing blanks.
template <std::size_t W>
struct TextField {
  char c[W];
  static constexpr std::size_t kWidth = W;
  std::string Get() const { return std::string(c, W); }
  void Set(std::string_view v) {
    std::size_t n = v.size() < W ? v.size() : W;
    if (n > 0) std::memcpy(c, v.data(), n);  // an empty view may have no data pointer
    std::memset(c + n, ' ', W - n);
  }
};

// "X" when set, a blank when clear; only a capital X counts as set.
struct FlagField {
  char c;
  bool IsSet() const { return c == 'X'; }
  void Set(bool on) { c = on ? 'X' : ' '; }
};

// Signed 16-bit, little-endian whatever the host.
struct AreaNumField {
  std::uint8_t b[2];
  int Get() const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8))); }
  void Set(int v) {
    auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    b[0] = static_cast<std::uint8_t>(u & 0xFF);
    b[1] = static_cast<std::uint8_t>(u >> 8);
  }
};

// The largest AreaNum: a list never grows past it.
inline constexpr int kMaxAreas = 32767;

// A field named by place, for the tables that forms, defaults and the
// control files walk. A flag is a field of width 1.
struct FieldRef {
  std::uint16_t offset;
  std::uint16_t width;
};

template <class Rec>
std::string GetField(const Rec& rec, FieldRef f) {
  return std::string(reinterpret_cast<const char*>(&rec) + f.offset, f.width);
}

template <class Rec>
void SetField(Rec& rec, FieldRef f, std::string_view v) {
  char* p = reinterpret_cast<char*>(&rec) + f.offset;
  std::size_t n = v.size() < f.width ? v.size() : f.width;
  if (n > 0) std::memcpy(p, v.data(), n);
  std::memset(p + n, ' ', f.width - n);
}

}  // namespace qv
