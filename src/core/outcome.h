// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/result_codes.h"

namespace vt {

// How a command ended, so that the full screen and a run from a script can each show it in
// their own way: the result code of a failed file or printer step, or the refusal shown on
// the message row (a printer that is not ready, a missing file name).
struct Outcome {
  int code = Result::Ok;
  std::string message;

  bool succeeded() const { return code == Result::Ok && message.empty(); }
  static Outcome failed(int code) { return {code, {}}; }
  static Outcome refused(std::string message) { return {Result::Ok, std::move(message)}; }
};

}  // namespace vt
