// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/batch.h"
#include "app/batch_options.h"
#include "core/text_encoding.h"
#include "printing/label_sink.h"
#include "printing/label_source.h"
#include "printing/print_plan.h"
#include "printing/print_request.h"

namespace vt {

// The plan of a dry run: no printer is checked or opened, but the job is planned with what
// the printer takes, so that a dry run fails where the run would. Nothing when it is refused,
// which is said on standard error.
std::optional<PrintPlan> planDryRun(const BatchRequest& request, LabelSource& labels,
                                    BatchParts& parts);

// --dry-run: each label as a block of its five lines under a line that names it and where it
// lands, on standard output: "--- label 3, line 7, sheet 1, row 1, column 3" on pages (the
// sheet of the stock), "--- label 3, line 7, row 1, column 3" on printer text (the row of
// the print). The rows of a label sheet are one block, under the span they fill: "--- labels
// 1 to 30, rows 1 to 10, columns 1 to 3". The summary line, which the caller gives, ends it.
class LabelBlocks : public LabelSink {
 public:
  // The line a label's record begins on; none for a message file.
  using RecordLine = std::function<int64_t()>;
  LabelBlocks(std::ostream& out, const PrintPlan& plan, SheetLayout layout,
              RecordLine recordLine = {});

  // The lines are shown in the character set of this locale ("de_DE.ISO-8859-1"), "?" for
  // what it lacks; UTF-8 where it names none.
  void showIn(std::string_view locale);

  Status add(const LabelLines& label) override;
  Status addRow(const LabelLines& label, int copies) override;
  Status finish() override { return finishWith({}); }
  // The sheet's block, then the summary line.
  Status finishWith(const std::string& summary);
  void abandon() override;
  // The system's reason for the failed write, where it gave one.
  int error() const { return error_; }
  int64_t count() const { return count_; }

 private:
  // Where label n of the job (from 0) lands: "sheet 1, row 2, column 3" or "row 2, column 3".
  std::string placeOf(int64_t n) const;
  std::string sheetSpan() const;
  std::string shown(const std::string& line) const;
  Status written();

  std::ostream& out_;
  PrintPlan plan_;
  SheetLayout layout_;
  RecordLine recordLine_;
  int64_t count_ = 0;
  std::optional<LabelLines> sheetLabel_;
  TextEncoder terminal_ = *TextEncoder::open("utf-8");
  int error_ = 0;
};

// A label line as the terminal shows it.
std::string terminalText(const std::string& line);

}  // namespace vt
