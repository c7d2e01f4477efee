// SPDX-License-Identifier: MIT
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Checks how code page 437 characters convert to Unicode and back, to UTF-8, and to a fallback
// made of line arms or an ASCII character. Chosen codes are compared with their exact results, and
// loops over whole ranges catch control characters and codes that do not survive the way back.
TEST(Cp437, ShowsEveryByteAsAPrintableGlyph) {
  struct Row {
    uint8_t code;
    char32_t glyph;
  } const rows[] = {
      {1, U'\u263A'},   {7, U'\u2022'},   {10, U'\u25D9'},  {13, U'\u266A'},  {27, U'\u2190'},
      {31, U'\u25BC'},  {'A', U'A'},      {127, U'\u2302'}, {128, U'\u00C7'}, {130, U'\u00E9'},
      {174, U'\u00AB'}, {175, U'\u00BB'}, {179, U'\u2502'}, {186, U'\u2551'}, {201, U'\u2554'},
      {205, U'\u2550'}, {218, U'\u250C'}, {224, U'\u03B1'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Row& row : rows) EXPECT_EQ(cp437ToUnicode(row.code), row.glyph) << int(row.code);
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(glyph >= 0x20 && (glyph < 0x7F || glyph >= 0xA0)) << "control glyph at " << code;
  }
}

TEST(Cp437, TypedCharactersMapBackToTheirCode) {
  // Starts at 128 because low codes need not come back: 1 shows as U+263A, which has no code in
  // the other direction.
  for (int code = 128; code < 256; ++code)
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(code))), code);
  EXPECT_EQ(unicodeToCp437(U'q'), 'q');
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign is not in the code page
  EXPECT_EQ(unicodeToCp437(U'\u263A'), std::nullopt);  // would be a control code
  EXPECT_EQ(unicodeToCp437(U'\n'), std::nullopt);
}

TEST(Cp437, EncodesUtf8) {
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB a\xAE"), "\u2554\u2550\u2557 a\u00AB");
  std::string out;
  appendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

TEST(Cp437, FallsBackToLinesAndAscii) {
  struct Row {
    uint8_t code;
    // A set of directions in which the line leaves the cell; the double corner 0xC9 and the single
    // 0xDA both give down and right, so the kind of line is lost.
    uint8_t arms;
    char ascii;
  } const rows[] = {
      {0xC9, ArmDown | ArmRight, 0},
      {0xDA, ArmDown | ArmRight, 0},
      {0xCD, ArmLeft | ArmRight, 0},
      {0xBA, ArmUp | ArmDown, 0},
      {0xBC, ArmUp | ArmLeft, 0},
      {0xC5, 15, 0},
      {0xAE, 0, '<'},
      {0xAF, 0, '>'},
      {'x', 0, 'x'},
      {0x82, 0, '?'},
      {0x01, 0, '?'},
  };
  for (const Row& row : rows) {
    NarrowGlyph glyph = cp437ToNarrow(row.code);
    EXPECT_EQ(glyph.arms, row.arms) << int(row.code);
    // With arms present the table's ascii value is mere filler and is not compared.
    if (row.arms == 0) {
      EXPECT_EQ(glyph.ascii, row.ascii) << int(row.code);
    }
  }
}

}  // namespace
}  // namespace vt
