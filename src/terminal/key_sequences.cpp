// The tables of the terminal families, from xterm's modifier parameters to
// rxvt's final bytes and the Linux console's function keys.
#include "terminal/key_sequences.h"

#include <array>
#include <cctype>
#include <vector>

namespace qv {
namespace {

enum Mod : int { kShift = 1, kAlt = 2, kCtrl = 4 };

enum Base : int {
  kNone = -1, kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kBaseCount,
  kBackTab = 100,  // Shift+Tab: one code whatever the modifiers
};

// PC extended codes of each base key: alone, with Shift, Ctrl, Alt.
struct PcRow { std::uint8_t plain, shift, ctrl, alt; };

// F1 + n for n up to 9: each of the four counts on from F1's.
constexpr PcRow FunctionRow(int n) {
  auto at = [n](std::uint8_t f1) { return static_cast<std::uint8_t>(f1 + n); };
  return {at(kKeyF1), at(kKeyShiftF1), at(kKeyCtrlF1), at(kKeyAltF1)};
}

constexpr std::array<PcRow, kBaseCount> kPcCodes = {{
    {kKeyUp, kKeyUp, kKeyCtrlUp, kKeyAltUp},
    {kKeyDown, kKeyDown, kKeyCtrlDown, kKeyAltDown},
    {kKeyRight, kKeyRight, kKeyCtrlRight, kKeyAltRight},
    {kKeyLeft, kKeyLeft, kKeyCtrlLeft, kKeyAltLeft},
    {kKeyHome, kKeyHome, kKeyCtrlHome, kKeyAltHome},
    {kKeyEnd, kKeyEnd, kKeyCtrlEnd, kKeyAltEnd},
    {kKeyPgUp, kKeyPgUp, kKeyCtrlPgUp, kKeyAltPgUp},
    {kKeyPgDn, kKeyPgDn, kKeyCtrlPgDn, kKeyAltPgDn},
    {kKeyIns, kKeyIns, kKeyCtrlIns, kKeyAltIns},
    {kKeyDel, kKeyDel, kKeyCtrlDel, kKeyAltDel},
    FunctionRow(0), FunctionRow(1), FunctionRow(2), FunctionRow(3), FunctionRow(4),
    FunctionRow(5), FunctionRow(6), FunctionRow(7), FunctionRow(8), FunctionRow(9),
    {kKeyF11, kKeyShiftF11, kKeyCtrlF11, kKeyAltF11},
    {kKeyF12, kKeyShiftF12, kKeyCtrlF12, kKeyAltF12},
}};

// "CSI n ~" (and rxvt's "CSI n $ ^ @"): the number names the key; the
// F13-F20 numbers are what VT220-style terminals send for Shift+F3..F10.
struct TildeRow { int number; int base; int mods; };
constexpr TildeRow kTildeKeys[] = {
    {1, kHome, 0},  {2, kIns, 0},    {3, kDel, 0},    {4, kEnd, 0},    {5, kPgUp, 0},
    {6, kPgDn, 0},  {7, kHome, 0},   {8, kEnd, 0},    {11, kF1, 0},    {12, kF2, 0},
    {13, kF3, 0},   {14, kF4, 0},    {15, kF5, 0},    {17, kF6, 0},    {18, kF7, 0},
    {19, kF8, 0},   {20, kF9, 0},    {21, kF10, 0},   {23, kF11, 0},   {24, kF12, 0},
    {25, kF3, kShift}, {26, kF4, kShift}, {28, kF5, kShift}, {29, kF6, kShift},
    {31, kF7, kShift}, {32, kF8, kShift}, {33, kF9, kShift}, {34, kF10, kShift},
};

// Final bytes of "CSI [1;m] X" and "SS3 [m] X" that name a key.
struct FinalRow { char final; int base; int mods; };
constexpr FinalRow kCsiFinals[] = {
    {'A', kUp, 0},    {'B', kDown, 0}, {'C', kRight, 0}, {'D', kLeft, 0},
    {'H', kHome, 0},  {'F', kEnd, 0},  {'P', kF1, 0},    {'Q', kF2, 0},
    {'R', kF3, 0},    {'S', kF4, 0},   {'Z', kBackTab, 0},
    {'a', kUp, kShift}, {'b', kDown, kShift}, {'c', kRight, kShift}, {'d', kLeft, kShift},
};
constexpr FinalRow kSs3Finals[] = {
    {'A', kUp, 0},   {'B', kDown, 0}, {'C', kRight, 0}, {'D', kLeft, 0},
    {'H', kHome, 0}, {'F', kEnd, 0},  {'P', kF1, 0},    {'Q', kF2, 0},
    {'R', kF3, 0},   {'S', kF4, 0},
    {'a', kUp, kCtrl}, {'b', kDown, kCtrl}, {'c', kRight, kCtrl}, {'d', kLeft, kCtrl},
};

// The keypad in application mode sends "SS3 x" for the character it bears.
constexpr char kKeypadFrom = 'j';
constexpr const char* kKeypadChars = "*+,-./0123456789";  // 'j' .. 'y'

// Alt+character: the PC scan code of the key bearing it, each row of the
// keyboard counting on from its first key.
struct AltKeys { const char* chars; std::uint8_t first; };
constexpr AltKeys kAltRows[] = {
    {"qwertyuiop[]", kKeyAltQ}, {"asdfghjkl;'`", kKeyAltA}, {"zxcvbnm,./", kKeyAltZ}, {"1234567890-=", kKeyAlt1},
    {"\\", kKeyAltBackslash}, {"\r", kKeyAltEnter}, {"\x7f", kKeyAltBackspace}, {"\b", kKeyAltBackspace},
    {"\t", kKeyAltTab},
};

// Parameters "n;m;..." as numbers (an empty field is 0); false when the
// sequence holds anything else (private markers, sub-parameters).
bool ParseParams(std::string_view s, std::vector<int>& out) {
  out.assign(1, 0);
  for (char c : s) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back();
      if (v < 100000) v = v * 10 + (c - '0');
    } else {
      return false;
    }
  }
  if (s.empty()) out.clear();
  return true;
}

