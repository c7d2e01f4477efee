// SPDX-License-Identifier: MIT
#include "printing/label_source.h"

#include "printing/page_layout.h"

namespace vt {

LabelLines LabelSource::sizingLabel() const {
  return widestLabel();
}

SendEnd SheetLabels::send(LabelSink& sink, const ProgressCheck& progress) {
  for (int row = 1; row <= rows_; ++row) {
    if (Status added = sink.addRow(label_, columnCount_); !added.ok())
      return {JobEnd::after(std::move(added))};
    if (progress && !progress({row, rows_})) return {JobEnd::cancelled()};
  }
  return {};
}

SendEnd TestLabel::send(LabelSink& sink, const ProgressCheck&) {
  return {JobEnd::after(sink.addTestLabel(widestLabel()))};
}

}  // namespace vt
