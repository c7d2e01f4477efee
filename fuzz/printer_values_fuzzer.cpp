// SPDX-License-Identifier: MIT
// Any VELLOTAGGER_LPTn value, for any printer number, with or without its /dev/lp device and
// with any error from looking for it: the kind its beginning names and the rest as the place
// (cups:, socket://, pdf:, file:, ipp:// and ipps:// whole, a path otherwise), the same answer
// every time; the label messages give it quotes the value whole; a device value that is not there
// always has a reason, and a blank at either end is named.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "platform/printers/printer_values.h"

namespace {

using Kind = vt::PrinterSetting::Kind;

// The place a value names: what follows its kind, or the whole value.
void checkSetting(const vt::PrinterSetting& setting, const std::string& value, int number,
                  bool deviceExists) {
  const std::string_view text = value;
  FUZZ_CHECK(!setting.implicit);
  if (text.empty()) {
    FUZZ_CHECK(setting.kind == Kind::None);
    return;
  }
  if (text.starts_with("cups:")) {
    FUZZ_CHECK(setting.kind == Kind::Cups && setting.path == text.substr(5));
  } else if (text.starts_with("socket://")) {
    FUZZ_CHECK(setting.kind == Kind::Socket && setting.path == text.substr(9));
  } else if (text.starts_with("ipp://") || text.starts_with("ipps://")) {
    FUZZ_CHECK(setting.kind == Kind::Ipp && setting.path == value);
  } else if (text.starts_with("pdf:") || text.starts_with("file:")) {
    const std::string_view rest = text.substr(text.find(':') + 1);
    const Kind kind = text.starts_with("pdf:") ? Kind::Pdf : Kind::File;
    FUZZ_CHECK(setting.kind == (rest.empty() ? Kind::None : kind));
    if (!rest.empty()) FUZZ_CHECK(setting.path == rest);
  } else {
    FUZZ_CHECK(setting.kind == Kind::Device && setting.path == value);
  }
  FUZZ_CHECK(setting == vt::printerSettingFor(number, value.c_str(), deviceExists));
}

void checkUnset(int number, bool deviceExists) {
  const vt::PrinterSetting setting = vt::printerSettingFor(number, nullptr, deviceExists);
  if (deviceExists)
    FUZZ_CHECK(setting.kind == Kind::Device &&
               setting.path == "/dev/lp" + std::to_string(number - 1));
  else
    FUZZ_CHECK(setting.kind == (number == 1 ? Kind::Cups : Kind::None));
  FUZZ_CHECK(vt::printerVariableLabel(number, nullptr).empty());
}

void checkReason(const std::string& value, int number, int error) {
  const std::string label = vt::printerVariableLabel(number, value.c_str());
  FUZZ_CHECK(label == "VELLOTAGGER_LPT" + std::to_string(number) + "='" + value + "'");
  const std::string reason = vt::missingDeviceReason(value, error);
  FUZZ_CHECK(!reason.empty());
  if (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
    FUZZ_CHECK(reason.find("begins with a blank") != std::string::npos);
  FUZZ_CHECK(vt::labelledReason(label, reason) == label + ": " + reason);
  FUZZ_CHECK(vt::labelledReason(label, "").empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput input(data, size);
  const int number = input.number(1, 3);
  const bool deviceExists = input.byte() & 1;
  const int errors[] = {ENOENT, ENOTDIR, EACCES, EISDIR, ENXIO, ELOOP, ENAMETOOLONG, EIO};
  const int error = errors[input.number(0, static_cast<int>(std::size(errors)) - 1)];
  // What the environment holds ends at its first zero byte.
  std::string value;
  while (!input.empty()) {
    const char c = static_cast<char>(input.byte());
    if (c == '\0') break;
    value.push_back(c);
  }
  checkSetting(vt::printerSettingFor(number, value.c_str(), deviceExists), value, number,
               deviceExists);
  checkUnset(number, deviceExists);
  checkReason(value, number, error);
  return 0;
}
