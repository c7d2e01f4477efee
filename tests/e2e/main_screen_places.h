// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "e2e/tmux_session.h"

namespace vt::e2e {

// Where the main screen puts things on an 80x25 terminal, 1-based. The work window starts on
// row 6, so field row n is screen row n + 5, and the two status rows are rows 22 and 23.
inline constexpr int FirstLineRow = 6;  // message line 1
inline constexpr int ColumnsRow = 11;
inline constexpr int PrinterRow = 14;
inline constexpr int MessageRow = 22;
inline constexpr int DetailRow = 23;
inline constexpr int FooterRow = 25;
inline constexpr int FieldColumn = 26;  // the first cell of a message line's text

// A message line's row as it shows, its text padded to the field's 34 cells.
inline std::string field(int number, const std::string& text) {
  return "Message line " + std::to_string(number) + ":    [" + text +
         std::string(34 - text.size(), ' ') + "]";
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Quits from the command loop, which ends the program with status 0.
inline void quit(TmuxSession& session) {
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace vt::e2e
