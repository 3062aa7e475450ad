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

// The PC extended codes. ReadKey gives an extended key as its code alone, so
// each one shares its value with a character, and the screens act on the
// value: a table row for 'P' also answers the Down arrow. The pairs that
// matter on our screens:
//   kKeyF5 63 '?'   kKeyF7 65 'A'   kKeyF11 133, kKeyF12 134 (no character)
//   kKeyHome 71 'G'  kKeyUp 72 'H'    kKeyPgUp 73 'I'   kKeyLeft 75 'K'
//   kKeyRight 77 'M' kKeyEnd 79 'O'   kKeyDown 80 'P'   kKeyPgDn 81 'Q'
//   kKeyIns 82 'R'   kKeyDel 83 'S'   kKeyShiftF5 88 'X'
//   kKeyCtrlLeft 115 's'  kKeyCtrlRight 116 't'
inline constexpr std::uint8_t kKeyF1 = 59, kKeyF2 = 60, kKeyF3 = 61, kKeyF4 = 62, kKeyF5 = 63,
                              kKeyF6 = 64, kKeyF7 = 65, kKeyF8 = 66, kKeyF9 = 67, kKeyF10 = 68,
                              kKeyF11 = 133, kKeyF12 = 134;
// Shift, Ctrl and Alt with F1; F2 to F10 follow on: + 1 to 9.
inline constexpr std::uint8_t kKeyShiftF1 = 84, kKeyShiftF5 = 88, kKeyCtrlF1 = 94, kKeyAltF1 = 104;
inline constexpr std::uint8_t kKeyHome = 71, kKeyUp = 72, kKeyPgUp = 73, kKeyLeft = 75,
                              kKeyRight = 77, kKeyEnd = 79, kKeyDown = 80, kKeyPgDn = 81,
                              kKeyIns = 82, kKeyDel = 83;
inline constexpr std::uint8_t kKeyCtrlLeft = 115, kKeyCtrlRight = 116;
// The other cursor keys with Ctrl, and all of them with Alt; with Shift they
// are the keys alone.
inline constexpr std::uint8_t kKeyCtrlHome = 119, kKeyCtrlUp = 141, kKeyCtrlPgUp = 132, kKeyCtrlEnd = 117,
                              kKeyCtrlDown = 145, kKeyCtrlPgDn = 118, kKeyCtrlIns = 146, kKeyCtrlDel = 147;
inline constexpr std::uint8_t kKeyAltHome = 151, kKeyAltUp = 152, kKeyAltPgUp = 153, kKeyAltLeft = 155,
                              kKeyAltRight = 157, kKeyAltEnd = 159, kKeyAltDown = 160, kKeyAltPgDn = 161,
                              kKeyAltIns = 162, kKeyAltDel = 163;
// F11 and F12 with Shift, Ctrl and Alt: no run of their own.
inline constexpr std::uint8_t kKeyShiftF11 = 135, kKeyShiftF12 = 136, kKeyCtrlF11 = 137, kKeyCtrlF12 = 138,
                              kKeyAltF11 = 139, kKeyAltF12 = 140;
inline constexpr std::uint8_t kKeyShiftTab = 15;
inline constexpr std::uint8_t kKeyCtrl2 = 3;  // Ctrl+2 (Ctrl+@), which a terminal sends as a zero byte

// Alt with a character key: the key's scan code, counted along its row of
// the keyboard from the first key: Q W E R T Y U I O P [ ] from kKeyAltQ,
// A S D F G H J K L ; ' ` from kKeyAltA, Z X C V B N M , . / from kKeyAltZ,
// and 1 .. 9 0 - = from kKeyAlt1 (Alt+1 .. Alt+9, Alt+0: 120 .. 129).
inline constexpr std::uint8_t kKeyAltQ = 16, kKeyAltA = 30, kKeyAltZ = 44, kKeyAlt1 = 120;
inline constexpr std::uint8_t kKeyAltBackspace = 14, kKeyAltEnter = 28, kKeyAltBackslash = 43, kKeyAltTab = 165;

// Ordinary characters with a name of their own.
inline constexpr std::uint8_t kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEsc = 27, kKeySpace = 32;

}  // namespace qv
