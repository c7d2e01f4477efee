// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>
#include <termios.h>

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
// While one lives, a signal that ends the program first puts a terminal line's settings back
// (a serial line or a pseudo-terminal that a printer job made raw), with async-signal-safe
// calls only, and then has the effect it had before: the handler that was in place (the full
// screen's) or the default. A handler that lets the program go on (one that reports the
// signal as an event) gives the line the job's settings again. One line at a time.
class LineSettingsRestoredOnEnd {
 public:
  LineSettingsRestoredOnEnd(int fd, const termios& found, const termios& job);
  ~LineSettingsRestoredOnEnd();
  LineSettingsRestoredOnEnd(const LineSettingsRestoredOnEnd&) = delete;
  LineSettingsRestoredOnEnd& operator=(const LineSettingsRestoredOnEnd&) = delete;
};

// While they are held: the first ending signal that has arrived and will end the program
// once released (one that is ignored will not), or 0.
int heldEndingSignal();
// The signals that end the program, less those it ignores (nohup).
sigset_t heededEndingSignals();

}  // namespace vt
