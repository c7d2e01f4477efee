// SPDX-License-Identifier: MIT
#include "platform/posix/ending_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

namespace vt {

namespace {

// Shared with the handler, which cannot reach an object: the line is there while fd is not -1.
struct KeptLine {
  termios found{};
  termios job{};
  volatile sig_atomic_t fd = -1;
};
KeptLine keptLine;
// The handlers in place before, by the signal's place in EndingSignals; unused for one that
// is ignored, which stays ignored.
std::array<struct sigaction, EndingSignals.size()> handlersBefore{};

std::size_t placeOf(int signal) {
  std::size_t place = 0;
  while (place + 1 < EndingSignals.size() && EndingSignals[place] != signal) ++place;
  return place;
}

void restoreLineFirst(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const int fd = keptLine.fd;
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &keptLine.found);
  const struct sigaction& before = handlersBefore[placeOf(signal)];
  if (before.sa_flags & SA_SIGINFO) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
  } else {
    // The default ends the program with the signal, once the handler returns and the signal
    // is no longer blocked.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = savedErrno;
    return;
  }
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &keptLine.job);
  errno = savedErrno;
}

}  // namespace

LineSettingsRestoredOnEnd::LineSettingsRestoredOnEnd(int fd, const termios& found,
                                                     const termios& job) {
  keptLine.found = found;
  keptLine.job = job;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the settings before the descriptor
  keptLine.fd = fd;
  struct sigaction action {};
  action.sa_sigaction = restoreLineFirst;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : EndingSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t place = 0; place < EndingSignals.size(); ++place)
    if (!signalIgnored(EndingSignals[place]))
      sigaction(EndingSignals[place], &action, &handlersBefore[place]);
}

LineSettingsRestoredOnEnd::~LineSettingsRestoredOnEnd() {
  for (std::size_t place = 0; place < EndingSignals.size(); ++place)
    if (!signalIgnored(EndingSignals[place]))
      sigaction(EndingSignals[place], &handlersBefore[place], nullptr);
  keptLine.fd = -1;
}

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
