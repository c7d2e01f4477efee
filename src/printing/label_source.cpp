// SPDX-License-Identifier: MIT
#include "printing/label_source.h"

#include "core/code_page.h"
#include "printing/page_layout.h"

namespace vt {

LabelLines utf8LabelOf(const LabelLines& cp437) {
  LabelLines lines;
  for (std::size_t n = 0; n < lines.size(); ++n) lines[n] = cp437TextToUtf8(cp437[n]);
  return lines;
}

LabelLines LabelSource::sizingLabel() const {
  return widestLabel();
}

// Progress is asked after each row that was added, the last included; a failed row returns its
// status before that. With rows_ at 0 nothing is sent.
SendEnd SheetLabels::send(LabelSink& sink, const ProgressCheck& progress) {
  for (int row = 1; row <= rows_; ++row) {
    if (Status added = sink.addRow(label_, columnCount_); !added.ok())
      return {JobEnd::after(std::move(added))};
    if (progress && !progress({row, rows_})) return {JobEnd::cancelled()};
  }
  return {};
}

// A single label leaves nothing to cancel between, so progress is not asked. Its text is the one
// LabelSource::sizingLabel() gives.
SendEnd TestLabel::send(LabelSink& sink, const ProgressCheck&) {
  return {JobEnd::after(sink.addTestLabel(widestLabel()))};
}

}  // namespace vt
