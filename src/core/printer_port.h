// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_identity.h"
#include "core/label_stock.h"
#include "core/status.h"

namespace vt {

class PageRenderer;

// Printer status byte in the PC convention, as the devices and queues report theirs.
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
  // What the job is, for a target that names a new file after it: "labels" or "test".
  std::string_view name = "labels";
};

// Told, while a job handed to a queue is waited for, what the job is doing ("job 12
// processing").
using JobProgress = std::function<void(std::string_view state)>;

// Asked every so often while a step waits on a printer or its server (a CUPS check, a job's
// creation, the answer to a document): true gives the wait up. Esc does so on the full screen.
using StopAsked = std::function<bool()>;

// What a printer check needs to know of a printer, asked of it once.
struct PrinterProbe {
  bool present = false;  // the name counts as an installed printer
  bool ready = false;    // not busy, selected and without an I/O error
  bool outOfPaper = false;
  PrinterInput input = PrinterInput::TextOrPages;
  // The paper a job without a label stock is laid out on, where the printer takes pages.
  PaperSize paper = LetterPaper;
  // The papers the printer takes, where it lists them (a queue's or an IPP printer's
  // media-supported); empty where it names none.
  std::vector<PaperSize> papers;
  // The printer's own name for messages (a CUPS queue's); empty for LPTn's.
  std::string name;
  // Why the printer is missing or not ready, where the target knows (a module that cannot be
  // loaded, an address that is no printer's, a value that names no device, a queue's state
  // message, a server that cannot be reached); empty otherwise.
  std::string reason;
  // The reason is the printer's or its server's word on its state ("Paused", "connection
  // refused by 10.0.0.5:631"), not about the value that names it.
  bool stateReason = false;
  // The file on this machine that a job writes into, where one is there already that gives
  // back what is written (a regular file or a FIFO): a file: target's, a path written
  // directly, a PDF file's. None for a queue, a device, or a file not made yet.
  std::optional<FileIdentity> file;

  // Readiness and paper from a status byte in the PC convention.
  void takeStatus(uint8_t status) {
    ready = (status & PrinterStatus::NotBusy) && (status & PrinterStatus::Selected) &&
            !(status & PrinterStatus::IoError);
    outOfPaper = status & PrinterStatus::OutOfPaper;
  }
};

// One printer target behind a name LPT1 to LPT3. A failed step's status carries its result
// code and the server's or the system's own words about it, where it gave any.
class PrinterTarget {
 public:
  virtual ~PrinterTarget() = default;
  // From here on a step that waits on the other side asks `stop` every so often, and fails
  // once it says yes; an empty one is never asked. A target that never waits long on the
  // other side has nothing to ask.
  virtual void setStopAsked(StopAsked /*stop*/) {}
  // Asks the printer afresh.
  virtual PrinterProbe probe() = 0;
  virtual Status open(const JobFormat& format) = 0;
  // Printer text: one complete printer line, its line end included, or a PDF's next bytes.
  // A target may gather them into blocks of at most 64 KiB before they leave; text leaves in
  // whole rows of labels (a row's last line ends with LabelEnd), so that a job broken off has
  // never sent part of a row.
  virtual Status write(std::string_view bytes) = 0;
  // Sends what is left and releases the target.
  virtual Status close() = 0;
  // Releases the target after a failed step without sending anything more; a CUPS job is
  // cancelled. Does nothing when nothing is open.
  virtual void abandon() = 0;
  // After abandon(): a job it could not take back from the printer, in words ("job 12 could
  // not be cancelled (...) and may still print"); empty when it left nothing behind.
  virtual std::string leftBehind() const { return {}; }
  // After a close() that succeeded: waits until the printer reports the job printed. Ok then;
  // else why not (a queue that cancelled, aborted, held or stopped the job). A job given up on
  // that could still print is cancelled. An ending signal stops the wait too, and ends the
  // program once the target is released (abandon(), or its end). A target that writes to the
  // printer itself has nothing to wait for.
  virtual Status waitForCompletion(const JobProgress& /*progress*/) { return {}; }
};

// What the environment says of one printer beside its target, as written.
struct PrinterSettings {
  std::string stock;   // the label stock's name, empty for none
  std::string offset;  // "x,y" in mm (or with in or pt), empty for none
  // Whether a stock's paper must be one the printer lists, where it lists any.
  bool paperCheck = true;
  // The encoding of the printer text, by the name iconv knows; empty for code page 437.
  std::string codePage = {};
  // How the lines are set on pages, as written: a font name, left or center, top or middle;
  // empty for the default.
  std::string font = {};
  std::string align = {};
  std::string valign = {};
};

class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  // The target behind printer number 0 to 2, or nullptr when the name reaches nothing.
  virtual PrinterTarget* target(int printer) = 0;
  virtual PrinterSettings settings(int /*printer*/) { return {}; }
  // What makes a PDF of label pages, or nullptr when it cannot be had.
  virtual PageRenderer* renderer() { return nullptr; }
  // The label stocks of gLabels' template database where it is installed, with a warning
  // for every template file that could not be read.
  virtual std::vector<LabelStock> templateStocks(std::vector<std::string>& /*warnings*/) {
    return {};
  }
};

}  // namespace vt
