// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "printing/label_stocks.h"

namespace vt {

// Why a job cannot be printed as asked, with the values the front ends word it with, each in
// its own way. Printers are numbered 0 to 2, for LPT1 to LPT3.

// A stock's name or description that gives no stock that can be, in one sentence naming the
// value and what is allowed (a custom stock's fields, a template's geometry).
struct StockNotUsable {
  std::string reason;
  friend bool operator==(const StockNotUsable&, const StockNotUsable&) = default;
};

// The job's printer writes into the file its labels are read from (the list, or the message
// file), which would destroy it or be read back without end; output: the printer is the
// job's own PDF file in its place.
struct WritesIntoInput {
  int printer = 0;
  bool output = false;
  bool list = false;
  friend bool operator==(const WritesIntoInput&, const WritesIntoInput&) = default;
};

// A stock set for a file: printer, which takes only the plain text.
struct StockOnTextPrinter {
  int printer = 0;
  friend bool operator==(const StockOnTextPrinter&, const StockOnTextPrinter&) = default;
};

// A start label for a job that gets the plain text, which has none; textOnly: the printer
// takes nothing but the text, so a stock would not help.
struct StartLabelOnText {
  int printer = 0;
  bool textOnly = false;
  friend bool operator==(const StartLabelOnText&, const StartLabelOnText&) = default;
};

// The printer's offset setting, as written, is no offset.
struct BadOffset {
  int printer = 0;
  std::string value;
  friend bool operator==(const BadOffset&, const BadOffset&) = default;
};

// The printer's code page setting names no encoding the printer text can be put in: why, in
// words that quote it.
struct BadCodePage {
  int printer = 0;
  std::string reason;
  friend bool operator==(const BadCodePage&, const BadCodePage&) = default;
};

// A setting of where a printer's lines stand on pages ("align" or "valign"), as written, is
// none of the values it takes.
struct BadPlacement {
  int printer = 0;
  std::string setting;
  std::string value;
  friend bool operator==(const BadPlacement&, const BadPlacement&) = default;
};

// The printer's offset setting, given as written, moves a label's printable area off the
// page; the offsets that do not run from lowest to highest, in points.
struct OffsetOffPage {
  int printer = 0;
  std::string given;
  PageOffset lowest;
  PageOffset highest;
  friend bool operator==(const OffsetOffPage&, const OffsetOffPage&) = default;
};

// The job's label columns, firstColumn to lastColumn (from 1), are more than the stock has.
struct ColumnsOffStock {
  std::string stock;
  int stockColumns = 1;
  int firstColumn = 1;
  int lastColumn = 1;
  friend bool operator==(const ColumnsOffStock&, const ColumnsOffStock&) = default;
};

// The start label, as the user wrote it, leaves no label of the job's columns on the sheet;
// labels 1 to lastStart do.
struct StartLabelOffSheet {
  std::string startLabel;
  std::string stock;
  int stockColumns = 1;
  int stockRows = 1;
  int firstColumn = 1;
  int lastColumn = 1;
  int lastStart = 1;
  friend bool operator==(const StartLabelOffSheet&, const StartLabelOffSheet&) = default;
};

// The stock's paper is none of those the printer lists as the ones it takes; printerName is
// the printer's own (a CUPS queue's), empty where it has none but LPTn.
struct PaperNotTaken {
  int printer = 0;
  std::string printerName;
  std::vector<std::string> papers;  // the printer's, by name ("Letter"), each once
  std::string stock;
  std::string stockPaper;
  friend bool operator==(const PaperNotTaken&, const PaperNotTaken&) = default;
};

using PlanProblem = std::variant<UnknownStock, StockNotUsable, WritesIntoInput, StockOnTextPrinter,
                                 StartLabelOnText, BadOffset, OffsetOffPage, ColumnsOffStock,
                                 StartLabelOffSheet, PaperNotTaken, BadCodePage, BadPlacement>;

}  // namespace vt
