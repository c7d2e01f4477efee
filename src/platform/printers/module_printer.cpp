// SPDX-License-Identifier: MIT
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

  void setStopAsked(StopAsked stop) override {
    stop_ = stop;
    if (real_) real_->setStopAsked(std::move(stop));
  }
  // A module that cannot be loaded is the installation's fault, not the value's.
  PrinterProbe probe() override {
    if (!real()) {
      PrinterProbe absent;
      absent.input = PrinterInput::Pages;
      absent.reason = reason_;
      return absent;
    }
    PrinterProbe probe = real_->probe();
    // A printer's word on its state needs no name of the value before it.
    if (!probe.stateReason) probe.reason = labelledReason(label_, probe.reason);
    return probe;
  }
  Status open(const JobFormat& format) override {
    if (!real()) return {Result::GeneralFailure, reason_};
    // Pages that cannot be drawn fail before a job is made.
    if (std::string problem =
            format.kind == JobFormat::Kind::Pdf ? modules_->pagesProblem() : std::string();
        !problem.empty())
      return {Result::GeneralFailure, std::move(problem)};
    return real_->open(format);
  }
  // Nothing was opened without the printer.
  Status write(std::string_view bytes) override {
    return real_ ? real_->write(bytes) : Status(Result::NotOpen);
  }
  Status close() override { return real_ ? real_->close() : Status(Result::NotOpen); }
  void abandon() override {
    if (real_) real_->abandon();
  }
  std::string leftBehind() const override { return real_ ? real_->leftBehind() : ""; }
  Status waitForCompletion(const JobProgress& progress) override {
    return real_ ? real_->waitForCompletion(progress) : Status();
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
    if (real_) real_->setStopAsked(stop_);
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
  StopAsked stop_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makeModulePrinter(std::shared_ptr<PrinterModules> modules,
                                                 PrinterSetting setting, std::string label) {
  return std::make_unique<LazyModulePrinter>(std::move(modules), std::move(setting),
                                             std::move(label));
}

}  // namespace vt
