// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/console_device.h"

namespace vt::fuzz {

// A broken rule is a crash, so libFuzzer keeps the input that shows it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// The fuzzer's bytes taken from the front; past the end every byte is 0.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  // A number from low to high, both included.
  int number(int low, int high) {
    const unsigned span = static_cast<unsigned>(high - low) + 1;
    const unsigned raw = span > 256 ? static_cast<unsigned>(byte()) << 8 | byte() : byte();
    return low + static_cast<int>(raw % span);
  }
  std::string text(std::size_t most) {
    std::string taken;
    const auto length = static_cast<std::size_t>(number(0, static_cast<int>(most)));
    while (taken.size() < length && !empty()) taken.push_back(static_cast<char>(byte()));
    return taken;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A display of fixed size whose keyboard types the fuzzer's bytes; once they run out it
// presses the key that ends whatever waits for input.
class FuzzDevice : public ConsoleDevice {
 public:
  FuzzDevice(ScreenSize size, FuzzInput& input, KeyEvent finalKey)
      : size_(size), input_(input), finalKey_(finalKey) {}

  ScreenSize screenSize() override { return size_; }
  void enterFullScreen() override {}
  void passThrough(std::string_view) override {}
  void show(const Console&) override {}
  std::optional<KeyEvent> typedKey() override { return std::nullopt; }
  KeyEvent waitKey(const Console&) override {
    if (input_.empty()) return finalKey_;
    const uint8_t character = input_.byte();
    return character == 0 ? KeyEvent{0, input_.byte()} : KeyEvent{character, 0};
  }
  void bell() override {}
  void setBreakCheck(bool) override {}

 private:
  ScreenSize size_;
  FuzzInput& input_;
  KeyEvent finalKey_;
};

}  // namespace vt::fuzz
