// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "support/file_contents.h"
#include "support/pdf_reading.h"

namespace vt::e2e {
namespace {

namespace pdf = vt::test::pdf;

using Label = std::vector<std::string>;  // its lines in code page 437, at most five

// The printer text of labels in rows of `columns` from `startColumn`: cells of 34
// characters and two blanks, blank cells before the start and after a short last row.
std::string rowsOf(const std::vector<Label>& labels, std::size_t columns, std::size_t startColumn) {
  std::string bytes;
  for (std::size_t first = 0; first < labels.size(); first += columns) {
    for (std::size_t n = 0; n < 5; ++n) {
      std::string line(36 * (startColumn - 1), ' ');
      for (std::size_t at = first; at < first + columns; ++at) {
        const std::string text = at < labels.size() && n < labels[at].size() ? labels[at][n] : "";
        line += text + std::string(36 - text.size(), ' ');
      }
      bytes += line + (n < 4 ? "\r\n" : "\n\r\n");
    }
  }
  return bytes;
}

// What a spreadsheet writes when it saves as CSV: a byte order mark, CR LF, quotes around
// fields with commas, quotes or line breaks in them, UTF-8.
const std::string SpreadsheetExport =
    "\xEF\xBB\xBFName,Street,ZIP,City,Country\r\n"
    "\"Smith, John\",12 Main St,62701,Springfield,USA\r\n"
    "\"O\"\"Neil, Mary\",\"Flat 2\r\n4 High St\",SW1A 1AA,London,UK\r\n"
    ",,,,\r\n"
    "J\xC3\xBCrgen M\xC3\xBCller,Hauptstra\xC3\x9F"
    "e 1,10115,Berlin,Germany\r\n";

const std::vector<Label> ByTemplate = {
    {"Smith, John", "12 Main St", "62701 Springfield", "USA"},
    {"O\"Neil, Mary", "Flat 2 4 High St", "SW1A 1AA London", "UK"},
    {"J\x81rgen M\x81ller",
     "Hauptstra\xE1"
     "e 1",
     "10115 Berlin", "Germany"},
};
// Without --lines its header makes address blocks, with a country line each when no home
// country is set; the British one, of six lines, has its last joined onto its fifth.
const std::vector<Label> ByDefault = {
    {"Smith, John", "12 Main St", "SPRINGFIELD, 62701", "UNITED STATES"},
    {"O\"Neil, Mary", "Flat 2", "4 High St", "LONDON", "SW1A 1AA, UNITED KINGDOM"},
    {"J\x81rgen M\x81ller",
     "Hauptstra\xE1"
     "e 1",
     "10115 Berlin", "GERMANY"},
};

struct ListFixture : ::testing::Test {
  ListFixture() {
    char pattern[] = "/tmp/vellotagger-e2e-list.XXXXXX";
    dir = mkdtemp(pattern);
    output = dir + "/labels.prn";
    std::ofstream(dir + "/export.csv", std::ios::binary) << SpreadsheetExport;
  }
  ~ListFixture() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // A run whose LPT1 is the file target, the other names leading nowhere, in a locale
  // without a country unless the environment gives one.
  BatchOutcome run(const std::vector<std::string>& arguments, const std::string& lpt1,
                   const InputFeed& feed = nullptr,
                   std::map<std::string, std::string> environment = {}) {
    environment["VELLOTAGGER_LPT1"] = lpt1;
    for (const char* locale : {"LC_ALL", "LC_ADDRESS", "LANG"})
      environment.try_emplace(locale, UnsetVariable);
    return runBatchProcess(arguments, dir, environment, std::nullopt, VELLOTAGGER_BINARY, feed);
  }

