#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/printer_port.h"

namespace vt::test {

// A printer that records what it receives; a test sets its answers and where it fails.
class MemoryPrinter : public PrinterTarget {
 public:
  bool isPresent = true;
  uint8_t statusByte = PrinterStatus::NotBusy | PrinterStatus::Selected;
  int openResult = 0;
  int closeResult = 0;
  int failingWrite = 0;  // the 1-based write that fails, 0 for none
  int writeFailure = 160;
  std::string detail;                   // failureDetail()
  int waitResult = 0;                   // what waitForCompletion returns
  std::vector<std::string> waitStates;  // what it tells while it waits
  PrinterInput takes = PrinterInput::TextOrPages;
  PaperSize paper = LetterPaper;

  JobFormat openedFormat;
  std::string received;
  int statusQueries = 0;
  int opens = 0;
  int writes = 0;
  int closes = 0;
  int abandons = 0;
  int waits = 0;

  bool present() override { return isPresent; }
  PrinterInput input() override { return takes; }
  PaperSize defaultPaper() override { return paper; }
  uint8_t status() override {
    ++statusQueries;
    return statusByte;
  }
  int open(const JobFormat& format) override {
    ++opens;
    openedFormat = format;
    return openResult;
  }
  int write(std::string_view bytes) override {
    if (++writes == failingWrite) return writeFailure;
    received.append(bytes);
    return 0;
  }
  int close() override {
    ++closes;
    return closeResult;
  }
  void abandon() override { ++abandons; }
  std::string failureDetail() override { return detail; }
  int waitForCompletion(const JobProgress& progress) override {
    ++waits;
    for (const std::string& state : waitStates)
      if (progress) progress(state);
    return waitResult;
  }
};

// A target that hands every call on to a printer the test keeps, so that a test can read
// what a one-off target received after the run has let it go.
class ForwardingPrinter : public PrinterTarget {
 public:
  explicit ForwardingPrinter(MemoryPrinter& to) : to_(to) {}
  bool present() override { return to_.present(); }
  uint8_t status() override { return to_.status(); }
  PrinterInput input() override { return to_.input(); }
  PaperSize defaultPaper() override { return to_.defaultPaper(); }
  int open(const JobFormat& format) override { return to_.open(format); }
  int write(std::string_view bytes) override { return to_.write(bytes); }
  int close() override { return to_.close(); }
  void abandon() override { to_.abandon(); }

 private:
  MemoryPrinter& to_;
};

// Printer ports whose targets a test puts in place; an empty place reaches nothing.
class MemoryPrinterPorts : public PrinterPorts {
 public:
  PrinterTarget* target(int port) override {
    if (port < 0 || port >= 3) return nullptr;
    return targets[static_cast<std::size_t>(port)];
  }
  std::string absenceReason(int port) override {
    if (port < 0 || port >= 3) return {};
    return absenceReasons[static_cast<std::size_t>(port)];
  }
  PrinterSettings settings(int port) override {
    if (port < 0 || port >= 3) return {};
    return printerSettings[static_cast<std::size_t>(port)];
  }
  PageRenderer* renderer() override { return pageRenderer; }
  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override {
    warnings.insert(warnings.end(), templateWarnings.begin(), templateWarnings.end());
    return templates;
  }
  std::array<PrinterTarget*, 3> targets{};
  std::array<std::string, 3> absenceReasons{};
  std::array<PrinterSettings, 3> printerSettings{};
  PageRenderer* pageRenderer = nullptr;
  std::vector<LabelStock> templates;  // what gLabels' template database would give
  std::vector<std::string> templateWarnings;
};

}  // namespace vt::test
