#include "platform/posix_files.h"

namespace vt {

std::unique_ptr<FileLayer> makeSystemFileLayer() { return nullptr; }

}  // namespace vt