  std::string dir;
  std::string output;
};

using AddressListRuns = ListFixture;

TEST_F(AddressListRuns, ASpreadsheetExportToAFileTarget) {
  const BatchOutcome result =
      run({"--list", dir + "/export.csv", "--columns", "3", "--start-column", "2", "--lines",
           "{Name}|{Street}|{ZIP} {City}|{Country}"},
          "file:" + output);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors + result.out, "");
  EXPECT_EQ(test::contents(output), rowsOf(ByTemplate, 3, 2));
}

// A printer line of one cell: the bytes as the printer gets them, padded by the characters
// they print as.
std::string oneCellLine(const std::string& bytes, std::size_t characters, bool last = false) {
  return bytes + std::string(36 - characters, ' ') + (last ? "\n\r\n" : "\r\n");
}

// Names in Polish, German and Russian, to a raw printer in code page 850 (which has the
// German letters and o acute only) and in UTF-8 (which has every one).
TEST_F(AddressListRuns, NamesOfEveryLanguageReachARawPrinterInItsCodePage) {
  std::ofstream(dir + "/names.csv", std::ios::binary)
      << "name,street,city\n"
         "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87,ul. D\xC5\x82uga 5,Krak\xC3\xB3w\n"
         "J\xC3\xBCrgen M\xC3\xBCller,Stra\xC3\x9F"
         "e 1,K\xC3\xB6ln\n"
         "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2,"
         "\xD1\x83\xD0\xBB. \xD0\x9B\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xBD\xD0\xB0 3,"
         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n";
  const std::string blanks = oneCellLine("", 0) + oneCellLine("", 0, true);
  const struct {
    const char* codePage;
    std::string bytes;
    std::string errors;
  } cases[] = {
      {"cp850",
       oneCellLine("?ukasz ?\xA2??", 11) + oneCellLine("ul. D?uga 5", 11) +
           oneCellLine("Krak\xA2w", 6) + blanks + oneCellLine("J\x81rgen M\x81ller", 13) +
           oneCellLine("Stra\xE1"
                       "e 1",
                       8) +
           oneCellLine("K\x94ln", 4) + blanks + oneCellLine("???? ??????", 11) +
           oneCellLine("??. ?????? 3", 12) + oneCellLine("??????", 6) + blanks,
       "vellotagger: " + dir +
           "/names.csv: 29 characters that cp850 lacks printed as \"?\": U+0141 \xC5\x81, "
           "U+017B \xC5\xBB, U+0142 \xC5\x82, U+0107 \xC4\x87, U+0418 \xD0\x98, U+0432 "
           "\xD0\xB2, U+0430 \xD0\xB0, U+043D \xD0\xBD, U+041F \xD0\x9F, U+0435 \xD0\xB5, ..., "
           "in the records on lines 2 and 4\n"},
      {"utf-8",
       oneCellLine("\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", 11) +
           oneCellLine("ul. D\xC5\x82uga 5", 11) + oneCellLine("Krak\xC3\xB3w", 6) + blanks +
           oneCellLine("J\xC3\xBCrgen M\xC3\xBCller", 13) +
           oneCellLine("Stra\xC3\x9F"
                       "e 1",
                       8) +
           oneCellLine("K\xC3\xB6ln", 4) + blanks +
           oneCellLine("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE"
                       "\xD0\xB2",
                       11) +
           oneCellLine("\xD1\x83\xD0\xBB. \xD0\x9B\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xBD\xD0\xB0 3", 12) +
           oneCellLine("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", 6) + blanks,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::remove(output.c_str());
    const BatchOutcome result = run({"--list", dir + "/names.csv"}, "file:" + output, nullptr,
                                    {{"VELLOTAGGER_LPT1_CODEPAGE", c.codePage}});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(test::contents(output), c.bytes);
  }
}

// A code page that gives no encoding refuses the job before anything is read or printed.
TEST_F(AddressListRuns, ACodePageThatIsNoEncodingIsRefused) {
  for (const char* codePage : {"cp9999", "utf-16"}) {
    SCOPED_TRACE(codePage);
    const BatchOutcome result = run({"--list", dir + "/export.csv"}, "file:" + output, nullptr,
                                    {{"VELLOTAGGER_LPT1_CODEPAGE", codePage}});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("vellotagger: The code page of LPT1: '" + std::string(codePage)),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(access(output.c_str(), F_OK), -1) << "nothing printed";
  }
}

TEST_F(AddressListRuns, ASpreadsheetExportThroughStandardInput) {
  const BatchOutcome result = run({"--list", "csv:-", "--columns", "2"}, "file:" + output,
                                  [](int fd) { writeAll(fd, SpreadsheetExport); });
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.errors,
            "vellotagger: standard input: 1 record of more than five lines: 1 line joined onto "
            "the fifth, 0 lines too long to join left out, in the record on line 3\n");
  EXPECT_EQ(test::contents(output), rowsOf(ByDefault, 2, 1));
}

// A German spreadsheet's addresses, at home and abroad: each country's block, the country
// line only on foreign mail, the empty company line left out.
const std::string GermanExport =
    "Vorname,Nachname,Firma,Stra\xC3\x9F"
    "e,PLZ,Ort,Bundesland,Land\r\n"
    "J\xC3\xBCrgen,M\xC3\xBCller,,Hauptstr. 5,10115,Berlin,,Deutschland\r\n"
    "John,Smith,ACME Inc,12 Main St,62701,Springfield,IL,USA\r\n"
    "Marie,Dupont,,3 rue de la Paix,75002,Paris,,Frankreich\r\n"
    "Ann,Lee,,1 High St,SW1A 1AA,London,,Gro\xC3\x9F"
    "britannien\r\n"
    "Urs,Keller,,Bahnhofstrasse 1,8001,Z\xC3\xBCrich,,Schweiz\r\n";

TEST_F(AddressListRuns, AGermanHeaderGivesEachCountrysBlock) {
  std::ofstream(dir + "/kunden.csv", std::ios::binary) << GermanExport;
  const std::vector<Label> fromGermany = {
      {"J\x81rgen M\x81ller", "Hauptstr. 5", "10115 Berlin"},
      {"John Smith", "ACME Inc", "12 Main St", "SPRINGFIELD, IL 62701", "UNITED STATES"},
      {"Marie Dupont", "3 rue de la Paix", "75002 PARIS", "FRANCE"},
      {"Ann Lee", "1 High St", "LONDON", "SW1A 1AA", "UNITED KINGDOM"},
      {"Urs Keller", "Bahnhofstrasse 1", "CH-8001 Z\x81rich", "SWITZERLAND"},
  };
  const BatchOutcome result =
      run({"--list", dir + "/kunden.csv", "--home-country", "DE"}, "file:" + output);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors + result.out, "");
  EXPECT_EQ(test::contents(output), rowsOf(fromGermany, 1, 1));
}

