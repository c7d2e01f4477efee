// SPDX-License-Identifier: MIT
#include "files/address_list_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt::test {
namespace {

using Fields = std::vector<std::string>;

// The long inputs are all about 34 characters as a reader counts them, but differ widely in bytes:
// 34 for x34, 68 for e34, 102 for marked34 and 306 for hangul34. A limit counted in bytes or in
// code points would fail some of them. The results are composed, so marked34 comes out as e34 and
// hangul34 as syllables34.
TEST(LabelLineText, KeepsUtf8AndCutsAt34CharactersAsAReaderCountsThem) {
  const std::string x34(34, 'x');
  std::string e34;  // 34 characters of two bytes each
  for (int i = 0; i < 34; ++i) e34 += "\xC3\xA9";
  std::string marked34;  // 34 letters with a combining accent each
  for (int i = 0; i < 34; ++i) marked34 += "e\xCC\x81";
  std::string hangul34;  // 34 syllables of three jamo each
  for (int i = 0; i < 34; ++i) hangul34 += "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";
  std::string syllables34;  // the same, each composed into one character
  for (int i = 0; i < 34; ++i) syllables34 += "\xED\x95\x9C";
  // Three emoji held together by two zero-width joiners: five code points in 18 bytes, but one
  // character to a reader.
  const std::string family =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  // One character short of the limit, so that a case can add the 34th itself and show that it
  // counts as one.
  std::string cjk33;  // 33 ideographs of three bytes
  for (int i = 0; i < 33; ++i) cjk33 += "\xE6\x9D\xB1";
  struct Case {
    const char* name;
    std::string utf8;
    std::string text;
    // Counts characters, not bytes: the two bytes C2 9B are one control character and become one
    // "?". Those beyond the cut are not counted.
    int replaced;  // control characters
    // True only if something other than blanks was lost: blanks alone after the 34th character are
    // dropped without setting it, a blank followed by "y" sets it.
    bool cut;
    // Counted apart from control characters, though both are shown as "?". Here each byte counts:
    // a three-byte surrogate after 32 letters fills places 33 and 34 with "?", its last byte is
    // cut, and the count is 2.
    int notUtf8 = 0;  // bytes of another encoding
  } const cases[] = {
      {"ASCII", "ACME Ltd", "ACME Ltd", 0, false},
      {"leading and inner blanks stay", "  12  Main", "  12  Main", 0, false},
      {"letters beyond ASCII stay as they are",
       "\xC5\x81ukasz \xC3\x96rsted \xE2\x82\xAC \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1",
       "\xC5\x81ukasz \xC3\x96rsted \xE2\x82\xAC \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", 0,
       false},
      // As a Mac writes them: composed, so that a code page that has the letter prints it.
      {"a decomposed accent", "Cafe\xCC\x81", "Caf\xC3\xA9", 0, false},
      {"a mark no letter composes with stays", "x\xCC\x81", "x\xCC\x81", 0, false},
      {"control characters",
       "a\tb\x1B"
       "c\x7F"
       "d\xC2\x9B",
       "a?b?c?d?", 4, false},
      {"bytes that are not UTF-8", "\xFF\xC3(",
       "?"
       "?(",
       0, false, 2},
      // Each byte of a surrogate is a "?" of its own, and counts as one of the 34.
      {"a surrogate's bytes past the 34th are cut", std::string(32, 'x') + "\xED\xBB\xBF",
       std::string(32, 'x') + "??", 0, true, 2},
      {"Latin-1 letters", "M\xFCller, K\xF6ln", "M?ller, K?ln", 0, false, 2},
      {"a byte order mark inside", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx", 0, false},
      {"34 characters", x34, x34, 0, false},
      {"35 characters", x34 + "y", x34, 0, true},
      {"only blanks past 34", x34 + "  \t ", x34, 0, false},
      {"a blank then text past 34", x34 + " y", x34, 0, true},
      {"34 two-byte characters", e34, e34, 0, false},
      {"34 letters with their marks", marked34 + "x", e34, 0, true},
      {"a mark after the 34th letter goes with it", x34 + "\xCC\x81", x34 + "\xCC\x81", 0, false},
      {"a mark after the 35th letter goes with it", x34 + "y\xCC\x81", x34, 0, true},
      {"34 Hangul syllables of jamo", hangul34 + "x", syllables34, 0, true},
      {"an emoji ZWJ sequence is one", cjk33 + family, cjk33 + family, 0, false},
      {"an ideograph is one", cjk33 + "\xE6\x9D\xB1\xE6\x9D\xB1", cjk33 + "\xE6\x9D\xB1", 0, true},
      {"what is cut is not counted as replaced", x34 + "\x1B", x34, 0, true},
      {"empty", "", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LabelLine line = toLabelLine(c.utf8);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.replaced, c.replaced);
    EXPECT_EQ(line.notUtf8, c.notUtf8);
    EXPECT_EQ(line.cut, c.cut);
  }
}

// The template's lines as text, each placeholder in angle brackets.
std::vector<std::string> shown(const LineTemplate& lines) {
  std::vector<std::string> out;
  for (const LinePattern& line : lines.lines) {
    // The string is added before the pieces are walked, so a template line without pieces still
    // shows up as an empty line.
    std::string& text = out.emplace_back();
    for (const LinePiece& piece : line)
      text += piece.placeholder ? "<" + piece.text + ">" : piece.text;
  }
  return out;
}

// A "|" starts a new line, so an empty template has one line and "|" has two. Blanks around a name
// are trimmed. Doubled braces stand for one literal brace and are taken first from the left:
// "{{{x}}}" reads as a literal "{", the placeholder x and a literal "}".
TEST(LineTemplates, LinesOfTextAndPlaceholders) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } const cases[] = {
      {"{name}|{street}|{zip} {city}|{country}",
       {"<name>", "<street>", "<zip> <city>", "<country>"}},
      {"{ Last name }, { First }", {"<Last name>, <First>"}},
      {"Attn: {1}||{2}", {"Attn: <1>", "", "<2>"}},
      {"{{braces}} and a lone } stay", {"{braces} and a lone } stay"}},
      {"{{{x}}}", {"{<x>}"}},
      {"a|b|c|d|e", {"a", "b", "c", "d", "e"}},
      {"", {""}},
      {"|", {"", ""}},
      {"Stra\xC3\x9F"
       "e {n}",
       {"Stra\xC3\x9F"
        "e <n>"}},
  };
  for (const Case& c : cases) {
    const Parsed<LineTemplate> choice = parseLineTemplate(c.text);
    // Stops the test on a refused template, because the result is dereferenced next.
    ASSERT_TRUE(choice) << c.text << ": " << choice.problem().text;
    EXPECT_EQ(shown(*choice), c.lines) << c.text;
  }
}

