// SPDX-License-Identifier: MIT
#pragma once

#include "screen/console.h"

namespace vt {

// Screen columns 6 to 78, rows 6 to 24: the field column and the status rows.
constexpr int WorkWindowLeft = 6;
constexpr int WorkWindowTop = 6;
constexpr int WorkWindowRight = 78;
constexpr int WorkWindowBottom = 24;

// Paints the fixed main screen and leaves the work window current, the cursor hidden.
void drawMainScreen(Console& console, int screenColumns);

}  // namespace vt