// Without --home-country the locale's country is home: LC_ADDRESS, else LANG.
TEST_F(AddressListRuns, TheHomeCountryOfTheLocale) {
  std::ofstream(dir + "/kunden.csv", std::ios::binary) << GermanExport;
  // A dry run shows them in UTF-8.
  const Label hans = {"J\xC3\xBCrgen M\xC3\xBCller", "Hauptstr. 5", "10115 Berlin"};
  const Label ann = {"Ann Lee", "1 High St", "LONDON", "SW1A 1AA"};
  struct Case {
    std::map<std::string, std::string> environment;
    Label first;
    Label fourth;
  } const cases[] = {
      {{{"LANG", "en_GB.UTF-8"}}, {hans[0], hans[1], hans[2], "GERMANY"}, ann},
      {{{"LANG", "en_GB.UTF-8"}, {"LC_ADDRESS", "de_DE.UTF-8"}},
       hans,
       {ann[0], ann[1], ann[2], ann[3], "UNITED KINGDOM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.begin()->second);
    std::remove(output.c_str());
    const BatchOutcome result =
        run({"--list", dir + "/kunden.csv", "--dry-run"}, "file:" + output, nullptr, c.environment);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    std::string first, fourth;
    for (const std::string& line : c.first) first += line + "\n";
    for (const std::string& line : c.fourth) fourth += line + "\n";
    EXPECT_NE(result.out.find("--- label 1, line 2, row 1, column 1\n" + first), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("--- label 4, line 5, row 4, column 1\n" + fourth), std::string::npos)
        << result.out;
  }
}

TEST_F(AddressListRuns, ADryRunShowsTheLabelsOnStandardOutput) {
  const BatchOutcome result =
      run({"--list", "csv:-", "--dry-run", "--lines", "{name}|{city}"}, "file:" + output,
          [](int fd) { writeAll(fd, SpreadsheetExport); });
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.out,
            "--- label 1, line 2, row 1, column 1\nSmith, John\nSpringfield\n\n\n\n"
            "--- label 2, line 3, row 2, column 1\nO\"Neil, Mary\nLondon\n\n\n\n"
            "--- label 3, line 6, row 3, column 1\nJ\xC3\xBCrgen M\xC3\xBCller\nBerlin\n\n\n\n"
            "--- 3 labels, 1 empty record skipped, 0 lines cut, 0 characters replaced\n");
  EXPECT_EQ(access(output.c_str(), F_OK), -1) << "nothing printed";
}

// On a stock each block names the sheet, row and column of its label, the stock's three
// columns filled from the start label.
TEST_F(AddressListRuns, ADryRunOnAStockNamesEachLabelsSheetRowAndColumn) {
  const BatchOutcome result = run({"--list", dir + "/export.csv", "--dry-run", "--stock",
                                   "avery-5160", "--start-label", "2", "--lines", "{name}"},
                                  "pdf:" + output);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.out,
            "--- label 1, line 2, sheet 1, row 1, column 2\nSmith, John\n\n\n\n\n"
            "--- label 2, line 3, sheet 1, row 1, column 3\nO\"Neil, Mary\n\n\n\n\n"
            "--- label 3, line 6, sheet 1, row 2, column 1\nJ\xC3\xBCrgen M\xC3\xBCller\n\n\n\n\n"
            "--- 3 labels, 1 empty record skipped, 0 lines cut, 0 characters replaced\n");
  EXPECT_EQ(access(output.c_str(), F_OK), -1) << "nothing printed";
}

// The spreadsheet saved as Latin-1: its letters are in the code page, misread.
TEST_F(AddressListRuns, AListInAnotherEncodingIsToldSo) {
  std::ofstream(dir + "/latin1.csv", std::ios::binary)
      << "Name,City\r\n\"M\xFCller, Hans\",K\xF6ln\r\n";
  const BatchOutcome result = run({"--list", dir + "/latin1.csv", "--dry-run"}, "");
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "vellotagger: " + dir +
                "/latin1.csv: 2 bytes that are not UTF-8 replaced by \"?\" (is the "
                "list in another encoding? save it as UTF-8 or give --encoding), in the record on "
                "line 2\n");
}

TEST_F(AddressListRuns, FailuresHaveTheirExitCodesAndMessages) {
  std::ofstream(dir + "/broken.csv", std::ios::binary) << "name\nAda\n\"Bob\n";
  struct Failure {
    const char* name;
    std::vector<std::string> arguments;
    std::string lpt1;
    int exitCode;
    std::string errors;
  } const failures[] = {
      {"missing list",
       {"--list", dir + "/missing.csv"},
       "file:" + output,
       3,
       "vellotagger: " + dir + "/missing.csv: I/O error 2: No such filename in directory\n"},
      {"open quote",
       {"--list", dir + "/broken.csv"},
       "file:" + output,
       3,
       "vellotagger: " + dir +
           "/broken.csv: line 3: the list ends inside the quoted field begun "
           "here\n"},
      {"missing column",
       {"--list", dir + "/export.csv", "--lines", "{name}|{phone}"},
       "file:" + output,
       2,
       "vellotagger: " + dir +
           "/export.csv: --lines names the column 'phone', which the list "
           "does not have; its columns are 'Name', 'Street', 'ZIP', 'City', 'Country'\n"},
      {"no printer",
       {"--list", dir + "/export.csv"},
       "",
       4,
       "vellotagger: There are NO printer(s) installed!\n"
       "vellotagger: LPT1: Set VELLOTAGGER_LPT1, or printer in [LPT1] of the settings file\n"},
      {"rows",
       {"--list", dir + "/export.csv", "--rows", "2"},
       "file:" + output,
       2,
       "vellotagger: --rows does not apply to --list: it prints one label per record\n"
       "Try 'vellotagger --help'.\n"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    const BatchOutcome result = run(failure.arguments, failure.lpt1);
    EXPECT_EQ(result.exitCode, failure.exitCode);
    EXPECT_EQ(result.errors, failure.errors);
    EXPECT_EQ(result.out, "");
  }
  // The open quote broke the list off after Ada's label, which the file target had not
  // written out yet; a list that breaks off leaves no complete-looking output.
  EXPECT_EQ(test::contents(output), "");
}

// The printable area of Avery 5160's labels: 1/16 inch inside 2 5/8 by 1 inch labels, three
// across at 2 3/4 inch from 3/16 inch, ten down from 1/2 inch.
pdf::Area avery5160Text(int column, int row) {
  return {13.5 + 4.5 + 198.0 * column, 36 + 4.5 + 72.0 * row, 180, 63};
}

TEST_F(AddressListRuns, ThirtyOneRecordsOnAvery5160FromStartLabel5) {
  std::string list = "name,street\r\n";
  for (int record = 1; record <= 31; ++record)
    list += "Customer" + std::to_string(record) + ",Street-" + std::to_string(record) + "\r\n";
  std::ofstream(dir + "/customers.csv", std::ios::binary) << list;
  const std::string pdfPath = dir + "/labels.pdf";
  const BatchOutcome result = run({"--list", dir + "/customers.csv", "--stock", "avery-5160",
                                   "--columns", "3", "--start-label", "5", "--output", pdfPath},
                                  "");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors + result.out, "");
  const pdf::Info info = pdf::info(pdfPath);
  ASSERT_EQ(info.pages, 2);
  EXPECT_NEAR(info.pageSize.width, 612, 0.5);
  EXPECT_NEAR(info.pageSize.height, 792, 0.5);
  const std::vector<pdf::Word> pages[] = {pdf::words(pdfPath, 1), pdf::words(pdfPath, 2)};
  // Labels 5 to 30 of the first sheet, then the next sheet from its first label.
  EXPECT_EQ(pages[0].size(), 2u * 26);
  EXPECT_EQ(pages[1].size(), 2u * 5);
  for (int record = 1; record <= 31; ++record) {
    SCOPED_TRACE(record);
    const bool first = record <= 26;
    const int label = first ? record + 3 : record - 27;  // on its sheet, from 0
    const pdf::Area area = avery5160Text(label % 3, label / 3);
    // The two lines stand in the middle of the area, in the size at which 34 characters of
    // DejaVu Sans Mono (0.602 em each, 1.164 em a line) fill its width.
    const double size = 180 / (34 * 1233.0 / 2048);
    const double top = (63 - 2 * (2384.0 / 2048) * size) / 2;
    const std::string name = "Customer" + std::to_string(record);
    int found = 0;
    for (const pdf::Word& word : pages[first ? 0 : 1])
      found += word.text == name && std::abs(word.box.x - area.x) < 0.5 &&
               std::abs(word.box.y - (area.y + top)) < 0.5;
    EXPECT_EQ(found, 1);
  }
}

