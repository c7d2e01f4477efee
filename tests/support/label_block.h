// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

#include "core/page_output.h"

namespace vt::test {

// How far below the top of a label's printable area the first of `lines` lines in the
// default font begins, in the label's placement (the block in the middle, or at the top).
inline double blockTop(const PlacedLabel& label, int lines) {
  if (label.valign == BlockAlign::Top) return 0;
  const double across = label.turned ? label.text.width : label.text.height;
  return std::max(0.0, (across - lines * FontLineHeight * label.fontSize) / 2);
}

}  // namespace vt::test
