// SPDX-License-Identifier: MIT
// The paper a media name gives: PWG names, a PPD's and an older spelling, and none for a name
// that is no paper or a custom size that libcups cannot hold.
#include <gtest/gtest.h>

#include <cmath>

#include "core/label_stock.h"
#include "platform/printers/cups/ipp_attributes.h"

namespace vt {
namespace {

TEST(MediaNames, GiveTheirPaperOrNone) {
  const struct {
    const char* media;
    PaperSize paper;
  } cases[] = {
      {"iso_a4_210x297mm", A4Paper},
      {"na_letter_8.5x11in", LetterPaper},
      {"A4", A4Paper},
      {"a4", A4Paper},
      {"Letter", LetterPaper},
      {"", {}},
      {"no-such-paper", {}},
      // A custom size past what an int of hundredths of a millimetre holds.
      {"05x2792051mx1eam", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.media);
    const PaperSize paper = paperOfMedia(c.media);
    EXPECT_NEAR(paper.width, c.paper.width, 0.5);
    EXPECT_NEAR(paper.height, c.paper.height, 0.5);
    EXPECT_GE(paper.width, 0);
    EXPECT_GE(paper.height, 0);
  }
}

}  // namespace
}  // namespace vt
