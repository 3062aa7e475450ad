/*
 * Sends screens to the terminal as frames and turns the terminal's bytes into keys, with the loop
 * in WaitKey driving both. Each pass presents the screen first, then hands out a decoded key or
 * reads more input, so the display is current before the program waits. Changed goes through the
 * same Present, but only once kFrameMs has passed. Present records a too small window or a failed
 * write in a flag and returns normally; WaitKey then drops keys or fails.
 */
#include "terminal/terminal_io.h"

#include <chrono>
#include <cstring>

#include "base/failure.h"

namespace qv {
namespace {

constexpr std::uint8_t kCtrlL = 12;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

}  // namespace

KeyDecoderOptions KeyOptionsForTerm(const char* term) {
  KeyDecoderOptions o;
  if (term == nullptr) return o;
  // The Linux console sends Shift+F1 and Shift+F2 as the F11 and F12 codes.
  o.shiftFnAsF11To20 = StartsWith(term, "linux");
  o.ss3ArrowsAreCtrl = StartsWith(term, "putty");
  return o;
}

std::string SmallTerminalNotice(int cols, int rows) {
  return "Quorvel needs a terminal of at least 80 x 25; this one is " + std::to_string(cols) + " x " +
         std::to_string(rows);
}

namespace {

// The notice broken at blanks to fit the width, since autowrap is off.
std::string NoticeFrame(int cols, int rows) {
  // Sizes like "80 x 25" are not broken across lines.
  std::string text = SmallTerminalNotice(cols, rows);
  // Byte 1 stands in for the blanks inside a size, so the search for ' ' below takes "80 x 25" as
  // one word.
  for (std::size_t x; (x = text.find(" x ")) != std::string::npos;) text.replace(x, 3, "\x01x\x01");
  std::string out = "\x1b[0m\x1b[2J\x1b[?25l\x1b[H";
  std::size_t lineLen = 0;
  std::size_t i = 0;
  int row = 1;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    // At 20 columns "Quorvel needs a" fills 15; " terminal" would make 24, so that word starts row
    // 2.
    if (lineLen > 0 && lineLen + 1 + word.size() > static_cast<std::size_t>(cols)) {
      out += "\x1b[" + std::to_string(++row) + "H";
      lineLen = 0;
    } else if (lineLen > 0) {
      out += ' ';
      ++lineLen;
    }
    for (char& c : word)
      if (c == '\x01') c = ' ';
    out += word.substr(0, static_cast<std::size_t>(cols));
    lineLen += word.size();
    i = end + 1;
  }
  return out;
}

}  // namespace

TerminalIo::TerminalIo(Terminal& term, KeyDecoderOptions options, Glyphs glyphs)
    : term_(term),
      decoder_([&] {
        if (!term.InputIsTerminal()) options.escPrefixIsAlt = false;
        return options;
      }()),
      renderer_(glyphs) {}

void TerminalIo::TakeSignals() {
  if (term_.TakeContinued()) repaint_ = true;
  if (term_.TakeResized()) repaint_ = true;
}

void TerminalIo::Present(const Screen& screen) {
  TakeSignals();
  bool repaint = repaint_;
  repaint_ = false;
  if (repaint) renderer_.Invalidate();
  out_.clear();
  int cols = 0, rows = 0;
  if (term_.Size(cols, rows) && (cols < kCols || rows < kRows)) {
    // An unchanged notice leaves out_ empty, so nothing is written and no frame is counted.
    if (repaint || !tooSmall_ || cols != noticeCols_ || rows != noticeRows_) out_ = NoticeFrame(cols, rows);
    tooSmall_ = true;
    noticeCols_ = cols;
    noticeRows_ = rows;
    // The notice has replaced what the renderer last drew, so the next full frame must not build
    // on it.
    renderer_.Invalidate();
  } else {
    tooSmall_ = false;
    renderer_.Render(screen, out_);
  }
  lastFrame_ = NowMs();
  if (out_.empty()) return;
  ++frames_;
  if (!term_.Write(out_)) outputLost_ = true;
}

void TerminalIo::Changed(const Screen& screen) {
  if (NowMs() - lastFrame_ >= kFrameMs) Present(screen);
}

bool TerminalIo::ReadMore() {
  if (inputEnded_) return false;
  std::int64_t now = NowMs();
  int wait = -1;
  // A deadline of 1050 at time 1020 gives a wait of 30; one already past gives 0, not a negative
  // number.
  if (auto d = decoder_.deadline()) wait = static_cast<int>(*d > now ? *d - now : 0);
  std::string bytes;
  switch (term_.Read(bytes, wait)) {
    case Terminal::ReadResult::Data:
      // The read may have waited, so the bytes are stamped with a fresh time rather than the one
      // taken before it.
      now = NowMs();
      for (char b : bytes) decoder_.feed(static_cast<std::uint8_t>(b), now);
      break;
    case Terminal::ReadResult::Timeout:
      decoder_.timeout(NowMs());
      break;
    case Terminal::ReadResult::End:
      decoder_.flush();
      // This call still returns true, so WaitKey can hand out keys the flush released; the next
      // call returns false.
      inputEnded_ = true;
      break;
    case Terminal::ReadResult::Interrupted:
      break;
  }
  return true;
}

Key TerminalIo::WaitKey(const Screen& screen) {
  for (;;) {
    if (outputLost_) Fail("Output ended");
    Present(screen);
    if (decoder_.hasKey()) {
      Key k = decoder_.popKey();
      // Ctrl+L repaints a terminal that something else wrote over, as in
      // most full-screen programs; no screen of ours reacts to it.
      if (k == Key::Char(kCtrlL) && term_.OutputIsTerminal()) {
        repaint_ = true;
        continue;
      }
      // Keys typed while the screen cannot be seen are not acted on.
      if (!tooSmall_) return k;
      continue;
    }
    if (!ReadMore()) Fail("Input ended");
  }
}

}  // namespace qv
