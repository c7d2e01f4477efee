// SPDX-License-Identifier: MIT
#include "core/result_codes.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

// Finds the text for an I/O result code in a constant table of code and text pairs, falling back
// to one fixed text when no row matches. It keeps no changing state, so calls need no setup or
// order.
struct IoErrorMessage {
  int code;
  // Views a string literal, so the view handed to callers stays valid for the whole run.
  std::string_view text;
};

// The size must match the number of rows: with fewer rows than 28, the spare ones would hold code
// 0 and an empty text, and code 0 would then give that instead of the fallback.
constexpr std::array<IoErrorMessage, 28> ioErrorMessages{{
    {Result::FileNotFound, "No such filename in directory"},
    {Result::PathNotFound, "No such directory path"},
    {Result::TooManyOpenFiles, "Too many files opened simultaneously"},
    {Result::AccessDenied, "File access denied for intended operation"},
    {Result::InvalidHandle, "Unrecognized file handle"},
    {Result::InvalidAccessMode, "Attempted file access with wrong filemode"},
    {Result::InvalidDrive, "Invalid drive specification"},
    {Result::CannotRemoveDirectory, "Directory cannot be removed by rmdir"},
    {Result::RenameAcrossDrives, "Drive specified by rename cannot differ"},
    {Result::ReadPastEnd, "Attempted read past end of file"},
    {Result::DiskFull, "Disk data area is full"},
    {Result::NotAssigned, "Cannot attempt I/O without assigning file"},
    {Result::NotOpen, "File not prepared with reset or rewrite"},
    {Result::NotOpenForReading, "File not prepared to be read from"},
    {Result::NotOpenForWriting, "File not prepared to be written to"},
    {Result::BadNumericFormat, "Illegal numeric format in data"},
    {Result::WriteProtected, "Attempt to read write-protected disk"},
    {Result::UnknownUnit, "Unit is unknown"},
    {Result::NotReady, "Disk drive is not ready"},
    {Result::UnknownCommand, "Command is unknown"},
    {Result::CrcError, "Cyclical redundancy check error"},
    {Result::BadRequestLength, "Invalid drive request structure length"},
    {Result::SeekError, "Seek error on disk"},
    {Result::SectorNotFound, "Disk sector not found"},
    {Result::OutOfPaper, "Printer is out of paper"},
    {Result::WriteFault, "Error in writing to disk"},
    {Result::ReadFault, "Error in reading disk"},
    {Result::GeneralFailure, "General hardware failure"},
}};

constexpr std::string_view UnknownIoError = "Unknown I/O error type";

}  // namespace

std::string_view ioErrorMessage(int code) {
  // The numbering has gaps, so a code can't serve as an index: 157 lies between SeekError (156)
  // and SectorNotFound (158), matches no row and gets the fallback, as does Ok.
  const auto* row = std::find_if(ioErrorMessages.begin(), ioErrorMessages.end(),
                                 [code](const IoErrorMessage& m) { return m.code == code; });
  return row == ioErrorMessages.end() ? UnknownIoError : row->text;
}

}  // namespace vt
