// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "printing/label_stocks.h"

namespace vt {

// A stock told by its fields, what follows "custom:" in a stock's name, comma-separated:
//   page=letter|a4|WxH  grid=COLUMNSxROWS  label=WxH  pitch=XxY  origin=XxY  radius=R
//   margin=M  roll
// Lengths carry their unit (mm, in or pt). A sheet needs page, grid and label; a roll, one
// label a page the size of the label, needs roll and label, and takes no page, grid, pitch
// or origin. Left out: pitch is the label's size (labels touching), origin centres the grid
// on the page, radius is 0 and margin DefaultLabelMargin. The stock is checked with
// stockProblem; the problem, if any, names the field.
Parsed<LabelStock> parseStockFields(std::string_view fields);

}  // namespace vt
