#pragma once

#include <cstddef>
#include <string>

#include "core/label_job.h"
#include "core/text_file.h"

namespace vt {

// A load reads at most this many bytes, so an endless file without line ends (a device, a
// FIFO fed forever) still ends the load; the data ends there. A message file as written
// has at most 180 bytes.
constexpr std::size_t MaxMessageFileBytes = 64 * 1024;

// Reads the five message lines from an open file: at most MessageWidth bytes of each line;
// a carriage return ends a line, with one line feed directly after it; byte 26, the end of
// the file or a failed read ends the data, and every later line is empty.
LabelLines readMessageLines(TextFile& file);

// The file steps of a load without prompt or screen: bind, open, read, close. Returns 0, or
// the result code of the first failed step; lines are replaced once the file is open.
int readMessageFile(FileLayer& files, const std::string& name, LabelLines& lines);

// The five message lines into a file created for writing, each with CR LF, as a message file
// is written.
void writeMessageLines(TextFile& file, const LabelLines& lines);

}  // namespace vt
