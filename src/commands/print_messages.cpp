// SPDX-License-Identifier: MIT
#include "commands/print_messages.h"

#include <variant>

#include <cstdio>

#include "core/code_page.h"
#include "core/label_job.h"
#include "core/text_encoding.h"
#include "printing/page_layout.h"

namespace vt {

namespace {

// Words a print job's refusals, failed printer checks and warnings for the status rows. A refusal
// goes through planProblemRows to the rowsOf of its kind, which puts what is wrong in the message
// and mostly a way out in the detail. Checks and warnings have functions of their own that return
// a single text. Nothing here draws or keeps state; the callers decide where a text is shown.
std::string printerName(int printer) {
  return std::string(printerNameOf(printer));
}

// A range of one column is worded in the singular: 2, 2 gives "column 2", and 1, 3 gives "columns
// 1 to 3".
std::string columnRange(int first, int last) {
  return first == last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + " to " + std::to_string(last);
}

StatusRows rowsOf(const UnknownStock& unknown) {
  std::string message = "unknown label stock '" + unknown.name + "'";
  if (!unknown.nearName.empty()) message += " (did you mean '" + unknown.nearName + "'?)";
  // The detail is left empty on purpose: showPlanProblem then cuts the message at its first "; "
  // and puts the hint on the detail row. Without that separator the whole text would stay on the
  // message row.
  return {message +
              "; 'vellotagger --stocks' lists the stocks by name, and custom:page=...,grid=...,"
              "label=... describes any other",
          {}};
}

StatusRows rowsOf(const StockNotUsable& stock) {
  // The reason is passed on as it is; with the detail empty, a "; " in it divides it between the
  // rows too.
  return {stock.reason, {}};
}

// Only a script's jobs read their labels from a file.
StatusRows rowsOf(const WritesIntoInput& problem) {
  const std::string input = problem.list ? "list" : "message file";
  // The printer is named only when the output option is not the cause, so its number is not read
  // in this case.
  if (problem.output)
    return {"--output writes into the " + input + ", which the job reads.",
            "Name another file for the PDF."};
  // The name serves twice, in the message and as the end of the variable's name: LPT1 gives
  // VELLOTAGGER_LPT1.
  const std::string printer = printerName(problem.printer);
  return {printer + " writes into the " + input + ", which the job reads.",
          "Set VELLOTAGGER_" + printer + " to another file or printer."};
}

StatusRows rowsOf(const StockOnTextPrinter& problem) {
  return {printerName(problem.printer) + " is a file: printer, which takes plain text, not pages.",
          "Use pdf:PATH for pages of a stock, or no stock for the text."};
}

// The full screen has no start label; a script words its own.
StatusRows rowsOf(const StartLabelOnText& problem) {
  return {printerName(problem.printer) + " gets plain text, which has no start label.",
          "A start label needs pages."};
}

// The printer's offset as it was written: a number converted could be cut or come out as
// "inf".
std::string offsetOf(int printer, const std::string& value) {
  return "The offset '" + value + "' of " + printerName(printer);
}

StatusRows rowsOf(const BadOffset& problem) {
  return {offsetOf(problem.printer, problem.value) + " cannot be read.",
          "Give x,y in mm, or each with in or pt: 1.5,-0.8 or 0.05in,0in."};
}

StatusRows rowsOf(const BadPlacement& problem) {
  // Only "align" gets the hint for left and center; any other setting is answered with top and
  // middle.
  const bool across = problem.setting == "align";
  return {"The " + problem.setting + " '" + printableText(problem.value) + "' of " +
              printerName(problem.printer) + " is not one of its values.",
          across ? "Give left or center." : "Give top or middle."};
}

StatusRows rowsOf(const OffsetOffPage& problem) {
  return {offsetOf(problem.printer, problem.given) + " moves labels off the page.",
          "It may be " + millimetreRangeText(problem.lowest.x, problem.highest.x) + " across and " +
              millimetreRangeText(problem.lowest.y, problem.highest.y) + " down."};
}

StatusRows rowsOf(const BadCodePage& problem) {
  // The reason stands between a colon and a full stop, so it should be a phrase without a stop of
  // its own.
  return {"The code page of " + printerName(problem.printer) + ": " + problem.reason + ".",
          "Use cp437, cp850, cp852, cp1252, iso-8859-2, utf-8 or a name of iconv -l."};
}

// The limit follows from last = start + columns - 1. On a stock of 3 columns the last may be 3 at
// most, so start and columns together reach at most 4: 2 columns from column 2 fit, from column 3
// they would end at 4.
StatusRows rowsOf(const ColumnsOffStock& problem) {
  return {"Columns " + std::to_string(problem.firstColumn) + " to " +
              std::to_string(problem.lastColumn) + " do not fit " + problem.stock + ", which has " +
              std::to_string(problem.stockColumns) +
              (problem.stockColumns == 1 ? " column." : " columns."),
          "On it, columns and starting column together are at most " +
              std::to_string(problem.stockColumns + 1) + "."};
}

StatusRows rowsOf(const StartLabelOffSheet& problem) {
  // The start label is already text and is joined in as given, while the other numbers are
  // converted here.
  return {"Start label " + problem.startLabel + " leaves no label of " +
              columnRange(problem.firstColumn, problem.lastColumn) + " on a sheet of " +
              problem.stock + ".",
          "Start labels 1 to " + std::to_string(problem.lastStart) + " do, on its " +
              std::to_string(problem.stockColumns) + " x " + std::to_string(problem.stockRows) +
              " labels."};
}

StatusRows rowsOf(const PaperNotTaken& problem) {
  std::string papers;
  for (const std::string& paper : problem.papers) papers += (papers.empty() ? "" : ", ") + paper;
  const std::string printer = printerName(problem.printer);
  // A printer without a name of its own is called by its port name in the detail as well.
  const std::string name = problem.printerName.empty() ? printer : problem.printerName;
  return {printer + " does not take the paper of its stock.",
          name + " takes " + papers + "; " + problem.stock + " is on " + problem.stockPaper +
              ". VELLOTAGGER_" + printer + "_PAPER_CHECK=off, or paper-check = off in [" + printer +
              "] of the settings file, prints it all the same."};
}

}  // namespace

// The kind of job matters only when the paper is out, where the test label has its own words. That
// case leaves the switch for the return below it.
std::string_view checkFailureText(CheckFailure failure, JobKind kind) {
  switch (failure) {
    case CheckFailure::NoPrinters:
      return "There are NO printer(s) installed!";
    case CheckFailure::NotReady:
      return "Print not ready.";
    case CheckFailure::OutOfPaper:
      break;
  }
  return kind == JobKind::TestLabel ? TestOutOfPaperText : SheetOutOfPaperText;
}

std::string checkFailureDetail(const PrinterProbe& probe, int printer) {
  // The probe's own reason comes first. A printer that is present but gives none yields an empty
  // string, which callers take as no detail; the setup hint is left for one that is absent and
  // silent.
  if (!probe.reason.empty() || probe.present) return probe.reason;
  const std::string name = printerName(printer);
  return "Set VELLOTAGGER_" + name + ", or printer in [" + name + "] of the settings file";
}

std::string fontReplacedText(std::string_view asked, std::string_view used) {
  // Both names pass through printableText, so a control character in a font name shows as '?'
  // instead of acting on the terminal.
  return "the font '" + printableText(asked) + "' is not installed; the pages use " +
         printableText(used) + " in its place";
}

std::string missingCharactersText(const MissingCharacters& missing, std::string_view codePage,
                                  bool cp437) {
  const int64_t count = missing.count();
  std::string text =
      std::to_string(count) + (count == 1 ? " character that " : " characters that ");
  // An empty code page means pages, where the fault lies with the fonts and a box is drawn, not a
  // "?".
  if (codePage.empty())
    text += "no installed font has drawn as a box";
  else
    text += (codePage == "cp437" ? std::string("code page 437") : printableText(codePage)) +
            " lacks printed as \"?\"";
  const std::vector<char32_t>& characters = missing.characters();
  for (std::size_t at = 0; at < characters.size(); ++at) {
    const char32_t character = characters[at];
    char code[16];
    // At least four hex digits, more where needed: U+0041, U+1F600. Even eight digits with the
    // prefix and the closing zero take 11 of the 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    text += (at == 0 ? ": " : ", ") + std::string(code);
    // A character that does not show by itself is named by its code alone.
    if (!showsByItself(character)) continue;
    if (!cp437) {
      // The space is appended first, since += returns the text that appendUtf8 then extends.
      appendUtf8(text += ' ', character);
    } else if (const std::optional<uint8_t> glyph = unicodeToCp437(character)) {
      // One raw code page 437 byte, not UTF-8, so the result suits only a screen in that code
      // page. A character without a glyph there keeps just its code.
      text += ' ';
      text += static_cast<char>(*glyph);
    }
  }
  // A count above the number listed is not enough for the dots: the list must also have reached
  // Named entries.
  const auto shown = static_cast<int64_t>(characters.size());
  // Only the first few are kept: there may be more.
  if (shown == MissingCharacters::Named && count > shown) text += ", ...";
  return text;
}

StatusRows planProblemRows(const PlanProblem& problem) {
  // The generic lambda lets overload resolution pick the rowsOf for the kind held, so a kind that
  // no overload accepts fails to compile.
  return std::visit([](const auto& each) { return rowsOf(each); }, problem);
}

}  // namespace vt
