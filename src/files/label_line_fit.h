// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// A label's lines as they come, at most the five a label has: a blank line is left out (the
// lines below move up) unless blank lines are kept; past the fifth, a line is joined onto the
// fifth after ", " where the two fit a label line's characters, else left out.
class LabelLineFit {
 public:
  explicit LabelLineFit(bool keepBlankLines) : keepBlank_(keepBlankLines) {}
  void add(std::string_view line);

  const std::vector<std::string>& lines() const { return lines_; }
  int joined() const { return joined_; }    // lines past the fifth joined onto it
  int dropped() const { return dropped_; }  // those that did not fit there

 private:
  bool keepBlank_;
  std::vector<std::string> lines_;
  int joined_ = 0;
  int dropped_ = 0;
};

}  // namespace vt
