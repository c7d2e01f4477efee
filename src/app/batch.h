// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_pages.h"
#include "app/batch_preview.h"
#include "app/command_line.h"
#include "app/progress_line.h"
#include "core/file_identity.h"
#include "core/list_bytes.h"
#include "core/printer_port.h"
#include "core/text_file.h"

namespace vt {

// --help or --version could not write its text (standard output full or closed): the
// program failed at what it was asked, as the GNU tools report it.
constexpr int ExitOutputFailed = 1;
// Standard output's reader stopped reading (`--stocks | head`): no failure worth a message,
// and the status a shell gives a command that SIGPIPE ends, 128 + 13.
constexpr int ExitReaderGone = 141;
constexpr int ExitFileError = 3;
constexpr int ExitPrinterCheckFailed = 4;
constexpr int ExitPrintFailed = 5;

// What a run without the full screen works with.
struct BatchParts {
  PrinterPorts& printers;
  FileLayer& files;
  std::ostream& out;
  std::ostream& errors;
  bool errorsOnTerminal = false;
  MillisClock clock;
  PdfFileMaker pdfFile = {};  // the target of --output
  // Standard input, for a list named "-", opened only for one.
  std::function<std::unique_ptr<ListBytes>()> standardInput = {};
  // Whether writing the second file would replace the first (namesSameFile).
  std::function<bool(const std::string&, const std::string&)> sameFile = {};
  // The text of --settings, and what makes the text of --printers.
  std::string settingsListing = {};
  std::function<std::string()> printerListing = {};
  // The file a name leads to (fileIdentityOf), for a printer that would write into the file
  // the job reads.
  std::function<std::optional<FileIdentity>(const std::string&)> fileIdentity = {};
  // --output's file or files by their kind, in place of pdfFile's PDF; a job's preview.
  PageFileMaker pageFile = {};
  PreviewMaker preview = {};
  bool outputIsTerminal = false;  // standard output
  // What printer number 0 to 2 leads to, as its value is written (cups:office), for messages.
  std::function<std::string(int printer)> printerValue = {};
  // The locale that gives address blocks their home country (Environment::addressLocale).
  std::string addressLocale = {};
  // The locale whose character set standard output is shown in (Environment::textLocale).
  std::string textLocale = {};
};

// --help, --version, --settings, --printers, --print, --list, --test and --stocks; returns the
// exit code.
int runBatch(const CommandLineOptions& options, BatchParts& parts);

// The messages the commands share: a failed file or printer step, and standard output that
// could not be written.
void reportIoError(std::ostream& errors, std::string_view subject, int code);
// "1 line", "3 lines".
std::string counted(int64_t count, const std::string& thing);
// "4", "4 and 17", "4, 17 and 230"; when count is more than the numbers given, "4, 17 and 3
// more".
std::string numbersNamed(const std::vector<int64_t>& numbers, int64_t count);
// That the run cut lines longer than a label's, and where.
void warnCutLines(std::ostream& errors, std::string_view subject, int64_t count,
                  const std::string& where);
// A write to standard output that failed, with the system's reason (errno) where it gave
// one; returns ExitOutputFailed, or quietly ExitReaderGone when the reader went away.
int reportOutputFailure(std::ostream& errors, int error);

}  // namespace vt
