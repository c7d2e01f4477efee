// SPDX-License-Identifier: MIT
#pragma once

// Shared by the printer backends.
#include <signal.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/printer_port.h"

namespace vt {

// Blocks of at most this size leave a file target or a CUPS job at once.
constexpr std::size_t PrinterBlockSize = 64 * 1024;

// While a printer is open a reader that goes away gives EPIPE instead of ending the program.
class SigpipeIgnored {
 public:
  SigpipeIgnored();
  ~SigpipeIgnored();
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// Gathers bytes into blocks of at most PrinterBlockSize bytes for a sink that returns 0 or a
// result code.
class BlockBuffer {
 public:
  using Sink = std::function<int(std::string_view block)>;
  explicit BlockBuffer(Sink sink) : sink_(std::move(sink)) { block_.reserve(PrinterBlockSize); }

  // Bytes of a PDF: the block is sent whenever it is full; returns the sink's result.
  int add(std::string_view bytes);
  // One line of printer text. A block of text ends where a row of labels ends (a line that
  // ends with LabelEnd), the row begun staying for the next one, so that a job broken off has
  // sent whole rows; only a row longer than a block is split.
  int addLine(std::string_view line);
  int flush();
  void discard() {
    block_.clear();
    rowsEnd_ = 0;
  }

 private:
  // Sends the block's whole rows, or all of it when no row ends in it.
  int sendRows();

  Sink sink_;
  std::string block_;
  std::size_t rowsEnd_ = 0;  // where the block's last whole row ends
};

// What a printer written directly (a device, a network printer) gets, for a sink that returns
// 0 or a result code: the lines of one row of labels in one write as soon as the row is
// complete (a system call per printer line cost more than the bytes), so that a printer that
// fails stops the output at the end of the last row it took whole; pages as they come.
class RowBuffer {
 public:
  using Sink = std::function<int(std::string_view bytes)>;
  explicit RowBuffer(Sink sink) : sink_(std::move(sink)) {}

  void start(bool pages) {
    pages_ = pages;
    row_.clear();
  }
  int add(std::string_view bytes) {
    if (pages_) return sink_(bytes);
    row_.append(bytes);
    if (!row_.ends_with(LabelEnd) && row_.size() < PrinterBlockSize) return 0;
    return flush();
  }
  int flush() {
    const int result = row_.empty() ? 0 : sink_(row_);
    row_.clear();
    return result;
  }
  void discard() { row_.clear(); }

 private:
  Sink sink_;
  bool pages_ = false;
  std::string row_;
};

}  // namespace vt
