#pragma once

#include <memory>

#include "core/text_file.h"

namespace vt {

// Text files on the Linux file system.
std::unique_ptr<FileLayer> makeSystemFileLayer();

}  // namespace vt
