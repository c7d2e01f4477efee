// SPDX-License-Identifier: MIT
#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code_page.h"

namespace vt::test {
namespace {

// A name that does not open fails the test here, but the caller still gets a usable encoder, the
// default one for code page 437, and runs on to its other checks.
TextEncoder encoderOf(std::string_view name) {
  Parsed<TextEncoder> encoder = TextEncoder::open(name);
  EXPECT_TRUE(encoder.ok()) << name << ": " << encoder.problem().text;
  return encoder ? *encoder : TextEncoder();
}

TEST(LabelText, TheFullScreensBytesAreUtf8BelowAndAbove0x80) {
  // Byte 0x81 becomes the two bytes of U+00FC and 0x9B those of U+00A2, while 0x01, 0x1B and 0x7F
  // pass through.
  EXPECT_EQ(cp437TextToUtf8("M\x81ller \x9B\x01\x1B\x7F"), "M\xC3\xBCller \xC2\xA2\x01\x1B\x7F")
      << "control bytes stay themselves; the upper half becomes its characters";
  // The input is UTF-8 by now: 0x01, 0x0A and 0x7F turn into three-byte pictures, and the two
  // bytes of U+00FC are left alone.
  EXPECT_EQ(withControlPictures("a\x01\x0A\x7F\xC3\xBC"),
            "a\xE2\x98\xBA\xE2\x97\x99\xE2\x8C\x82\xC3\xBC")
      << "pages show the PC's pictures of control bytes";
}

TEST(TextEncoders, Cp437KeepsEveryByteOfTheFullScreenAsItWas) {
  std::string bytes;
  // Code 0 is among them, so the string has to be carried by its length, not up to a NUL.
  for (int code = 0; code < 256; ++code) bytes += static_cast<char>(code);
  // Upper case and the ibm437 alias lead to the same encoder, which gives its name as "cp437" for
  // all three.
  for (const char* name : {"cp437", "CP437", "ibm437"}) {
    SCOPED_TRACE(name);
    const TextEncoder encoder = encoderOf(name);
    EXPECT_EQ(encoder.name(), "cp437");
    MissingCharacters missing;
    std::string out;
    encoder.append(out, cp437TextToUtf8(bytes), &missing);
    EXPECT_EQ(out, bytes);
    EXPECT_FALSE(missing.any());
  }
  std::string out;
  TextEncoder().append(out, cp437TextToUtf8(bytes));
  EXPECT_EQ(out, bytes) << "the default is code page 437";
}

// The rows fix one "?" for a character the page lacks, however many bytes it has in UTF-8. Nothing
// is composed on the way: cp437 turns "e" and U+0301 into "e?", and reports the mark as missing.
TEST(TextEncoders, EachCodePagesBytesAndAQuestionMarkForWhatItLacks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string bytes;
    std::vector<char32_t> missing;
  } const cases[] = {
      {"cp437", "M\xC3\xBCller \xC2\xA2", "M\x81ller \x9B", {}},
      {"cp437",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE2\x82\xAC",
       "?\xA2"
       "d? ?",
       {U'Ł', U'ź', U'€'}},
      {"cp437", "e\xCC\x81 \xE2\x98\xBA", "e? ?", {0x301, U'☺'}},
      {"cp850", "\xC3\xBC\xC2\xA2\xC3\xB8\xC3\x86", "\x81\xBD\x9B\x92", {}},
      {"cp850", "\xC5\x81x\x01\x1B", "?x\x01\x1B", {U'Ł'}},
      {"CP852",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\x9D\xA2"
       "d\xAB",
       {}},
      {"iso-8859-2",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE2\x82\xAC",
       "\xA3\xF3"
       "d\xBC ?",
       {U'€'}},
      {"cp1252", "\xE2\x82\xAC \xD0\x98\xD0\xB2", "\x80 ??", {U'И', U'в'}},
      {"utf-8",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE2\x82\xAC\x01",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE2\x82\xAC\x01",
       {}},
      {"UTF8", "\xE6\x9D\xB1", "\xE6\x9D\xB1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.utf8);
    const TextEncoder encoder = encoderOf(c.name);
    MissingCharacters missing;
    // Text already in the string must survive, since append adds to its end.
    std::string out = "kept ";
    encoder.append(out, c.utf8, &missing);
    EXPECT_EQ(out, "kept " + c.bytes);
    EXPECT_EQ(missing.characters(), c.missing);
    // Count and list agree here because no row lacks the same character twice; the next test has a
    // repeat.
    EXPECT_EQ(missing.count(), static_cast<int64_t>(c.missing.size()));
  }
}

TEST(TextEncoders, EveryMissingCharacterIsCountedAgainstItsPlace) {
  const TextEncoder encoder = encoderOf("cp850");
  MissingCharacters missing;
  std::string out;
  // The place holds for what is appended after it, until the next setPlace. Two euro signs at
  // place 4 and one other character at place 9 give a count of 3, but two characters and two
  // places, as repeats are listed once.
  missing.setPlace(4);
  encoder.append(out, "\xE2\x82\xAC\xE2\x82\xAC", &missing);
  missing.setPlace(9);
  encoder.append(out, "\xC5\x81", &missing);
  EXPECT_EQ(out, "???");
  EXPECT_EQ(missing.count(), 3);
  EXPECT_EQ(missing.characters(), (std::vector<char32_t>{U'€', U'Ł'}));
  EXPECT_EQ(missing.places(), (std::vector<int64_t>{4, 9}));
  out.clear();
  encoder.append(out, "\xE2\x82\xAC");
  EXPECT_EQ(out, "?") << "without a record, nothing is noted";
}

// A suffix such as //TRANSLIT would let iconv put in look-alikes, where the encoder is to write
// "?" and note the character. UTF-16 spends two bytes on an ASCII letter. The escape byte in the
// last name is shown as "?", so the message cannot send a control sequence to the terminal.
TEST(TextEncoders, ANameThatGivesNoEncodingIsRefusedByName) {
  const struct {
    const char* name;
    std::string problem;
  } cases[] = {
      {"cp9999", "'cp9999' is not an encoding iconv knows"},
      {"cp850//TRANSLIT", "'cp850//TRANSLIT' names iconv's options; name the encoding alone"},
      {"utf-16", "'utf-16' does not keep ASCII as it is, which the printer text needs"},
      {"", "an empty name is no encoding"},
      {"bad\x1B[2J", "'bad?[2J' is not an encoding iconv knows"},
  };
  for (const auto& c : cases) {
    const Parsed<TextEncoder> encoder = TextEncoder::open(c.name);
    EXPECT_FALSE(encoder.ok()) << c.name;
    EXPECT_EQ(encoder.problem().text, c.problem);
  }
}

// A cell is one printed character, so the same four bytes are two cells in UTF-8, where the mark
// sits on its letter, and three in cp850.
TEST(TextEncoders, CellsAreCountedAsThePrinterPrintsThem) {
  const TextEncoder utf8 = encoderOf("utf-8");
  const TextEncoder cp850 = encoderOf("cp850");
  const std::string marked =
      "e\xCC\x81"
      "x";  // a letter, its mark, a letter
  EXPECT_EQ(utf8.width(marked), 2U);
  EXPECT_EQ(cp850.width(marked), 3U) << "the mark is a \"?\" of its own";
  std::size_t filled = 0;
  // Three cells are the marked letter, "x" and the second marked letter; its mark takes no cell
  // and must come along.
  EXPECT_EQ(utf8.cut(marked + marked, 3, filled), marked + "e\xCC\x81");
  EXPECT_EQ(filled, 3U);
  // In cp850 the cells are "e", "?", "x" and "e": the fourth is used up by the letter, so its mark
  // is cut off.
  EXPECT_EQ(cp850.cut(marked + marked, 4, filled), marked + "e");
  EXPECT_EQ(filled, 4U);
  // Text shorter than the limit comes back whole, and filled gives the 2 cells used, not the 5
  // allowed.
  EXPECT_EQ(cp850.cut("ab", 5, filled), "ab");
  EXPECT_EQ(filled, 2U);
}

TEST(Characters, LettersAndTheirMarksAreComposedWhereUnicodeHasOneCharacter) {
  const struct {
    const char* name;
    std::string text;
    std::string composed;
  } cases[] = {
      {"ASCII", "Main St", "Main St"},
      {"a letter and its accent", "Jose\xCC\x81", "Jos\xC3\xA9"},
      // The dot below comes first in the canonical order and composes; the acute stays.
      {"two marks, one composed", "e\xCC\x81\xCC\xA3", "\xE1\xBA\xB9\xCC\x81"},
      {"Hangul jamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "\xED\x95\x9C"},
      {"already composed", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"a mark with nothing to compose with", "x\xCC\x81", "x\xCC\x81"},
      // A line held in part may end inside a character: what comes before is composed.
      {"composed up to a byte that is not UTF-8",
       "e\xCC\x81\xFF"
       "e\xCC\x81",
       "\xC3\xA9\xFF"
       "e\xCC\x81"},
      {"a character cut short at the end", "e\xCC\x81\xEF\xBB", "\xC3\xA9\xEF\xBB"},
  };
  // Composing ends at the first malformed byte and the rest is copied unchanged, so the same
  // letter and accent come out as one character before 0xFF and as two after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(composed(c.text), c.composed);
  }
}

// Four regional indicators pair up into two flags, and three emoji with two joiners, 18 bytes in
// all, are one character. A mark after a control byte has no letter to join and counts by itself,
// which makes the fifth in that row.
TEST(Characters, ClustersAsAReaderCountsThem) {
  const struct {
    const char* name;
    std::string utf8;
    std::size_t count;
  } cases[] = {
      {"ASCII", "Main St", 7},
      {"combining marks",
       "e\xCC\x81\xCC\xA3"
       "a\xCC\x8A",
       2},
      {"a precomposed letter", "\xC3\xA9t\xC3\xA9", 3},
      {"an emoji ZWJ sequence",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
      {"two flags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
      {"a Hangul syllable of jamo and a precomposed one",
       "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB\xEA\xB0\x80", 2},
      {"CJK ideographs", "\xE6\x9D\xB1\xE4\xBA\xAC", 2},
      {"Devanagari with a vowel sign", "\xE0\xA4\xA8\xE0\xA4\xBF", 1},
      {"control characters one each, CR LF too", "a\r\n\x01\xCC\x81", 5},
      {"a byte that is not UTF-8", "\xFFx", 2},
      // Printed as "???", so three: a surrogate's bytes, after a letter and alone.
      {"a surrogate's bytes one each", "a\xED\xBB\xBF", 4},
      {"a letter, then bytes that are not UTF-8", "e\xCC\x81\xED\xBB\xBF", 4},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(characterCount(c.utf8), c.count);
    EXPECT_EQ(firstCharacters(c.utf8, c.count), c.utf8);
    // More text after the cut must change nothing: the count alone decides where it falls, even at
    // 0.
    EXPECT_EQ(firstCharacters(c.utf8 + "xyz", c.count), c.utf8);
    // The count is unsigned, so taking 1 from 0 for the empty text would wrap round to a huge
    // number.
    if (c.count > 0) {
      EXPECT_LT(firstCharacters(c.utf8, c.count - 1).size(), c.utf8.size());
    }
  }
}

}  // namespace
}  // namespace vt::test
