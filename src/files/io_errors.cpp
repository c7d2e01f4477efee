#include "files/io_errors.h"

#include <algorithm>
#include <array>
#include <string>

#include "screen/colours.h"
#include "screen/fields.h"

namespace vt {

namespace {

struct IoErrorMessage {
  uint8_t code;
  std::string_view text;
};

// Operating system codes, then the text-file layer's, then the device drivers'; sorted.
constexpr std::array<IoErrorMessage, 28> ioErrorMessages{{
    {2, "No such filename in directory"},
    {3, "No such directory path"},
    {4, "Too many files opened simultaneously"},
    {5, "File access denied for intended operation"},
    {6, "Unrecognized file handle"},
    {12, "Attempted file access with wrong filemode"},
    {15, "Invalid drive specification"},
    {16, "Directory cannot be removed by rmdir"},
    {17, "Drive specified by rename cannot differ"},
    {100, "Attempted read past end of file"},
    {101, "Disk data area is full"},
    {102, "Cannot attempt I/O without assigning file"},
    {103, "File not prepared with reset or rewrite"},
    {104, "File not prepared to be read from"},
    {105, "File not prepared to be written to"},
    {106, "Illegal numeric format in data"},
    {150, "Attempt to read write-protected disk"},
    {151, "Unit is unknown"},
    {152, "Disk drive is not ready"},
    {153, "Command is unknown"},
    {154, "Cyclical redundancy check error"},
    {155, "Invalid drive request structure length"},
    {156, "Seek error on disk"},
    {158, "Disk sector not found"},
    {159, "Printer is out of paper"},
    {160, "Error in writing to disk"},
    {161, "Error in reading disk"},
    {162, "General hardware failure"},
}};

constexpr std::string_view UnknownIoError = "Unknown I/O error type";
constexpr char Bell = 7;

}  // namespace

std::string_view ioErrorMessage(uint8_t code) {
  auto row = std::find_if(ioErrorMessages.begin(), ioErrorMessages.end(),
                          [code](const IoErrorMessage& m) { return m.code == code; });
  return row == ioErrorMessages.end() ? UnknownIoError : row->text;
}

void showIoErrorReport(Console& console, uint8_t code) {
  console.setForeground(Colour::LightMagenta);
  showStatus(console, std::string(1, Bell) + "*** I/O error encountered. Error code " +
                          std::to_string(code) + ". ***");
  showStatusDetail(console, "*** " + std::string(ioErrorMessage(code)) + ". ***");
}

uint8_t checkFileResult(Console& console, TextFile& file) {
  auto code = static_cast<uint8_t>(file.takeResult() & 0xFF);
  if (code != 0) showIoErrorReport(console, code);
  return code;
}

}  // namespace vt
