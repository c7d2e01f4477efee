// SPDX-License-Identifier: MIT
#include "platform/printers/printer_io.h"

#include <algorithm>

namespace vt {

// Gathers output in one block for the sink, cutting raw bytes wherever the block fills but text
// after a whole row if it can. A full block waits for more bytes, so the last one needs flush().
// The guard swaps the process's SIGPIPE action for its lifetime.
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

int BlockBuffer::addLine(std::string_view line) {
  if (line.size() > PrinterBlockSize - block_.size()) {
    // With 65000 bytes held and rows ending at 60000, a 600-byte line sends 60000 and joins the
    // 5000 left.
    if (int result = sendRows()) return result;
    if (line.size() > PrinterBlockSize - block_.size()) return add(line);
  }
  block_.append(line);
  if (line.ends_with(LabelEnd)) rowsEnd_ = block_.size();
  return 0;
}

int BlockBuffer::flush() {
  if (block_.empty()) return 0;
  const int result = sink_(block_);
  // Dropped even when the sink failed, so no block is sent twice.
  discard();
  return result;
}

int BlockBuffer::sendRows() {
  const std::size_t whole = rowsEnd_ > 0 ? rowsEnd_ : block_.size();
  const int result = sink_(std::string_view(block_).substr(0, whole));
  block_.erase(0, whole);
  rowsEnd_ = 0;
  return result;
}

SigpipeIgnored::SigpipeIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_);
}

SigpipeIgnored::~SigpipeIgnored() {
  // Overlapping guards must end in reverse order to bring back the first action.
  sigaction(SIGPIPE, &previous_, nullptr);
}

}  // namespace vt
