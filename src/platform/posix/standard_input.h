// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "core/list_bytes.h"

namespace vt {

// Standard input (or another descriptor the program reads but does not own) as the bytes of
// an address list, read with read(2) as they arrive. A failed read is a result code: 5 for a
// directory, 104 for a descriptor not open for reading, 161 for a read fault such as a
// terminal line that hung up. While an ending signal waits to be let through (a job that
// must be finished or undone first holds it), the wait for more input gives way: the read
// fails, so that the list breaks off, its output is abandoned and the signal ends the program.
std::unique_ptr<ListBytes> descriptorListBytes(int fd);

}  // namespace vt
