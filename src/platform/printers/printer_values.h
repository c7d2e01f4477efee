#pragma once

#include <string>
#include <string_view>

namespace vt {

// What one of the names LPT1 to LPT3 reaches.
struct PrinterSetting {
  enum class Kind { None, Device, Cups, Ipp, Pdf, File };
  Kind kind = Kind::None;
  // Device, file or PDF path, CUPS queue ("" for the default destination), or IPP address.
  std::string path;
  // A CUPS default taken in when the variable is unset counts only while CUPS names one.
  bool implicit = false;
  friend bool operator==(const PrinterSetting&, const PrinterSetting&) = default;
};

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
