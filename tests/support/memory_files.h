#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/text_file.h"

namespace vt::test {

// A file layer over a map of names to contents.
class MemoryFileLayer : public FileLayer {
 public:
  std::unique_ptr<TextFile> newTextFile() override;
  std::map<std::string, std::string> files;
};

}  // namespace vt::test
