#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/label_stock.h"

namespace vt {

class PageRenderer;

// Printer status byte in the PC convention.
namespace PrinterStatus {
constexpr uint8_t NotBusy = 0x80;
constexpr uint8_t OutOfPaper = 0x20;
constexpr uint8_t Selected = 0x10;
constexpr uint8_t IoError = 0x08;
}  // namespace PrinterStatus

// The printer text's line ends: every line of a label but the last ends with LineEnd, the
// last with LabelEnd, whose extra line feed leaves one empty printer line below the label.
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view LabelEnd = "\n\r\n";

// What a printer can print.
enum class PrinterInput {
  Text,         // the plain text of a raw printer only (a file target)
  TextOrPages,  // plain text, or pages once a label stock is set (a device, a raw queue)
  Pages,        // pages only (a queue with a driver, an IPP printer, a PDF file)
};

// What one job sends: the plain printer text, or a PDF of pages of one size.
struct JobFormat {
  enum class Kind { Text, Pdf };
  Kind kind = Kind::Text;
  PaperSize page;  // for a PDF: the job's media, the stock's page size
};

// Told, while a job handed to a queue is waited for, what the job is doing ("job 12
// processing").
using JobProgress = std::function<void(std::string_view state)>;

// One printer target behind a name LPT1 to LPT3. Results are file result codes, 0 for
// success. present() and status() ask afresh on every call.
class PrinterTarget {
 public:
  virtual ~PrinterTarget() = default;
  // Whether the name counts as an installed printer.
  virtual bool present() = 0;
  virtual uint8_t status() = 0;
  virtual PrinterInput input() { return PrinterInput::TextOrPages; }
  // The paper a job without a label stock is laid out on, where the printer takes pages.
  virtual PaperSize defaultPaper() { return LetterPaper; }
  virtual int open(const JobFormat& format) = 0;
  // Printer text: one complete printer line, its line end included, or a PDF's next bytes.
  // A target may gather them into blocks of at most 64 KiB before they leave.
  virtual int write(std::string_view bytes) = 0;
  // Sends what is left and releases the target.
  virtual int close() = 0;
  // Releases the target after a failed step without sending anything more; a CUPS job is
  // cancelled. Does nothing when nothing is open.
  virtual void abandon() = 0;
  // The server's or the system's own words about the last failure, where it gave any.
  virtual std::string failureDetail() { return {}; }
  // Why present() said no, where the target knows (a module that cannot be loaded, an
  // address that is no printer's); empty otherwise.
  virtual std::string absenceReason() { return {}; }
  // After a close() that succeeded: waits until the printer reports the job printed. 0 then;
  // else a result code, with failureDetail() saying why (a queue that cancelled, aborted,
  // held or stopped the job). A job given up on that could still print is cancelled. An
  // ending signal stops the wait too, and ends the program once the target is released
  // (abandon(), or its end). A target that writes to the printer itself has nothing to wait
  // for.
  virtual int waitForCompletion(const JobProgress& /*progress*/) { return 0; }
};

// What the environment says of one printer beside its target, as written.
struct PrinterSettings {
  std::string stock;   // the label stock's name, empty for none
  std::string offset;  // "x,y" in mm (or with in or pt), empty for none
};

class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  // The target behind printer number 0 to 2, or nullptr when the name reaches nothing.
  virtual PrinterTarget* target(int port) = 0;
  virtual PrinterSettings settings(int /*port*/) { return {}; }
  // Why a printer that is named in the environment is not there, for the detail row or
  // standard error; empty when nothing is amiss.
  virtual std::string absenceReason(int /*port*/) { return {}; }
  // What makes a PDF of label pages, or nullptr (with absenceReason) when it cannot be had.
  virtual PageRenderer* renderer() { return nullptr; }
  // The label stocks of gLabels' template database where it is installed, with a warning
  // for every template file that could not be read.
  virtual std::vector<LabelStock> templateStocks(std::vector<std::string>& /*warnings*/) {
    return {};
  }
};

}  // namespace vt
