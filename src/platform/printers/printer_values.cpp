// SPDX-License-Identifier: MIT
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
    "printer values are a device path, file:PATH, pdf:PATH, pdf:DIR/, cups:QUEUE, "
    "socket://HOST[:PORT], ipp://... or ipps://...";

// What a socket:// value may be, for a message about one that is not.
constexpr std::string_view SocketForm =
    "a network printer's address is socket://HOST[:PORT], PORT from 1 to 65535 (9100 when left "
    "out), an IPv6 address in brackets ([::1]:9100)";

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
  // A kind starts with a letter, so a path such as /dev/lp0 has none.
  if (value.empty() || !isAsciiLetter(value.front())) return {};
  std::size_t end = 1;
  while (end < value.size() && isKindCharacter(value[end])) ++end;
  // The colon must follow the run of kind characters directly: "lpt:x" gives "lpt:", while "a/b:c"
  // stops at the slash and gives nothing.
  return end < value.size() && value[end] == ':' ? value.substr(0, end + 1) : std::string_view();
}

// Ignores case, so that kindReason can tell "PDF:" from a kind that does not exist and add its
// hint about case.
bool isKnownKind(std::string_view kind) {
  std::string lower(kind);
  for (char& c : lower) c = lowerCaseLetter(c);
  for (std::string_view known : {"cups:", "ipp:", "ipps:", "pdf:", "file:", "socket:"})
    if (lower == known) return true;
  return false;
}

std::string kindReason(std::string_view kind) {
  // Only an IPP kind written without its slashes gets here in the right case.
  if (kind == "ipp:" || kind == "ipps:")
    return "an IPP printer's address is ipp://HOST[:PORT]/PATH or ipps://...";
  // Here the slashes are missing, as in "socket:host", since printerSettingFor takes only values
  // that start with the whole of SocketPrefix.
  if (kind == "socket:") return std::string(SocketForm);
  std::string reason = "unknown kind '" + std::string(kind) + "'; " + std::string(KnownValues);
  if (isKnownKind(kind)) reason += " (case matters)";
  return reason;
}

Problem socketProblem(std::string_view what) {
  return {std::string(what) + "; " + std::string(SocketForm)};
}

bool isPortNumber(std::string_view port) {
  // Five digits at most keep the sum below 100000, so the int cannot overflow. Refusing a leading
  // zero also refuses port 0.
  if (port.empty() || port.size() > 5 || port.front() == '0') return false;
  int number = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  // Five digits can still be too many: 65535 passes and 65536 does not.
  return number <= 65535;
}

}  // namespace

std::string SocketAddress::text() const {
  // parseSocketAddress ends an unbracketed host at its first colon, so a host that holds one was
  // written in brackets and gets them back: "::1" and "9100" give "[::1]:9100".
  const bool ipv6 = host.find(':') != std::string::npos;
  return (ipv6 ? "[" + host + "]" : host) + ":" + port;
}

// Splits off the host, then eats the remainder from the front: an optional port first, and
// whatever is left after it is an error. The address is returned only when nothing remains.
Parsed<SocketAddress> parseSocketAddress(std::string_view text) {
  SocketAddress address;
  std::string_view rest;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return socketProblem("no ']' after the IPv6 address");
    address.host = std::string(text.substr(1, close - 1));
    rest = text.substr(close + 1);
  } else {
    // "printer:9101" gives the host "printer" and leaves ":9101"; without a colon or slash the
    // whole text is the host.
    const std::size_t end = text.find_first_of(":/");
    address.host = std::string(text.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : text.substr(end);
    // Must come before the check for an empty host, or "::1" would be reported as having no host.
    // With a slash present the second colon may belong to a path, as in "host:9100/a:b", which
    // gets the message about paths below.
    if (rest.starts_with(':') && rest.find(':', 1) != std::string_view::npos &&
        rest.find('/') == std::string_view::npos)
      return socketProblem("an IPv6 address without brackets");
  }
  if (address.host.empty()) return socketProblem("no host");
  for (char c : address.host)
    if (isBlank(c) || c == '@' || c == '?' || c == '#')
      return socketProblem("'" + std::string(1, c) + "' in the host");
  address.port = std::string(DefaultSocketPort);
  if (!rest.empty() && rest.front() == ':') {
    const std::size_t slash = rest.find('/');
    // Leaves out the colon and stops before a slash: in ":9100/x" the slash is at 5, so 4
    // characters are taken. Without a slash, npos as the length takes everything to the end.
    address.port = std::string(rest.substr(1, slash == std::string_view::npos ? slash : slash - 1));
    // A colon with nothing after it is refused here too; the default port stands only when there
    // is no colon.
    if (!isPortNumber(address.port)) return socketProblem("a bad port '" + address.port + "'");
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  if (!rest.empty()) {
    if (rest.front() == '/') return socketProblem("a path after the address");
    // Only text straight after a closing bracket gets here, as in "[::1]9100": an unbracketed host
    // ends at a colon or slash, and a port ends at a slash.
    return socketProblem("'" + std::string(rest) + "' after the IPv6 address");
  }
  return address;
}

std::string printerVariableLabel(int number, const char* value) {
  if (value == nullptr) return {};
  return "VELLOTAGGER_LPT" + std::to_string(number) + "='" + value + "'";
}

std::string labelledReason(const std::string& label, const std::string& reason) {
  // An empty reason means no problem, so it must stay empty and not become a bare label.
  if (reason.empty() || label.empty()) return reason;
  return label + ": " + reason;
}

std::string missingDeviceReason(std::string_view value, int error) {
  // A blank is part of the name, so " file:/tmp/x" is a device path like any other.
  if (!value.empty() && isBlank(value.front()))
    return "the value begins with a blank, and no device or file has that name";
  if (!value.empty() && isBlank(value.back()))
    return "the value ends with a blank, and no device or file has that name";
  // Looked at before the error, because a mistyped kind usually fails as a missing file and "no
  // such device or file" would hide the mistake.
  if (const std::string_view kind = kindOf(value); !kind.empty()) return kindReason(kind);
  if (error == ENOENT || error == ENOTDIR) return "no such device or file";
  return std::strerror(error);
}

// Prefixes are matched exactly, case included. What matches none becomes a device path, so a
// mistyped kind is not refused here but explained later by missingDeviceReason.
PrinterSetting printerSettingFor(int number, const char* value, bool defaultDeviceExists) {
  using Kind = PrinterSetting::Kind;
  if (value == nullptr) {
    if (defaultDeviceExists) return {Kind::Device, "/dev/lp" + std::to_string(number - 1)};
    // Only the first printer falls back on the default CUPS destination; the others stay without a
    // target when unset and without a device.
    if (number == 1) return {Kind::Cups, "", true};
    return {};
  }
  const std::string_view text = value;
  // Set but empty differs from unset: it gives no printer even where the default device exists.
  if (text.empty()) return {};
  // A bare "cups:" is kept, its empty path naming the default destination, whereas a bare "pdf:"
  // or "file:" gives no printer.
  if (text.starts_with("cups:")) return {Kind::Cups, std::string(text.substr(5))};
  if (text.starts_with(SocketPrefix))
    return {Kind::Socket, std::string(text.substr(SocketPrefix.size()))};
  // The address keeps its scheme, unlike the other kinds, whose prefix is cut off.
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
