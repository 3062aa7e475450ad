// What stands in for the PC's keyboard and display: the terminal in the
// program, a script of keys in tests.
#pragma once

#include "terminal/key.h"
#include "terminal/screen.h"

namespace qv {

class ConsoleIo {
 public:
  virtual ~ConsoleIo() = default;
  // Shows the screen as it stands, then waits for the next key. Throws
  // Failure when no key can come any more (the input has ended).
  virtual Key WaitKey(const Screen& screen) = 0;
  // Told after the screen changed; may show it (at most ~30 times a second)
  // so that long work without keys still shows its progress.
  virtual void Changed(const Screen& screen) { (void)screen; }
};

}  // namespace qv
