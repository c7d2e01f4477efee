// SPDX-License-Identifier: MIT
#include "e2e/test_files.h"

#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "support/file_contents.h"

namespace vt::e2e {

// Gives a test a scratch directory that lives as long as its object, and polling waits for results
// that appear some time later. waitForBytes builds on waitUntil and reads the file afresh at every
// look.
TemporaryDirectory::TemporaryDirectory() {
  char pattern[] = "/tmp/vellotagger-e2e.XXXXXX";
  path_ = mkdtemp(pattern);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    // The condition comes before the clock, so even a zero timeout gets one look.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string waitForBytes(const std::string& path, std::size_t size) {
  waitUntil([&] { return test::contents(path).size() >= size; });
  return test::contents(path);
}

}  // namespace vt::e2e
