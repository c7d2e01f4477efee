// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/label_job.h"
#include "core/missing_characters.h"
#include "core/status.h"

namespace vt {

// Where a job's labels go, one label's five lines at a time, in the job's order: the printer
// text (LabelRows), PDF pages (LabelPages), or a list's labels shown as text. Every step
// returns Ok or the status of the step that failed; nothing more goes out after one. A label's
// lines are UTF-8.
class LabelSink {
 public:
  virtual ~LabelSink() = default;
  // Where the characters the output cannot print as themselves are noted as each label is
  // added: the job's record of them, which the pipeline owns; none notes nothing.
  void noteMissingIn(MissingCharacters* missing) { missing_ = missing; }
  // Where the labels added from now on come from: a list's record by its line.
  void setPlace(int64_t place) {
    if (missing_) missing_->setPlace(place);
  }
  // Whatever it gives, finish() or abandon() ends the output.
  virtual Status open() { return {}; }
  virtual Status add(const LabelLines& label) = 0;
  // A row of copies of one label, the sheet's: a sink may build the row once for every row of
  // the same label.
  virtual Status addRow(const LabelLines& label, int copies) {
    Status added;
    for (int copy = 0; copy < copies && added.ok(); ++copy) added = add(label);
    return added;
  }
  // The alignment test label, which stands alone in the first position of the sheet.
  virtual Status addTestLabel(const LabelLines& label) { return add(label); }
  // Sends what is left and closes the output.
  virtual Status finish() = 0;
  // Releases the output without sending anything more, for a job that broke off.
  virtual void abandon() = 0;

 protected:
  MissingCharacters* missing() const { return missing_; }

 private:
  MissingCharacters* missing_ = nullptr;
};

}  // namespace vt
