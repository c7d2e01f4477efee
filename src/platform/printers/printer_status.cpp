// SPDX-License-Identifier: MIT
// What printers report, as the PC status bits, and their failures as result codes.
#include "platform/printers/printer_status.h"

#include <cerrno>

#include "core/result_codes.h"
#include "platform/posix/file_errors.h"
#include "platform/posix/posix_files.h"

namespace vt {

namespace {

// "media-empty-error" and "media-empty-warning" both mean media-empty.
std::string_view reasonKeyword(std::string_view reason) {
  for (std::string_view suffix : {"-error", "-warning", "-report"}) {
    if (reason.ends_with(suffix)) return reason.substr(0, reason.size() - suffix.size());
  }
  return reason;
}

bool isPaperReason(std::string_view keyword) {
  return keyword == "media-empty" || keyword == "media-needed";
}

bool isOfflineReason(std::string_view keyword) {
  return keyword == "offline" || keyword == "paused" || keyword == "shutdown" ||
         keyword == "timed-out";
}

uint8_t applyReason(uint8_t status, std::string_view reason) {
  const std::string_view keyword = reasonKeyword(reason);
  if (isPaperReason(keyword)) return status | PrinterStatus::OutOfPaper;
  if (isOfflineReason(keyword)) return status & ~PrinterStatus::Selected;
  if (reason.ends_with("-error")) return status | PrinterStatus::IoError;
  return status;
}

}  // namespace

PrinterProbe fileTargetProbe(PrinterInput input, const std::string& path) {
  PrinterProbe probe;
  probe.present = true;
  probe.takeStatus(ReadyStatus);
  probe.input = input;
  probe.file = fileIdentityOf(path);
  return probe;
}

uint8_t parallelStatusToPc(int lpStatus) {
  // The status register inverts busy and acknowledge; the PC status byte has them upright.
  return static_cast<uint8_t>((lpStatus & 0xF8) ^ 0x48);
}

uint8_t usbStatusToPc(int portStatus) {
  // A USB printer has no busy line; bit 3 is "no error" there.
  return static_cast<uint8_t>(PrinterStatus::NotBusy | (portStatus & 0x30) | (~portStatus & 0x08));
}

DeviceDriver deviceDriverFor(unsigned majorNumber, std::string_view path) {
  constexpr unsigned ParallelMajor = 6;
  constexpr unsigned UsbMajor = 180;
  if (majorNumber == ParallelMajor) return DeviceDriver::Parallel;
  if (majorNumber == UsbMajor) return DeviceDriver::Usb;
  if (path.starts_with("/dev/usb/lp")) return DeviceDriver::Usb;
  if (path.starts_with("/dev/lp")) return DeviceDriver::Parallel;
  return DeviceDriver::Other;
}

uint8_t cupsStatusToPc(std::string_view state, std::string_view reasons,
                       std::string_view acceptingJobs) {
  constexpr std::string_view Stopped = "5";
  uint8_t status = ReadyStatus;
  if (state == Stopped || acceptingJobs == "false") status &= ~PrinterStatus::Selected;
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    status = applyReason(status, reasons.substr(0, comma));
    reasons = comma == std::string_view::npos ? std::string_view() : reasons.substr(comma + 1);
  }
  return status;
}

int deviceErrorCode(int error) {
  switch (error) {
    case ENOSPC:
      return Result::OutOfPaper;  // the printer drivers' "out of paper"
    case EIO:
    case EAGAIN:
    case EPIPE:
    case ETIMEDOUT:
      return Result::WriteFault;
    case ENOENT:  // a device path names a file like any other
    case ENOTDIR:
    case EMFILE:
    case ENFILE:
    case EACCES:
    case EPERM:
      return fileResultCode(error, false);
    default:
      return Result::GeneralFailure;
  }
}

int fileErrorCode(int error, bool directoryMissing) {
  // A printer that is not there is a general failure, not a drive that is not ready.
  if (error == ENXIO || error == ENODEV) return Result::GeneralFailure;
  return fileResultCode(error, directoryMissing);
}

}  // namespace vt
