#pragma once

#include <memory>

#include "core/list_bytes.h"

namespace vt {

// Standard input (or another descriptor the program reads but does not own) as the bytes of
// an address list, read with read(2) as they arrive. A failed read is a result code: 5 for a
// directory, 104 for a descriptor not open for reading, 161 for a read fault such as a
// terminal line that hung up.
std::unique_ptr<ListBytes> descriptorListBytes(int fd);

}  // namespace vt
