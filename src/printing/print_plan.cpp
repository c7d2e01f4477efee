// SPDX-License-Identifier: MIT
#include "printing/print_plan.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "printing/label_stocks.h"
#include "printing/stock_text.h"

namespace vt {

namespace {

// gLabels' templates are read only for a name the built-in stocks do not give; what they say
// of it, a stock or why it cannot be had, is the answer.
Expected<LabelStock, StockProblem> stockNamed(PrinterPorts& printers, const std::string& name) {
  Expected<LabelStock, StockProblem> choice = chooseStock(name, {});
  if (choice || !std::holds_alternative<UnknownStock>(choice.problem())) return choice;
  std::vector<std::string> warnings;
  return chooseStock(name, printers.templateStocks(warnings));
}

PlanProblem asPlanProblem(const StockProblem& problem) {
  if (const auto* unknown = std::get_if<UnknownStock>(&problem)) return *unknown;
  return StockNotUsable{std::get<Problem>(problem).text};
}

// The stock of a job: the one named, or for a printer that takes only pages its paper's
// default; nothing when the printer gets the plain text.
Expected<std::optional<LabelStock>, PlanProblem> jobStock(PrinterPorts& printers,
                                                          const PrinterProbe& probe, int printer,
                                                          const std::string& name) {
  if (name.empty()) {
    if (probe.input != PrinterInput::Pages) return std::optional<LabelStock>();
    return std::optional<LabelStock>(defaultStock(probe.paper));
  }
  if (probe.input == PrinterInput::Text) return PlanProblem{StockOnTextPrinter{printer}};
  Expected<LabelStock, StockProblem> choice = stockNamed(printers, name);
  if (!choice) return asPlanProblem(choice.problem());
  return std::optional<LabelStock>(std::move(*choice));
}

// The pages of a stock, shifted by the printer's offset, which must keep the stock's labels
// on the page.
Expected<PrintPlan, PlanProblem> pagesOn(LabelStock stock, const std::string& offsetText,
                                         int printer) {
  const Parsed<PageOffset> offset = parseOffset(offsetText);
  if (!offset) return PlanProblem{BadOffset{printer, offsetText}};
  if (std::optional<PlanProblem> off = offsetProblem(stock, *offset, printer, offsetText))
    return *off;
  PrintPlan plan;
  plan.pages = true;
  plan.stock = std::move(stock);
  plan.offset = *offset;
  return plan;
}

// A stock's paper must be one the printer lists, where it lists any and the check is on; a
// roll's page is its label, which no list of sheets names.
std::optional<PlanProblem> paperProblem(const PrinterProbe& probe, const LabelStock& stock,
                                        int printer, bool check) {
  if (!check || stock.roll || probe.papers.empty()) return std::nullopt;
  const PaperSize turned{stock.page.height, stock.page.width};
  std::vector<std::string> names;
  for (const PaperSize paper : probe.papers) {
    if (samePaper(paper, stock.page) || samePaper(paper, turned)) return std::nullopt;
    const std::string name = paperName(paper);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return PaperNotTaken{printer, probe.name, names, stock.name, paperName(stock.page)};
}

// The labels of a sheet or a list fill the job's columns from the start label on. A start
// column past the stock's last leaves one column, which the stock then refuses.
Expected<PrintPlan, PlanProblem> filled(PrintPlan plan, const PrintRequest& request) {
  const int columns = request.fillStockColumns
                          ? std::max(1, plan.stock.columns - request.layout.startColumn + 1)
                          : request.layout.columnCount;
  Expected<SheetFill, PlanProblem> fill =
      fillSheets(plan.stock, request.layout.startColumn, columns, request.startLabel,
                 request.startLabelAsGiven);
  if (!fill) return fill.problem();
  plan.fill = *fill;
  return plan;
}

// The printer is checked against the labels' file before anything is read or written.
std::optional<PlanProblem> inputProblem(const PrinterProbe& probe, const PrintRequest& request) {
  const std::optional<FileIdentity> input = request.labels.inputFile();
  if (!input || probe.file != input) return std::nullopt;
  return WritesIntoInput{request.printer, request.output != nullptr,
                         request.labels.kind() == JobKind::List};
}

}  // namespace

Expected<PrintPlan, PlanProblem> planJob(PrinterPorts& printers, const PrinterProbe& probe,
                                         const PrintRequest& request) {
  if (std::optional<PlanProblem> problem = inputProblem(probe, request)) return *problem;
  const PrinterSettings settings = printers.settings(request.printer);
  Expected<std::optional<LabelStock>, PlanProblem> stock =
      jobStock(printers, probe, request.printer, request.stock.value_or(settings.stock));
  if (!stock) return stock.problem();
  const bool alone = request.labels.kind() == JobKind::TestLabel;
  if (!*stock) {
    if (!alone && request.startLabel != 1)
      return PlanProblem{StartLabelOnText{request.printer, probe.input == PrinterInput::Text}};
    return PrintPlan{};
  }
  if (std::optional<PlanProblem> paper =
          paperProblem(probe, **stock, request.printer, settings.paperCheck))
    return *paper;
  Expected<PrintPlan, PlanProblem> plan =
      pagesOn(std::move(**stock), settings.offset, request.printer);
  if (!plan || alone) return plan;
  return filled(std::move(*plan), request);
}

}  // namespace vt
