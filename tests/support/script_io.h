// Keys from a script, for driving any screen in a test. Every wait for a key
// keeps a copy of the screen as it stood, so a test can look at what the
// operator saw before each key.
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "terminal/console_io.h"

namespace qv {

class ScriptIo : public ConsoleIo {
 public:
  // Each byte is one ordinary key: "\r" is Enter, "\x1b" Esc, "\b" Backspace.
  ScriptIo& Type(std::string_view chars) {
    for (unsigned char c : chars) keys_.push_back(Key::Char(c));
    return *this;
  }
  ScriptIo& Ext(std::uint8_t code) {
    keys_.push_back(Key::Ext(code));
    return *this;
  }
  ScriptIo& Press(Key key) {
    keys_.push_back(key);
    return *this;
  }

  Key WaitKey(const Screen& screen) override {
    seen.push_back(screen);
    if (keys_.empty()) throw Failure("Input ended");
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }

  std::size_t Remaining() const { return keys_.size(); }
  // seen[i] is the screen when the (i+1)th key was asked for.
  std::vector<Screen> seen;

 private:
  std::deque<Key> keys_;
};

}  // namespace qv
