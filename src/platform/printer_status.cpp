// The pure parts of the printer targets: naming, status conversions and error codes.
#include <cerrno>
#include <cstring>
#include <string>

#include "core/label_job.h"
#include "core/result_codes.h"
#include "platform/file_errors.h"
#include "platform/printer_targets.h"

namespace vt {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "media-empty-error" and "media-empty-warning" both mean media-empty.
std::string_view reasonKeyword(std::string_view reason) {
  for (std::string_view suffix : {"-error", "-warning", "-report"}) {
    if (endsWith(reason, suffix)) return reason.substr(0, reason.size() - suffix.size());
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
  if (endsWith(reason, "-error")) return status | PrinterStatus::IoError;
  return status;
}

// The values a printer variable may have, for a message about one that is none of them.
constexpr std::string_view KnownValues =
    "printer values are a device path, file:PATH, pdf:PATH, cups:QUEUE, ipp://... or ipps://...";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isKindCharacter(char c) {
  return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The "kind:" a value begins with, written as a URI's scheme is; empty when it has none.
std::string_view kindOf(std::string_view value) {
  if (value.empty() || !isAsciiLetter(value.front())) return {};
  std::size_t end = 1;
  while (end < value.size() && isKindCharacter(value[end])) ++end;
  return end < value.size() && value[end] == ':' ? value.substr(0, end + 1) : std::string_view();
}

bool isKnownKind(std::string_view kind) {
  std::string lower(kind);
  for (char& c : lower) c = lowerCaseLetter(c);
  for (std::string_view known : {"cups:", "ipp:", "ipps:", "pdf:", "file:"})
    if (lower == known) return true;
  return false;
}

std::string kindReason(std::string_view kind) {
  // Only an IPP kind written without its slashes gets here in the right case.
  if (kind == "ipp:" || kind == "ipps:")
    return "an IPP printer's address is ipp://HOST[:PORT]/PATH or ipps://...";
  std::string reason = "unknown kind '" + std::string(kind) + "'; " + std::string(KnownValues);
  if (isKnownKind(kind)) reason += " (case matters)";
  return reason;
}

}  // namespace

std::string printerVariableLabel(int number, const char* value) {
  if (value == nullptr) return {};
  return "VELLOTAGGER_LPT" + std::to_string(number) + "='" + value + "'";
}

std::string labelledReason(const std::string& label, const std::string& reason) {
  if (reason.empty() || label.empty()) return reason;
  return label + ": " + reason;
}

std::string missingDeviceReason(std::string_view value, int error) {
  // A blank is part of the name, so " file:/tmp/x" is a device path like any other.
  if (!value.empty() && isBlank(value.front()))
    return "the value begins with a blank, and no device or file has that name";
  if (!value.empty() && isBlank(value.back()))
    return "the value ends with a blank, and no device or file has that name";
  if (const std::string_view kind = kindOf(value); !kind.empty()) return kindReason(kind);
  if (error == ENOENT || error == ENOTDIR) return "no such device or file";
  return std::strerror(error);
}

PrinterSetting printerSettingFor(int number, const char* value, bool defaultDeviceExists) {
  using Kind = PrinterSetting::Kind;
  if (value == nullptr) {
    if (defaultDeviceExists) return {Kind::Device, "/dev/lp" + std::to_string(number - 1)};
    if (number == 1) return {Kind::Cups, "", true};
    return {};
  }
  const std::string_view text = value;
  if (text.empty()) return {};
  if (startsWith(text, "cups:")) return {Kind::Cups, std::string(text.substr(5))};
  if (startsWith(text, "ipp://") || startsWith(text, "ipps://")) return {Kind::Ipp, value};
  if (startsWith(text, "pdf:")) {
    if (text.size() == 4) return {};
    return {Kind::Pdf, std::string(text.substr(4))};
  }
  if (startsWith(text, "file:")) {
    if (text.size() == 5) return {};
    return {Kind::File, std::string(text.substr(5))};
  }
  return {Kind::Device, std::string(text)};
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
  if (startsWith(path, "/dev/usb/lp")) return DeviceDriver::Usb;
  if (startsWith(path, "/dev/lp")) return DeviceDriver::Parallel;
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
