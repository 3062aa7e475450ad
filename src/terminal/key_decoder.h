// Terminal key bytes to PC key values. A push decoder: bytes and the time go
// in, keys come out of a queue. There is no clock inside, so a test decides
// exactly when a lone Esc stops waiting for the rest of a sequence.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "terminal/key.h"

namespace qv {

struct KeyDecoderOptions {
  // "ESC [ 23 ~" and "ESC [ 24 ~" are F11 and F12 on xterm but Shift+F1 and
  // Shift+F2 on terminals that send Shift+Fn as the F11-F20 codes.
  bool shiftFnAsF11To20 = false;
  // PuTTY sends Ctrl+arrows as "ESC O A-D"; elsewhere that is a plain arrow in
  // application cursor mode, which is the safer reading when unsure.
  bool ss3ArrowsAreCtrl = false;
  // From a pipe or a file all bytes come at once, so silence cannot tell a
  // lone Esc from an Alt prefix. Off, Esc before a character is the Esc key
  // and only "ESC [" and "ESC O" start a sequence.
  bool escPrefixIsAlt = true;
};

class KeyDecoder {
 public:
  using Ms = std::int64_t;                  // milliseconds on any steady clock
  static constexpr Ms kLoneEscMs = 50;      // silence that makes Esc a key of its own
  static constexpr Ms kSequenceMs = 250;    // silence that abandons a started sequence
  static constexpr Ms kCrLfMs = 50;         // an LF this soon after a CR belongs to it

  explicit KeyDecoder(KeyDecoderOptions options = {}) : opt_(options) {}

  void feed(std::uint8_t byte, Ms now);
  // Settles what waits on the time: a lone Esc becomes the Esc key, a
  // sequence cut short is dropped. Safe to call at any time.
  void timeout(Ms now);
  // Settles everything pending at once, as when the input has ended.
  void flush();

  bool hasKey() const { return !keys_.empty(); }
  Key popKey();  // Pre: hasKey()
  // When timeout() would next change something, if anything is pending.
  std::optional<Ms> deadline() const;

 private:
  enum class State { Ground, Esc, Csi, Ss3, CsiBracket, Utf8 };

  void Ground(std::uint8_t b);
  void AfterEsc(std::uint8_t b);
  void InSequence(std::uint8_t b);
  void InUtf8(std::uint8_t b);
  void FinishCsi(char final);
  void FinishSs3(char final);
  void StartUtf8(std::uint8_t b);
  void Settle();  // what a timeout decides for the current state
  void Reset();
  void Emit(Key k) { keys_.push_back(k); }
  void EmitExt(int code);
  void EmitAltChar(std::uint8_t c);

  KeyDecoderOptions opt_;
  State state_ = State::Ground;
  Ms since_ = 0;         // when the pending state began
  bool alt_ = false;     // an Esc came before this key or sequence
  bool afterCr_ = false;  // an LF right after CR belongs to the same Enter
  Ms crAt_ = 0;
  std::string params_;   // parameter bytes of the sequence, capped
  bool tooLong_ = false;
  char32_t utf8_ = 0;
  int utf8Left_ = 0;
  int utf8Len_ = 0;
  std::deque<Key> keys_;
};

}  // namespace qv
