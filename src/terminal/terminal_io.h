// The keyboard and display of the program: keys decoded from the terminal's
// bytes, frames rendered to it. Frames are sent when a key is awaited and,
// during long work, at most about 30 times a second.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/console_io.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/terminal.h"

namespace qv {

// Decoder settings for a terminal type (the TERM value; may be null).
KeyDecoderOptions KeyOptionsForTerm(const char* term);

// The notice shown instead of the screen in a too small window.
std::string SmallTerminalNotice(int cols, int rows);

class TerminalIo : public ConsoleIo {
 public:
  static constexpr std::int64_t kFrameMs = 33;

  // Keys from what is no terminal take no Alt prefix (see KeyDecoderOptions).
  explicit TerminalIo(Terminal& term, KeyDecoderOptions options = {}, Glyphs glyphs = Glyphs::Utf8);

  Glyphs glyphs() const { return renderer_.glyphs(); }

  Key WaitKey(const Screen& screen) override;
  void Changed(const Screen& screen) override;
  // Sends the frame now (or the size notice, when the window is too small).
  void Present(const Screen& screen);

  // Frames written to the terminal so far (the frame-rate test counts them).
  std::uint64_t Frames() const { return frames_; }

 private:
  void TakeSignals();
  bool ReadMore();  // false once the input has ended and nothing is pending

  Terminal& term_;
  KeyDecoder decoder_;
  Renderer renderer_;
  std::string out_;
  std::int64_t lastFrame_ = -1000000;
  bool repaint_ = false;  // the terminal may show anything: draw it all again
  bool tooSmall_ = false;
  int noticeCols_ = 0, noticeRows_ = 0;
  bool inputEnded_ = false;
  bool outputLost_ = false;
  std::uint64_t frames_ = 0;
};

}  // namespace qv
