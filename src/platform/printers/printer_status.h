// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/printer_port.h"

namespace vt {

// The status of a printer that is there and takes output.
constexpr uint8_t ReadyStatus = PrinterStatus::NotBusy | PrinterStatus::Selected;

// A file target, always there and ready, that takes this input and writes the file at path.
PrinterProbe fileTargetProbe(PrinterInput input, const std::string& path);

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

}  // namespace vt