// Without --columns the list fills the sheet's three columns; the start column keeps its
// meaning. Each name is looked for inside its label.
TEST_F(AddressListRuns, WithoutColumnsAListFillsTheThreeColumnsOfAvery5160) {
  std::string list = "name\r\n";
  for (int record = 1; record <= 7; ++record) list += "Customer" + std::to_string(record) + "\r\n";
  std::ofstream(dir + "/customers.csv", std::ios::binary) << list;
  const struct {
    std::vector<std::string> options;
    int firstColumn;  // from 0
  } cases[] = {{{}, 0}, {{"--start-column", "2"}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstColumn);
    const std::string pdfPath = dir + "/labels.pdf";
    std::vector<std::string> arguments{
        "--list", dir + "/customers.csv", "--stock", "avery-5160", "--output", pdfPath};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const BatchOutcome result = run(arguments, "");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(pdf::info(pdfPath).pages, 1);
    const std::vector<pdf::Word> words = pdf::words(pdfPath, 1);
    EXPECT_EQ(words.size(), 7u);
    const int columns = 3 - c.firstColumn;
    for (int record = 1; record <= 7; ++record) {
      SCOPED_TRACE(record);
      const int n = record - 1;
      const pdf::Area area = avery5160Text(c.firstColumn + n % columns, n / columns);
      int found = 0;
      for (const pdf::Word& word : words)
        found += word.text == "Customer" + std::to_string(record) && word.box.x >= area.x - 0.5 &&
                 word.box.y >= area.y - 0.5 &&
                 word.box.x + word.box.width <= area.x + area.width + 0.5 &&
                 word.box.y + word.box.height <= area.y + area.height + 0.5;
      EXPECT_EQ(found, 1);
    }
  }
}

TEST_F(AddressListRuns, APdfPrinterKeepsItsFileWhenTheListBreaksOff) {
  const std::string pdfPath = dir + "/labels.pdf";
  std::ofstream(pdfPath, std::ios::binary) << "the last good job";
  std::ofstream(dir + "/broken.csv", std::ios::binary) << SpreadsheetExport << "\"open\r\n";
  const BatchOutcome result =
      run({"--list", dir + "/broken.csv", "--stock", "avery-5160"}, "pdf:" + pdfPath);
  EXPECT_EQ(result.exitCode, 3) << result.errors;
  EXPECT_EQ(test::contents(pdfPath), "the last good job");
}

// The output of a shell command.
std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t got; pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pipe) pclose(pipe);
  return output;
}

