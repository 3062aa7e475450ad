/*
 * Blocks a fixed set of signals for as long as a guard object lives, then puts back the mask saved
 * before, so nested guards work.
 */
#include "base/ending_signals.h"

namespace qv {

namespace {
constexpr int kEnding[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
}  // namespace

std::span<const int> EndingSignals() { return kEnding; }

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t hold;
  sigemptyset(&hold);
  for (int sig : kEnding) sigaddset(&hold, sig);
  ::sigprocmask(SIG_BLOCK, &hold, &old_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace qv
