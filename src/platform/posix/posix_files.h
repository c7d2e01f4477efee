// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/file_identity.h"
#include "core/stall_limit.h"
#include "core/text_file.h"

namespace vt {

// Text files on the Linux file system; a FIFO or a device that gives or takes nothing for the
// limit is not ready.
std::unique_ptr<FileLayer> makeSystemFileLayer(StallLimit limit);

// Whether writing the file named second would replace the regular file named first: the same
// file under either name (a link too), or the same path where there is no file yet. A first
// name of /dev/stdin is standard input, whatever /dev holds.
bool namesSameFile(const std::string& first, const std::string& second);

// The file a name leads to, links followed, where it gives back what is written into it: a
// regular file or a FIFO; none for a device, a folder or a name that leads nowhere. /dev/stdin
// is standard input, as for namesSameFile.
std::optional<FileIdentity> fileIdentityOf(const std::string& path);

}  // namespace vt
