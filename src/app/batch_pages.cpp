// SPDX-License-Identifier: MIT
#include "app/batch_pages.h"

#include <cstdlib>
#include <optional>

#include "app/batch_preview.h"
#include "core/code_page.h"
#include "input/number_entry.h"
#include "printing/print_plan.h"

namespace vt {

namespace {

// A size in points, 1 to 72, with a decimal point or without.
std::optional<double> pointsOf(const std::string& value) {
  // These tests leave only digits with at most one point, and that point between two digits:
  // "10.5" passes, while ".5", "10." and "1.2.3" do not. Signs, spaces and exponents, which strtod
  // would accept, are gone before it runs.
  if (value.empty() || value.size() > 8 ||
      value.find_first_not_of("0123456789.") != std::string::npos ||
      value.find('.') != value.rfind('.') || value.front() == '.' || value.back() == '.')
    return std::nullopt;
  const double points = std::strtod(value.c_str(), nullptr);
  // "0", "0.5" and "100" pass the character tests and are refused here by their value.
  if (points < 1 || points > 72) return std::nullopt;
  return points;
}

std::string startLabelProblem(const std::string& value, int& startLabel) {
  const ConvertedNumber number = convertNumber(value);
  if (!number.isNumber || number.value < 1)
    return "--start-label takes a label of the sheet, from 1, counted across and then down, "
           "not '" +
           printableText(value) + "'";
  // Written only once the number has passed, so a refused value leaves the caller's label as it
  // was.
  startLabel = number.value;
  return {};
}

}  // namespace

// Takes the options in a fixed order and stops at the first problem. Options handled before it are
// already in the request by then, so a request that came back with a reason is only partly filled.
std::string applyPageOptions(const CommandLineOptions& options, BatchRequest& request) {
  if (options.stock) {
    if (options.stock->empty())
      return "--stock needs the name of a label stock; vellotagger --stocks lists them.";
    request.pages.stock = *options.stock;
  }
  if (options.startLabel) {
    if (std::string problem = startLabelProblem(*options.startLabel, request.pages.startLabel);
        !problem.empty())
      return problem;
    request.pages.startLabelAsGiven = printableText(*options.startLabel);
  }
  if (options.output) {
    if (options.output->empty()) return "--output needs the name of a PDF file";
    request.output = *options.output;
  }
  if (std::string problem = applyOutputOptions(options, request); !problem.empty()) return problem;
  return applyTextOptions(options, request.text);
}

std::string applyTextOptions(const CommandLineOptions& options, TextChoice& text) {
  if (options.font) {
    if (options.font->empty()) return "--font needs the name of a font, such as 'DejaVu Sans'";
    text.font = *options.font;
  }
  if (options.fontSize) {
    // A size that cannot be read is stored as none, which the test below turns into the refusal; a
    // refused option therefore clears any earlier size. Align and valign work the same way.
    text.size = pointsOf(*options.fontSize);
    if (!text.size)
      return "--font-size takes a size in points, 1 to 72, not '" +
             printableText(*options.fontSize) + "'";
  }
  if (options.align) {
    text.align = parseLineAlign(*options.align);
    if (!text.align)
      return "--align takes left or center, not '" + printableText(*options.align) + "'";
  }
  if (options.valign) {
    text.valign = parseBlockAlign(*options.valign);
    if (!text.valign)
      return "--valign takes top or middle, not '" + printableText(*options.valign) + "'";
  }
  return {};
}

}  // namespace vt
