// SPDX-License-Identifier: MIT
#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace vt::terminfo {

bool load(const std::string& type, int& width, int& height) {
  int status = 0;
  // Given a place for its status, setupterm returns an error instead of printing a message and
  // exiting. Success makes this description the current one, which the lookups below read.
  if (type.empty() || setupterm(type.c_str(), STDOUT_FILENO, &status) != OK) return false;
  width = tigetnum("cols") > 0 ? tigetnum("cols") : 80;
  height = tigetnum("lines") > 0 ? tigetnum("lines") : 24;
  return true;
}

namespace {

// Delays such as $<50> are for tputs; written out raw they would show.
std::string withoutPadding(std::string text) {
  // Each pass cuts one delay, so "a$<50>b" becomes "ab"; a "$<" that is never closed stays, and
  // the break keeps the loop from finding it for ever.
  for (size_t at; (at = text.find("$<")) != std::string::npos;) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

}  // namespace

std::string string(const char* name) {
  const char* value = tigetstr(name);
  // Null means the terminal lacks the capability, -1 that the name is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return withoutPadding(value);
}

// tiparm's result lives in a static buffer: copy it at once.
std::string withNumber(const std::string& capability, int number) {
  if (capability.empty()) return "";
  const char* value = tiparm(capability.c_str(), number);
  return value ? withoutPadding(value) : "";
}

std::string withNumbers(const std::string& capability, int first, int second) {
  if (capability.empty()) return "";
  const char* value = tiparm(capability.c_str(), first, second);
  return value ? withoutPadding(value) : "";
}

bool flag(const char* name) {
  return tigetflag(name) > 0;
}

int number(const char* name) {
  const int value = tigetnum(name);
  // tigetnum's -2, for a name that is no numeric capability, becomes -1 too; 0 is kept as a value.
  return value >= 0 ? value : -1;
}

}  // namespace vt::terminfo
