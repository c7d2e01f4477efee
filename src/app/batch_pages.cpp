// SPDX-License-Identifier: MIT
#include "app/batch_pages.h"

#include "app/batch_preview.h"
#include "core/code_page.h"
#include "input/number_entry.h"

namespace vt {

namespace {

std::string startLabelProblem(const std::string& value, int& startLabel) {
  const ConvertedNumber number = convertNumber(value);
  if (!number.isNumber || number.value < 1)
    return "--start-label takes a label of the sheet, from 1, counted across and then down, "
           "not '" +
           printableText(value) + "'";
  startLabel = number.value;
  return {};
}

}  // namespace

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
  return applyOutputOptions(options, request);
}

}  // namespace vt
