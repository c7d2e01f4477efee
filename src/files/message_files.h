// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/label_job.h"
#include "core/text_file.h"

namespace vt {

// A file is read as far as its five lines go, however long a line is, since the rest of a
// long line is only skipped. A FIFO's or a device's data may never end, so it is read this
// far at most; a message file as written has at most 180 bytes.
constexpr std::size_t MaxMessageStreamBytes = 64 * 1024;

struct MessageLines {
  LabelLines lines;
  // Lines that went on past MessageWidth with more than blanks, the rest skipped.
  std::array<bool, MessageLineCount> cut{};
  // False when a FIFO's or a device's data went on past MaxMessageStreamBytes before the
  // five lines ended: the lines after the limit are empty.
  bool whole = true;
};

// Reads the five message lines from an open file: at most MessageWidth bytes of each line;
// a carriage return ends a line, with one line feed directly after it; byte 26, the end of
// the file or a failed read ends the data, and every later line is empty.
MessageLines readMessageLines(TextFile& file);

// The file steps of a load without prompt or screen: bind, open, read, close. Returns 0, or
// the result code of the first failed step, or ReadFault for a file that could not be read
// whole; what was read is replaced once the file is open.
int readMessageFile(FileLayer& files, const std::string& name, MessageLines& read);

// The five message lines into a file created for writing, each with CR LF, as a message file
// is written.
void writeMessageLines(TextFile& file, const LabelLines& lines);

}  // namespace vt
