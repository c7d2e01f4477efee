// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/printer_port.h"

namespace vt::test {

// A printer that records what it receives; a test sets its answers and where it fails.
class MemoryPrinter : public PrinterTarget {
 public:
  bool isPresent = true;
  uint8_t statusByte = PrinterStatus::NotBusy | PrinterStatus::Selected;
  std::string reason;  // why it is missing or not ready
  int openResult = 0;
  int closeResult = 0;
  int failingWrite = 0;  // the 1-based write that fails, 0 for none
  int writeFailure = 160;
  std::string detail;                   // the words of a failed step
  int waitResult = 0;                   // what waitForCompletion returns
  std::vector<std::string> waitStates;  // what it tells while it waits
  std::string leftBehindWords;          // what leftBehind() says after an abandon
  PrinterInput takes = PrinterInput::TextOrPages;
  PaperSize paper = LetterPaper;
  std::optional<FileIdentity> file;  // the file it writes into

  JobFormat openedFormat;
  std::string received;
  int probes = 0;
  int opens = 0;
  int writes = 0;
  int closes = 0;
  int abandons = 0;
  int waits = 0;

  PrinterProbe probe() override {
    ++probes;
    PrinterProbe probe;
    probe.present = isPresent;
    probe.takeStatus(statusByte);
    probe.input = takes;
    probe.paper = paper;
    probe.reason = reason;
    probe.file = file;
    return probe;
  }
  Status open(const JobFormat& format) override {
    ++opens;
    openedFormat = format;
    return step(openResult);
  }
  Status write(std::string_view bytes) override {
    if (++writes == failingWrite) return step(writeFailure);
    received.append(bytes);
    return {};
  }
  Status close() override {
    ++closes;
    return step(closeResult);
  }
  void abandon() override { ++abandons; }
  std::string leftBehind() const override { return abandons > 0 ? leftBehindWords : ""; }
  Status waitForCompletion(const JobProgress& progress) override {
    ++waits;
    for (const std::string& state : waitStates)
      if (progress) progress(state);
    return step(waitResult);
  }

 private:
  Status step(int code) const { return code == 0 ? Status() : Status(code, detail); }
};

// A target that hands every call on to a printer the test keeps, so that a test can read
// what a one-off target received after the run has let it go.
class ForwardingPrinter : public PrinterTarget {
 public:
  explicit ForwardingPrinter(MemoryPrinter& to) : to_(to) {}
  PrinterProbe probe() override { return to_.probe(); }
  Status open(const JobFormat& format) override { return to_.open(format); }
  Status write(std::string_view bytes) override { return to_.write(bytes); }
  Status close() override { return to_.close(); }
  void abandon() override { to_.abandon(); }
  std::string leftBehind() const override { return to_.leftBehind(); }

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
  std::array<PrinterSettings, 3> printerSettings{};
  PageRenderer* pageRenderer = nullptr;
  std::vector<LabelStock> templates;  // what gLabels' template database would give
  std::vector<std::string> templateWarnings;
};

}  // namespace vt::test
