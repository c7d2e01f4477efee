// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/result_codes.h"

namespace vt {

// How a step ended: Result::Ok, or the result code of the step that failed together with the
// system's or the printer's own words about it, where they gave any.
struct Status {
  // A result code alone is a status, so that a step may return its code as it stands.
  Status(int resultCode = Result::Ok, std::string words = {})
      : code(resultCode), detail(std::move(words)) {}

  int code;
  std::string detail;

  bool ok() const { return code == Result::Ok; }
  friend bool operator==(const Status&, const Status&) = default;
};

// Why a text gives no value, in one sentence that names the text and what is allowed.
struct Problem {
  std::string text;
  friend bool operator==(const Problem&, const Problem&) = default;
};

// A value, or the problem that kept it from being had.
template <typename T, typename P>
class Expected {
 public:
  Expected(T value) : value_(std::move(value)) {}
  Expected(P problem) : problem_(std::move(problem)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  // An empty problem where there is a value.
  const P& problem() const { return problem_; }

 private:
  std::optional<T> value_;
  P problem_{};
};

// A value read from a text, or the problem with the text.
template <typename T>
using Parsed = Expected<T, Problem>;

// How a run that its caller may stop ended: everything done, stopped on request (nothing
// failed), or failed with the status of the step that failed.
struct JobEnd {
  enum class How { Done, Cancelled, Failed };
  How how = How::Done;
  Status status;  // of the failed step; Ok otherwise

  static JobEnd done() { return {}; }
  static JobEnd cancelled() { return {How::Cancelled, {}}; }
  // Done when the status is Ok, else failed with it.
  static JobEnd after(Status status) {
    return status.ok() ? done() : JobEnd{How::Failed, std::move(status)};
  }
  bool isDone() const { return how == How::Done; }
  bool isCancelled() const { return how == How::Cancelled; }
  bool isFailed() const { return how == How::Failed; }
  friend bool operator==(const JobEnd&, const JobEnd&) = default;
};

}  // namespace vt
