// SPDX-License-Identifier: MIT
#include "files/label_line_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/address_fields.h"
#include "files/address_list_lines.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

// Checks how address lines are fitted into the five lines of a label, first with LabelLineFit
// alone and then through labelOf, which builds the lines from a record's fields. Blank lines are
// left out unless they are to be kept. Lines past the fifth are joined onto it with a comma and a
// space as long as it stays within 34 characters, and are otherwise dropped. Both outcomes are
// counted, and ListCounts gathers them over several records together with the numbers of the
// records concerned.
TEST(LabelLineFits, BlankLinesAreLeftOutUnlessKeptAndPastTheFifthJoined) {
  // Sits right at the limit: 20 characters, the separator and 13 more make 35, so the y line is
  // dropped, while the 12 of the z line make exactly 34. The row with umlauts also reaches 34
  // characters, though it takes 50 bytes.
  const std::string x20(20, 'x');
  struct Case {
    const char* name;
    Lines in;
    bool keep;
    Lines out;
    // A blank line past the fifth counts neither as joined nor as dropped. A line that moves into
    // a kept blank fifth line counts as joined, but gets no separator.
    int joined;
    int dropped;
  } const cases[] = {
      {"a blank line is left out and the lines below move up",
       {"ACME", "", "  ", "12 Main St", "Springfield"},
       false,
       {"ACME", "12 Main St", "Springfield"},
       0,
       0},
      {"kept", {"ACME", "", "12 Main St"}, true, {"ACME", "", "12 Main St"}, 0, 0},
      {"leading blanks are no blank line", {"  indented"}, false, {"  indented"}, 0, 0},
      {"five", {"1", "2", "3", "4", "5"}, false, {"1", "2", "3", "4", "5"}, 0, 0},
      {"a sixth and seventh joined onto the fifth",
       {"1", "2", "3", "4", "5", "6", "7"},
       false,
       {"1", "2", "3", "4", "5, 6, 7"},
       2,
       0},
      {"what does not fit in 34 characters is left out, what fits after it joined",
       {"1", "2", "3", "4", x20, "y" + std::string(12, 'y'), "z" + std::string(11, 'z')},
       false,
       {"1", "2", "3", "4", x20 + ", " + "z" + std::string(11, 'z')},
       1,
       1},
      {"kept blank lines count as lines; past the fifth a blank loses nothing",
       {"1", "", "", "", "5", "", "6"},
       true,
       {"1", "", "", "", "5, 6"},
       1,
       0},
      {"a kept blank fifth line takes the next",
       {"1", "2", "3", "4", "", "6"},
       true,
       {"1", "2", "3", "4", "6"},
       1,
       0},
      {"characters, not bytes, are counted",
       {"1", "2", "3", "4", std::string(16, 'x'),
        "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
        "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"},
       false,
       {"1", "2", "3", "4",
        std::string(16, 'x') + ", " +
            "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3"
            "\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"},
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelLineFit fit(c.keep);
    for (const std::string& line : c.in) fit.add(line);
    EXPECT_EQ(fit.lines(), c.out);
    EXPECT_EQ(fit.joined(), c.joined);
    EXPECT_EQ(fit.dropped(), c.dropped);
  }
}

TEST(LabelsOfRecords, TheEmptyLineRuleForTemplatesBlocksAndFieldsInOrder) {
  Parsed<LineTemplate> lines = parseLineTemplate("{name}|{company}|{street}|{zip} {city}");
  // Ties the names in the template to column positions, and an empty result means each was found.
  // It must come before the template is used in the rules below.
  ASSERT_EQ(resolveColumnNames(*lines, {"name", "company", "street", "zip", "city"}), "");
  // The heading is split because the e would otherwise be read as part of the hex escape before
  // it.
  const AddressColumns block = *addressColumnsOf({"Name", "Firma",
                                                  "Stra\xC3\x9F"
                                                  "e",
                                                  "PLZ", "Ort"});
  const std::vector<std::string> fields = {"Hans Meier", "", "Hauptstr. 5", "10115", "Berlin"};
  struct Case {
    const char* name;
    // Holds pointers to the template and the block, so both must outlive the cases. With neither
    // set, the fields themselves are the lines, in their order.
    LabelRules rules;
    LabelLines label;
  } const cases[] = {
      {"a template's empty line is left out",
       {&*lines},
       {"Hans Meier", "Hauptstr. 5", "10115 Berlin", "", ""}},
      {"and kept",
       {&*lines, nullptr, {}, true},
       {"Hans Meier", "", "Hauptstr. 5", "10115 Berlin", ""}},
      {"a block's", {nullptr, &block, "DE"}, {"Hans Meier", "Hauptstr. 5", "10115 Berlin", "", ""}},
      {"and kept",
       {nullptr, &block, "DE", true},
       {"Hans Meier", "", "Hauptstr. 5", "10115 Berlin", ""}},
      {"fields in order", {}, {"Hans Meier", "Hauptstr. 5", "10115", "Berlin", ""}},
      {"and kept",
       {nullptr, nullptr, {}, true},
       {"Hans Meier", "", "Hauptstr. 5", "10115", "Berlin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListCounts counts;
    EXPECT_EQ(labelOf(fields, c.rules, 3, counts), c.label);
    EXPECT_EQ(counts.overfullIn.count, 0);
  }
}

TEST(LabelsOfRecords, LinesPastTheFifthAreCountedWithTheirRecords) {
  const AddressColumns block = *addressColumnsOf(
      {"Name", "Company", "Address 1", "Address 2", "City", "State", "ZIP", "Country"});
  const std::vector<std::string> sixLines = {"John Smith", "ACME Inc", "12 Main St", "Suite 4",
                                             "Dayton",     "OH",       "45402",      "US"};
  // Shared by the three calls below, so the totals at the end cover all of them.
  ListCounts counts;
  // Seen from DE the address needs its country as a sixth line. Joined to the fifth it makes 16 +
  // 2 + 13 = 31 characters, which fits.
  EXPECT_EQ(labelOf(sixLines, {nullptr, &block, "DE"}, 4, counts),
            (LabelLines{"John Smith", "ACME Inc", "12 Main St", "Suite 4",
                        "DAYTON, OH 45402, UNITED STATES"}));
  EXPECT_EQ(labelOf(sixLines, {nullptr, &block, "US"}, 5, counts),
            (LabelLines{"John Smith", "ACME Inc", "12 Main St", "Suite 4", "DAYTON, OH 45402"}))
      << "at home the block has five lines";
  // Joining the 6 gives 33 characters; the seventh line would make 65 and is dropped.
  const std::string long30(30, 'x');
  EXPECT_EQ(labelOf({"1", "2", "3", "4", long30, "6", long30}, {}, 9, counts),
            (LabelLines{"1", "2", "3", "4", long30 + ", 6"}));
  EXPECT_EQ(counts.joinedLines, 2);
  EXPECT_EQ(counts.droppedLines, 1);
  EXPECT_EQ(counts.overfullIn.count, 2);
  // Record 5 had just five lines and is not listed. Record 9 appears once, although one of its
  // lines was joined and another dropped.
  EXPECT_EQ(counts.overfullIn.first, (std::vector<int64_t>{4, 9}));
}

}  // namespace
}  // namespace vt::test