// Waits for the command's output to hold the text, for at most 20 seconds.
bool waitForCommandOutput(const std::string& command, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (commandOutput(command).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST_F(AddressListRuns, ARawCupsQueueGetsTheListAndNothingOfOneThatBreaksOff) {
  const char* cupsServer = std::getenv("CUPS_SERVER");
  const char* cupsDir = std::getenv("VELLOTAGGER_TEST_CUPS_DIR");
  if (!cupsServer || !cupsDir) GTEST_SKIP() << "no private CUPS scheduler (scripts/test.sh)";
  const std::string queue = "vt-e2e-list-" + std::to_string(getpid());
  const std::string capture = std::string(cupsDir) + "/out/" + queue + ".prn";
  ASSERT_EQ(
      std::system(("lpadmin -p " + queue + " -v capture:" + capture + " -m raw -E >/dev/null 2>&1")
                      .c_str()),
      0);
  const std::string jobs = "lpstat -W completed -o " + queue + " 2>/dev/null";

  std::ofstream(dir + "/broken.csv", std::ios::binary) << SpreadsheetExport << "\"open\r\n";
  const BatchOutcome broken = run({"--list", dir + "/broken.csv"}, "cups:" + queue);
  EXPECT_EQ(broken.exitCode, 3) << broken.errors;
  EXPECT_NE(broken.errors.find(": line 7: the list ends inside the quoted field begun here\n"),
            std::string::npos)
      << broken.errors;
  ASSERT_TRUE(waitForCommandOutput(jobs, queue + "-")) << "the job ends, cancelled";
  EXPECT_EQ(access(capture.c_str(), F_OK), -1) << "and nothing of it is printed";

  const BatchOutcome whole =
      run({"--list", dir + "/export.csv", "--columns", "2"}, "cups:" + queue);
  EXPECT_EQ(whole.exitCode, 0) << whole.errors;
  const std::string expected = rowsOf(ByDefault, 2, 1);
  EXPECT_EQ(waitForBytes(capture, expected.size()), expected);
  std::system(("lpadmin -x " + queue + " >/dev/null 2>&1").c_str());
}

// Reads a FIFO until its writer has come and gone, keeping how many bytes came and the last
// of them.
class FifoDrain {
 public:
  FifoDrain(const std::string& path, std::size_t keepLast) : keepLast_(keepLast) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // ready before the writer comes
    thread_ = std::thread([this] { drain(); });
  }
  ~FifoDrain() {
    if (thread_.joinable()) thread_.join();
    close(fd_);
  }
  void wait() { thread_.join(); }
  std::size_t received() const { return received_; }
  std::string last() const {
    return last_.substr(last_.size() - std::min(last_.size(), keepLast_));
  }

 private:
  // A FIFO's read end hangs up only once a writer has opened and closed it.
  void drain() {
    std::vector<char> buffer(1 << 16);
    for (pollfd ready{fd_, POLLIN, 0}; poll(&ready, 1, 60000) > 0; ready.revents = 0) {
      const ssize_t got = read(fd_, buffer.data(), buffer.size());
      if (got <= 0 && (ready.revents & POLLHUP)) return;
      if (got <= 0) continue;
      received_ += static_cast<std::size_t>(got);
      last_.append(buffer.data(), static_cast<std::size_t>(got));
      if (last_.size() > 2 * keepLast_) last_.erase(0, last_.size() - keepLast_);
    }
  }

  std::size_t keepLast_;
  int fd_ = -1;
  std::thread thread_;
  std::size_t received_ = 0;
  std::string last_;
};

std::string customer(int number) {
  const std::string n = std::to_string(number);
  return "Customer " + n + ",\"" + n + " Main Street, Suite 4\",Springfield " + n + "\n";
}

// Writes a list of `records` customers, made as it goes, so the test holds none of it.
void feedCustomers(int fd, int records) {
  std::string block = "name,street,city\n";
  for (int number = 1; number <= records; ++number) {
    block += customer(number);
    if (block.size() > 60000 || number == records) {
      if (!writeAll(fd, block)) return;
      block.clear();
    }
  }
}

struct StreamedRun {
  BatchOutcome process;
  std::size_t received = 0;
  std::string last;
};

// AddressSanitizer keeps freed memory aside, up to 256 MB, to catch its late use; that
// would hide what the program itself holds. Other builds ignore the variable.
const std::map<std::string, std::string> WithoutQuarantine = {
    {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                         ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"}};

// A row of three labels: five printer lines of three cells, four line ends and a label end.
constexpr std::size_t RowBytes = 5 * 3 * 36 + 4 * 2 + 3;

TEST_F(AddressListRuns, AMillionRecordsPipedInNeedNoMoreMemoryThanAThousand) {
  auto printList = [this](int records) {
    const std::string fifo = dir + "/printer-" + std::to_string(records);
    FifoDrain printer(fifo, RowBytes);
    StreamedRun run;
    std::map<std::string, std::string> environment = WithoutQuarantine;
    environment["VELLOTAGGER_LPT1"] = "file:" + fifo;
    BatchProcess program({"--list", "csv:-", "--columns", "3"}, dir, environment, std::nullopt,
                         VELLOTAGGER_BINARY, [records](int fd) { feedCustomers(fd, records); });
    // A sanitizer's build takes its time over a million records.
    run.process = program.wait(std::chrono::minutes(4));
    printer.wait();
    run.received = printer.received();
    run.last =
        printer.last().substr(printer.last().size() - std::min(printer.last().size(), RowBytes));
    return run;
  };
  const StreamedRun small = printList(1000);
  const StreamedRun large = printList(1000000);
  for (const StreamedRun* run : {&small, &large}) {
    EXPECT_EQ(run->process.exitCode, 0) << run->process.errors;
    EXPECT_EQ(run->process.errors, "");
  }
  EXPECT_EQ(small.received, 334 * RowBytes);
  EXPECT_EQ(large.received, 333334 * RowBytes);
  EXPECT_EQ(
      large.last,
      rowsOf({{"Customer 1000000", "1000000 Main Street, Suite 4", "Springfield 1000000"}}, 3, 1))
      << "the last record alone in the last row";
  // The list is some 50 MB; a program that held it would need several times that.
  const long grown = large.process.peakKilobytes - small.process.peakKilobytes;
  std::cout << "peak resident set: " << small.process.peakKilobytes << " KiB for 1,000 records, "
            << large.process.peakKilobytes << " KiB for 1,000,000\n";
  EXPECT_LT(grown, 4 * 1024) << "KiB more for a thousand times as many records";
}

// Writes before, then the block `blocks` times, then after. The blocks are one string
// written again and again: memory the test took for each would be counted to the program,
// which starts as a copy of the test.
void feedBlocks(int fd, const std::string& before, const std::string& block, std::size_t blocks,
                const std::string& after) {
  if (!writeAll(fd, before)) return;
  for (std::size_t n = 0; n < blocks; ++n)
    if (!writeAll(fd, block)) return;
  writeAll(fd, after);
}

// Blocks of 64 KiB of commas.
void feedCommas(int fd, const std::string& before, std::size_t blocks, const std::string& after) {
  feedBlocks(fd, before, std::string(64 * 1024, ','), blocks, after);
}

// A dry run of the list on standard input, what it writes checked; its peak resident set.
long dryRunPeak(const std::string& dir, std::vector<std::string> arguments, const InputFeed& feed,
                const std::string& out, const std::string& errors) {
  arguments.push_back("--dry-run");
  BatchProcess program(arguments, dir, WithoutQuarantine, std::nullopt, VELLOTAGGER_BINARY, feed);
  const BatchOutcome run = program.wait(std::chrono::minutes(2));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, errors);
  EXPECT_EQ(run.out, out);
  return run.peakKilobytes;
}

void expectNoMoreMemory(const char* name, long peak, long shortPeak) {
  std::cout << name << ": peak resident set " << peak << " KiB, " << shortPeak
            << " KiB for the short list\n";
  EXPECT_LT(peak - shortPeak, 4 * 1024) << "KiB more";
}

TEST_F(AddressListRuns, ALineOfMillionsOfCommasNeedsNoMoreMemoryThanAShortList) {
  constexpr std::size_t Wide = 128;  // blocks of commas: 8 MiB
  const std::string oneLabel =
      "--- 1 label, 0 empty records skipped, 0 lines cut, 0 characters "
      "replaced\n";
  struct Case {
    const char* name;
    std::string before;
    std::size_t commaBlocks;
    std::string after;
    std::vector<std::string> lines;  // --lines, when given
    std::string out;
  } const cases[] = {
      // First, so that the others are measured against it.
      {"a short list",
       "name,city\nAda,Rome\n",
       0,
       "",
       {"--lines", "{city}|{name}"},
       "--- label 1, line 2, row 1, column 1\nRome\nAda\n\n\n\n" + oneLabel},
      {"a wide header",
       "name,city",
       Wide,
       "\nAda,Rome\n",
       {"--lines", "{city}|{name}"},
       "--- label 1, line 2, row 1, column 1\nRome\nAda\n\n\n\n" + oneLabel},
      {"a wide record",
       "name,city\n",
       Wide,
       "\nAda,Rome\n",
       {"--lines", "{city}|{name}"},
       "--- label 1, line 3, row 1, column 1\nRome\nAda\n\n\n\n"
       "--- 1 label, 1 empty record skipped, 0 lines cut, 0 characters replaced\n"},
      {"a wide record without --lines",
       "name,city\nAda",
       Wide,
       "\n",
       {},
       "--- label 1, line 2, row 1, column 1\nAda\n\n\n\n\n" + oneLabel},
  };
  long shortPeak = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"--list", "csv:-"};
    arguments.insert(arguments.end(), c.lines.begin(), c.lines.end());
    const long peak = dryRunPeak(
        dir, arguments, [&c](int fd) { feedCommas(fd, c.before, c.commaBlocks, c.after); }, c.out,
        "");
    if (c.commaBlocks == 0) {
      shortPeak = peak;
      continue;
    }
    // Eight million empty fields held took some 500 MB.
    expectNoMoreMemory(c.name, peak, shortPeak);
  }
}

