// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/label_job.h"
#include "core/list_bytes.h"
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
  // Read as UTF-8 and held in code page 437; `lacking` of its characters, which the code
  // page does not have, became "?".
  bool utf8 = false;
  std::size_t lacking = 0;
};

// Reads the five message lines from an open file; byte 26, the end of the file or a failed
// read ends the data, and every later line is empty. A file with a carriage return anywhere
// in what is read is read as the program writes it: a carriage return ends a line, with one
// line feed directly after it, and each line is at most MessageWidth bytes of code page 437.
// A file without one is read as Linux editors write it: a line feed ends a line, and when
// the file is valid UTF-8 (a byte order mark skipped) each line is at most MessageWidth
// characters, held in code page 437. A file the program saved always has CR LF, so it reads
// back byte for byte whatever its bytes are.
MessageLines readMessageLines(TextFile& file);

// The file steps of a load without prompt or screen: bind, open, read, close. Returns 0, or
// the result code of the first failed step, or ReadFault for a file that could not be read
// whole; what was read is replaced once the file is open.
int readMessageFile(FileLayer& files, const std::string& name, MessageLines& read);

// "3 characters that code page 437 lacks loaded as "?"", after a load of UTF-8.
std::string lackingCharactersText(std::size_t lacking);

// The five lines from standard input, which may never end, so read as a FIFO is. Returns 0,
// the result code of a failed read, or ReadFault for lines that went on past
// MaxMessageStreamBytes.
int readMessageStream(ListBytes& input, MessageLines& read);

// The five message lines into a file created for writing, each with CR LF, as a message file
// is written.
void writeMessageLines(TextFile& file, const LabelLines& lines);

}  // namespace vt
