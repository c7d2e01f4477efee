// The printers of the printing module behind a stand-in that loads the module on first use.
#include <utility>

#include "core/result_codes.h"
#include "platform/printers/printer_modules.h"
#include "platform/printers/printer_targets.h"

namespace vt {

namespace {

class LazyModulePrinter : public PrinterTarget {
 public:
  LazyModulePrinter(std::shared_ptr<PrinterModules> modules, PrinterSetting setting,
                    std::string label)
      : modules_(std::move(modules)), setting_(std::move(setting)), label_(std::move(label)) {}

  bool present() override { return real() && real_->present(); }
  uint8_t status() override { return real() ? real_->status() : 0; }
  PrinterInput input() override { return real() ? real_->input() : PrinterInput::Pages; }
  PaperSize defaultPaper() override { return real() ? real_->defaultPaper() : LetterPaper; }
  int open(const JobFormat& format) override {
    if (!real()) return Result::GeneralFailure;
    // Pages that cannot be drawn fail before a job is made.
    openFailure_ = format.kind == JobFormat::Kind::Pdf ? modules_->pagesProblem() : std::string();
    if (!openFailure_.empty()) return Result::GeneralFailure;
    return real_->open(format);
  }
  // Nothing was opened without the printer.
  int write(std::string_view bytes) override {
    return real_ ? real_->write(bytes) : Result::NotOpen;
  }
  int close() override { return real_ ? real_->close() : Result::NotOpen; }
  void abandon() override {
    if (real_) real_->abandon();
  }
  std::string failureDetail() override {
    if (!openFailure_.empty()) return openFailure_;
    return real_ ? real_->failureDetail() : reason_;
  }
  int waitForCompletion(const JobProgress& progress) override {
    return real_ ? real_->waitForCompletion(progress) : 0;
  }
  // A module that cannot be loaded is the installation's fault, not the value's.
  std::string absenceReason() override {
    return real() ? labelledReason(label_, real_->absenceReason()) : reason_;
  }

 private:
  PrinterTarget* real() {
    if (real_ || !reason_.empty()) return real_.get();
    if (setting_.kind == PrinterSetting::Kind::Pdf) {
      // A PDF file needs only the pages, not CUPS.
      PagesModule* pages = modules_->pages(reason_);
      if (pages) real_ = pages->pdfFile(setting_.path);
    } else if (PrintingModule* module = modules_->printing(reason_)) {
      real_ = make(*module);
    }
    if (!real_ && reason_.empty()) reason_ = "this kind of printer is not available";
    return real_.get();
  }
  std::unique_ptr<PrinterTarget> make(PrintingModule& module) const {
    switch (setting_.kind) {
      case PrinterSetting::Kind::Cups:
        return module.cupsPrinter(setting_.path, setting_.implicit);
      case PrinterSetting::Kind::Ipp:
        return module.ippPrinter(setting_.path);
      default:
        return nullptr;
    }
  }

  std::shared_ptr<PrinterModules> modules_;
  PrinterSetting setting_;
  std::string label_;
  std::unique_ptr<PrinterTarget> real_;
  std::string reason_;
  std::string openFailure_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makeModulePrinter(std::shared_ptr<PrinterModules> modules,
                                                 PrinterSetting setting, std::string label) {
  return std::make_unique<LazyModulePrinter>(std::move(modules), std::move(setting),
                                             std::move(label));
}

}  // namespace vt
