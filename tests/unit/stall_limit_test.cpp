// SPDX-License-Identifier: MIT
// The stall limit as VELLOTAGGER_TIMEOUT gives it and as the messages word it.
#include "core/stall_limit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vt {
namespace {

TEST(StallSeconds, AreAPositiveNumberOfSecondsWithinBounds) {
  const struct {
    const char* text;
    std::optional<int> milliseconds;  // none: refused
  } cases[] = {
      {"10", 10000},
      {"2.5", 2500},
      {"0.1", 100},
      {".5", 500},
      {"3600", 3600000},
      {"1.0004", 1000},  // to the millisecond
      {" 30\t", 30000},  // blanks around it, as a shell may leave them
      {"0", std::nullopt},
      {"0.09", std::nullopt},
      {"3600.001", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"abc", std::nullopt},
      {"5s", std::nullopt},
      {"1e9", std::nullopt},
      {"1e1", std::nullopt},  // 10, but no one writes a timeout so
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1 2", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    const std::optional<StallLimit> limit = parseStallSeconds(c.text);
    const std::optional<int> milliseconds =
        limit ? std::optional<int>(limit->milliseconds) : std::nullopt;
    EXPECT_EQ(milliseconds, c.milliseconds);
  }
}

TEST(StallSeconds, AreWordedAsTheUserWritesThem) {
  const struct {
    int milliseconds;
    const char* number;
    const char* text;
  } cases[] = {
      {10000, "10", "10 seconds"},       {1000, "1", "1 second"},
      {2500, "2.5", "2.5 seconds"},      {300, "0.3", "0.3 seconds"},
      {1250, "1.25", "1.25 seconds"},    {100, "0.1", "0.1 seconds"},
      {3600000, "3600", "3600 seconds"}, {1001, "1.001", "1.001 seconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    EXPECT_EQ(secondsNumber(StallLimit{c.milliseconds}), c.number);
    EXPECT_EQ(secondsText(StallLimit{c.milliseconds}), c.text);
  }
  EXPECT_EQ(secondsText(DefaultStallLimit), "10 seconds");
}

}  // namespace
}  // namespace vt
