#pragma once

// Shared by the printer targets inside platform/.
#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

// Blocks of at most this size leave a file target or a CUPS job at once.
constexpr std::size_t PrinterBlockSize = 64 * 1024;

// Writes all bytes, going on after a partial write or a signal; returns 0 or the errno.
int writeAll(int fd, std::string_view bytes);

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

// Gathers printer lines into blocks of at most PrinterBlockSize bytes.
class BlockBuffer {
 public:
  BlockBuffer() { block_.reserve(PrinterBlockSize); }
  // Adds the bytes; calls send(block) first when they would overflow the block. Returns the
  // first nonzero result of send.
  template <typename Send>
  int add(std::string_view bytes, Send&& send) {
    while (!bytes.empty()) {
      if (block_.size() == PrinterBlockSize) {
        if (int result = flush(send)) return result;
      }
      const std::size_t room = PrinterBlockSize - block_.size();
      block_.append(bytes.substr(0, room));
      bytes.remove_prefix(std::min(room, bytes.size()));
    }
    return 0;
  }
  template <typename Send>
  int flush(Send&& send) {
    if (block_.empty()) return 0;
    const int result = send(std::string_view(block_));
    block_.clear();
    return result;
  }
  void discard() { block_.clear(); }

 private:
  std::string block_;
};

}  // namespace vt
