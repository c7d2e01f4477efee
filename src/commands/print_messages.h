// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "core/missing_characters.h"
#include "printing/label_source.h"
#include "printing/plan_problems.h"
#include "printing/printer_check.h"

namespace vt {

// The words of the full screen for a print job's problems, which a script's messages share
// where they fit it too.

// The out-of-paper texts of the test label and of the other jobs.
constexpr std::string_view TestOutOfPaperText = "Printer is out of labels.";
constexpr std::string_view SheetOutOfPaperText = "Printer is out of labels or papers.";
constexpr std::string_view PrintCancelledText = "Printing cancelled.";

// The message of a failed printer check.
std::string_view checkFailureText(CheckFailure failure, JobKind kind);
// What follows it: why the printer is missing or not ready, where its target knows; for a
// printer that is not there and says nothing, which variable sets one up. It fits the detail
// row.
std::string checkFailureDetail(const PrinterProbe& probe, int printer);

// What a job's printer could not print as itself, for a warning: how many characters, and the
// first of them by code with the character beside it where it shows ("3 characters that cp850
// lacks printed as "?": U+0141 Ł, U+20AC €"). codePage is the printer text's, empty for
// pages. With cp437, the text is in code page 437 as the full screen shows text.
// "the font 'X' is not installed; the pages use Y in its place".
std::string fontReplacedText(std::string_view asked, std::string_view used);

std::string missingCharactersText(const MissingCharacters& missing, std::string_view codePage,
                                  bool cp437 = false);

// A refusal on the message row and the detail row beneath it.
struct StatusRows {
  std::string message;
  std::string detail;
};
StatusRows planProblemRows(const PlanProblem& problem);

}  // namespace vt
