/*
 * Decides whether a job goes out as PDF pages on a label stock or as plain printer text, and then
 * sends it that way. Planning comes first: it settles the stock, the offset and the labels to
 * fill, or records a problem, and sends nothing. The caller must look at that problem before
 * sending, because the sending functions go by the plan's pages flag alone. Pages are drawn
 * through a PageJob, which opens the printer's target, starts a document into it, and either
 * finishes both or abandons them. The number of the page drawn last is held by the drawing loop
 * and handed to drawLabelAt for each label.
 */
#include "printing/page_printing.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/page_output.h"
#include "core/result_codes.h"
#include "printing/label_stocks.h"
#include "screen/status_area.h"

namespace vt {

namespace {

std::string printerName(int port) {
  return std::string(printerNameOf(port));
}

// gLabels' templates are read only for a name the built-in stocks do not give.
Parsed<LabelStock> stockNamed(PrinterPorts& printers, const std::string& name) {
  // Tried with no template stocks first, so that a built-in name or a good custom description
  // never causes the templates to be read.
  Parsed<LabelStock> choice = chooseStock(name, {});
  if (!choice) {
    std::vector<std::string> warnings;
    Parsed<LabelStock> fromTemplates = chooseStock(name, printers.templateStocks(warnings));
    if (fromTemplates) return fromTemplates;
  }
  return choice;
}

PageProblem stockOnTextPrinter(int port) {
  return {printerName(port) + " is a file: printer, which takes plain text, not pages.",
          "Use pdf:PATH for pages of a stock, or no stock for the text."};
}

// A file: printer takes no stock, so the way to pages is another printer.
PageProblem startLabelOnText(const PrinterProbe& probe, int port) {
  // Naming a stock helps only a printer that could also take pages, so the advice differs for one
  // that takes nothing but text.
  const bool textOnly = probe.input == PrinterInput::Text;
  return {printerName(port) + " gets plain text, which has no start label.",
          textOnly ? "A start label needs pages: print with --output FILE.pdf, or on a pdf: "
                     "printer, or on a device or queue with --stock."
                   : "A start label needs pages: name a stock with --stock."};
}

// The stock of a job: the one named, or for a printer that takes only pages its paper's
// default; nothing when the printer gets the plain text.
struct JobStock {
  // Without a stock, an empty problem means plain text and a filled one means the job is refused.
  std::optional<LabelStock> stock;
  PageProblem problem;
};

JobStock jobStock(PrinterPorts& printers, const PrinterProbe& probe, int port,
                  const std::string& name) {
  if (name.empty()) {
    // With no stock named, only a printer that takes nothing but pages gets a default; any other
    // falls back to text.
    if (probe.input != PrinterInput::Pages) return {};
    return {defaultStock(probe.paper), {}};
  }
  // Tested before the name is looked up, so even an unknown stock name gets this answer on a text
  // printer.
  if (probe.input == PrinterInput::Text) return {std::nullopt, stockOnTextPrinter(port)};
  Parsed<LabelStock> choice = stockNamed(printers, name);
  // The catalogue's sentence goes in whole with no detail; showPageProblem splits it over the two
  // rows.
  if (!choice) return {std::nullopt, {choice.problem().text, {}}};
  return {std::move(*choice), {}};
}

// The printer's offset, which must keep the stock's labels on the page.
PageProblem takeOffset(const std::string& text, int port, PrintPlan& plan) {
  const Parsed<PageOffset> offset = parseOffset(text);
  if (!offset)
    return {"VELLOTAGGER_" + printerName(port) + "_OFFSET is not an offset.",
            "Give x,y in mm, or each with in or pt: 1.5,-0.8 or 0.05in,0in."};
  plan.offset = *offset;
  return offsetProblem(plan.stock, plan.offset, printerName(port));
}

PrintPlan planPages(PrinterPorts& printers, const PrinterProbe& probe, int port,
                    const PageRequest& request) {
  const PrinterSettings settings = printers.settings(port);
  // A stock in the request replaces the printer's setting even when it is an empty string, which
  // then counts as no stock named.
  JobStock stock = jobStock(printers, probe, port, request.stock ? *request.stock : settings.stock);
  PrintPlan plan;
  plan.problem = std::move(stock.problem);
  if (!stock.stock) return plan;
  plan.pages = true;
  plan.stock = std::move(*stock.stock);
  // The plan already says pages here, so a refused offset leaves pages true with a problem set;
  // callers have to test both.
  plan.problem = takeOffset(settings.offset, port, plan);
  return plan;
}

using DrawPages = std::function<Status(PageDocument&)>;

// One PDF job: the target opened for the stock's page size, the document drawn into it.
Status sendPages(PrinterPorts& printers, int port, PaperSize page, const DrawPages& draw) {
  // The job's destructor abandons whatever is still open, so no way out of this function leaves
  // the target open.
  PageJob job(printers, port, page);
  Status result = job.open();
  if (result.ok()) result = draw(job.document());
  if (result.ok()) return job.finish();
  // A failed or cancelled drawing ends here, and the target is abandoned instead of closed.
  job.abandon();
  return result;
}

Status drawSheets(PageDocument& document, const LabelJob& job, const PrintPlan& plan,
                  const RowProgress& progress) {
  const double fontSize = labelFontSize(plan.stock, job.lines);
  // Widened before multiplying, so a large amount times the columns cannot overflow 32 bits.
  const int64_t labels = int64_t{job.columnCount} * job.printAmount;
  Status result;
  // No page is drawn yet, so the first label begins one without ending another.
  int64_t page = -1;
  for (int64_t n = 0; n < labels && result.ok(); ++n) {
    result = drawLabelAt(document, plan, fontSize, n, page, job.lines);
    // Progress is told once a row is complete: with 3 columns, after n = 2 as row 1 and after n =
    // 5 as row 2. A false answer cancels the job, even after the last row.
    if (progress && result.ok() && (n + 1) % job.columnCount == 0 &&
        !progress(static_cast<int32_t>((n + 1) / job.columnCount), job.printAmount))
      return PrintCancelled;
  }
  // drawLabelAt ends a page only when a later label needs the next one, so the last page is ended
  // here.
  return result.ok() ? document.endPage() : result;
}

// The test label in the first label position, and the outline of every label of the sheet.
Status drawTestPage(PageDocument& document, const PrintPlan& plan) {
  const LabelLines testLines = widestLabel();
  // Sized for the widest label, so the test shows the smallest text that the stock gives any label
  // in this font.
  const double fontSize = labelFontSize(plan.stock, testLines);
  Status result = document.beginPage();
  if (result.ok())
    result = document.drawLabel(placeLabel(plan.stock, plan.offset, 0, 0, fontSize), testLines);
  for (int row = 0; row < plan.stock.rows && result.ok(); ++row)
    for (int column = 0; column < plan.stock.columns && result.ok(); ++column)
      result = document.drawOutline(placeLabel(plan.stock, plan.offset, column, row, fontSize));
  return result.ok() ? document.endPage() : result;
}

}  // namespace

PrintPlan planLabelSheet(PrinterPorts& printers, const PrinterProbe& probe, const LabelJob& job,
                         const PageRequest& request) {
  PrintPlan plan = planPages(printers, probe, job.printer, request);
  // An earlier problem is kept, as it is the reason there are no pages. Start label 1 is the
  // default and passes for text.
  if (!plan.pages && plan.problem.empty() && request.startLabel != 1)
    plan.problem = startLabelOnText(probe, job.printer);
  if (!plan.pages || !plan.problem.empty()) return plan;
  FillChoice fill = fillSheets(plan.stock, job.startColumn, job.columnCount, request.startLabel,
                               request.startLabelAsGiven);
  plan.fill = fill.fill;
  plan.problem = std::move(fill.problem);
  return plan;
}

// The request's start label plays no part, since the test label goes in the first position.
PrintPlan planTestPage(PrinterPorts& printers, const PrinterProbe& probe, int port,
                       const PageRequest& request) {
  return planPages(printers, probe, port, request);
}

Status sendPlannedSheet(PrinterPorts& printers, const LabelJob& job, const PrintPlan& plan,
                        const RowProgress& progress) {
  if (!plan.pages) return sendLabelSheet(printers, job, progress);
  // The lambda may capture by reference because sendPages calls it before returning.
  return sendPages(printers, job.printer, plan.stock.page, [&](PageDocument& document) {
    return drawSheets(document, job, plan, progress);
  });
}

Status sendPlannedTest(PrinterPorts& printers, int port, const PrintPlan& plan) {
  if (!plan.pages) return sendTestPattern(printers, port);
  return sendPages(printers, port, plan.stock.page,
                   [&](PageDocument& document) { return drawTestPage(document, plan); });
}

Status drawLabelAt(PageDocument& document, const PrintPlan& plan, double fontSize, int64_t n,
                   int64_t& page, const LabelLines& lines) {
  // With 3 columns, 10 rows and firstLabel 29, label 0 lands in the last place of page 0 and label
  // 1 in the first place of page 1.
  const LabelPosition at = labelPosition(plan.fill, n);
  Status result;
  if (at.page != page) {
    if (page >= 0) result = document.endPage();
    if (result.ok()) result = document.beginPage();
    // Set even when a page step failed, so the caller must stop at the first failure, as
    // drawSheets does.
    page = at.page;
  }
  if (!result.ok()) return result;
  return document.drawLabel(placeLabel(plan.stock, plan.offset, at.column, at.row, fontSize),
                            lines);
}

// Neither pointer is owned, and either may be null until open() has checked them.
PageJob::PageJob(PrinterPorts& printers, int port, PaperSize page)
    : target_(printers.target(port)), renderer_(printers.renderer()), page_(page) {}

Status PageJob::open() {
  if (!target_ || !renderer_) return Result::GeneralFailure;
  // Set before the target is opened, so that a failed open is abandoned too.
  opened_ = true;
  Status result = target_->open({JobFormat::Kind::Pdf, page_});
  if (!result.ok()) return result;
  // The document writes into the target, so the target has to be open first.
  document_ = renderer_->startDocument(*target_, page_);
  return document_ ? Result::Ok : Result::GeneralFailure;
}

Status PageJob::finish() {
  Status result = document_ ? document_->finish() : Result::GeneralFailure;
  // The document sends nothing once it is gone.
  document_.reset();
  // Closed only after the document was finished without failure; otherwise the target is abandoned
  // and the first failure returned.
  if (result.ok()) result = target_->close();
  if (result.ok())
    opened_ = false;
  else
    abandon();
  return result;
}

// May be called again at no cost: opened_ lets the target be abandoned once, and is already false
// after a successful finish(). The document goes first, since it was started on that target.
void PageJob::abandon() {
  document_.reset();
  if (opened_) target_->abandon();
  opened_ = false;
}

Outcome showPageProblem(Console& console, const PageProblem& problem) {
  // Each text keeps to its row, since a longer one would scroll the work window; a message
  // without a detail of its own, as the stock catalogue's, goes on in the detail row after
  // its first clause.
  std::string_view message = problem.message;
  std::string_view detail = problem.detail;
  if (const std::size_t clause = message.find("; ");
      detail.empty() && clause != std::string_view::npos) {
    // Skips the semicolon and the blank: "a; b" shows "a" on the message row and "b" below it.
    detail = message.substr(clause + 2);
    message = message.substr(0, clause);
  }
  showStatusText(console, message);
  showStatusDetail(console, detail);
  // The outcome carries the message unsplit, unlike the status rows.
  return Outcome::refused(problem.message);
}

}  // namespace vt
