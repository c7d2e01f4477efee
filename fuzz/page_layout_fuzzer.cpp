// SPDX-License-Identifier: MIT
// Any stock (built in or custom:), job columns, start label, offset and label lines: an accepted
// stock prints at no offset; a job's labels stay in its columns and on the sheet's rows, follow
// one another across, down and sheet by sheet, and the page count is the last label's page; an
// offset that is accepted keeps every printable area on the page as far as the stock's own
// rounding; the font fits the widest line and five lines.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "core/code_page.h"
#include "fuzz_input.h"
#include "printing/label_stocks.h"
#include "printing/page_layout.h"

namespace {

// A built-in stock, or the fuzzer's text as a custom: one.
vt::Expected<vt::LabelStock, vt::StockProblem> stockOf(vt::fuzz::FuzzInput& input) {
  const std::vector<vt::LabelStock>& builtIn = vt::builtInStocks();
  const int pick = input.number(0, static_cast<int>(builtIn.size()));
  if (pick < static_cast<int>(builtIn.size())) return builtIn[static_cast<std::size_t>(pick)];
  return vt::chooseStock("custom:" + input.text(120), {});
}

void checkFill(const vt::LabelStock& stock, vt::fuzz::FuzzInput& input) {
  const int startColumn = input.number(1, 9);
  const int columnCount = input.number(1, 9);
  const int startLabel = input.number(-2, 20000);
  const vt::Expected<vt::SheetFill, vt::PlanProblem> fill =
      vt::fillSheets(stock, startColumn, columnCount, startLabel);
  if (!fill) return;
  FUZZ_CHECK(startColumn + columnCount - 1 <= stock.columns);
  const int64_t labels = input.number(0, 300);
  vt::LabelPosition previous{-1, 0, 0};
  for (int64_t n = 0; n < labels; ++n) {
    const vt::LabelPosition at = vt::labelPosition(*fill, n);
    FUZZ_CHECK(at.column >= startColumn - 1 && at.column < startColumn - 1 + columnCount);
    FUZZ_CHECK(at.row >= 0 && at.row < stock.rows);
    FUZZ_CHECK(at.page >= 0);
    FUZZ_CHECK(std::tie(at.page, at.row, at.column) >
               std::tie(previous.page, previous.row, previous.column));
    // Only the first sheet starts part-way.
    if (at.page > previous.page && n > 0) FUZZ_CHECK(at.row == 0 && at.column == startColumn - 1);
    previous = at;
  }
  FUZZ_CHECK(vt::pageCount(*fill, labels) == (labels == 0 ? 0 : previous.page + 1));
}

// Within the page, as far as the stock check lets a label pass its edge.
void checkOnPage(const vt::Box& box, const vt::LabelStock& stock) {
  constexpr double Slack = 1e-6;
  FUZZ_CHECK(box.x >= -vt::RoundingTolerance - Slack);
  FUZZ_CHECK(box.y >= -vt::RoundingTolerance - Slack);
  FUZZ_CHECK(box.x + box.width <= stock.page.width + vt::RoundingTolerance + Slack);
  FUZZ_CHECK(box.y + box.height <= stock.page.height + vt::RoundingTolerance + Slack);
}

void checkOffset(const vt::LabelStock& stock, vt::fuzz::FuzzInput& input) {
  FUZZ_CHECK(!vt::offsetProblem(stock, {}, 0, "").has_value());
  const std::string text = input.text(24);
  const vt::Parsed<vt::PageOffset> offset = vt::parseOffset(text);
  if (!offset || vt::offsetProblem(stock, *offset, 0, text)) return;
  for (int column : {0, stock.columns - 1})
    for (int row : {0, stock.rows - 1})
      checkOnPage(vt::placeLabel(stock, *offset, column, row, 0).text, stock);
}

void checkFont(const vt::LabelStock& stock, vt::fuzz::FuzzInput& input) {
  vt::LabelLines lines;
  for (std::string& line : lines) line = input.text(vt::MessageWidth);
  const double size = vt::labelFontSize(stock, lines);
  FUZZ_CHECK(std::isfinite(size) && size >= 0 && size <= vt::LargestFontSize);
  const vt::PlacedLabel label = vt::placeLabel(stock, {}, 0, 0, size);
  const double along = label.turned ? label.text.height : label.text.width;
  const double across = label.turned ? label.text.width : label.text.height;
  FUZZ_CHECK(size * vt::MessageLineCount * vt::FontLineHeight <= across + 1e-9);
  for (const std::string& line : lines) {
    // The characters up to the last that is not blank, a byte that is not UTF-8 one of them.
    std::size_t inked = 0;
    std::size_t characters = 0;
    for (std::string_view rest = line; !rest.empty();) {
      const vt::Utf8Character next = vt::decodeUtf8(rest);
      ++characters;
      if (!(next.valid && next.character == ' ')) inked = characters;
      rest.remove_prefix(next.length);
    }
    FUZZ_CHECK(size * static_cast<double>(inked) * vt::FontAdvance <= along + 1e-9);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput input(data, size);
  const vt::Expected<vt::LabelStock, vt::StockProblem> stock = stockOf(input);
  if (!stock) return 0;
  checkOffset(*stock, input);
  checkFill(*stock, input);
  checkFont(*stock, input);
  return 0;
}
