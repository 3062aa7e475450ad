// Escape sequences are parsed generically (parameters, then a final byte) and
// only then looked up in the tables (key_sequences.h), so that one parser
// serves xterm, tmux/screen, rxvt, PuTTY and the Linux console alike.
#include "terminal/key_decoder.h"

#include <utility>

#include "base/cp437.h"
#include "terminal/key_sequences.h"

namespace qv {

namespace {

// A sequence longer than any key sends is cut off and dropped.
constexpr std::size_t kMaxParams = 32;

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
  int code = AltCharCode(c);
  if (code >= 0) EmitExt(code);
  else Ground(c);  // no PC code for it: the character alone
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
    EmitExt(LinuxFunctionKeyCode(c, alt));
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
  bool whole = !tooLong_, alt = alt_;
  std::string params = std::move(params_);
  Reset();
  if (whole) EmitExt(CsiKeyCode(params, final, alt, opt_));
}

void KeyDecoder::FinishSs3(char final) {
  bool whole = !tooLong_, alt = alt_;
  std::string params = std::move(params_);
  Reset();
  if (!whole) return;
  if (std::optional<Key> key = Ss3Key(params, final, alt, opt_)) Emit(*key);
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
