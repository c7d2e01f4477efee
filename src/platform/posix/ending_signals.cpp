#include "platform/posix/ending_signals.h"

namespace vt {

bool signalIgnored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : EndingSignals) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

int heldEndingSignal() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return 0;
  for (int signal : EndingSignals)
    if (sigismember(&pending, signal) == 1 && !signalIgnored(signal)) return signal;
  return 0;
}

sigset_t heededEndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : EndingSignals)
    if (!signalIgnored(signal)) sigaddset(&signals, signal);
  return signals;
}

}  // namespace vt
