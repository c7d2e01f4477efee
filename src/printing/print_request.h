// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "core/page_output.h"
#include "core/printer_port.h"
#include "printing/label_source.h"

namespace vt {

// The label columns a sheet or a list fills, both from 1.
struct SheetLayout {
  int columnCount = 1;
  int startColumn = 1;
};

// How the lines are set on pages, in place of the printer's own settings where given.
struct TextChoice {
  std::optional<std::string> font;
  std::optional<double> size;  // in points, in place of the largest that fits
  std::optional<LineAlign> align;
  std::optional<BlockAlign> valign;
};

// One job, as either front end asks for it.
struct PrintRequest {
  LabelSource& labels;      // what to print
  SheetLayout layout = {};  // where on the sheet; the test label stands alone and has none
  // On a stock, the labels fill its columns from the start column on, in place of the
  // layout's column count: a list whose columns were not given.
  bool fillStockColumns = false;
  int printer = 0;                        // 0 to 2, for LPT1 to LPT3
  std::optional<std::string> stock = {};  // in place of the printer's own
  int startLabel = 1;                     // the first label of a partly used first sheet
  std::string startLabelAsGiven = {};     // for messages, as written
  PrinterTarget* output = nullptr;        // a PDF file in the place of the printer's own target
  PageRenderer* renderer = nullptr;       // what draws the output's pages, if not the PDF's
  bool wait = false;                      // until the queue reports the job printed
  TextChoice text = {};
};

}  // namespace vt
