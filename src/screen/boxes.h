// SPDX-License-Identifier: MIT
#pragma once

#include "screen/console.h"

namespace vt {

// Frames of code page 437 line characters; a rectangle that does not fit draws nothing.
void drawDoubleBox(Console& console, int x1, int y1, int x2, int y2);
void drawSingleBox(Console& console, int x1, int y1, int x2, int y2);

}  // namespace vt