TEST_F(AddressListRuns, ARecordOfLongLinesNeedsNoMoreMemoryThanAShortList) {
  const std::string longLine(300, 'x');
  const std::string cutLine(34, 'x');
  const std::string oneCut =
      "--- 1 label, 0 empty records skipped, 1 line cut, 0 characters replaced\n";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string before;
    std::size_t lines;  // of 300 x's
    std::string after;
    std::string out;
    std::string cut;  // how many lines
    int recordLine;
  } const cases[] = {
      // First, so that the others are measured against it.
      {"a short list",
       {"--list", "text:-", "--lines", "{2}"},
       "a\n",
       1,
       "",
       "--- label 1, line 1, row 1, column 1\n" + cutLine + "\n\n\n\n\n" + oneCut,
       "1 line",
       1},
      {"the last of 99999 lines placed",
       {"--list", "text:-", "--lines", "{99999}"},
       "",
       99999,
       "",
       "--- label 1, line 1, row 1, column 1\n" + cutLine + "\n\n\n\n\n" + oneCut,
       "1 line",
       1},
      {"a quoted field of 100000 lines",
       {"--list", "csv:-"},
       "name\n\"",
       100000,
       "\"\n",
       "--- label 1, line 2, row 1, column 1\n" + cutLine + "\n" + cutLine + "\n" + cutLine + "\n" +
           cutLine + "\n" + cutLine +
           "\n--- 1 label, 0 empty records skipped, 5 lines cut, 0 characters replaced\n",
       "5 lines",
       2},
  };
  long shortPeak = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long peak = dryRunPeak(
        dir, c.arguments,
        [&](int fd) { feedBlocks(fd, c.before, longLine + "\n", c.lines, c.after); }, c.out,
        "vellotagger: standard input: " + c.cut +
            " longer than 34 characters cut, in the "
            "record on line " +
            std::to_string(c.recordLine) + "\n");
    if (c.lines == 1) {
      shortPeak = peak;
      continue;
    }
    // The 99999 lines held took some 35 MB.
    expectNoMoreMemory(c.name, peak, shortPeak);
  }
}

TEST_F(AddressListRuns, ThirtyThousandLabelPagesNeedNoMoreMemoryThanAThousand) {
  auto printPages = [this](int records) {
    std::map<std::string, std::string> environment = WithoutQuarantine;
    environment["VELLOTAGGER_LPT1"] = "pdf:" + dir + "/labels-" + std::to_string(records) + ".pdf";
    BatchProcess program({"--list", "csv:-", "--stock", "avery-5160", "--columns", "3"}, dir,
                         environment, std::nullopt, VELLOTAGGER_BINARY,
                         [records](int fd) { feedCustomers(fd, records); });
    return program.wait(std::chrono::minutes(4));
  };
  const BatchOutcome small = printPages(1000);
  const BatchOutcome large = printPages(30000);
  for (const BatchOutcome* run : {&small, &large}) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
    EXPECT_EQ(run->errors, "");
  }
  EXPECT_EQ(pdf::info(dir + "/labels-30000.pdf").pages, 1000);
  std::cout << "peak resident set: " << small.peakKilobytes << " KiB for 34 sheets, "
            << large.peakKilobytes << " KiB for 1,000\n";
  // A form for each label, which cairo's PDF backend keeps to the document's end, would take
  // some 5 MB more here.
  EXPECT_LT(large.peakKilobytes - small.peakKilobytes, 2 * 1024);
}

