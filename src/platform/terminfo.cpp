/*
 * Checks through terminfo that the terminal named by TERM is known, takes its size, and looks up
 * and fills in string capabilities of the current terminal.
 */
#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace vt::terminfo {

bool check(int& width, int& height) {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
  width = tigetnum("cols") > 0 ? tigetnum("cols") : 80;
  height = tigetnum("lines") > 0 ? tigetnum("lines") : 24;
  // Both sizes are read before the description is freed; the lookups below need one set up again.
  del_curterm(cur_term);
  return true;
}

std::string string(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

// tiparm's result lives in a static buffer: copy it at once.
std::string withNumber(const std::string& capability, int number) {
  if (capability.empty()) return "";
  const char* value = tiparm(capability.c_str(), number);
  return value ? value : "";
}

}  // namespace vt::terminfo
