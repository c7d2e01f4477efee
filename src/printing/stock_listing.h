// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/label_stock.h"

namespace vt {

// The lines of the stock listing, one a stock: name, sheet or roll, labels across x down,
// label size, page size and description, in columns. Only the stocks with word anywhere in
// their name or at the start of a word of their description (case ignored; an empty word
// keeps all), the built-in ones first; a template stock is left out when its name is taken or
// its geometry fails stockProblem.
std::vector<std::string> stockListing(const std::vector<LabelStock>& builtIn,
                                      const std::vector<LabelStock>& templates,
                                      std::string_view word);

}  // namespace vt
