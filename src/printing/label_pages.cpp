// SPDX-License-Identifier: MIT
#include "printing/label_pages.h"

#include <utility>

#include "core/result_codes.h"
#include "printing/page_layout.h"

namespace vt {

LabelPages::LabelPages(PrinterTarget* target, PageRenderer* renderer, PrintPlan plan,
                       double fontSize, std::string_view jobName)
    : target_(target),
      renderer_(renderer),
      plan_(std::move(plan)),
      fontSize_(fontSize),
      jobName_(jobName) {}

Status LabelPages::open() {
  if (!target_ || !renderer_) {
    result_ = Result::GeneralFailure;
    return result_;
  }
  opened_ = true;
  const PaperSize page = plan_.stock.page;
  result_ = target_->open({JobFormat::Kind::Pdf, page, jobName_});
  if (!result_.ok()) return result_;
  document_ = renderer_->startDocument(*target_, page);
  if (!document_) result_ = Result::GeneralFailure;
  return result_;
}

Status LabelPages::add(const LabelLines& label) {
  if (!result_.ok()) return result_;
  result_ = drawAt(labels_++, label);
  return result_;
}

Status LabelPages::addTestLabel(const LabelLines& label) {
  if (!result_.ok()) return result_;
  const LabelStock& stock = plan_.stock;
  if (page_ < 0) {
    result_ = document_->beginPage();
    page_ = 0;
  }
  if (result_.ok())
    result_ = document_->drawLabel(placeLabel(stock, plan_.offset, 0, 0, fontSize_), label);
  if (result_.ok()) result_ = outlineSheet();
  return result_;
}

Status LabelPages::outlineSheet() {
  const LabelStock& stock = plan_.stock;
  Status drawn;
  for (int row = 0; row < stock.rows && drawn.ok(); ++row)
    for (int column = 0; column < stock.columns && drawn.ok(); ++column)
      drawn = document_->drawOutline(placeLabel(stock, plan_.offset, column, row, fontSize_));
  return drawn;
}

Status LabelPages::finish() {
  if (result_.ok() && page_ >= 0) result_ = document_->endPage();
  if (result_.ok()) result_ = finishDocument();
  if (result_.ok())
    opened_ = false;
  else
    abandon();
  return result_;
}

void LabelPages::abandon() {
  document_.reset();
  if (opened_) target_->abandon();
  opened_ = false;
}

Status LabelPages::drawAt(int64_t n, const LabelLines& label) {
  const LabelPosition at = labelPosition(plan_.fill, n);
  Status drawn;
  if (at.page != page_) {
    if (page_ >= 0) drawn = document_->endPage();
    if (drawn.ok()) drawn = document_->beginPage();
    if (drawn.ok() && renderer_->outlinesLabels()) drawn = outlineSheet();
    page_ = at.page;
  }
  if (!drawn.ok()) return drawn;
  return document_->drawLabel(placeLabel(plan_.stock, plan_.offset, at.column, at.row, fontSize_),
                              label);
}

Status LabelPages::finishDocument() {
  Status finished = document_ ? document_->finish() : Status(Result::GeneralFailure);
  // The document sends nothing once it is gone.
  document_.reset();
  if (finished.ok()) finished = target_->close();
  return finished;
}

}  // namespace vt
