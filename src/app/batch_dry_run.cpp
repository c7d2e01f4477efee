// SPDX-License-Identifier: MIT
#include "app/batch_dry_run.h"

#include <cerrno>
#include <memory>
#include <ostream>
#include <utility>

#include "app/batch_job.h"
#include "app/batch_preview.h"
#include "core/code_page.h"
#include "core/result_codes.h"
#include "printing/printer_check.h"

namespace vt {

namespace {

// "row 3" or "rows 1 to 10".
std::string span(const char* one, const char* many, int64_t first, int64_t last) {
  if (first == last) return std::string(one) + " " + std::to_string(first);
  return std::string(many) + " " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

std::optional<PrintPlan> planDryRun(const BatchRequest& request, LabelSource& labels,
                                    BatchParts& parts) {
  const std::unique_ptr<PageFileOutput> output = outputFiles(request, parts);
  PrinterTarget* target = output ? &output->target() : parts.printers.target(request.job.printer);
  const PrintRequest job = printRequestOf(request, labels, output ? target : nullptr);
  Expected<PrintPlan, PlanProblem> plan = planJob(parts.printers, probeOf(target), job);
  if (plan) return std::move(*plan);
  parts.errors << ProgramName << ": " << printableText(planProblemText(plan.problem())) << "\n";
  return std::nullopt;
}

// The character set a locale's name gives after its dot: "UTF-8" of "de_DE.UTF-8@euro".
std::string_view codesetOf(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view codeset = locale.substr(dot + 1);
  return codeset.substr(0, codeset.find('@'));
}

LabelBlocks::LabelBlocks(std::ostream& out, const PrintPlan& plan, SheetLayout layout,
                         RecordLine recordLine)
    : out_(out), plan_(plan), layout_(layout), recordLine_(std::move(recordLine)) {}

void LabelBlocks::showIn(std::string_view locale) {
  const std::string_view codeset = codesetOf(locale);
  if (codeset.empty()) return;
  if (Parsed<TextEncoder> encoder = TextEncoder::open(codeset)) terminal_ = std::move(*encoder);
}

std::string LabelBlocks::shown(const std::string& line) const {
  std::string text;
  terminal_.append(text, line);
  return printableText(text);
}

Status LabelBlocks::add(const LabelLines& label) {
  errno = 0;
  out_ << "--- label " << count_ + 1;
  if (recordLine_) out_ << ", line " << recordLine_();
  out_ << ", " << placeOf(count_++) << "\n";
  for (const std::string& line : label) out_ << shown(line) << "\n";
  return written();
}

// The rows of a sheet are all the same label: it is shown once, with the span its copies
// fill, at the end, so that 99999 rows take one block.
Status LabelBlocks::addRow(const LabelLines& label, int copies) {
  if (!sheetLabel_) sheetLabel_ = label;
  count_ += copies;
  return {};
}

Status LabelBlocks::finishWith(const std::string& summary) {
  errno = 0;
  if (sheetLabel_ && count_ > 0) {
    out_ << "--- " << (count_ == 1 ? "label 1" : "labels 1 to " + std::to_string(count_)) << ", "
         << sheetSpan() << "\n";
    for (const std::string& line : *sheetLabel_) out_ << shown(line) << "\n";
  }
  if (!summary.empty()) out_ << "--- " << summary << "\n";
  out_ << std::flush;
  return written();
}

void LabelBlocks::abandon() {
  out_ << std::flush;
}

std::string LabelBlocks::placeOf(int64_t n) const {
  if (plan_.pages) {
    const LabelPosition at = labelPosition(plan_.fill, n);
    return "sheet " + std::to_string(at.page + 1) + ", row " + std::to_string(at.row + 1) +
           ", column " + std::to_string(at.column + 1);
  }
  const int columns = layout_.columnCount;
  return "row " + std::to_string(n / columns + 1) + ", column " +
         std::to_string(layout_.startColumn + n % columns);
}

// Printer text fills whole rows; pages run from the start label on, across sheets.
std::string LabelBlocks::sheetSpan() const {
  if (plan_.pages) {
    if (count_ == 1) return placeOf(0);
    return "from " + placeOf(0) + " to " + placeOf(count_ - 1);
  }
  const int columns = layout_.columnCount;
  return span("row", "rows", 1, (count_ - 1) / columns + 1) + ", " +
         span("column", "columns", layout_.startColumn, layout_.startColumn + columns - 1);
}

// The first failure's reason is kept: later writes to a failed stream set none.
Status LabelBlocks::written() {
  if (out_) return {};
  if (error_ == 0) error_ = errno;
  return Result::WriteFault;
}

}  // namespace vt
