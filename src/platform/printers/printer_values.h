// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "core/status.h"

namespace vt {

// What one of the names LPT1 to LPT3 reaches.
struct PrinterSetting {
  enum class Kind { None, Device, Cups, Ipp, Pdf, File, Socket };
  Kind kind = Kind::None;
  // Device, file or PDF path, CUPS queue ("" for the default destination), IPP address, or
  // what follows socket:// (HOST[:PORT], as written).
  std::string path;
  // A CUPS default taken in when the variable is unset counts only while CUPS names one.
  bool implicit = false;
  friend bool operator==(const PrinterSetting&, const PrinterSetting&) = default;
};

// A network printer that takes raw data on a TCP port: socket://HOST[:PORT].
constexpr std::string_view SocketPrefix = "socket://";
constexpr std::string_view DefaultSocketPort = "9100";
struct SocketAddress {
  std::string host;  // a name or a numeric address, an IPv6 one without its brackets
  std::string port;  // digits, 1 to 65535
  // HOST:PORT as messages name it, an IPv6 address in brackets.
  std::string text() const;
  friend bool operator==(const SocketAddress&, const SocketAddress&) = default;
};
// The address of what follows socket:// (HOST, HOST:PORT, [IPV6]:PORT), or why it is none.
Parsed<SocketAddress> parseSocketAddress(std::string_view afterPrefix);

// The target of printer number 1 to 3 from VELLOTAGGER_LPTn (nullptr when unset) and
// whether /dev/lp(n-1) exists.
PrinterSetting printerSettingFor(int number, const char* value, bool defaultDeviceExists);

// A printer variable and its value as messages name them: VELLOTAGGER_LPT1='lpt1'. Empty for
// an unset variable, which names nothing that could be mistyped.
std::string printerVariableLabel(int number, const char* value);
// A reason after the label of the value it is about; empty when there is no reason.
std::string labelledReason(const std::string& label, const std::string& reason);
// What is wrong with a device value that stat(2) failed on with `error`: a blank at an end, a
// kind of printer the program does not know, or no such device or file.
std::string missingDeviceReason(std::string_view value, int error);

}  // namespace vt
