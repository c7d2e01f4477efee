// SPDX-License-Identifier: MIT
#include "core/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

TEST(Utf8Decoding, TakesOneWellFormedCharacterOrOneInvalidByte) {
  struct Case {
    std::string text;
    char32_t character;
    // Malformed input has length 1 however many bytes it holds, and so does the empty string, so a
    // caller that advances by length must test for the end of the text first.
    std::size_t length;
    bool valid;
  } const cases[] = {
      {"A rest", U'A', 1, true},
      {"\xC3\xA9t\xC3\xA9", U'\u00E9', 2, true},
      {"\xE2\x82\xAC", U'\u20AC', 3, true},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
      {"\x80", 0, 1, false},              // a continuation byte alone
      {"\xC3", 0, 1, false},              // cut short at the end
      {"\xC3(", 0, 1, false},             // cut short by another character
      {"\xC0\xAF", 0, 1, false},          // overlong "/"
      {"\xE0\x80\xAF", 0, 1, false},      // overlong in three bytes
      {"\xED\xA0\x80", 0, 1, false},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 1, false},  // past U+10FFFF
      {"\xFF", 0, 1, false},
      {"", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const Utf8Character decoded = decodeUtf8(c.text);
    EXPECT_EQ(decoded.valid, c.valid);
    EXPECT_EQ(decoded.length, c.length);
    if (c.valid) {
      EXPECT_EQ(decoded.character, c.character);
    }
  }
}

TEST(Utf8Decoding, ReadsBackWhatTheEncoderWrote) {
  // U+0800 and U+10000 are the first characters that need three and four bytes; U+0001 and ~ take
  // one, U+00FF two.
  for (char32_t character : {U'\u0001', U'~', U'\u00FF', U'\u0800', U'\uFFFD', U'\U00010000'}) {
    std::string text;
    appendUtf8(text, character);
    const Utf8Character decoded = decodeUtf8(text);
    EXPECT_TRUE(decoded.valid) << int(character);
    EXPECT_EQ(decoded.character, character);
    EXPECT_EQ(decoded.length, text.size());
  }
}

TEST(PrintableText, ControlBytesBecomeQuestionMarksAndTheRestStays) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain name.csv", "plain name.csv"},
      {"\x1B[31mRED", "?[31mRED"},
      {std::string("a\0b", 3), "a?b"},
      {"tab\there\r\n", "tab?here??"},
      {"\x7F\x1F ", "?? "},
      {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},  // UTF-8 names as they are
      {"", ""},
      // U+0080 to U+009F are control characters too (U+009B and a lone byte 0x9B begin a
      // control sequence on many terminals): one "?" each, in UTF-8 or as a byte of its own.
      {"Etiketten \xC2\x9B[2J", "Etiketten ?[2J"},
      {"\x9B?25l hidden", "??25l hidden"},
      {"\xC2\x80|\xC2\x9F|\xC2\xA0", "?|?|\xC2\xA0"},
      {"\x80\x9F\xA0\xFF", "??\xA0\xFF"},  // Latin-1 letters stay
      {"\xE2\x80\x9B", "\xE2\x80\x9B"},    // U+201B's own bytes
      {"\xC0\x9Bx", "\xC0?x"},             // an overlong ESC is no character
      {"M\xFCller \xC2", "M\xFCller \xC2"},
  };
  for (const auto& c : cases) EXPECT_EQ(printableText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace vt
