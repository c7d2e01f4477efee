// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/label_stock.h"

namespace vt {

// The text of built_in_stocks.txt, compiled into the program.
std::string_view builtInStockTable();

// The stocks of a table in the form of built_in_stocks.txt. A line that gives no stock is
// left out, with a problem "line N: ..." for it.
std::vector<LabelStock> parseStockTable(std::string_view table, std::vector<std::string>& problems);

}  // namespace vt
