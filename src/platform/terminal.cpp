#include "platform/terminal.h"

namespace vt {

std::unique_ptr<Terminal> Terminal::open(std::string& error) {
  error = "the terminal is not available yet";
  return nullptr;
}

}  // namespace vt