// A name ends at its own "}" and runs over neither a "|" nor another "{", so in "{name|{street}"
// the later brace does not close the first. Blanks alone count as no name.
TEST(LineTemplates, MalformedTemplatesAreRefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* problem;
  } const cases[] = {
      {"{name", "a '{' has no '}' to close it"},
      {"{name|{street}", "a '{' has no '}' to close it"},
      {"{a{b}}", "a '{' has no '}' to close it"},
      {"{}", "'{}' names nothing"},
      {"x|{  }", "'{}' names nothing"},
      {"a|b|c|d|e|f", "6 lines given; a label has 5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseLineTemplate(c.text).problem().text, c.problem) << c.text;
}

// Resolving writes the column's index into each placeholder's field and returns an empty text on
// success. Case and outer blanks are ignored: "{street}" finds " Street ". The third line has
// three pieces, the blank between the placeholders being one, hence the index 2 for "{City}".
TEST(LineTemplates, ColumnNamesAreFoundInTheHeader) {
  const Fields header = {"Name", " Street ", "ZIP", "city", "name"};
  Parsed<LineTemplate> choice = parseLineTemplate("{NAME}|{street}|{zip} {City}");
  ASSERT_EQ(resolveColumnNames(*choice, header), "");
  EXPECT_EQ(choice->lines[0][0].field, 0u) << "the first of equal names";
  EXPECT_EQ(choice->lines[1][0].field, 1u);
  EXPECT_EQ(choice->lines[2][0].field, 2u);
  EXPECT_EQ(choice->lines[2][2].field, 3u);
  EXPECT_EQ(holdPlacedFields(*choice), (std::vector<std::size_t>{0, 1, 2, 3}));

  // Both country and zip2 are missing, but only the first is reported. The header's names are
  // listed trimmed, with their own case and with repeats.
  choice = parseLineTemplate("{name}|{country}|{zip2}");
  EXPECT_EQ(resolveColumnNames(*choice, header),
            "--lines names the column 'country', which the list does not have; its columns are "
            "'Name', 'Street', 'ZIP', 'city', 'name'");
}

// Numbers in a template start at 1 and the fields at 0, so "{2}" becomes field 1. The held fields
// come back in ascending order, not in that of the template.
TEST(LineTemplates, PlainTextLinesAreNamedByNumber) {
  Parsed<LineTemplate> choice = parseLineTemplate("{2}|{1}|x{10}");
  ASSERT_EQ(resolveLineNumbers(*choice), "");
  EXPECT_EQ(choice->lines[0][0].field, 1u);
  EXPECT_EQ(choice->lines[1][0].field, 0u);
  // The record holds lines 1, 2 and 10 alone, and the placeholders name their places.
  EXPECT_EQ(holdPlacedFields(*choice), (std::vector<std::size_t>{0, 1, 9}));
  EXPECT_EQ(choice->lines[0][0].field, 1u);
  EXPECT_EQ(choice->lines[1][0].field, 0u);
  EXPECT_EQ(choice->lines[2][1].field, 2u);
  // Refused are a word, zero, a digit followed by a letter, a sign and a number that is too large.
  // Searching backwards from position 0 can match only at the start, so just the beginning of the
  // message is compared.
  for (const char* text : {"{name}", "{0}", "{1x}", "{-1}", "{100000}"}) {
    choice = parseLineTemplate(text);
    const std::string problem = resolveLineNumbers(*choice);
    EXPECT_EQ(problem.rfind("a plain-text record's lines are named by number, {1} for its first "
                            "line; '",
                            0),
              0u)
        << text << ": " << problem;
  }
}

// Blank fields are left out and the rest move up. A line break inside a field starts a new label
// line. What exceeds five lines is joined onto the fifth with a comma, as in "5, 6".
TEST(LabelsOfRecords, WithoutATemplateTheNonBlankFieldsInOrder) {
  struct Case {
    const char* name;
    Fields fields;
    LabelLines label;
  } const cases[] = {
      {"fewer than five",
       {"ACME", "", "12 Main St", " ", "Springfield"},
       {"ACME", "12 Main St", "Springfield", "", ""}},
      {"more than five", {"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4", "5, 6"}},
      {"a field of several lines",
       {"ACME", "Suite 4\n12 Main St\n", "Springfield"},
       {"ACME", "Suite 4", "12 Main St", "Springfield", ""}},
      {"leading blanks stay", {"  indented"}, {"  indented", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    ListCounts counts;
    // The empty braces mean no template; 7 is the list line that the record would be noted under
    // in the counts.
    EXPECT_EQ(labelOf(c.fields, {}, 7, counts), c.label) << c.name;
    EXPECT_EQ(counts.labels, 1);
  }
}

// The placeholders keep their indexes into the whole row here, as holdPlacedFields is not called.
// "{5}" therefore points past the three fields given, which must yield empty text and not a read
// out of range.
TEST(LabelsOfRecords, ATemplatePlacesFieldsOnItsLines) {
  Parsed<LineTemplate> choice = parseLineTemplate("{0}|{1}, {2}||{5}");
  // Numbers here stand for columns; resolve them by name in a header of digits.
  ASSERT_EQ(resolveColumnNames(*choice, {"0", "1", "2", "3", "4", "5"}), "");
  ListCounts counts;
  EXPECT_EQ(labelOf({"ACME", "Smith", "John\nJr"}, {&*choice}, 2, counts),
            (LabelLines{"ACME", "Smith, John Jr", "", "", ""}))
      << "a ragged row's missing field is empty; a line break in a placed field a blank";
}

TEST(LabelsOfRecords, CutAndReplacedTextIsCountedWithItsRecords) {
  ListCounts counts;
  const std::string longLine(40, 'x');
  for (int64_t line = 2; line <= 14; ++line)
    labelOf({longLine, "\x01\x02", longLine}, {}, line, counts);
  labelOf({"fine"}, {}, 15, counts);
  EXPECT_EQ(counts.labels, 14);
  EXPECT_EQ(counts.cutLines, 26);
  EXPECT_EQ(counts.replacedCharacters, 26);
  EXPECT_EQ(counts.cutIn.count, 13) << "a record once, however many of its lines";
  EXPECT_EQ(counts.replacedIn.count, 13);
  // Only the first ten line numbers are kept, while the count goes on to 13.
  EXPECT_EQ(counts.cutIn.first, (std::vector<int64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

}  // namespace
}  // namespace vt::test
