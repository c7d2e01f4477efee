// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/label_job.h"
#include "core/printer_port.h"
#include "core/text_encoding.h"
#include "printing/label_sink.h"
#include "printing/print_request.h"

namespace vt {

// A cell of the printer text: a label line in the printer's encoding, padded with blanks or
// cut to MessageWidth characters as the printer counts them, then the two blanks between
// cells. The characters the encoding lacks are noted in missing.
void appendCell(std::string& line, std::string_view text, const TextEncoder& encoder = {},
                MissingCharacters* missing = nullptr);

// The printer text of a job on its sheet layout: each row holds columnCount labels from label
// column startColumn, the columns before it blank; a short last row is filled with blank
// cells. Every printer line goes to the target in one write, its line end included: lines 1
// to 4 of a label end with LineEnd, line 5 with LabelEnd. The test label's lines go out as
// they stand, without cells. A label is put in the printer's encoding as it is added, so
// that what it lacks is noted against the label's place.
class LabelRows : public LabelSink {
 public:
  // A target of nullptr, a name that reaches nothing, cannot be opened at all.
  // The job's name as JobFormat has it.
  LabelRows(PrinterTarget* target, SheetLayout layout, std::string_view jobName = "labels",
            TextEncoder encoder = {});
  Status open() override;
  Status add(const LabelLines& label) override;
  // Every row of a sheet is the same, so its printer lines are built once.
  Status addRow(const LabelLines& label, int copies) override;
  Status addTestLabel(const LabelLines& label) override;
  Status finish() override;
  void abandon() override;

 private:
  Status printRow();
  // Sends line_, line n of a label, with its line end.
  Status sendLine(int n);
  // Whether the row of copies of the label could be built once: nothing in it is missing
  // from the encoding, which would have to be noted for every copy.
  bool prepareRow(const LabelLines& label);

  PrinterTarget* target_;
  SheetLayout layout_;
  std::string jobName_;
  TextEncoder encoder_;
  // The printer lines of the row being filled, and how many labels it holds.
  std::array<std::string, MessageLineCount> row_;
  int labelsInRow_ = 0;
  std::string line_;
  LabelLines preparedLabel_;
  std::array<std::string, MessageLineCount> preparedRow_;
  bool prepared_ = false;
  bool preparable_ = true;
  Status status_;
};

}  // namespace vt
