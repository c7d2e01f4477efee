// SPDX-License-Identifier: MIT
#include "platform/posix/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vt {

std::vector<std::string> regularFilesIn(const std::string& folder, std::string& problem) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    // Nothing here clears problem, so it must come in empty for the caller to tell an unreadable
    // folder from an empty one.
    if (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
      problem = error.message();
    return files;
  }
  for (const fs::directory_entry& entry : entries) {
    std::error_code ignored;
    // A link that leads nowhere is not regular, so it is left out.
    if (entry.is_regular_file(ignored)) files.push_back(entry.path().string());
  }
  // The iterator's own order is unspecified.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace vt
