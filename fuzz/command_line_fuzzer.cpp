// SPDX-License-Identifier: MIT
// Any arguments of a run from a script (the input split at zero bytes): parsing is the same
// every time, a refusal never carries a control byte to the terminal, and options that are
// taken make a job within the settings' rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "fuzz_input.h"
#include "input/settings_entry.h"

namespace {

constexpr std::size_t MaxArguments = 16;

std::vector<std::string> argumentsOf(const uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size && arguments.size() <= MaxArguments; ++i) {
    if (data[i] == 0)
      arguments.emplace_back();
    else
      arguments.back().push_back(static_cast<char>(data[i]));
  }
  return arguments;
}

bool sameOptions(const vt::CommandLineOptions& a, const vt::CommandLineOptions& b) {
  return a.help == b.help && a.version == b.version && a.test == b.test &&
         a.printFile == b.printFile && a.columns == b.columns && a.startColumn == b.startColumn &&
         a.rows == b.rows && a.printer == b.printer && a.operands == b.operands &&
         a.fault == b.fault && a.faultyOption == b.faultyOption;
}

bool printable(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments = argumentsOf(data, size);
  const vt::CommandLineOptions options = vt::parseCommandLine(arguments);
  FUZZ_CHECK(sameOptions(options, vt::parseCommandLine(arguments)));
  const vt::BatchRequest request = vt::checkBatchOptions(options);
  if (!request.refusal.empty()) {
    FUZZ_CHECK(printable(request.refusal));
    return 0;
  }
  if (request.action != vt::BatchAction::PrintLabels &&
      request.action != vt::BatchAction::PrintTest && request.action != vt::BatchAction::PrintList)
    return 0;
  const vt::LabelJob& job = request.job;
  FUZZ_CHECK(vt::columnsFit(job.columnCount, job.startColumn));
  FUZZ_CHECK(vt::amountFits(job.printAmount));
  FUZZ_CHECK(job.printer >= 0 && job.printer <= 2);
  FUZZ_CHECK(job.printerName() == "LPT" + std::to_string(job.printer + 1));
  return 0;
}
