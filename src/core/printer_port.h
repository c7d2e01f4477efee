#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

// Printer status byte in the PC convention.
namespace PrinterStatus {
constexpr uint8_t NotBusy = 0x80;
constexpr uint8_t OutOfPaper = 0x20;
constexpr uint8_t Selected = 0x10;
constexpr uint8_t IoError = 0x08;
}  // namespace PrinterStatus

// One printer target behind a name LPT1 to LPT3. Results are file result codes, 0 for
// success. present() and status() ask afresh on every call.
class PrinterTarget {
 public:
  virtual ~PrinterTarget() = default;
  // Whether the name counts as an installed printer.
  virtual bool present() = 0;
  virtual uint8_t status() = 0;
  virtual int open() = 0;
  // One complete printer line, its line end included. A target may gather lines into
  // blocks of at most 64 KiB before they leave.
  virtual int write(std::string_view bytes) = 0;
  // Sends what is left and releases the target.
  virtual int close() = 0;
  // Releases the target after a failed step without sending anything more; a CUPS job is
  // cancelled. Does nothing when nothing is open.
  virtual void abandon() = 0;
};

class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  // The target behind printer number 0 to 2, or nullptr when the name reaches nothing.
  virtual PrinterTarget* target(int port) = 0;
};

}  // namespace vt
