// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "core/label_stock.h"
#include "core/printer_port.h"
#include "core/status.h"
#include "core/text_encoding.h"
#include "printing/page_layout.h"
#include "printing/plan_problems.h"
#include "printing/print_request.h"

namespace vt {

// How a job reaches its printer: PDF pages on a label stock, or the plain printer text. A
// printer with a stock gets pages, and so does one that takes nothing but pages (on the
// default stock of its paper); any other gets the text.
struct PrintPlan {
  bool pages = false;
  LabelStock stock;
  PageOffset offset;
  SheetFill fill;
  TextEncoder encoder;  // of the printer text
  TextStyle text;
  std::optional<double> fontSize;  // set for the job, in place of the largest that fits
};

// The values of the align and valign settings: left or center, top or middle.
std::optional<LineAlign> parseLineAlign(std::string_view text);
std::optional<BlockAlign> parseBlockAlign(std::string_view text);

// The plan of a job on the printer that answered the probe, with the printer's settings; or
// why the job cannot be printed as asked (a printer that writes into the labels' own file, a
// stock, an offset or the printer text's code page that cannot be had).
Expected<PrintPlan, PlanProblem> planJob(PrinterPorts& printers, const PrinterProbe& probe,
                                         const PrintRequest& request);

}  // namespace vt
