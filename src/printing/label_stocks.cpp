// SPDX-License-Identifier: MIT
#include "printing/label_stocks.h"

#include <algorithm>
#include <cmath>

#include "printing/stock_fields.h"
#include "printing/stock_table.h"
#include "printing/stock_text.h"

namespace vt {

namespace {

// It is compared with a lower-cased start of the name, so it must itself stay in lower case.
constexpr std::string_view CustomPrefix = "custom:";

// A known name that ends in the one asked for after a hyphen: "5160" may mean avery-5160.
std::string nameEndingIn(std::string_view wanted, const std::vector<LabelStock>& templateStocks) {
  // With the hyphen in front, only a whole last part matches: "5160" finds avery-5160, "160" does
  // not. Built-in stocks are searched first and win over a template stock with the same ending.
  const std::string ending = "-" + std::string(wanted);
  for (const auto* list : {&builtInStocks(), &templateStocks})
    for (const LabelStock& stock : *list)
      if (stock.name.ends_with(ending)) return stock.name;
  return {};
}

Parsed<LabelStock> customStock(std::string_view fields) {
  Parsed<LabelStock> choice = parseStockFields(lowerCase(fields));
  if (!choice) return Problem{"custom stock: " + choice.problem().text};
  return choice;
}

// A template's geometry is checked when it is chosen, so a bad one is refused only when asked for,
// under its own name.
Parsed<LabelStock> templateStock(const LabelStock& stock) {
  const std::string problem = stockProblem(stock);
  if (problem.empty()) return stock;
  return Problem{"label stock '" + stock.name + "' of gLabels' templates: " + problem};
}

Expected<LabelStock, StockProblem> asChoice(Parsed<LabelStock> described) {
  if (!described) return StockProblem{described.problem()};
  return std::move(*described);
}

// Whether a paper, upright, is nearer to A4 than to Letter in width, then in height.
bool nearerToA4(PaperSize paper) {
  // Sorting the sides makes a paper given sideways compare like the same paper upright.
  const PaperSize upright{std::min(paper.width, paper.height), std::max(paper.width, paper.height)};
  const double toA4 = std::abs(upright.width - A4Paper.width);
  const double toLetter = std::abs(upright.width - LetterPaper.width);
  // When the two width distances are within half a point of each other, height decides, and an
  // equal distance there gives Letter.
  if (std::abs(toA4 - toLetter) > 0.5) return toA4 < toLetter;
  return std::abs(upright.height - A4Paper.height) < std::abs(upright.height - LetterPaper.height);
}

}  // namespace

// The match is exact, and the pointer leads into the caller's list, so it lasts only while that
// list is unchanged.
const LabelStock* findStock(const std::vector<LabelStock>& stocks, std::string_view name) {
  for (const LabelStock& stock : stocks)
    if (stock.name == name) return &stock;
  return nullptr;
}

const std::vector<LabelStock>& builtInStocks() {
  // Parsed once, on the first call, and kept until the program ends, so pointers into it stay
  // valid.
  static const std::vector<LabelStock> stocks = [] {
    std::vector<std::string> problems;  // none: a test reads the table for them
    return parseStockTable(builtInStockTable(), problems);
  }();
  return stocks;
}

Expected<LabelStock, StockProblem> chooseStock(std::string_view name,
                                               const std::vector<LabelStock>& templateStocks) {
  // substr cuts its count to what is there, so a name shorter than the prefix just fails to match.
  if (lowerCase(name.substr(0, CustomPrefix.size())) == CustomPrefix)
    return asChoice(customStock(name.substr(CustomPrefix.size())));
  if (trimBlanks(name).empty())
    return StockProblem{Problem{"a label stock needs a name, as in avery-5160, or custom:..."}};
  const std::string wanted = canonicalStockName(name);
  if (const LabelStock* stock = findStock(builtInStocks(), wanted)) return *stock;
  if (const LabelStock* stock = findStock(templateStocks, wanted))
    return asChoice(templateStock(*stock));
  // The name goes back as the user wrote it, while the near name is sought with the canonical
  // form.
  return StockProblem{UnknownStock{std::string(name), nameEndingIn(wanted, templateStocks)}};
}

LabelStock defaultStock(PaperSize paper) {
  // Both names must stay in the built-in table, since the pointer is used without a check for
  // nullptr.
  return *findStock(builtInStocks(), nearerToA4(paper) ? "avery-l7160" : "avery-5160");
}

Parsed<PageOffset> parseOffset(std::string_view text) {
  if (trimBlanks(text).empty()) return PageOffset{};
  const std::size_t comma = text.find(',');
  // Exactly one comma is taken, so a decimal comma as in "1,5,2" is refused rather than misread.
  if (comma != std::string_view::npos && text.find(',', comma + 1) == std::string_view::npos) {
    const std::optional<double> x = parseLength(trimBlanks(text.substr(0, comma)), "mm");
    const std::optional<double> y = parseLength(trimBlanks(text.substr(comma + 1)), "mm");
    if (x && y && std::isfinite(*x) && std::isfinite(*y)) return PageOffset{*x, *y};
  }
  return Problem{"offset '" + std::string(text) +
                 "': give x,y in mm, or each with in or pt, as in 1.5,-0.8 or 0.05in,0in"};
}

}  // namespace vt
