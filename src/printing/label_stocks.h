#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/label_stock.h"

namespace vt {

// The label stocks the program knows without any other package, in the makers' figures.
const std::vector<LabelStock>& builtInStocks();

// The stock a name gives: a built-in or template stock by its name, BRAND-PART with case
// ignored, or a one-line "custom:" description. A name that gives none is refused with one
// message naming the value and what is allowed.
struct StockChoice {
  LabelStock stock;
  std::string problem;  // empty when the name gives a stock
};
StockChoice chooseStock(std::string_view name, const std::vector<LabelStock>& templateStocks);

// The stock of a printer that takes pages and has none set: the common three-across address
// sheet for its paper, Avery 5160 on Letter, Avery L7160 on A4.
LabelStock defaultStock(PaperSize paper);

}  // namespace vt
