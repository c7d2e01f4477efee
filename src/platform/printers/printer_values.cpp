// Printer values as the environment writes them: what they reach, and what messages call them.
#include "platform/printers/printer_values.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/label_job.h"

namespace vt {

namespace {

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
  if (text.starts_with("cups:")) return {Kind::Cups, std::string(text.substr(5))};
  if (text.starts_with("ipp://") || text.starts_with("ipps://")) return {Kind::Ipp, value};
  if (text.starts_with("pdf:")) {
    if (text.size() == 4) return {};
    return {Kind::Pdf, std::string(text.substr(4))};
  }
  if (text.starts_with("file:")) {
    if (text.size() == 5) return {};
    return {Kind::File, std::string(text.substr(5))};
  }
  return {Kind::Device, std::string(text)};
}

}  // namespace vt
