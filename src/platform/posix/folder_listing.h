// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace vt {

// The paths of the regular files in a folder (a link counts as what it leads to), in byte
// order. A folder that is not there, or is no folder, has none; problem says why one cannot
// be read.
std::vector<std::string> regularFilesIn(const std::string& folder, std::string& problem);

}  // namespace vt
