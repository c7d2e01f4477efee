#pragma once

#include "app/context.h"

namespace vt {

// The alignment test label.
void printTestPattern(Context& ctx);
// The label sheet: printAmount rows of columnCount labels from startColumn.
void printLabels(Context& ctx);

}  // namespace vt
