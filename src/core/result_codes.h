// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace vt {

// The result code of a file or printer step, 0 to 255, in the numbering of the PC file
// layer: operating system codes, then the text-file layer's, then the device drivers'.
namespace Result {
enum Code : int {
  Ok = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  InvalidAccessMode = 12,
  InvalidDrive = 15,
  CannotRemoveDirectory = 16,
  RenameAcrossDrives = 17,
  ReadPastEnd = 100,
  DiskFull = 101,
  NotAssigned = 102,
  NotOpen = 103,
  NotOpenForReading = 104,
  NotOpenForWriting = 105,
  BadNumericFormat = 106,
  WriteProtected = 150,
  UnknownUnit = 151,
  NotReady = 152,
  UnknownCommand = 153,
  CrcError = 154,
  BadRequestLength = 155,
  SeekError = 156,
  SectorNotFound = 158,
  OutOfPaper = 159,
  WriteFault = 160,
  ReadFault = 161,
  GeneralFailure = 162,
};
}  // namespace Result

// The text of the I/O error report for a code 0 to 255; codes without a text of their own
// get "Unknown I/O error type".
std::string_view ioErrorMessage(int code);

}  // namespace vt
