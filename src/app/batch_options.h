// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "core/label_job.h"
#include "core/page_files.h"
#include "core/page_preview.h"
#include "files/address_list.h"
#include "printing/print_request.h"

namespace vt {

// Every message of a run from the command line begins with it.
constexpr std::string_view ProgramName = "vellotagger";

constexpr int ExitBadOption = 2;

// A first argument beginning with "--", "-d" or "-P", or "-h", asks for an option; any other
// one is the full screen's message file (a file named "--x" is given as "./--x").
bool namesOptions(const std::vector<std::string>& arguments);

enum class BatchAction {
  ShowHelp,
  ShowVersion,
  PrintLabels,
  PrintTest,
  ListStocks,
  PrintList,
  ShowSettings,
  ListPrinters,
};

// What --stock and --start-label add to a job.
struct PageOptions {
  std::optional<std::string> stock;    // in place of the printer's own stock
  int startLabel = 1;                  // the first label of a partly used first sheet
  std::string startLabelAsGiven = {};  // for messages, as written
};

// The options judged by the rules of the settings entry: what to do and the job to do it
// with, or the one-line reason (without the program's name) they are refused.
struct BatchRequest {
  BatchAction action = BatchAction::ShowHelp;
  std::string messageFile;
  std::string stockWord;             // what the stock listing is filtered by
  std::string listFile;              // --list, as given
  std::optional<std::string> lines;  // --lines
  ListReading list;                  // how the list is read, --lines among it
  // --home-country as its code in capitals; none for the locale's.
  std::optional<std::string> homeCountry;
  bool keepEmptyLines = false;  // --keep-empty-lines
  bool dryRun = false;
  bool columnsGiven = false;  // a list on a stock fills its columns unless --columns is given
  LabelJob job;
  // A printer value given to --printer (cups:office), put in place of LPT1's for the run and
  // named by messages; empty when a name LPT1 to LPT3 was given.
  std::string printerValue;
  PageOptions pages;
  std::optional<std::string> output;  // a PDF file in place of the printer
  TextChoice text;                    // --font, --font-size, --align, --valign
  // What --output writes, by its extension, and at what resolution; why it is refused (a kind
  // of file that is not written), told once a file the job reads is known not to be it.
  PageFormat outputFormat = PageFormat::Pdf;
  int dpi = DefaultDpi;
  std::string outputRefusal;
  std::optional<PreviewRequest> preview;  // the page to draw in the terminal, in place of printing
  bool wait = false;                      // until the queue reports the job printed
  std::string refusal;
  bool suggestHelp = false;  // a mistake in the form of the command, not in a value
};
BatchRequest checkBatchOptions(const CommandLineOptions& options);

std::string usageText();
std::string versionText();

}  // namespace vt
