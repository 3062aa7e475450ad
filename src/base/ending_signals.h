// The signals that end the program, named once: the terminal restores the
// screen on them, and a save holds them back so it is never cut off half-done.
#pragma once

#include <signal.h>

#include <span>

namespace qv {

// Hang-up, termination, interrupt, quit.
std::span<const int> EndingSignals();

// Holds back the ending signals while it lives; one that comes meanwhile
// takes effect as it ends. For work that must not be cut off half-done, such
// as a save between renaming the old file away and the new one into its place.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

}  // namespace qv
