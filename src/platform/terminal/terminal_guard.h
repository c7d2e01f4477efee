// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

#include <string_view>

// Every way out of the program leaves the terminal usable: signals to end it, a crash, an
// exit from anywhere, a stop. Signal handlers only set flags, or restore the terminal with
// async-signal-safe calls when the program is not waiting for a key and may not look.
namespace vt::guard {

// Remembers the terminal's modes and installs the handlers. Call once, before any change.
void install();
// The terminal's modes as the program found them; false when it had none to read.
bool originalModes(termios& modes);
// From here on an abrupt end, and a stop, write these bytes and put the modes back.
void activate(std::string_view restoreBytes);
// The program has restored the terminal itself.
void deactivate();
void restoreModes();

enum class Wake { Input, Timeout, Interrupted };
// Waits for standard input to be readable, for a signal, or for timeoutMs (-1: no limit).
Wake waitForInput(int timeoutMs);
// Whether standard input has something to read (or has ended) now.
bool inputWaiting();
// The signal that asks the program to end, or 0.
int exitSignal();
// Whether the terminal changed its size since the last call.
bool takeResize();
// Whether the program was continued after a stop since the last call: the terminal may be
// the shell's again.
bool takeContinued();

}  // namespace vt::guard
