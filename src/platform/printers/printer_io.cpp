#include "platform/printers/printer_io.h"

#include <algorithm>

namespace vt {

int BlockBuffer::add(std::string_view bytes) {
  while (!bytes.empty()) {
    if (block_.size() == PrinterBlockSize) {
      if (int result = flush()) return result;
    }
    const std::size_t taken = std::min(PrinterBlockSize - block_.size(), bytes.size());
    block_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
  }
  return 0;
}

int BlockBuffer::flush() {
  if (block_.empty()) return 0;
  const int result = sink_(block_);
  block_.clear();
  return result;
}

SigpipeIgnored::SigpipeIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_);
}

SigpipeIgnored::~SigpipeIgnored() {
  sigaction(SIGPIPE, &previous_, nullptr);
}

}  // namespace vt