// ---- lists as spreadsheets and address books write them ----

// A German spreadsheet's CSV: semicolons, Windows-1252, CR LF, a quoted semicolon.
const std::string GermanSpreadsheet =
    "Name;Stra\xDF"
    "e;PLZ;Ort\r\n"
    "\"M\xFCller; J\xFCrgen\";Hauptstra\xDF"
    "e 5;10115;Berlin\r\n"
    ";;;\r\n"
    "Ren\xE9 K\xF6hler;Gartenweg 2;50667;K\xF6ln\r\n";
const std::vector<Label> GermanLabels = {
    {"M\x81ller; J\x81rgen",
     "Hauptstra\xE1"
     "e 5",
     "10115 Berlin"},
    {"Ren\x82 K\x94hler", "Gartenweg 2", "50667 K\x94ln"},
};

// Excel's "Unicode text": UTF-16 LE with its byte order mark, tabs, CR LF, saved as .txt.
std::string unicodeText(const std::string& ascii) {
  std::string bytes("\xFF\xFE", 2);
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

// A phone's export: vCard 2.1, QUOTED-PRINTABLE UTF-8 with a soft line break, a card with a
// telephone number only, a 3.0 card with a folded line and a group.
const std::string PhoneExport =
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\n"
    "TEL;CELL:+49 170 1234567\r\n"
    "ADR;WORK:;;Am Werk 1;Hamburg;;20095;Germany\r\n"
    "ADR;HOME;PREF;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hauptstra=C3=9Fe 5;Berl=\r\n"
    "in;;10115;Germany\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:;Pizza;;;\r\nTEL;WORK:555 0100\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\n"
    "item1.ADR;TYPE=HOME:;Flat 2;12 Main\r\n  Street;London;;SW1A 1AA;UK\r\n"
    "END:VCARD\r\n";

// Thunderbird's LDIF export: base64 for values beyond ASCII, a folded line, a mailing list.
const std::string ThunderbirdBook =
    "dn: cn=Ren\xC3\xA9 K\xC3\xB6hler,mail=rene@example.org\n"
    "objectclass: top\nobjectclass: person\nobjectclass: mozillaAbPersonAlpha\n"
    "givenName:: UmVuw6k=\nsn:: S8O2aGxlcg==\ncn:: UmVuw6kgS8O2aGxlcg==\n"
    "mail: rene@example.org\n"
    "mozillaHomeStreet: Gartenweg 2\nmozillaHomeLocalityName:: S8O2bG4=\n"
    "mozillaHomePostalCode: 50667\nmozillaHomeCountryName: Germany\n"
    "o: Example GmbH\nstreet: Industriestra\n e 9\nl: Bonn\npostalCode: 53111\nc: DE\n"
    "\n"
    "dn: cn=Friends\nobjectclass: top\nobjectclass: groupOfNames\ncn: Friends\n"
    "member: cn=Ren\xC3\xA9 K\xC3\xB6hler,mail=rene@example.org\n";

TEST_F(AddressListRuns, ListsAsSpreadsheetsAndAddressBooksWriteThem) {
  std::ofstream(dir + "/kunden.csv", std::ios::binary) << GermanSpreadsheet;
  std::ofstream(dir + "/unicode.txt", std::ios::binary) << unicodeText(
      "Name\tStreet\tCity\r\nJ\xFC"
      "rgen\t1 Main St\tBerlin\r\nAda\t2 High St\tLondon\r\n");
  std::ofstream(dir + "/phone.vcf", std::ios::binary) << PhoneExport;
  std::ofstream(dir + "/abook.ldif", std::ios::binary) << ThunderbirdBook;
  const std::string address = "{fn}|{street}|{postcode} {locality}|{country}";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Label> labels;
    std::string errors;
  } const cases[] = {
      {"German CSV",
       {"--list", dir + "/kunden.csv", "--encoding", "cp1252", "--lines",
        "{Name}|{Stra\xC3\x9F"
        "e}|{PLZ} {Ort}"},
       GermanLabels,
       ""},
      {"German CSV, separator given, from standard input",
       {"--list", "csv:-", "--separator", ";", "--encoding=CP1252", "--lines", "{name}|{STRASSE}"},
       {},
       "vellotagger: standard input: --lines names the column 'STRASSE', which the list "
       "does not have; its columns are 'Name', 'Stra\xC3\x9F"
       "e', 'PLZ', 'Ort'\n"},
      {"Unicode text",
       {"--list", dir + "/unicode.txt", "--lines", "{1}|{2}|{3}"},
       {{"J\x81rgen", "1 Main St", "Berlin"}, {"Ada", "2 High St", "London"}},
       ""},
      {"a phone's vCard",
       {"--list", dir + "/phone.vcf", "--lines", address},
       {{"J\x81rgen M\x81ller",
         "Hauptstra\xE1"
         "e 5",
         "10115 Berlin", "Germany"},
        {"Ada Lovelace", "Flat 2 12 Main Street", "SW1A 1AA London", "UK"}},
       "vellotagger: " + dir +
           "/phone.vcf: 1 card without an address skipped: the one on line "
           "10\n"},
      {"a phone's vCard, work addresses",
       {"--list", "vcard:" + dir + "/phone.vcf", "--address", "work", "--lines", address},
       {{"J\x81rgen M\x81ller", "Am Werk 1", "20095 Hamburg", "Germany"}},
       "vellotagger: " + dir +
           "/phone.vcf: 2 cards without a work address skipped: those on lines 10 and 15\n"},
      {"Thunderbird, work address first",
       {"--list", dir + "/abook.ldif", "--lines", "{fn}|{org}|" + address.substr(5)},
       {{"Ren\x82 K\x94hler", "Example GmbH", "Industriestrae 9", "53111 Bonn", "DE"}},
       "vellotagger: " + dir +
           "/abook.ldif: 1 record without an address skipped: the one on "
           "line 20\n"},
      {"Thunderbird, home address",
       {"--list", dir + "/abook.ldif", "--format", "ldif", "--address=home", "--lines", address},
       {{"Ren\x82 K\x94hler", "Gartenweg 2", "50667 K\x94ln", "Germany"}},
       "vellotagger: " + dir +
           "/abook.ldif: 1 record without a home address skipped: the one "
           "on line 20\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(output.c_str());
    const BatchOutcome result =
        run(c.arguments, "file:" + output, [](int fd) { writeAll(fd, GermanSpreadsheet); });
    EXPECT_EQ(result.exitCode, c.labels.empty() ? 2 : 0) << result.errors;
    EXPECT_EQ(result.errors, c.errors);
    if (!c.labels.empty()) {
      EXPECT_EQ(test::contents(output), rowsOf(c.labels, 1, 1));
    }
  }
}

TEST_F(AddressListRuns, ListOptionsThatDoNotFitAreRefusedBeforeAnyPrinting) {
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
    int exitCode;
  } cases[] = {
      {{"--separator", ":"}, "--separator takes ',', ';', '|' or tab, not ':'", 2},
      {{"--encoding", "klingon"},
       "--encoding takes an encoding iconv knows (see iconv -l), such as cp1252, not 'klingon'",
       2},
      {{"--format", "xls"}, "--format takes csv, tsv, text, vcard or ldif, not 'xls'", 2},
      {{"--address", "home"}, "--address goes with a vCard or LDIF list", 2},
      {{"--address", "office", "--format", "vcard"},
       "--address takes home or work, not 'office'",
       2},
      {{"--format", "vcard", "--no-header"},
       "--no-header goes with a CSV or tab-separated list",
       2},
      {{"--no-header", "--lines", "{name}"},
       "--lines '{name}': a plain-text record's lines are named by number, {1} for its first "
       "line; 'name' is not one",
       2},
      {{"--separator", "tab", "--lines", "{a}"},
       "kunden.csv: line 1: the header line has 1 comma and 1 semicolon outside quotes, so which "
       "one separates the fields cannot be told; --separator says it",
       -1},
  };
  std::ofstream(dir + "/kunden.csv", std::ios::binary) << "a,b;c\n1,2;3\n";
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--list", dir + "/kunden.csv"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(arguments.back());
    if (c.exitCode < 0) {
      // A separator given is taken, so the header that could not be decided reads.
      const BatchOutcome given = run(arguments, "file:" + output);
      EXPECT_EQ(given.exitCode, 2) << given.errors;
      EXPECT_EQ(given.errors, "vellotagger: " + dir +
                                  "/kunden.csv: --lines names the column 'a', which the "
                                  "list does not have; its columns are 'a,b;c'\n");
      const BatchOutcome guessed = run({"--list", dir + "/kunden.csv"}, "file:" + output);
      EXPECT_EQ(guessed.exitCode, 3);
      EXPECT_EQ(guessed.errors, "vellotagger: " + dir + "/" + c.errors + "\n");
      continue;
    }
    const BatchOutcome result = run(arguments, "file:" + output);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
    EXPECT_EQ(result.errors, "vellotagger: " + c.errors + "\n");
    EXPECT_EQ(access(output.c_str(), F_OK), -1) << "nothing printed";
  }
}

