#pragma once

#include <ostream>

#include "core/status.h"

namespace vt {

// A status in a test's failure message: its code, and the words that came with it.
inline void PrintTo(const Status& status, std::ostream* out) {
  *out << status.code;
  if (!status.detail.empty()) *out << " (" << status.detail << ")";
}

}  // namespace vt
