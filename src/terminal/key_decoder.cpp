// Escape sequences are parsed generically (parameters, then a final byte) and
// only then looked up in the tables below, so that one parser serves xterm,
// tmux/screen, rxvt, PuTTY and the Linux console alike.
#include "terminal/key_decoder.h"

#include <array>
#include <cctype>
#include <vector>

#include "base/cp437.h"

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

constexpr std::size_t kMaxParams = 32;

// Parameters "n;m;..." as numbers (an empty field is 0); false when the
// sequence holds anything else (private markers, sub-parameters).
bool ParseParams(const std::string& s, std::vector<int>& out) {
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

Key KeyDecoder::popKey() {
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<KeyDecoder::Ms> KeyDecoder::deadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return since_ + (state_ == State::Esc ? kLoneEscMs : kSequenceMs);
}

void KeyDecoder::timeout(Ms now) {
  std::optional<Ms> d = deadline();
  if (d && now >= *d) Settle();
}

void KeyDecoder::flush() {
  while (state_ != State::Ground) Settle();
}

void KeyDecoder::feed(std::uint8_t byte, Ms now) {
  timeout(now);
  since_ = now;
  switch (state_) {
    case State::Ground: Ground(byte); break;
    case State::Esc: AfterEsc(byte); break;
    case State::Utf8: InUtf8(byte); break;
    default: InSequence(byte); break;
  }
}

void KeyDecoder::Reset() {
  state_ = State::Ground;
  alt_ = false;
  params_.clear();
  tooLong_ = false;
  utf8Left_ = 0;
}

void KeyDecoder::EmitExt(int code) {
  if (code > 0 && code < 256) Emit(Key::Ext(static_cast<std::uint8_t>(code)));
}

void KeyDecoder::EmitAltChar(std::uint8_t c) {
  std::uint8_t lower = static_cast<std::uint8_t>(std::tolower(c));
  for (const AltKeys& row : kAltRows) {
    for (const char* at = row.chars; *at; ++at) {
      if (static_cast<std::uint8_t>(*at) != lower) continue;
      EmitExt(row.first + static_cast<int>(at - row.chars));
      return;
    }
  }
  Ground(c);  // no PC code for it: the character alone
}

// What silence decides: a lone Esc is the key; "ESC [" or "ESC O" with
// nothing after is Alt+[ or Alt+O (Esc and the character when Esc is no
// prefix); any other unfinished sequence is dropped.
void KeyDecoder::Settle() {
  State s = state_;
  bool alt = alt_;
  bool empty = params_.empty() && !tooLong_;
  Reset();
  if (s == State::Esc) {
    Emit(Key::Char(kKeyEsc));
    if (alt) Emit(Key::Char(kKeyEsc));
  } else if ((s == State::Csi || s == State::Ss3) && empty) {
    std::uint8_t c = s == State::Csi ? '[' : 'O';
    if (opt_.escPrefixIsAlt) {
      EmitAltChar(c);
    } else {
      Emit(Key::Char(kKeyEsc));
      Ground(c);
    }
  }
}

void KeyDecoder::Ground(std::uint8_t b) {
  bool afterCr = afterCr_;
  afterCr_ = false;
  if (b == 0x1B) {
    state_ = State::Esc;
  } else if (b == '\r') {
    afterCr_ = true;
    crAt_ = since_;
    Emit(Key::Char(kKeyEnter));
  } else if (b == '\n') {
    // Only an LF in the same burst as its CR is part of it; a later one
    // (Ctrl+J) is an Enter of its own.
    if (!afterCr || since_ - crAt_ > kCrLfMs) Emit(Key::Char(kKeyEnter));
  } else if (b == 0x7F || b == 0x08) {
    Emit(Key::Char(kKeyBackspace));
  } else if (b == 0) {
    EmitExt(kKeyCtrl2);
  } else if (b >= 0x80) {
    StartUtf8(b);
  } else {
    Emit(Key::Char(b));
  }
}

void KeyDecoder::AfterEsc(std::uint8_t b) {
  if (b == '[') {
    state_ = State::Csi;
  } else if (b == 'O') {
    state_ = State::Ss3;
  } else if (b == 0x1B) {
    // ESC ESC: Alt before a sequence (rxvt, PuTTY), or Esc pressed twice.
    if (alt_ || !opt_.escPrefixIsAlt) Emit(Key::Char(kKeyEsc));
    alt_ = opt_.escPrefixIsAlt;
  } else {
    bool alt = alt_;
    Reset();
    if (alt) Emit(Key::Char(kKeyEsc));
    if (!opt_.escPrefixIsAlt) {
      Emit(Key::Char(kKeyEsc));
      Ground(b);
    } else if (b >= 0x80) {
      Ground(b);  // no PC code for Alt with a non-ASCII character
    } else {
      EmitAltChar(b);
    }
  }
}

// Pre: "ESC [" or "ESC O" (or "ESC [ [") has been read.
void KeyDecoder::InSequence(std::uint8_t b) {
  if (b == 0x1B) {  // a new sequence cuts this one short
    Reset();
    state_ = State::Esc;
    return;
  }
  if (b < 0x20) {  // a control byte is never part of a key sequence
    Reset();
    Ground(b);
    return;
  }
  if (b >= 0x7F) {  // malformed: drop the sequence and this byte with it
    Reset();
    return;
  }
  char c = static_cast<char>(b);
  if (state_ == State::CsiBracket) {  // Linux console F1-F5: "ESC [ [ A-E"
    bool alt = alt_;
    Reset();
    if (c >= 'A' && c <= 'E') EmitExt(PcCode(kF1 + (c - 'A'), alt ? kAlt : 0));
    return;
  }
  if (state_ == State::Csi && c == '[' && params_.empty()) {
    state_ = State::CsiBracket;
  } else if (b < 0x40 && !(c == '$' && state_ == State::Csi && !params_.empty())) {
    if (params_.size() < kMaxParams) params_.push_back(c); else tooLong_ = true;
  } else if (state_ == State::Csi) {
    FinishCsi(c);
  } else {
    FinishSs3(c);
  }
}

void KeyDecoder::FinishCsi(char final) {
  std::vector<int> p;
  bool ok = !tooLong_ && ParseParams(params_, p);
  int mods = alt_ ? kAlt : 0;
  Reset();
  if (!ok) return;
  int base = kNone;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (p.empty()) return;
    for (const TildeRow& r : kTildeKeys) {
      if (r.number == p[0]) {
        base = r.base;
        mods |= r.mods;
      }
    }
    if (opt_.shiftFnAsF11To20 && (base == kF11 || base == kF12)) {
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
  if (base != kNone) EmitExt(PcCode(base, mods));
}

void KeyDecoder::FinishSs3(char final) {
  std::vector<int> p;
  bool ok = !tooLong_ && ParseParams(params_, p);
  int mods = alt_ ? kAlt : 0;
  Reset();
  if (!ok) return;
  if (!p.empty()) mods |= ModsFromParam(p.back());
  if (final >= kKeypadFrom && final < kKeypadFrom + 16) {
    Emit(Key::Char(static_cast<std::uint8_t>(kKeypadChars[final - kKeypadFrom])));
    return;
  }
  if (final == 'M') {
    Emit(Key::Char(kKeyEnter));
    return;
  }
  if (final == 'X') {
    Emit(Key::Char('='));
    return;
  }
  for (const FinalRow& r : kSs3Finals) {
    if (r.final != final) continue;
    int m = mods | r.mods;
    if (opt_.ss3ArrowsAreCtrl && r.base <= kLeft && r.mods == 0) m |= kCtrl;
    EmitExt(PcCode(r.base, m));
    return;
  }
}

void KeyDecoder::StartUtf8(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) {
    utf8_ = b & 0x1F;
    utf8Left_ = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8_ = b & 0x0F;
    utf8Left_ = 2;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8_ = b & 0x07;
    utf8Left_ = 3;
  } else {
    return;  // not a lead byte: nothing a keyboard would send
  }
  utf8Len_ = utf8Left_ + 1;
  state_ = State::Utf8;
}

void KeyDecoder::InUtf8(std::uint8_t b) {
  if ((b & 0xC0) != 0x80) {  // sequence broken: drop it, take the byte afresh
    Reset();
    Ground(b);
    return;
  }
  utf8_ = (utf8_ << 6) | (b & 0x3F);
  if (--utf8Left_ > 0) return;
  char32_t cp = utf8_;
  int len = utf8Len_;
  Reset();
  bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  bool invalid = overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF;
  if (invalid) return;
  // Not the glyphs of 1-31 and 127: they share their bytes with Enter, Esc,
  // Backspace and the other control keys, and a pasted arrow glyph must not
  // act as Esc.
  int code = Cp437FromTyped(cp);
  if (code >= 0) Emit(Key::Char(static_cast<std::uint8_t>(code)));
}

}  // namespace qv
