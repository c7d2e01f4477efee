// SPDX-License-Identifier: MIT
#include "platform/printers/pdf/pdf_file_printer.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "core/label_stock.h"
#include "core/result_codes.h"
#include "platform/posix/replace_file.h"
#include "platform/printers/pdf/default_paper.h"
#include "platform/printers/printer_io.h"
#include "platform/printers/printer_status.h"

namespace vt {

namespace {

// A new file's name for a job at `when`, without its extension: the job's name, the date and
// the time of day, local time ("labels-2027-01-01-153012").
std::string jobFileStem(std::string_view job, std::time_t when) {
  struct tm local {};
  ::localtime_r(&when, &local);
  char stamp[32];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  return std::string(job) + "-" + std::string(stamp, length);
}

// The PDF is written as a message file is saved: a failed job leaves the old file as it was.
class PdfFilePrinter : public PrinterTarget {
 public:
  PdfFilePrinter(std::string path, PaperChoice paper, StallLimit limit)
      : path_(std::move(path)), paper_(std::move(paper)), file_(limit) {}
  ~PdfFilePrinter() override { abandon(); }

  PrinterProbe probe() override {
    PrinterProbe probe = fileTargetProbe(PrinterInput::Pages, path_);
    probe.paper = defaultPaper(paper_.paperSize, paper_.paperLocale);
    struct stat folder {};
    if (isFolder() && (::stat(path_.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))) {
      probe.ready = false;
      probe.reason = "no such folder";
    }
    return probe;
  }

  Status open(const JobFormat& format) override {
    abandon();
    if (format.kind != JobFormat::Kind::Pdf) return Result::GeneralFailure;
    const int code =
        isFolder() ? file_.beginNew(path_, jobFileStem(format.name, std::time(nullptr)), "pdf")
                   : file_.begin(path_);
    if (code) return refused(code);
    sigpipe_.emplace();
    return Result::Ok;
  }

  Status write(std::string_view bytes) override {
    if (!file_.isOpen()) return Result::NotOpen;
    // Asked to end: the job is given up, so the caller removes what was written and the
    // program ends once the hold is let go.
    if (file_.endingSignalWaiting()) return Result::WriteFault;
    return buffer_.add(bytes);
  }

  Status close() override {
    if (!file_.isOpen()) return Result::NotOpen;
    int result = buffer_.flush();
    if (result == Result::Ok) result = file_.commit();
    abandon();
    return refused(result);
  }

  void abandon() override {
    file_.cancel();
    buffer_.discard();
    sigpipe_.reset();
  }

 private:
  // pdf:DIR/: a new file there for each job.
  bool isFolder() const { return path_.ends_with('/'); }
  // A step's code, with why the file was refused where it was: another user's name in a
  // shared folder.
  Status refused(int code) const {
    return code == Result::Ok ? Status() : Status(code, file_.failureDetail());
  }
  // A FIFO or a device that takes nothing for the stall limit is a stalled printer, as a
  // file: target's is.
  int sendBlock(std::string_view block) {
    const int code = file_.write(block);
    return code == Result::NotReady ? Result::WriteFault : code;
  }

  std::string path_;
  PaperChoice paper_;
  FileReplacement file_;
  BlockBuffer buffer_{[this](std::string_view block) { return sendBlock(block); }};
  // A FIFO whose reader goes away fails the job rather than ending the program.
  std::optional<SigpipeIgnored> sigpipe_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makePdfFilePrinter(std::string path, PaperChoice paper,
                                                  StallLimit limit) {
  return std::make_unique<PdfFilePrinter>(std::move(path), std::move(paper), limit);
}

}  // namespace vt
