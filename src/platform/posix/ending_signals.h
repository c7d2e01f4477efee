#pragma once

#include <signal.h>

#include <array>

namespace vt {

// The signals that end the program: a terminal that goes away, Ctrl-C from outside, kill.
constexpr std::array<int, 4> EndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Whether whoever started the program set the signal to be ignored (nohup).
bool signalIgnored(int signal);

// While one lives, the signals that end the program wait, so that none cuts short a step
// that must be finished or undone first.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};
// While they are held: the first ending signal that has arrived and will end the program
// once released (one that is ignored will not), or 0.
int heldEndingSignal();
// The signals that end the program, less those it ignores (nohup).
sigset_t heededEndingSignals();

}  // namespace vt
