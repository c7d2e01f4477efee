// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The terminal description, kept apart because <term.h> defines a macro for every capability
// name (bell, columns, lines...).
namespace vt::terminfo {

// Loads the description of the terminal type (TERM), for the lookups below; false when it is
// unknown or not set. Its size from the description is the fallback when the terminal reports
// none.
bool load(const std::string& type, int& width, int& height);
// A string capability of the current terminal, empty when it has none.
std::string string(const char* name);
// A capability with one number filled in; empty when the capability is empty.
std::string withNumber(const std::string& capability, int number);
std::string withNumbers(const std::string& capability, int first, int second);
// A boolean capability of the current terminal.
bool flag(const char* name);
// A numeric capability of the current terminal, -1 when it has none.
int number(const char* name);

}  // namespace vt::terminfo
