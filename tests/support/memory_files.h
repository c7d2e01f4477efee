// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/text_file.h"

namespace vt::test {

enum class FileStep { Bind, Open, Create, Read, Write, Close };

// A file layer over a map of names to contents. Like the system layer, a save replaces the
// file only when it is closed without a failure, so a failed save leaves the old contents.
class MemoryFileLayer : public FileLayer {
 public:
  std::unique_ptr<TextFile> newTextFile() override;

  // The occurrence-th call of the step (counted from 1 over the layer's life; a read is one
  // readByte, a write one write) fails with the code.
  void failStep(FileStep step, int code, int occurrence = 1);
  // The code a test injected for this call of the step, or 0.
  int injectedFault(FileStep step);

  std::map<std::string, std::string> files;
  // Names of files read as a FIFO or a device is, whose data may never end.
  std::set<std::string> streams;
  // Called as each step begins, so a test can see the screen at that moment.
  std::function<void(FileStep)> beforeStep;
  int openFiles = 0;  // opened or created and not yet closed

 private:
  struct Fault {
    FileStep step;
    int code;
    int occurrence;
  };
  std::vector<Fault> faults_;
  std::map<FileStep, int> calls_;
};

}  // namespace vt::test