// A contact's values cost what a label shows of them: a street of 16 MiB in a vCard line
// folded a million times, a base64 value of 16 MiB in LDIF.
TEST_F(AddressListRuns, AnAddressBookOfHugeValuesNeedsNoMoreMemoryThanAShortOne) {
  const std::string out =
      "--- label 1, line 1, row 1, column 1\nAda\nRome\n\n\n\n"
      "--- 1 label, 0 empty records skipped, 0 lines cut, 0 characters "
      "replaced\n";
  const std::string card = "BEGIN:VCARD\nFN:Ada\nADR:;;";
  const std::string cardEnd = ";Rome;;;\nEND:VCARD\n";
  const std::string ldif = "cn: Ada\nstreet:: ";
  const std::string ldifEnd = "\nl: Rome\n";
  const std::vector<std::string> vcardArguments = {"--list", "vcard:-", "--lines",
                                                   "{fn}|{locality}"};
  const std::vector<std::string> ldifArguments = {"--list", "ldif:-", "--lines", "{fn}|{locality}"};
  const long shortPeak = dryRunPeak(
      dir, vcardArguments, [&](int fd) { feedBlocks(fd, card, "x", 1, cardEnd); }, out, "");
  const std::string folded = std::string(15, 'x') + "\n ";
  expectNoMoreMemory("a folded vCard street",
                     dryRunPeak(
                         dir, vcardArguments,
                         [&](int fd) { feedBlocks(fd, card, folded, 1 << 20, cardEnd); }, out, ""),
                     shortPeak);
  expectNoMoreMemory(
      "an LDIF base64 street",
      dryRunPeak(
          dir, ldifArguments,
          [&](int fd) { feedBlocks(fd, ldif, std::string(4096, 'Q'), 4096, ldifEnd); }, out, ""),
      shortPeak);
}

}  // namespace
}  // namespace vt::e2e
