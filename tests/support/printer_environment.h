// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "core/environment.h"

namespace vt::test {

// An environment of the printer variables VELLOTAGGER_LPT1 to VELLOTAGGER_LPT3 alone, unset
// where the value is none.
inline Environment printerValues(std::optional<std::string> lpt1, std::optional<std::string> lpt2,
                                 std::optional<std::string> lpt3) {
  Environment environment;
  environment.printers[0].target = std::move(lpt1);
  environment.printers[1].target = std::move(lpt2);
  environment.printers[2].target = std::move(lpt3);
  return environment;
}

}  // namespace vt::test
