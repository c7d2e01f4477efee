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

// The plain text in the printer's code page.
Expected<PrintPlan, PlanProblem> textPlan(int printer, const std::string& codePage) {
  if (codePage.empty()) return PrintPlan{};
  Parsed<TextEncoder> encoder = TextEncoder::open(codePage);
  if (!encoder) return PlanProblem{BadCodePage{printer, encoder.problem().text}};
  PrintPlan plan;
  plan.encoder = std::move(*encoder);
  return plan;
}

// The style of the job's lines: the request's choices, else the printer's settings.
Expected<TextStyle, PlanProblem> textStyle(const PrinterSettings& settings,
                                           const PrintRequest& request) {
  TextStyle style;
  style.font = request.text.font.value_or(settings.font);
  if (request.text.align) {
    style.align = *request.text.align;
  } else if (!settings.align.empty()) {
    const std::optional<LineAlign> align = parseLineAlign(settings.align);
    if (!align) return PlanProblem{BadPlacement{request.printer, "align", settings.align}};
    style.align = *align;
  }
  if (request.text.valign) {
    style.valign = *request.text.valign;
  } else if (!settings.valign.empty()) {
    const std::optional<BlockAlign> valign = parseBlockAlign(settings.valign);
    if (!valign) return PlanProblem{BadPlacement{request.printer, "valign", settings.valign}};
    style.valign = *valign;
  }
  return style;
}

}  // namespace

std::optional<LineAlign> parseLineAlign(std::string_view text) {
  if (text == "left") return LineAlign::Left;
  if (text == "center") return LineAlign::Center;
  return std::nullopt;
}

std::optional<BlockAlign> parseBlockAlign(std::string_view text) {
  if (text == "top") return BlockAlign::Top;
  if (text == "middle") return BlockAlign::Middle;
  return std::nullopt;
}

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
    return textPlan(request.printer, settings.codePage);
  }
  if (std::optional<PlanProblem> paper =
          paperProblem(probe, **stock, request.printer, settings.paperCheck))
    return *paper;
  Expected<TextStyle, PlanProblem> style = textStyle(settings, request);
  if (!style) return style.problem();
  Expected<PrintPlan, PlanProblem> plan =
      pagesOn(std::move(**stock), settings.offset, request.printer);
  if (!plan) return plan;
  plan->text = std::move(*style);
  plan->fontSize = request.text.size;
  if (alone) return plan;
  return filled(std::move(*plan), request);
}

}  // namespace vt
