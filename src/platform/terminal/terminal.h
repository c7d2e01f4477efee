// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "screen/console.h"

namespace vt {

// Whether a progress line may be drawn: standard error is a terminal.
bool standardErrorIsTerminal();

// The real terminal behind the Console.
class Terminal : public ConsoleDevice {
 public:
  // Fails, with the reason in error, when standard input or output is not a terminal, or when
  // the type (TERM) is no known terminal type or one that cannot move the cursor.
  static std::unique_ptr<Terminal> open(const std::string& type, std::string& error);
  // Restores the terminal's normal modes, leaving the console's last text on it.
  virtual void finish(const Console& console) = 0;
};

}  // namespace vt
