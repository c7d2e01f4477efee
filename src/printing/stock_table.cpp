// SPDX-License-Identifier: MIT
#include "printing/stock_table.h"

#include <algorithm>

#include "printing/label_stocks.h"
#include "printing/stock_fields.h"

namespace vt {

namespace {

// The three parts are views into the table's text, so they are valid only as long as that text is.
struct TableLine {
  std::string_view name;
  std::string_view fields;
  std::string_view description;
};

// Takes the next word off the front of text and leaves the rest, starting at the blank after the
// word. Only spaces separate words; when none is left, both the result and text are empty.
std::string_view nextWord(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const std::size_t end = std::min(text.find(' '), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// "a  b=1  Some text" gives the name "a", the fields "b=1" and the description "Some text", whose
// inner blanks stay.
TableLine splitLine(std::string_view line) {
  TableLine parts;
  parts.name = nextWord(line);
  parts.fields = nextWord(line);
  const std::size_t start = line.find_first_not_of(' ');
  if (start != std::string_view::npos) parts.description = line.substr(start);
  return parts;
}

// The stock of one line, or the problem with it.
Parsed<LabelStock> stockOfLine(const TableLine& line, const std::vector<LabelStock>& earlier) {
  if (line.fields.empty()) return Problem{"a name needs its fields"};
  if (canonicalStockName(line.name) != line.name)
    return Problem{"name '" + std::string(line.name) + "' must be in lower case"};
  // Only accepted stocks are in earlier, so a name whose first line failed can be used again below
  // it.
  if (findStock(earlier, line.name))
    return Problem{"name '" + std::string(line.name) + "' is given twice"};
  LabelStock stock;
  // Copies a stock from above under a new name. Without a description of its own, the copy of
  // "Address labels" from x1 reads "Address labels, as x1".
  if (line.fields.starts_with("same=")) {
    const std::string_view original = line.fields.substr(5);
    const LabelStock* same = findStock(earlier, original);
    if (!same) return Problem{"same=" + std::string(original) + ": no such stock above"};
    stock = *same;
    if (line.description.empty()) stock.description += ", as " + std::string(original);
  } else {
    Parsed<LabelStock> described = parseStockFields(line.fields);
    if (!described) return described;
    stock = std::move(*described);
  }
  // Set after the copy, which brought the original's name along.
  stock.name = line.name;
  if (!line.description.empty()) stock.description = line.description;
  return stock;
}

}  // namespace

std::vector<LabelStock> parseStockTable(std::string_view table,
                                        std::vector<std::string>& problems) {
  std::vector<LabelStock> stocks;
  // Blank and comment lines are counted too, so the number in a problem is the line's place in the
  // table, from 1.
  for (int number = 1; !table.empty(); ++number) {
    const std::size_t end = std::min(table.find('\n'), table.size());
    const std::string_view line = table.substr(0, end);
    // The last line may lack a newline; without the bound, the step past it would exceed the
    // view's size, which is undefined.
    table.remove_prefix(std::min(end + 1, table.size()));
    if (line.find_first_not_of(' ') == std::string_view::npos || line.starts_with('#')) continue;
    Parsed<LabelStock> stock = stockOfLine(splitLine(line), stocks);
    if (stock)
      stocks.push_back(std::move(*stock));
    else
      problems.push_back("line " + std::to_string(number) + ": " + stock.problem().text);
  }
  return stocks;
}

}  // namespace vt
