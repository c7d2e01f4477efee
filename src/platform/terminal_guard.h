#pragma once

#include <signal.h>

#include <string_view>

// Every way out of the program leaves the terminal usable: signals to end it, a crash, an
// exit from anywhere. Signal handlers only set flags, or restore the terminal with
// async-signal-safe calls when the program is not waiting for a key and may not look.
namespace vt::guard {

// Remembers the terminal's modes and installs the handlers. Call once, before any change.
void install();
// From here on an abrupt end writes these bytes and puts the modes back.
void activate(std::string_view restoreBytes);
// The program has restored the terminal itself.
void deactivate();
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
void restoreModes();

enum class Wake { Input, Timeout, Interrupted };
// Waits for standard input to be readable, for a signal, or for timeoutMs (-1: no limit).
Wake waitForInput(int timeoutMs);
// The signal that asks the program to end, or 0.
int exitSignal();
// Whether the terminal changed its size since the last call.
bool takeResize();
void noteResize();

}  // namespace vt::guard
