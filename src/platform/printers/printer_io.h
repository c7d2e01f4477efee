#pragma once

// Shared by the printer backends.
#include <signal.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

// Gathers printer lines into blocks of at most PrinterBlockSize bytes for a sink that
// returns 0 or a result code.
class BlockBuffer {
 public:
  using Sink = std::function<int(std::string_view block)>;
  explicit BlockBuffer(Sink sink) : sink_(std::move(sink)) { block_.reserve(PrinterBlockSize); }

  // Sends the block first when the bytes would overflow it; returns the sink's result.
  int add(std::string_view bytes);
  int flush();
  void discard() { block_.clear(); }

 private:
  Sink sink_;
  std::string block_;
};

}  // namespace vt
