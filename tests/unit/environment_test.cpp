// SPDX-License-Identifier: MIT
#include "core/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vt::test {
namespace {

// The environment of these NAME=VALUE entries, as environ would hold them.
Environment of(const std::vector<const char*>& entries) {
  // The parameter is const, so the closing null goes onto a copy. That array is gone once the
  // function returns, so the result must not point into it; the entries themselves are string
  // literals and stay valid.
  std::vector<const char*> terminated = entries;
  terminated.push_back(nullptr);
  return environmentOf(terminated.data());
}

TEST(Environment, ThePrinterVariablesByNumber) {
  // The number in the name is one higher than the index: LPT1 fills printers[0] and LPT3 fills
  // printers[2]. VELLOTAGGER_LPT has no number, and its x must turn up in none of the three
  // targets.
  const Environment environment =
      of({"VELLOTAGGER_LPT1=/dev/usb/lp0", "VELLOTAGGER_LPT2=", "VELLOTAGGER_LPT1_STOCK=avery-5160",
          "VELLOTAGGER_LPT3_OFFSET=1,2", "VELLOTAGGER_LPT=x", "VELLOTAGGER_LPT2_PAPER_CHECK=off",
          "VELLOTAGGER_LPT3_CODEPAGE=cp850", "PAPERSIZE=a4", "VELLOTAGGER_LPT3_FONT=DejaVu Serif",
          "VELLOTAGGER_LPT2_ALIGN=center", "VELLOTAGGER_LPT1_VALIGN=top"});
  EXPECT_EQ(environment.printers[0].target, "/dev/usb/lp0");
  EXPECT_EQ(environment.printers[0].stock, "avery-5160");
  // Set to nothing is not unset: that printer reaches nothing, where an unset one has its
  // default.
  EXPECT_EQ(environment.printers[1].target, "");
  // LPT3 has an offset, a code page and a font here, but none of these gives it a target. The
  // target is optional, so unset differs from empty; an unset stock, font or alignment is just an
  // empty string.
  EXPECT_EQ(environment.printers[2].target, std::nullopt);
  EXPECT_EQ(environment.printers[2].offset, "1,2");
  EXPECT_EQ(environment.printers[2].stock, "");
  EXPECT_EQ(environment.printers[1].paperCheck, "off");
  EXPECT_EQ(environment.printers[0].paperCheck, "");
  EXPECT_EQ(environment.printers[2].codePage, "cp850");
  EXPECT_EQ(environment.printers[0].codePage, "");
  EXPECT_EQ(environment.paperSize, "a4");
  EXPECT_EQ(environment.printers[2].font, "DejaVu Serif");
  EXPECT_EQ(environment.printers[1].align, "center");
  EXPECT_EQ(environment.printers[0].valign, "top");
  EXPECT_EQ(environment.printers[0].font, "");
  EXPECT_EQ(environment.printers[2].align, "");
}

TEST(Environment, ANameIsMatchedWholeAndTheFirstOfTwoCounts) {
  // Three near misses for LPT1: a name with a letter too many at its end, one with a letter too
  // many in front, and an entry without an equals sign. HOME comes twice, and the earlier entry
  // has to win.
  const Environment environment =
      of({"VELLOTAGGER_LPT1_STOCKS=no", "XVELLOTAGGER_LPT1=no", "VELLOTAGGER_LPT1",
          "HOME=/home/ann", "HOME=/home/bob", "TERM=tmux-256color", "VELLOTAGGER_TIMEOUT=30"});
  EXPECT_EQ(environment.printers[0].target, std::nullopt);
  EXPECT_EQ(environment.printers[0].stock, "");
  EXPECT_EQ(environment.home, "/home/ann");
  EXPECT_EQ(environment.terminalType, "tmux-256color");
  EXPECT_EQ(environment.timeout, "30");
}

TEST(Environment, ThePaperLocaleIsChosenAsTheCLibraryChoosesIt) {
  // LC_ALL goes before LC_PAPER, and LC_PAPER before LANG. LC_CTYPE plays no part, so alone it
  // leaves the result empty.
  const struct {
    std::vector<const char*> entries;
    const char* paperLocale;
  } cases[] = {
      {{"LANG=de_DE.UTF-8"}, "de_DE.UTF-8"},
      {{"LANG=de_DE.UTF-8", "LC_PAPER=en_US.UTF-8"}, "en_US.UTF-8"},
      {{"LC_ALL=C", "LANG=de_DE.UTF-8", "LC_PAPER=en_US.UTF-8"}, "C"},
      // An empty one counts as unset.
      {{"LC_ALL=", "LC_PAPER=", "LANG=fr_FR.UTF-8"}, "fr_FR.UTF-8"},
      {{"LC_CTYPE=en_US.UTF-8"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paperLocale);
    EXPECT_EQ(of(c.entries).paperLocale, c.paperLocale);
  }
}

TEST(Environment, TheAddressLocaleIsChosenAsTheCLibraryChoosesIt) {
  // The same order with LC_ADDRESS in the middle. The fourth case also sets LC_PAPER, which must
  // not leak into the address locale: LANG's nl_NL.UTF-8 is the answer.
  const struct {
    std::vector<const char*> entries;
    const char* addressLocale;
  } cases[] = {
      {{"LANG=en_GB.UTF-8"}, "en_GB.UTF-8"},
      {{"LANG=en_GB.UTF-8", "LC_ADDRESS=de_CH.UTF-8"}, "de_CH.UTF-8"},
      {{"LC_ALL=fr_FR.UTF-8", "LC_ADDRESS=de_CH.UTF-8"}, "fr_FR.UTF-8"},
      {{"LC_ALL=", "LC_ADDRESS=", "LANG=nl_NL.UTF-8", "LC_PAPER=en_US.UTF-8"}, "nl_NL.UTF-8"},
      {{"LC_CTYPE=en_US.UTF-8"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addressLocale);
    EXPECT_EQ(of(c.entries).addressLocale, c.addressLocale);
  }
}

TEST(Environment, NoEntriesGiveNothingSet) {
  // A null pointer stands for no array at all, not an array with only its terminator. It must not
  // be read; optional values stay nullopt and plain strings stay empty.
  const Environment environment = environmentOf(nullptr);
  EXPECT_EQ(environment.printers[0].target, std::nullopt);
  EXPECT_EQ(environment.timeout, std::nullopt);
  EXPECT_EQ(environment.home, "");
  EXPECT_EQ(environment.dataDirs, "");
  EXPECT_EQ(environment.configHome, "");
  EXPECT_EQ(environment.paperSize, std::nullopt);
}

}  // namespace
}  // namespace vt::test
