// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>

namespace vt {

// A text file with a pending result code, in the manner of the PC file layer: a failed step
// leaves its code pending until takeResult() fetches it; while a failure is pending, reads
// and writes do nothing, and closing is carried out all the same (a failed close replaces
// the pending code). Steps out of order fail too: 102 before bind, 103 on a file that is not
// open, 104 reading a file created for writing, 105 writing a file opened for reading.
class TextFile {
 public:
  virtual ~TextFile() = default;
  virtual void bind(std::string_view name) = 0;
  virtual void openForReading() = 0;
  // Creates the file for writing; an existing file of that name is replaced when the file
  // is closed without a failure, so a failed save leaves it as it was.
  virtual void create() = 0;
  // The next byte, or -1 at the end of the file or while a failure is pending.
  virtual int readByte() = 0;
  // Whether the data of the file open for reading may go on for ever, as a FIFO's, a
  // device's or a terminal's may; a regular file's ends.
  virtual bool mayNeverEnd() const = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  // Returns the pending result code (0 when nothing failed) and resets it.
  virtual int takeResult() = 0;
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual std::unique_ptr<TextFile> newTextFile() = 0;
};

}  // namespace vt
