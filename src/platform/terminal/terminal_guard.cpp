// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/posix/ending_signals.h"
#include "platform/posix/write_all.h"

namespace vt::guard {

namespace {

// Shared with the handlers, which cannot reach an object.
volatile sig_atomic_t endingSignal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t waiting = 0;
volatile sig_atomic_t active = 0;
int wakePipe[2] = {-1, -1};
struct termios foundModes;
bool haveOriginalModes = false;
char restoreBytes[256];
size_t restoreLength = 0;

// Async-signal-safe: only tcsetattr and write.
void putTerminalBack() {
  if (haveOriginalModes) tcsetattr(STDIN_FILENO, TCSANOW, &foundModes);
  writeAll(STDOUT_FILENO, std::string_view(restoreBytes, restoreLength), DefaultStallLimit);
}

void emergencyRestore() {
  if (!active) return;
  active = 0;
  putTerminalBack();
}

void wake() {
  const int savedErrno = errno;
  const char byte = 0;
  // A full pipe wakes the loop as well, so a failed write needs nothing more.
  if (wakePipe[1] >= 0) {
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
  }
  errno = savedErrno;
}

// While the program waits for a key its wait loop restores the terminal; at any other moment
// the handler must, since the program may not ask for a key for a long time.
void onEndingSignal(int signal) {
  if (waiting) {
    endingSignal = signal;
    wake();
    return;
  }
  emergencyRestore();
  _exit(128 + signal);
}

void onResize(int) {
  resized = 1;
  wake();
}

void onContinue(int) {
  continued = 1;
  wake();
}

// The shell gets its terminal back while the program is stopped; the stop itself is the
// signal's own, taken with the handler out of the way.
void onStop(int signal) {
  const int savedErrno = errno;
  if (active) putTerminalBack();
  struct sigaction stop {};
  struct sigaction ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(signal, &stop, &ours);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, signal);
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
  raise(signal);  // the program stands still here until it is continued
  sigaction(signal, &ours, nullptr);
  onContinue(SIGCONT);
  errno = savedErrno;
}

void onCrash(int signal) {
  emergencyRestore();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void installHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // poll still wakes up; file writes are not cut short
  sigaction(signal, &action, nullptr);
}

void drainWakePipe() {
  char drain[64];
  while (read(wakePipe[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace

void install() {
  haveOriginalModes = tcgetattr(STDIN_FILENO, &foundModes) == 0;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  // A signal ignored by whoever started the program (nohup) stays ignored.
  for (int signal : EndingSignals)
    if (!signalIgnored(signal)) installHandler(signal, onEndingSignal);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) installHandler(signal, onCrash);
  installHandler(SIGWINCH, onResize);
  installHandler(SIGCONT, onContinue);
  if (!signalIgnored(SIGTSTP)) installHandler(SIGTSTP, onStop);
  std::atexit(emergencyRestore);
}

bool originalModes(termios& modes) {
  if (haveOriginalModes) modes = foundModes;
  return haveOriginalModes;
}

void activate(std::string_view bytes) {
  restoreLength = std::min(bytes.size(), sizeof restoreBytes);
  std::memcpy(restoreBytes, bytes.data(), restoreLength);
  active = 1;
}

void deactivate() {
  active = 0;
}

void restoreModes() {
  if (haveOriginalModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &foundModes);
}

Wake waitForInput(int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
  waiting = 1;
  const int ready = poll(fds, wakePipe[0] >= 0 ? 2 : 1, timeoutMs);
  waiting = 0;
  if (wakePipe[0] >= 0 && (fds[1].revents & POLLIN)) drainWakePipe();
  if (ready == 0) return Wake::Timeout;
  if (ready > 0 && fds[0].revents != 0) return Wake::Input;
  return Wake::Interrupted;
}

int exitSignal() {
  return endingSignal;
}

bool inputWaiting() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && input.revents != 0;
}

bool takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool takeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

}  // namespace vt::guard
