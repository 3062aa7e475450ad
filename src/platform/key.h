// A key as the PC keyboard delivers it: an ordinary character, or a zero
// character followed by the key's extended code.
#pragma once

#include <cstdint>

namespace qv {

struct Key {
  std::uint8_t ch = 0;    // 0 for an extended key
  std::uint8_t code = 0;  // the extended code when ch is 0
  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Ext(std::uint8_t code) { return Key{0, code}; }
  bool operator==(const Key&) const = default;
};

// Standard PC extended codes.
namespace pc {
inline constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64,
                              F7 = 65, F8 = 66, F9 = 67, F10 = 68, F11 = 133, F12 = 134;
inline constexpr std::uint8_t ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;  // + 0..9 for F1..F10
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PgDn = 81, Ins = 82, Del = 83;
inline constexpr std::uint8_t CtrlLeft = 115, CtrlRight = 116;
inline constexpr std::uint8_t Alt1 = 120;  // Alt+1 .. Alt+9, Alt+0: 120 .. 129
}  // namespace pc

// Ordinary characters with a name of their own.
namespace ch {
inline constexpr std::uint8_t Backspace = 8, Enter = 13, Esc = 27, Space = 32;
}

}  // namespace qv
