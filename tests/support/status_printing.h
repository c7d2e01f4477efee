// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

#include "core/status.h"

namespace vt {

// A status in a test's failure message: its code, and the words that came with it.
inline void PrintTo(const Status& status, std::ostream* out) {
  *out << status.code;
  if (!status.detail.empty()) *out << " (" << status.detail << ")";
}

inline void PrintTo(const JobEnd& end, std::ostream* out) {
  switch (end.how) {
    case JobEnd::How::Done:
      *out << "done";
      return;
    case JobEnd::How::Cancelled:
      *out << "cancelled";
      return;
    case JobEnd::How::Failed:
      *out << "failed with ";
      PrintTo(end.status, out);
      return;
  }
}

}  // namespace vt
