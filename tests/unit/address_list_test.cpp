// SPDX-License-Identifier: MIT
#include "files/address_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result_codes.h"
#include "support/memory_files.h"
#include "support/string_list_bytes.h"

namespace vt::test {
namespace {

using Fields = std::vector<std::string>;

// The tests run their lists through sources that deliver this many bytes at a time. With 1, a
// block ends between any two bytes, so a CR LF, a doubled quote, a byte order mark or a UTF-8
// letter is split; with 2, such pairs fall within a block or across two. In the largest size the
// short lists arrive whole. The results must not differ.
constexpr std::size_t BlockSizes[] = {1, 2, 64 * 1024};

// Everything a reader gave up to its end: fields and lines run parallel, one entry for each
// record, and problem tells whether the end was that of the list or a fault.
struct ReadRecords {
  std::vector<Fields> fields;
  std::vector<int64_t> lines;
  ListProblem problem;
};

// Reads a list to its end with the reader for the format. The last two parameters reach only the
// plain-text reader; a CSV or TSV reader keeps its own default of held fields. The defaults here
// match a label: five lines, and a record with more is refused.
ReadRecords readRecords(const std::string& bytes, std::size_t blockSize, ListFormat format,
                        std::size_t keptLines = 5, bool refuseMore = true) {
  // The source and the input are declared before the reader that draws on them, so they are
  // destroyed after it.
  StringListBytes source(bytes, blockSize);
  ListInput input(source);
  std::unique_ptr<RecordReader> reader;
  if (format == ListFormat::Text)
    reader = std::make_unique<TextRecords>(input,
                                           firstFields(keptLines, FieldUse::EachLine, refuseMore));
  else
    reader = std::make_unique<CsvRecords>(input, format == ListFormat::Tsv ? '\t' : ',');
  ReadRecords read;
  // One record object is filled again on each round, so its fields are copied out before the next
  // call.
  for (ListRecord record; reader->next(record);) {
    read.fields.push_back(record.fields);
    read.lines.push_back(record.line);
  }
  // Has to be read after the loop: next() returns false at the end of the list and on a fault
  // alike, and only the problem tells them apart.
  read.problem = reader->problem();
  return read;
}

// ---- CSV ----

struct CsvCase {
  const char* name;
  std::string bytes;
  std::vector<Fields> fields;
  std::vector<int64_t> lines;
  // Last and with a default, so that only the tab-separated case has to name its format.
  ListFormat format = ListFormat::Csv;
};

// A quote has a meaning only as the first character of a field; after a blank or a letter it is
// plain text. A quoted CR LF is kept as a single LF. An empty line is a record of one empty field
// at this level, while a list of nothing but a byte order mark has no record. Rows keep the number
// of fields they have and are not padded.
const CsvCase CsvCases[] = {
    {"plain row", "a,b,c\n", {{"a", "b", "c"}}, {1}},
    {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
    {"no line end at the end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
    {"lone CR", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
    {"quoted comma", "\"Smith, John\",x\n", {{"Smith, John", "x"}}, {1}},
    {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}, {1}},
    {"embedded CR LF",
     "\"12 Main St\r\nSuite 4\",b\r\nc,d\r\n",
     {{"12 Main St\nSuite 4", "b"}, {"c", "d"}},
     {1, 3}},
    {"embedded LF and comma", "\"a,\nb\"\nc\n", {{"a,\nb"}, {"c"}}, {1, 3}},
    {"empty fields", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}, {1, 2}},
    {"quoted empty field", "\"\",x,\"\"\n", {{"", "x", ""}}, {1}},
    {"empty lines", "\n\r\n", {{""}, {""}}, {1, 2}},
    {"ragged rows",
     "a,b,c\nd\ne,f,g,h\n",
     {{"a", "b", "c"}, {"d"}, {"e", "f", "g", "h"}},
     {1, 2, 3}},
    {"quote inside an unquoted field", "5\" disk,a\"b\n", {{"5\" disk", "a\"b"}}, {1}},
    {"blank before a quote", " \"x\",y\n", {{" \"x\"", "y"}}, {1}},
    {"byte order mark", "\xEF\xBB\xBFname,city\n", {{"name", "city"}}, {1}},
    {"only a byte order mark", "\xEF\xBB\xBF", {}, {}},
    {"nothing", "", {}, {}},
    {"UTF-8 kept", "M\xC3\xBCller,\xE2\x82\xAC\n", {{"M\xC3\xBCller", "\xE2\x82\xAC"}}, {1}},
    {"tab-separated",
     "a\tb,c\n\"d\te\"\tf\n",
     {{"a", "b,c"}, {"d\te", "f"}},
     {1, 2},
     ListFormat::Tsv},
};

// Runs each case in every block size and expects the same fields, the same lines and no problem.
TEST(CsvRecords, ReadsFieldsByTheRulesOfRfc4180) {
  for (const CsvCase& c : CsvCases) {
    for (std::size_t blockSize : BlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
      const ReadRecords read = readRecords(c.bytes, blockSize, c.format);
      EXPECT_FALSE(read.problem) << read.problem.reason;
      EXPECT_EQ(read.fields, c.fields);
      EXPECT_EQ(read.lines, c.lines);
    }
  }
}

struct Malformed {
  const char* name;
  std::string bytes;
  // Records completed before the fault are still delivered; the faulty one is not.
  std::size_t recordsBefore;
  int64_t line;
  std::string reason;
};

// In the third case the doubled quote is one quote character of the text, so the field stays open
// until the list ends.
const Malformed MalformedCsv[] = {
    {"ends inside a quote", "name,city\nx,\"open\nmore\n", 1, 2,
     "the list ends inside the quoted field begun here"},
    {"ends right after the opening quote", "\"", 0, 1,
     "the list ends inside the quoted field begun here"},
    {"a doubled quote does not close it", "a\n\"b\"\"\n", 1, 2,
     "the list ends inside the quoted field begun here"},
    {"text after the closing quote", "a\r\nb\r\n\"Smith\" Jr,x\r\n", 2, 3,
     "a quoted field goes on after its closing quote"},
    {"after a quoted line break", "\"a\nb\"c\n", 0, 2,
     "a quoted field goes on after its closing quote"},
};

// The line and the reason must come out the same however the bytes are split into blocks, as the
// fault may show only in a later block than the one its field began in.
TEST(CsvRecords, AFormatFaultStopsTheListWithItsLine) {
  for (const Malformed& c : MalformedCsv) {
    for (std::size_t blockSize : BlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
      const ReadRecords read = readRecords(c.bytes, blockSize, ListFormat::Csv);
      EXPECT_EQ(read.fields.size(), c.recordsBefore);
      EXPECT_EQ(read.problem.kind, ListProblem::Kind::Malformed);
      EXPECT_EQ(read.problem.line, c.line);
      EXPECT_EQ(read.problem.reason, c.reason);
    }
  }
}

// A label line's bytes are held, and one more to tell that the line was cut.
TEST(CsvRecords, AFieldHoldsAtMostItsLimitSoAnOpenQuoteCannotHoldTheFile) {
  const std::string longField(100 * LabelLineBytes, 'x');
  ReadRecords read = readRecords("\"" + longField + "\",b\n", 64 * 1024, ListFormat::Csv);
  ASSERT_EQ(read.fields.size(), 1u);
  // The field is cut to the limit and one byte, but the rest of it is still read through: the "b"
  // after it arrives as a field of its own.
  EXPECT_EQ(read.fields[0], (Fields{longField.substr(0, LabelLineBytes + 1), "b"}));

  read = readRecords("a\n\"" + longField + "\n" + longField, 64 * 1024, ListFormat::Csv);
  EXPECT_EQ(read.problem.kind, ListProblem::Kind::Malformed);
  EXPECT_EQ(read.problem.line, 2);
}

// A row of `count` fields: "f0,f1,..." or, with blanks, only the named ones filled.
std::string row(std::size_t count, const std::vector<std::pair<std::size_t, std::string>>& filled) {
  // Starts with all fields empty and fills in the named ones. Their positions must be below count,
  // which is not checked. A comma goes before each field but the first: row(3, {{0, "Ada"}}) gives
  // "Ada,," and a line end.
  std::vector<std::string> fields(count);
  for (const auto& [at, text] : filled) fields[at] = text;
  std::string line;
  for (std::size_t at = 0; at < count; ++at) line += (at == 0 ? "" : ",") + fields[at];
  return line + "\n";
}

TEST(CsvRecords, ARecordHoldsAtMostItsFieldsAndTextPastThemIsRefusedOrNoted) {
  // Well beyond the limit, so that two thirds of each row's fields lie past the held ones.
  const std::size_t wide = 3 * MaxHeldFields;
  // Blank fields past the held ones are passed over whatever the mode; text is refused, or
  // noted when a template picks the fields.
  const std::string blankPast = row(wide, {{0, "Ada"}});
  // The text stands in the very last field, so the reader has to look through the whole row to
  // find it. The record "a" comes first to show that a refusal keeps what was read before.
  const std::string textPast = "a\n" + row(wide, {{0, "Bob"}, {wide - 1, "late"}});
  for (std::size_t blockSize : BlockSizes) {
    SCOPED_TRACE(blockSize);
    ReadRecords read = readRecords(blankPast, blockSize, ListFormat::Csv);
    EXPECT_FALSE(read.problem) << read.problem.reason;
    ASSERT_EQ(read.fields.size(), 1u);
    // The record is cut to the held fields, not left at the full width of the row.
    EXPECT_EQ(read.fields[0].size(), MaxHeldFields);
    EXPECT_EQ(read.fields[0][0], "Ada");

    read = readRecords(textPast, blockSize, ListFormat::Csv);
    EXPECT_EQ(read.fields, (std::vector<Fields>{{"a"}}));
    EXPECT_EQ(read.problem.kind, ListProblem::Kind::Malformed);
    EXPECT_EQ(read.problem.line, 2);
    EXPECT_EQ(read.problem.reason,
              "the record begun here has text past its first 1024 fields; --lines picks the ones "
              "to print");
  }
  StringListBytes source(textPast + "c,d\n", 64 * 1024);
  ListInput input(source);
  CsvRecords records(input, ',');
  // Set before the first record is read: hold two fields, and note text past them instead of
  // refusing it.
  records.holdFields(firstFields(2, FieldUse::OnALine, false));
  std::vector<std::pair<Fields, bool>> read;
  for (ListRecord record; records.next(record);)
    read.emplace_back(record.fields, record.textNotHeld);
  EXPECT_FALSE(records.problem()) << records.problem().reason;
  // Bob's record has its two held fields, the second empty, and the flag for "late" in the last
  // column. The flag is false again for the next record, and the row "a" is not padded to two
  // fields.
  EXPECT_EQ(read, (std::vector<std::pair<Fields, bool>>{
                      {{"a"}, false}, {{"Bob", ""}, true}, {{"c", "d"}, false}}));
}

// ---- plain text ----

struct TextCase {
  const char* name;
  std::string bytes;
  std::vector<Fields> fields;
  std::vector<int64_t> lines;
};

// A line of only blanks or tabs separates blocks just as an empty one does, and several in a row
// make one separation, so no empty record arises. Blanks around a line's text are kept. A lone CR
// ends a line as LF does.
const TextCase TextCases[] = {
    {"two blocks", "ACME\n12 Main St\n\nBob\n", {{"ACME", "12 Main St"}, {"Bob"}}, {1, 4}},
    {"blank lines around and between",
     "\n \n\t\nA\r\n  B  \r\n\r\n \r\n\r\nC",
     {{"A", "  B  "}, {"C"}},
     {4, 9}},
    {"five lines", "1\n2\n3\n4\n5\n", {{"1", "2", "3", "4", "5"}}, {1}},
    {"lone CRs", "A\rB\r\rC\r", {{"A", "B"}, {"C"}}, {1, 4}},
    {"byte order mark", "\xEF\xBB\xBFMay\n", {{"May"}}, {1}},
    {"only blank lines", "\n\n  \n", {}, {}},
};

TEST(TextRecords, BlocksSeparatedByBlankLines) {
  for (const TextCase& c : TextCases) {
    for (std::size_t blockSize : BlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
      const ReadRecords read = readRecords(c.bytes, blockSize, ListFormat::Text);
      EXPECT_FALSE(read.problem) << read.problem.reason;
      EXPECT_EQ(read.fields, c.fields);
      EXPECT_EQ(read.lines, c.lines);
    }
  }
}

TEST(TextRecords, ABlockOfMoreThanFiveLinesIsRefusedUnlessLinesArePicked) {
  const std::string list = "A\nB\n\n1\n2\n3\n4\n5\n6\n\nC\n";
  const ReadRecords refused = readRecords(list, 64 * 1024, ListFormat::Text);
  EXPECT_EQ(refused.fields, (std::vector<Fields>{{"A", "B"}}));
  EXPECT_EQ(refused.problem.kind, ListProblem::Kind::Malformed);
  EXPECT_EQ(refused.problem.line, 4);
  EXPECT_EQ(refused.problem.reason,
            "the record begun here has more than 5 lines; --lines picks the ones to print");

  const ReadRecords picked = readRecords(list, 64 * 1024, ListFormat::Text, 2, false);
  EXPECT_FALSE(picked.problem);
  EXPECT_EQ(picked.fields, (std::vector<Fields>{{"A", "B"}, {"1", "2"}, {"C"}}));
  EXPECT_EQ(picked.lines, (std::vector<int64_t>{1, 4, 11}));
}

// ---- labels of a list ----

struct ReadLabels {
  // Parallel to lines: each label with the list line its record begins on.
  std::vector<LabelLines> labels;
  std::vector<int64_t> lines;
  ListProblem problem;
  ListCounts counts;
};

// Takes a list that is already set up, so that a test can supply other bytes than a string, such
// as a file whose reading fails.
ReadLabels readLabels(AddressList& list) {
  ReadLabels read;
  for (LabelLines label; list.nextLabel(label);) {
    read.labels.push_back(label);
    // Asked right after nextLabel, since it refers to the label just given.
    read.lines.push_back(list.labelLine());
  }
  // The problem and the counts are complete only when no label is left, so both are taken after
  // the loop.
  read.problem = list.problem();
  read.counts = list.counts();
  return read;
}

// Reads the labels of a list held in a string. Without lines there is no template, as when --lines
// is not given.
ReadLabels readLabels(const std::string& bytes, ListFormat format,
                      const std::optional<std::string>& lines = std::nullopt,
                      std::size_t blockSize = 64 * 1024, const BlockOptions& block = {}) {
  StringListBytes source(bytes, blockSize);
  AddressList list(source, format, lines, block);
  return readLabels(list);
}

// A spreadsheet's export: a byte order mark, CR LF, quoted fields with commas and line
// breaks, an empty row and a row of empty fields.
const std::string Export =
    "\xEF\xBB\xBFName,Company,Street,ZIP,City,Country\r\n"
    "\"Smith, John\",ACME Ltd,\"12 Main St\r\nSuite 4\",62701,Springfield,USA\r\n"
    "\r\n"
    ",,,,,\r\n"
    "J\xC3\xBCrgen M\xC3\xBCller,,Hauptstra\xC3\x9F"
    "e 1,10115,Berlin,Germany\r\n";

// No template is given, so the header decides the layout. The first record makes six lines: name,
// company, two of the street, city with postcode, and country. The last two share the fifth line.
// In the second record the empty company leaves no gap, and the German layout puts the postcode
// before the town.
TEST(AddressLists, ACsvHeaderIsSkippedAndEmptyRecordsToo) {
  for (std::size_t blockSize : BlockSizes) {
    SCOPED_TRACE(blockSize);
    const ReadLabels read = readLabels(Export, ListFormat::Csv, std::nullopt, blockSize);
    EXPECT_FALSE(read.problem) << read.problem.reason;
    // Its header is one of address fields: each record is an address block, the country
    // line of the first joined onto its fifth line.
    EXPECT_EQ(read.labels,
              (std::vector<LabelLines>{{"Smith, John", "ACME Ltd", "12 Main St", "Suite 4",
                                        "SPRINGFIELD, 62701, UNITED STATES"},
                                       {"J\xC3\xBCrgen M\xC3\xBCller",
                                        "Hauptstra\xC3\x9F"
                                        "e 1",
                                        "10115 Berlin", "GERMANY", ""}}));
    EXPECT_EQ(read.lines, (std::vector<int64_t>{2, 6}));
    EXPECT_EQ(read.counts.labels, 2);
    // The empty row and the row of only commas. They give no label but are counted.
    EXPECT_EQ(read.counts.emptyRecords, 2);
  }
}

// A template replaces the address layout altogether: "USA" and "Germany" are printed as the list
// has them, with no country name looked up and nothing put in capitals. The street's line break
// becomes a blank, as a placed field stays on its line.
TEST(AddressLists, LinesPlacesColumnsByName) {
  const ReadLabels read =
      readLabels(Export, ListFormat::Csv, "{name}|{street}|{zip} {city}|{COUNTRY}");
  EXPECT_FALSE(read.problem) << read.problem.reason;
  EXPECT_EQ(read.labels, (std::vector<LabelLines>{
                             {"Smith, John", "12 Main St Suite 4", "62701 Springfield", "USA", ""},
                             {"J\xC3\xBCrgen M\xC3\xBCller",
                              "Hauptstra\xC3\x9F"
                              "e 1",
                              "10115 Berlin", "Germany", ""}}));
}

// The two empty lines at the start are passed over, so the third line is the header. Its names are
// checked against the template before any record becomes a label.
TEST(AddressLists, AMissingColumnStopsTheListBeforeAnyLabel) {
  const ReadLabels read = readLabels("\n\nname,city\nBob,Rome\n", ListFormat::Csv, "{name}|{zip}");
  EXPECT_TRUE(read.labels.empty());
  EXPECT_EQ(read.problem.kind, ListProblem::Kind::BadLines);
  EXPECT_EQ(read.problem.reason,
            "--lines names the column 'zip', which the list does not have; its columns are "
            "'name', 'city'");
}

TEST(AddressLists, AWideListCostsItsHeldFieldsOnly) {
  const std::size_t wide = 3 * MaxHeldFields;
  struct Case {
    const char* name;
    std::string list;
    std::optional<std::string> lines;
    std::vector<LabelLines> labels;
    // A record counts as empty only if it has no text anywhere. In the second case the blank row
    // counts; in the third the "x" in the last column prevents it, although the label comes out
    // blank.
    int64_t emptyRecords;
  } const cases[] = {
      {"blank fields past the held ones",
       "name,note\n" + row(wide, {{0, "Ada"}}),
       std::nullopt,
       {{"Ada", "", "", "", ""}},
       0},
      {"a header as wide, with a template",
       row(wide, {{0, "name"}, {1, "city"}}) + "Ada,Rome\n" + row(wide, {}),
       "{city}|{name}",
       {{"Rome", "Ada", "", "", ""}},
       1},
      // A record with text only where the template does not look is no empty record.
      {"text past the fields a template places",
       "name,city\n" + row(wide, {{wide - 1, "x"}}),
       "{name}",
       {{"", "", "", "", ""}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadLabels read = readLabels(c.list, ListFormat::Csv, c.lines);
    EXPECT_FALSE(read.problem) << read.problem.reason;
    EXPECT_EQ(read.labels, c.labels);
    EXPECT_EQ(read.counts.emptyRecords, c.emptyRecords);
  }
  // Here the header has text past its held fields. That is not refused as malformed; the name is
  // simply not found, and the message adds why.
  const ReadLabels unnamed =
      readLabels(row(wide, {{0, "name"}, {wide - 1, "late"}}), ListFormat::Csv, "{late}");
  EXPECT_EQ(unnamed.problem.kind, ListProblem::Kind::BadLines);
  // Only the end of the message is compared, as what comes before it lists the columns.
  EXPECT_TRUE(unnamed.problem.reason.ends_with("; a column past the first 1024 cannot be named"))
      << unnamed.problem.reason;
}

TEST(AddressLists, PlainTextRecordsByLineNumber) {
  const std::string list = "ACME Ltd\n12 Main St\nSpringfield\n\n\nBob\nRome\n";
  ReadLabels read = readLabels(list, ListFormat::Text);
  EXPECT_EQ(read.labels, (std::vector<LabelLines>{{"ACME Ltd", "12 Main St", "Springfield", "", ""},
                                                  {"Bob", "Rome", "", "", ""}}));
  EXPECT_EQ(read.lines, (std::vector<int64_t>{1, 6}));

  // Bob's record has only two lines, so "{3}" is empty and its label line is dropped: "Attn: Bob"
  // moves up to the first line.
  read = readLabels(list, ListFormat::Text, "{3}|Attn: {1}");
  EXPECT_EQ(read.labels, (std::vector<LabelLines>{{"Springfield", "Attn: ACME Ltd", "", "", ""},
                                                  {"Attn: Bob", "", "", "", ""}}))
      << "a line that comes out empty is left out";

  // Plain text has no header to find a name in, so a word in braces stops the list before any
  // label.
  read = readLabels(list, ListFormat::Text, "{name}");
  EXPECT_EQ(read.problem.kind, ListProblem::Kind::BadLines);
  EXPECT_TRUE(read.labels.empty());
}

// A field's text counts wherever it begins: what is held of a field is cut to what a label
// line shows, but what follows it is still read.
TEST(AddressLists, TextAfterALongRunOfBlanksOrLineBreaksIsRead) {
  // Both runs are far longer than a label line. A reader that stopped looking where its held text
  // ends would take such a field for blank.
  const std::string blanks(5000, ' ');
  const std::string breaks(5000, '\n');
  // What a label line shows of a longer run of blanks: as many as the line is wide.
  const std::string blankLine(MessageWidth, ' ');
  struct Case {
    const char* name;
    ListFormat format;
    std::string list;
    std::optional<std::string> lines;
    std::vector<LabelLines> labels;
    // One where the text after the run lies past the line's width and is lost. Line breaks before
    // the text give 0 without a template, since empty lines are left out and "Smith" moves to the
    // first line; with a template they become blanks and push it out of the line.
    int64_t cutLines;
  } const cases[] = {
      {"line breaks before a field's text",
       ListFormat::Csv,
       "name\n\"" + breaks + "Smith\"\n",
       std::nullopt,
       {{"Smith", "", "", "", ""}},
       0},
      // Blanks at a line's start are kept as the line's, so the text is past what it shows.
      {"blanks before a field's text",
       ListFormat::Csv,
       "name\n\"" + blanks + "Smith\"\n",
       std::nullopt,
       {{blankLine, "", "", "", ""}},
       1},
      {"text after a long run of blanks in a line",
       ListFormat::Csv,
       "name\nAda" + blanks + "x\n",
       std::nullopt,
       {{"Ada" + blankLine.substr(3), "", "", "", ""}},
       1},
      {"lines after long runs of line breaks",
       ListFormat::Csv,
       "name\n\"1\n2\n3\n4" + breaks + "5" + breaks + "6\"\n",
       std::nullopt,
       {{"1", "2", "3", "4", "5"}},
       0},
      // --lines turns line breaks into blanks.
      {"a placed field's line breaks before its text",
       ListFormat::Csv,
       "name\n\"" + breaks + "Smith\"\n",
       "{name}",
       {{blankLine, "", "", "", ""}},
       1},
      {"a column name after blanks",
       ListFormat::Csv,
       "\"" + blanks + "name\",city\nAda,Rome\n",
       "{city} {name}",
       {{"Rome Ada", "", "", "", ""}},
       0},
      {"a plain-text line after blanks",
       ListFormat::Text,
       blanks + "Smith\nRoad 1\n",
       std::nullopt,
       {{blankLine, "Road 1", "", "", ""}},
       1},
      {"a placed plain-text line after blanks",
       ListFormat::Text,
       "Ada\n" + blanks + "Smith\n",
       "{2}|{1}",
       {{blankLine, "Ada", "", "", ""}},
       1},
  };
  for (const Case& c : cases) {
    for (std::size_t blockSize : BlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
      const ReadLabels read = readLabels(c.list, c.format, c.lines, blockSize);
      EXPECT_FALSE(read.problem) << read.problem.reason;
      EXPECT_EQ(read.labels, c.labels);
      // Holds even where the label is all blanks: the text after them was read, so the record is
      // not taken for an empty one.
      EXPECT_EQ(read.counts.emptyRecords, 0);
      EXPECT_EQ(read.counts.cutLines, c.cutLines);
    }
  }
}

TEST(AddressLists, AFailedReadStopsTheListWithItsCode) {
  MemoryFileLayer files;
  files.files["list.csv"] = "name\nAda\nBob\nCyd\n";
  files.failStep(FileStep::Read, 162, 12);  // in the middle of "Bob"
  // The file is declared before the bytes and the list that read from it, so it outlives both.
  std::unique_ptr<TextFile> file = files.newTextFile();
  file->bind("list.csv");
  file->openForReading();
  // Makes sure that opening succeeded, so the failure seen below comes from a read.
  ASSERT_EQ(file->takeResult(), 0);
  std::unique_ptr<ListBytes> bytes = fileListBytes(*file);
  AddressList list(*bytes, ListFormat::Csv, std::nullopt);
  const ReadLabels read = readLabels(list);
  // "Ada" was complete before the failure and is still given. "Bob" was not, and must not be
  // printed as if it were a whole record.
  EXPECT_EQ(read.labels, (std::vector<LabelLines>{{"Ada", "", "", "", ""}}));
  EXPECT_EQ(read.problem.kind, ListProblem::Kind::ReadFailed);
  // The list passes on the code of the failed read, so that a caller can tell it from a fault in
  // the list's format.
  EXPECT_EQ(read.problem.code, Result::GeneralFailure);
}

// ---- names and formats ----

TEST(ListNames, ThePrefixOrTheEndingGivesTheFormat) {
  // A prefix wins over the ending and is taken off the path: "text:list.csv" is plain text at
  // "list.csv". It counts only at the start, so "./csv:x" is a path as it stands. Endings match in
  // any case but need their dot, which is why "csv" alone is plain text. Even ".txt" does not
  // count as naming the format; for plain text only the prefix does.
  struct Case {
    const char* value;
    ListFormat format;
    const char* path;
  } const cases[] = {
      {"customers.csv", ListFormat::Csv, "customers.csv"},
      {"/srv/EXPORT.CSV", ListFormat::Csv, "/srv/EXPORT.CSV"},
      {"orders.tsv", ListFormat::Tsv, "orders.tsv"},
      {"orders.Tab", ListFormat::Tsv, "orders.Tab"},
      {"addresses.txt", ListFormat::Text, "addresses.txt"},
      {"csv", ListFormat::Text, "csv"},
      {"-", ListFormat::Text, "-"},
      {"csv:-", ListFormat::Csv, "-"},
      {"tsv:list", ListFormat::Tsv, "list"},
      {"text:list.csv", ListFormat::Text, "list.csv"},
      {"./csv:x", ListFormat::Text, "./csv:x"},
      {"phone.vcf", ListFormat::Vcard, "phone.vcf"},
      {"Contacts.VCARD", ListFormat::Vcard, "Contacts.VCARD"},
      {"abook.ldif", ListFormat::Ldif, "abook.ldif"},
      {"vcard:-", ListFormat::Vcard, "-"},
      {"ldif:export.txt", ListFormat::Ldif, "export.txt"},
  };
  for (const Case& c : cases) {
    const ListName name = parseListName(c.value);
    EXPECT_EQ(name.format, c.format) << c.value;
    EXPECT_EQ(name.path, c.path) << c.value;
    // Plain text for want of another ending may turn out a UTF-16 table.
    EXPECT_EQ(name.formatNamed,
              c.format != ListFormat::Text || std::string_view(c.value).starts_with("text:"))
        << c.value;
  }
  // The path "-" is shown in words; any prefix is already gone from it by then.
  EXPECT_EQ(parseListName("csv:-").shownName(), "standard input");
  EXPECT_EQ(parseListName("a.csv").shownName(), "a.csv");
}

}  // namespace
}  // namespace vt::test
