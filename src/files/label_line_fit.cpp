// SPDX-License-Identifier: MIT
#include "files/label_line_fit.h"

#include "core/label_job.h"
#include "core/text_encoding.h"
#include "files/address_text.h"

namespace vt {

namespace {

// Gathers a label's lines through add(), which counts in joined_ and dropped_ what became of text
// past the last line.
bool isBlankLine(std::string_view line) {
  return withoutBlanksAround(line).empty();
}

}  // namespace

void LabelLineFit::add(std::string_view line) {
  const bool blank = isBlankLine(line);
  if (blank && !keepBlank_) return;
  if (lines_.size() < MessageLineCount) {
    lines_.emplace_back(line);
    return;
  }
  // Past the fifth a blank line loses nothing.
  if (blank) return;
  std::string& last = lines_.back();
  // A kept blank line gives up its place, so the text does not start with ", ".
  if (isBlankLine(last)) {
    last = line;
    ++joined_;
  } else if (characterCount(last) + 2 + characterCount(line) <= MessageWidth) {
    last += ", ";
    last += line;
    ++joined_;
  } else {
    ++dropped_;
  }
}

}  // namespace vt
