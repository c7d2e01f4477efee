#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/printer_port.h"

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

// The status of a printer that is there and takes output.
constexpr uint8_t ReadyStatus = PrinterStatus::NotBusy | PrinterStatus::Selected;

// LPGETSTATUS results turned into the PC status bits.
uint8_t parallelStatusToPc(int lpStatus);
uint8_t usbStatusToPc(int portStatus);

enum class DeviceDriver { Parallel, Usb, Other };
DeviceDriver deviceDriverFor(unsigned majorNumber, std::string_view path);

// A CUPS queue's printer-state, printer-state-reasons and printer-is-accepting-jobs
// (empty when absent) as PC status bits.
uint8_t cupsStatusToPc(std::string_view state, std::string_view reasons,
                       std::string_view acceptingJobs);

// Result codes for a failed step of a printer device and of a file target.
int deviceErrorCode(int error);
int fileErrorCode(int error, bool directoryMissing);

// A label (printerVariableLabel) goes before the reasons the target gives for its value.
std::unique_ptr<PrinterTarget> makeDevicePrinter(std::string path, std::string label = {});
std::unique_ptr<PrinterTarget> makeFilePrinter(std::string path);
// A printer of the printing or the pages module, made when it is first used; absent, with
// the reason, when the module cannot be loaded.
std::unique_ptr<PrinterTarget> makeModulePrinter(PrinterSetting setting, std::string label = {});
std::unique_ptr<PrinterTarget> makePrinterTarget(const PrinterSetting& setting,
                                                 std::string label = {});

}  // namespace vt
