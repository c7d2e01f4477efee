// SPDX-License-Identifier: MIT
#include "printing/label_pages.h"

#include <cstdio>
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
  // Set before the target is opened, so that abandon() releases it even when the open itself
  // failed.
  opened_ = true;
  const PaperSize page = plan_.stock.page;
  result_ = target_->open({JobFormat::Kind::Pdf, page, jobName_});
  if (!result_.ok()) return result_;
  document_ = renderer_->startDocument(*target_, page, plan_.text);
  if (!document_) result_ = Result::GeneralFailure;
  return result_;
}

// Needs open() first: result_ starts as Ok while document_ is still null.
Status LabelPages::add(const LabelLines& label) {
  if (!result_.ok()) return result_;
  result_ = drawAt(labels_++, label);
  return result_;
}

Status LabelPages::addTestLabel(const LabelLines& label) {
  if (!result_.ok()) return result_;
  if (page_ < 0) {
    result_ = document_->beginPage();
    // Recording page 0 here is what makes finish() end the page.
    page_ = 0;
  }
  if (result_.ok()) result_ = document_->drawLabel(place(0, 0), label, missing());
  if (result_.ok()) result_ = outlineSheet();
  if (result_.ok()) result_ = drawFontCaption();
  return result_;
}

Status LabelPages::outlineSheet() {
  const LabelStock& stock = plan_.stock;
  Status drawn;
  // Both loop conditions test drawn, so the first outline that fails ends the whole sheet.
  for (int row = 0; row < stock.rows && drawn.ok(); ++row)
    for (int column = 0; column < stock.columns && drawn.ok(); ++column)
      drawn = document_->drawOutline(place(column, row));
  return drawn;
}

Status LabelPages::finish() {
  if (result_.ok() && page_ >= 0) result_ = document_->endPage();
  if (result_.ok()) result_ = finishDocument();
  // The destructor calls abandon(), which must leave a closed target alone, so opened_ is cleared
  // on success. A failure goes through abandon() instead, while result_ keeps its cause.
  if (result_.ok())
    opened_ = false;
  else
    abandon();
  return result_;
}

// A second call finds opened_ false and leaves the target alone. The document was started on the
// target, so it goes first.
void LabelPages::abandon() {
  document_.reset();
  if (opened_) target_->abandon();
  opened_ = false;
}

Status LabelPages::drawAt(int64_t n, const LabelLines& label) {
  const LabelPosition at = labelPosition(plan_.fill, n);
  Status drawn;
  // page_ starts at -1, so the first label begins a page without ending one. Outlines are drawn as
  // soon as the page is begun, before its labels.
  if (at.page != page_) {
    if (page_ >= 0) drawn = document_->endPage();
    if (drawn.ok()) drawn = document_->beginPage();
    if (drawn.ok() && renderer_->outlinesLabels()) drawn = outlineSheet();
    page_ = at.page;
  }
  if (!drawn.ok()) return drawn;
  return document_->drawLabel(place(at.column, at.row), label, missing());
}

PlacedLabel LabelPages::place(int column, int row) const {
  PlacedLabel label = placeLabel(plan_.stock, plan_.offset, column, row, fontSize_);
  label.align = plan_.text.align;
  label.valign = plan_.text.valign;
  return label;
}

// The font in the sheet's top margin, or its bottom one where the top has too little room;
// a stock with neither (a roll's label the size of its page) has no room for it.
Status LabelPages::drawFontCaption() {
  constexpr double Room = 4;  // points, the least a caption is legible in
  const LabelStock& stock = plan_.stock;
  const Box first = place(0, 0).edge;
  const Box last = place(stock.columns - 1, stock.rows - 1).edge;
  const double below = stock.page.height - (last.y + last.height);
  Box area{std::max(first.x, 0.0), 0, stock.page.width, 0};
  if (first.y >= Room) {
    // The caption takes 60 percent of the margin, centred in it: a margin of 10 points gives a
    // height of 6 starting at 2.
    area.height = first.y * 0.6;
    area.y = (first.y - area.height) / 2;
  } else if (below >= Room) {
    area.height = below * 0.6;
    // With a page height of 800 and the last label ending at 780, below is 20, so the caption is
    // 12 high and starts at 784.
    area.y = last.y + last.height + (below - area.height) / 2;
  } else {
    return Result::Ok;
  }
  char size[32];
  std::snprintf(size, sizeof size, "%.1f", fontSize_);
  return document_->drawCaption(
      area, "Font: " + renderer_->findFont(plan_.text.font).used + ", " + size + " pt");
}

// The target is closed only once the document has been written out; after a failure it is left for
// finish() to abandon.
Status LabelPages::finishDocument() {
  Status finished = document_ ? document_->finish() : Status(Result::GeneralFailure);
  // The document sends nothing once it is gone.
  document_.reset();
  if (finished.ok()) finished = target_->close();
  return finished;
}

}  // namespace vt