// xterm's modifier parameter is 1 + bits (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
int ModsFromParam(int m) {
  if (m < 2) return 0;
  int bits = m - 1;
  return (bits & 7) | ((bits & 8) ? kAlt : 0);
}

int PcCode(int base, int mods) {
  if (base == kBackTab) return kKeyShiftTab;
  if (base < 0 || base >= kBaseCount) return -1;
  const PcRow& r = kPcCodes[static_cast<std::size_t>(base)];
  if (mods & kAlt) return r.alt;
  if (mods & kCtrl) return r.ctrl;
  if (mods & kShift) return r.shift;
  return r.plain;
}

}  // namespace

int CsiKeyCode(std::string_view params, char final, bool alt, const KeyDecoderOptions& opt) {
  std::vector<int> p;
  if (!ParseParams(params, p)) return -1;
  int mods = alt ? kAlt : 0;
  int base = kNone;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (p.empty()) return -1;
    for (const TildeRow& r : kTildeKeys) {
      if (r.number == p[0]) {
        base = r.base;
        mods |= r.mods;
      }
    }
    if (opt.shiftFnAsF11To20 && (base == kF11 || base == kF12)) {
      base = base == kF11 ? kF1 : kF2;
      mods |= kShift;
    }
    if (p.size() >= 2) mods |= ModsFromParam(p[1]);
    if (final == '$') mods |= kShift;
    if (final == '^') mods |= kCtrl;
    if (final == '@') mods |= kCtrl | kShift;
  } else {
    for (const FinalRow& r : kCsiFinals) {
      if (r.final == final) {
        base = r.base;
        mods |= r.mods;
      }
    }
    if (p.size() >= 2) mods |= ModsFromParam(p[1]);
    else if (p.size() == 1) mods |= ModsFromParam(p[0]);  // older "CSI 5 D"
  }
  return base == kNone ? -1 : PcCode(base, mods);
}

std::optional<Key> Ss3Key(std::string_view params, char final, bool alt, const KeyDecoderOptions& opt) {
  std::vector<int> p;
  if (!ParseParams(params, p)) return std::nullopt;
  int mods = alt ? kAlt : 0;
  if (!p.empty()) mods |= ModsFromParam(p.back());
  if (final >= kKeypadFrom && final < kKeypadFrom + 16)
    return Key::Char(static_cast<std::uint8_t>(kKeypadChars[final - kKeypadFrom]));
  if (final == 'M') return Key::Char(kKeyEnter);
  if (final == 'X') return Key::Char('=');
  for (const FinalRow& r : kSs3Finals) {
    if (r.final != final) continue;
    int m = mods | r.mods;
    if (opt.ss3ArrowsAreCtrl && r.base <= kLeft && r.mods == 0) m |= kCtrl;
    int code = PcCode(r.base, m);
    if (code > 0 && code < 256) return Key::Ext(static_cast<std::uint8_t>(code));
    return std::nullopt;
  }
  return std::nullopt;
}

int LinuxFunctionKeyCode(char c, bool alt) {
  return c >= 'A' && c <= 'E' ? PcCode(kF1 + (c - 'A'), alt ? kAlt : 0) : -1;
}

int AltCharCode(std::uint8_t c) {
  std::uint8_t lower = static_cast<std::uint8_t>(std::tolower(c));
  for (const AltKeys& row : kAltRows)
    for (const char* at = row.chars; *at; ++at)
      if (static_cast<std::uint8_t>(*at) == lower) return row.first + static_cast<int>(at - row.chars);
  return -1;
}

}  // namespace qv
