// SPDX-License-Identifier: MIT
// Any custom: stock, offset or stock table: whatever is accepted has a sound geometry and
// prints at no offset, and the same text always gives the same answer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "printing/label_stocks.h"
#include "printing/page_layout.h"
#include "printing/stock_listing.h"
#include "printing/stock_table.h"

namespace {

void checkCustom(const std::string& fields) {
  const vt::Expected<vt::LabelStock, vt::StockProblem> choice =
      vt::chooseStock("custom:" + fields, {});
  FUZZ_CHECK(choice.problem() == vt::chooseStock("custom:" + fields, {}).problem());
  if (!choice) return;
  FUZZ_CHECK(vt::stockProblem(*choice).empty());
  FUZZ_CHECK(vt::stockListing({*choice}, {}, "").size() == 1);
  FUZZ_CHECK(!vt::offsetProblem(*choice, {}, 0, "").has_value());
}

void checkOffset(const std::string& text) {
  const vt::Parsed<vt::PageOffset> offset = vt::parseOffset(text);
  if (offset) FUZZ_CHECK(std::isfinite(offset->x) && std::isfinite(offset->y));
}

// The stocks returned must be sound even when the table also produced problems, which are
// collected here but not compared.
void checkTable(const std::string& table) {
  std::vector<std::string> problems;
  for (const vt::LabelStock& stock : vt::parseStockTable(table, problems))
    FUZZ_CHECK(vt::stockProblem(stock).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The length is passed along, so zero bytes stay in the text and reach all three parsers.
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkCustom(text);
  checkOffset(text);
  checkTable(text);
  return 0;
}
