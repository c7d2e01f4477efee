// SPDX-License-Identifier: MIT
#include "printing/stock_listing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_set>

#include "printing/label_stocks.h"
#include "printing/stock_text.h"

namespace vt {

namespace {

// Must match the number of cells rowOf fills in; aligned runs its loops over it.
constexpr std::size_t CellCount = 6;
using ListingRow = std::array<std::string, CellCount>;

// A word starts at the beginning of the text or after anything but a letter or digit. The cast is
// needed because isalnum is undefined for negative char values.
bool startsAWord(const std::string& text, std::size_t at) {
  return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
}

// The word anywhere in the name ("7160" finds avery-l7160), but only at the start of a word of
// the description ("herma" does not find "thermal").
bool mentions(const LabelStock& stock, const std::string& word) {
  // The word must already be in lower case, which stockListing sees to. An empty word is found at
  // once in any name, so it keeps every stock.
  if (lowerCase(stock.name).find(word) != std::string::npos) return true;
  const std::string description = lowerCase(stock.description);
  // The first hit may lie inside a word, so the search goes on. In "thermal herma", "herma" is
  // found at 1 and refused, then at 8 and accepted.
  for (std::size_t at = description.find(word); at != std::string::npos;
       at = description.find(word, at + 1))
    if (startsAWord(description, at)) return true;
  return false;
}

std::string pageText(const LabelStock& stock, std::string_view unit) {
  // Width is compared with width, so a Letter page on its side is shown by its measurements.
  if (samePaper(stock.page, LetterPaper)) return "Letter";
  if (samePaper(stock.page, A4Paper)) return "A4";
  return formatSize(stock.page.width, stock.page.height, unit);
}

ListingRow rowOf(const LabelStock& stock) {
  const std::string_view unit = displayUnit(stock);
  return {stock.name,
          stock.roll ? "roll" : "sheet",
          std::to_string(stock.columns) + " x " + std::to_string(stock.rows),
          formatSize(stock.labelWidth, stock.labelHeight, unit),
          pageText(stock, unit),
          stock.description};
}

// The rows side by side, each cell but the last padded to its column's widest.
std::vector<std::string> aligned(const std::vector<ListingRow>& rows) {
  std::array<std::size_t, CellCount> widths{};
  for (const ListingRow& row : rows)
    for (std::size_t cell = 0; cell < CellCount; ++cell)
      widths[cell] = std::max(widths[cell], row[cell].size());
  std::vector<std::string> lines;
  for (const ListingRow& row : rows) {
    std::string line;
    // Two blanks separate the columns: where the widest cell has 5 characters, "roll" is followed
    // by 3 blanks and "sheet" by 2.
    for (std::size_t cell = 0; cell + 1 < CellCount; ++cell)
      line += row[cell] + std::string(widths[cell] - row[cell].size() + 2, ' ');
    line += row.back();
    // Without a description the line would end in the padding of the cell before it.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::vector<std::string> stockListing(const std::vector<LabelStock>& builtIn,
                                      const std::vector<LabelStock>& templates,
                                      std::string_view word) {
  const std::string wanted = lowerCase(word);
  std::vector<LabelStock> listed(builtIn);
  std::unordered_set<std::string> names;
  // The set also catches names repeated among the templates. The geometry is tested before the
  // insert, so a template that fails does not take its name from a later one that passes.
  for (const LabelStock& stock : builtIn) names.insert(stock.name);
  for (const LabelStock& stock : templates)
    if (stockProblem(stock).empty() && names.insert(stock.name).second) listed.push_back(stock);
  std::vector<ListingRow> rows;
  for (const LabelStock& stock : listed)
    if (mentions(stock, wanted)) rows.push_back(rowOf(stock));
  return aligned(rows);
}

}  // namespace vt
