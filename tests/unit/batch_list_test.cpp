// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/program.h"
#include "core/result_codes.h"
#include "printing/label_rows.h"
#include "printing/page_layout.h"
#include "support/memory_batch.h"
#include "support/recorded_pages.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

using Arguments = std::vector<std::string>;

// Ends the messages about how options are combined or left incomplete. Refusals of what an option
// says, such as a template with an unclosed '{' or an unknown country code, are expected without
// it, so a message moved between the two groups needs its ending changed too.
const std::string TryHelp = "Try 'vellotagger --help'.\n";

const std::string Customers =
    "name,street,city\r\n"
    "Ada Lovelace,12 Main St,London\r\n"
    ",,\r\n"
    "\"Babbage, Charles\",1 Dorset St,London\r\n"
    "Grace Hopper,,Arlington\r\n";

// customers.csv and a plain-text list beside the printer.
struct ListBatch : MemoryBatch {
  // The lists are put in place before a test's own code runs, so a test can replace a file or
  // append to it before it calls run. The text list holds two records, parted by the blank line.
  ListBatch() {
    files.files["customers.csv"] = Customers;
    files.files["list.txt"] = "ACME\n12 Main St\n\nBob\nRome\n";
  }
};

// What the list printing sends for these labels on the layout.
std::string rowsOf(const std::vector<LabelLines>& labels, int columns = 1, int startColumn = 1) {
  // The expected bytes come from LabelRows itself rather than from literals. The tests that
  // compare against this therefore check which labels a list gives and on which layout, and not
  // how a label is encoded for the printer.
  MemoryPrinter printer;
  LabelRows rows(&printer, {columns, startColumn});
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not compile in
  // a function that returns a string.
  EXPECT_EQ(rows.open(), 0);
  for (const LabelLines& label : labels) EXPECT_EQ(rows.add(label), 0);
  // The job is finished before its bytes are taken, so that the expectation covers a last row that
  // is not full, such as the second row of three labels in two columns.
  EXPECT_EQ(rows.finish(), 0);
  return printer.received;
}

// What Customers gives without --lines. The record of empty fields has no entry, and Grace's city
// stands on the second line because her empty street is left out. Unused lines are empty strings
// up to the five of a label.
const std::vector<LabelLines> CustomerLabels = {
    {"Ada Lovelace", "12 Main St", "London", "", ""},
    {"Babbage, Charles", "1 Dorset St", "London", "", ""},
    {"Grace Hopper", "Arlington", "", "", ""},
};

TEST(BatchLists, RefusedCombinationsAndTemplates) {
  // The messages are compared whole, so the table also fixes which mistake is named. In
  // '{name|{city}' the only '}' comes after the '|' that ends the first line, so it does not close
  // the first '{'. Six parts between '|' are one more than a label's five lines. For the columns,
  // 9 + 3 is 12, over the limit of 10.
  struct Refusal {
    Arguments arguments;
    std::string message;
  } const refusals[] = {
      {{"--list", "customers.csv", "--print", "labels.txt"},
       "vellotagger: --list and --print cannot be given together\n" + TryHelp},
      {{"--list", "customers.csv", "--test"},
       "vellotagger: --list and --test cannot be given together\n" + TryHelp},
      {{"--list", "customers.csv", "--rows", "2"},
       "vellotagger: --rows does not apply to --list: it prints one label per record\n" + TryHelp},
      {{"--list", ""}, "vellotagger: --list needs the name of an address list\n" + TryHelp},
      // A format before the name is no name.
      {{"--list", "csv:"},
       "vellotagger: --list needs the name of an address list after 'csv:'\n" + TryHelp},
      {{"--list", "text:", "--dry-run"},
       "vellotagger: --list needs the name of an address list after 'text:'\n" + TryHelp},
      {{"--print", "labels.txt", "--lines", "{name}"},
       "vellotagger: --lines goes with --list\n" + TryHelp},
      {{"--test", "--dry-run"}, "vellotagger: --dry-run does not apply to --test\n" + TryHelp},
      {{"--test", "--lines", "{1}"}, "vellotagger: --lines goes with --list\n" + TryHelp},
      {{"--list", "customers.csv", "extra"},
       "vellotagger: unexpected argument 'extra'\n" + TryHelp},
      {{"--stocks", "--list", "customers.csv"},
       "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
      {{"--stocks", "--dry-run"},
       "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
      {{"--list", "customers.csv", "--lines", "{name|{city}"},
       "vellotagger: --lines '{name|{city}': a '{' has no '}' to close it\n"},
      {{"--list", "customers.csv", "--lines", "1|2|3|4|5|6"},
       "vellotagger: --lines '1|2|3|4|5|6': 6 lines given; a label has 5\n"},
      {{"--list", "list.txt", "--lines", "{name}"},
       "vellotagger: --lines '{name}': a plain-text record's lines are named by number, {1} for "
       "its first line; 'name' is not one\n"},
      {{"--list", "customers.csv", "--home-country", "Germany"},
       "vellotagger: --home-country 'Germany': give a country's two-letter code (ISO 3166), "
       "such as DE, FR or US\n"},
      {{"--list", "customers.csv", "--home-country", "XX"},
       "vellotagger: --home-country 'XX': give a country's two-letter code (ISO 3166), such as "
       "DE, FR or US\n"},
      {{"--print", "labels.txt", "--home-country", "DE"},
       "vellotagger: --home-country goes with --list\n" + TryHelp},
      {{"--test", "--keep-empty-lines"},
       "vellotagger: --keep-empty-lines goes with --list\n" + TryHelp},
      {{"--list", "customers.csv", "--columns", "9", "--start-column", "3"},
       "vellotagger: --columns and --start-column add up to at most 10, not 9 + 3\n"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    // A new batch for each refusal: the error text and the printer's counters build up in it and
    // would carry over into the next case.
    ListBatch batch;
    EXPECT_EQ(batch.run(refusal.arguments), ExitBadOption);
    EXPECT_EQ(batch.errors.str(), refusal.message);
    // The sum is 0 only if the printer was neither asked for its state nor opened, so a refusal
    // has to come before any contact with it.
    EXPECT_EQ(batch.printer.probes + batch.printer.opens, 0);
  }
}

TEST(BatchLists, OneLabelPerRecordOnTheLayout) {
  // With two columns from column 3, the labels go to columns 3 and 4 and the third one starts a
  // new row. In a template '|' parts the lines, text outside braces is printed as it stands, and
  // {NAME} finds the column 'name' whatever its case. For plain text the braces take line numbers,
  // so {2}|{1} swaps ACME and 12 Main St.
  struct Case {
    Arguments arguments;
    std::vector<LabelLines> labels;
    int columns;
    int startColumn;
  } const cases[] = {
      {{"--list", "customers.csv"}, CustomerLabels, 1, 1},
      {{"--list", "customers.csv", "--columns", "2", "--start-column", "3"}, CustomerLabels, 2, 3},
      {{"--list", "customers.csv", "--lines", "{city}|Attn: {NAME}"},
       {{"London", "Attn: Ada Lovelace", "", "", ""},
        {"London", "Attn: Babbage, Charles", "", "", ""},
        {"Arlington", "Attn: Grace Hopper", "", "", ""}},
       1,
       1},
      {{"--list", "list.txt", "--columns", "3"},
       {{"ACME", "12 Main St", "", "", ""}, {"Bob", "Rome", "", "", ""}},
       3,
       1},
      {{"--list", "text:list.txt", "--lines", "{2}|{1}"},
       {{"12 Main St", "ACME", "", "", ""}, {"Rome", "Bob", "", "", ""}},
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    ListBatch batch;
    EXPECT_EQ(batch.run(c.arguments), ExitSuccess);
    // Joined so that one comparison shows both streams empty: a run that prints without trouble
    // says nothing.
    EXPECT_EQ(batch.errors.str() + batch.out.str(), "");
    EXPECT_EQ(batch.printer.received, rowsOf(c.labels, c.columns, c.startColumn));
    // One open and one close for the whole list: the labels go out as a single job, not one job
    // per record.
    EXPECT_EQ(batch.printer.opens, 1);
    EXPECT_EQ(batch.printer.closes, 1);
    EXPECT_EQ(batch.files.openFiles, 0);
  }
}

// The home country is --home-country's, else the locale's; its mail has no country line.
TEST(BatchLists, TheHomeCountryComesFromTheOptionOrTheLocale) {
  // The headings are partly German, and the expected labels show that they are understood: PLZ and
  // Ort are joined as "10115 Berlin", while the British address gets its town in capitals and the
  // postcode on a line of its own.
  const std::string list =
      "Name,Street,PLZ,Ort,Land\r\n"
      "Hans Meier,Hauptstr. 5,10115,Berlin,Deutschland\r\n"
      "Ann Lee,1 High St,SW1A 1AA,London,UK\r\n";
  // Both addresses as they look when their own country is the home country, hence without a
  // country line. Elsewhere Ann's label gains UNITED KINGDOM as its fifth line and is then full.
  const LabelLines hans = {"Hans Meier", "Hauptstr. 5", "10115 Berlin", "", ""};
  const LabelLines ann = {"Ann Lee", "1 High St", "LONDON", "SW1A 1AA", ""};
  // The three cases run the same list. German mail loses its country line under de_DE, British
  // mail under the option gb although the locale is still German, and neither under C.UTF-8, which
  // names no country.
  struct Case {
    const char* name;
    Arguments arguments;
    const char* locale;
    std::vector<LabelLines> labels;
  } const cases[] = {
      {"the locale's",
       {},
       "de_DE.UTF-8",
       {hans, {"Ann Lee", "1 High St", "LONDON", "SW1A 1AA", "UNITED KINGDOM"}}},
      {"the option's, in any case, before the locale's",
       {"--home-country", "gb"},
       "de_DE.UTF-8",
       {{"Hans Meier", "Hauptstr. 5", "10115 Berlin", "GERMANY", ""}, ann}},
      {"none",
       {},
       "C.UTF-8",
       {{"Hans Meier", "Hauptstr. 5", "10115 Berlin", "GERMANY", ""},
        {"Ann Lee", "1 High St", "LONDON", "SW1A 1AA", "UNITED KINGDOM"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListBatch batch;
    batch.files.files["home.csv"] = list;
    // Has to be set before run, as does the list. Only the address locale is set here; the
    // character set of a dry run is tested through textLocale.
    batch.parts.addressLocale = c.locale;
    Arguments arguments = {"--list", "home.csv"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(batch.run(arguments), ExitSuccess);
    EXPECT_EQ(batch.errors.str(), "");
    EXPECT_EQ(batch.printer.received, rowsOf(c.labels));
  }
}

TEST(BatchLists, RecordsOfMoreThanFiveLinesAreNamedInOneWarning) {
  ListBatch batch;
  batch.files.files["wide.csv"] =
      "a,b,c,d,e,f,g\r\n"
      "1,2,3,4,5,6,7\r\n"
      "1,2,3,4,5\r\n"
      "1,2,3,4,5,6,the seventh is too long to join on\r\n";
  EXPECT_EQ(batch.run({"--list", "wide.csv"}), ExitSuccess);
  EXPECT_EQ(batch.printer.received, rowsOf({{"1", "2", "3", "4", "5, 6, 7"},
                                            {"1", "2", "3", "4", "5"},
                                            {"1", "2", "3", "4", "5, 6"}}));
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: wide.csv: 2 records of more than five lines: 3 lines joined onto the "
            "fifth, 1 line too long to join left out, in the records on lines 2 and 4\n");
}

TEST(BatchLists, StandardInputIsTheListNamedMinus) {
  ListBatch batch;
  // A stream has no file name to tell its format, so csv: before the minus gives it. The plain
  // minus further down reads its input as plain text. The printer's name is given in lower case
  // and still finds LPT1.
  batch.in = Customers;
  EXPECT_EQ(batch.run({"--list", "csv:-", "--printer", "lpt1"}), ExitSuccess);
  EXPECT_EQ(batch.errors.str(), "");
  EXPECT_EQ(batch.printer.received, rowsOf(CustomerLabels));

  ListBatch text;
  text.in = "one\n\ntwo\n";
  EXPECT_EQ(text.run({"--list", "-"}), ExitSuccess);
  EXPECT_EQ(text.printer.received, rowsOf({{"one", "", "", "", ""}, {"two", "", "", "", ""}}));

  // With no standard input to read, the run fails like any unreadable list. The message calls the
  // source "standard input" instead of repeating the minus.
  ListBatch none;
  none.parts.standardInput = nullptr;
  EXPECT_EQ(none.run({"--list", "-"}), ExitFileError);
  EXPECT_EQ(none.errors.str(),
            "vellotagger: standard input: I/O error 104: File not prepared to be read from\n");
}

TEST(BatchLists, ADryRunShowsTheLabelsAndCountsAndPrintsNothing) {
  ListBatch batch;
  batch.files.files["customers.csv"] +=
      "J\xC3\xBCrgen \xE2\x82\xAC,Stra\xC3\x9F"
      "e 1 with a name too long for a label,Berlin\r\n";
  EXPECT_EQ(batch.run({"--list", "customers.csv", "--dry-run"}), ExitSuccess);
  EXPECT_EQ(batch.out.str(),
            "--- label 1, line 2, row 1, column 1\nAda Lovelace\n12 Main St\nLondon\n\n\n"
            "--- label 2, line 4, row 2, column 1\nBabbage, Charles\n1 Dorset St\nLondon\n\n\n"
            "--- label 3, line 5, row 3, column 1\nGrace Hopper\nArlington\n\n\n\n"
            "--- label 4, line 6, row 4, column 1\nJ\xC3\xBCrgen \xE2\x82\xAC\nStra\xC3\x9F"
            "e 1 with a name too long for \nBerlin\n\n\n"
            "--- 4 labels, 1 empty record skipped, 1 line cut, 0 characters replaced\n");
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: customers.csv: 1 line longer than 34 characters cut, in the record on "
            "line 6\n");
  // The probe is allowed and the open is not: where the labels land depends on what the printer
  // takes, but a dry run starts no job.
  EXPECT_EQ(batch.printer.probes, 1) << "what the printer takes, for the plan; no check";
  EXPECT_EQ(batch.printer.opens, 0);
}

// A dry run shows the lines in the character set the locale names, "?" for what it lacks and
// for a control byte of the terminal's; UTF-8 where the locale names none.
TEST(BatchLists, ADryRunShowsTheLinesInTheLocalesCharacterSet) {
  // The euro sign shows the difference between the sets: ISO-8859-1 lacks it, ISO-8859-15 has it
  // as the byte A4, and UTF-8 takes three bytes for it. The locale "C" names no character set and
  // gets UTF-8.
  struct Case {
    const char* locale;
    std::string line;
  } const cases[] = {
      {"de_DE.ISO-8859-1", "J\xFCrgen ?"},
      {"de_DE.ISO-8859-15@euro", "J\xFCrgen \xA4"},
      {"en_US.UTF-8", "J\xC3\xBCrgen \xE2\x82\xAC"},
      {"C", "J\xC3\xBCrgen \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ListBatch batch;
    batch.parts.textLocale = c.locale;
    batch.files.files["names.csv"] = "Name\r\nJ\xC3\xBCrgen \xE2\x82\xAC\r\n";
    EXPECT_EQ(batch.run({"--list", "names.csv", "--dry-run"}), ExitSuccess);
    // The summary is the same in every case, also where the euro is shown as "?". A character only
    // the terminal's set lacks is not counted as replaced, because that count is about the label.
    EXPECT_EQ(batch.out.str(), "--- label 1, line 2, row 1, column 1\n" + c.line +
                                   "\n\n\n\n\n--- 1 label, 0 empty records skipped, 0 lines cut, "
                                   "0 characters replaced\n");
  }
}

// A list saved in another encoding than UTF-8 (Latin-1 here) holds letters the code page has,
// misread: the warning says so, apart from characters the code page lacks.
TEST(BatchLists, BytesThatAreNotUtf8AreToldApartFromMissingCharacters) {
  const struct {
    const char* name;
    std::string list;
    std::string errors;
  } cases[] = {
      {"Latin-1", "Name,City\r\n\"M\xFCller, Hans\",K\xF6ln\r\n",
       "vellotagger: latin1.csv: 2 bytes that are not UTF-8 replaced by \"?\" (is the list in "
       "another encoding? save it as UTF-8 or give --encoding), in the record on line 2\n"},
      {"Latin-1 and a letter the code page lacks",
       "Name,City\r\n\xE9t\xE9,Stadt\r\nZ\xC5\x82oty,\xE9\r\n",
       "vellotagger: latin1.csv: 3 bytes that are not UTF-8 replaced by \"?\" (is the list in "
       "another encoding? save it as UTF-8 or give --encoding), in the records on lines 2 and 3\n"
       "vellotagger: latin1.csv: 1 character that code page 437 lacks printed as \"?\": U+0142 "
       "\xC5\x82, in the record on line 3\n"},
      {"one byte", "Name\r\nK\xF6ln\r\n",
       "vellotagger: latin1.csv: 1 byte that is not UTF-8 replaced by \"?\" (is the list in "
       "another encoding? save it as UTF-8 or give --encoding), in the record on line 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListBatch batch;
    batch.files.files["latin1.csv"] = c.list;
    EXPECT_EQ(batch.run({"--list", "latin1.csv"}), ExitSuccess);
    EXPECT_EQ(batch.errors.str(), c.errors);
  }
  // The same Latin-1 list as a dry run: the two bad bytes are "?" in the lines shown and, unlike
  // what only the terminal lacks, count as characters replaced.
  ListBatch batch;
  batch.files.files["latin1.csv"] = cases[0].list;
  EXPECT_EQ(batch.run({"--list", "latin1.csv", "--dry-run"}), ExitSuccess);
  EXPECT_EQ(batch.out.str(),
            "--- label 1, line 2, row 1, column 1\nM?ller, Hans\nK?ln\n\n\n\n"
            "--- 1 label, 0 empty records skipped, 0 lines cut, 2 characters replaced\n");
}

// Read in its own encoding the same list prints its letters; a byte that encoding lacks is
// counted under its name.
TEST(BatchLists, AListInTheEncodingNamedIsReadInIt) {
  ListBatch batch;
  // The fields are parted by semicolons here, and the quotes keep the one in the name. In cp1252
  // the bytes FC and F6 are letters, while 81 is unassigned, so it alone becomes "?".
  batch.files.files["latin1.csv"] = "Name;City\r\n\"M\xFCller; Hans\";K\xF6ln\x81\r\n";
  EXPECT_EQ(batch.run({"--list", "latin1.csv", "--encoding", "cp1252", "--dry-run"}), ExitSuccess);
  EXPECT_EQ(batch.out.str(),
            "--- label 1, line 2, row 1, column 1\nM\xC3\xBCller; Hans\nK\xC3\xB6ln?\n\n\n\n"
            "--- 1 label, 0 empty records skipped, 0 lines cut, 1 character replaced\n");
  // The advice to try --encoding is not expected here, since the encoding was given; the warning
  // names that encoding instead of UTF-8.
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: latin1.csv: 1 byte that is not valid cp1252 replaced by \"?\", in the "
            "record on line 2\n");
}

TEST(BatchLists, ADryRunThatCannotWriteStandardOutputFailsAsTheOtherTextsDo) {
  // One list has labels and the other only a header, so the failure has to be noticed even when
  // there is no label to show.
  for (const char* list : {"customers.csv", "empty.csv"}) {
    ListBatch batch;
    batch.files.files["empty.csv"] = "name\n";
    // Set before run, so that not even the first line can be written. Both lists must still be
    // closed afterwards.
    batch.out.setstate(std::ios::badbit);
    EXPECT_EQ(batch.run({"--list", list, "--dry-run"}), ExitOutputFailed) << list;
    EXPECT_EQ(batch.errors.str(), "vellotagger: cannot write to standard output\n") << list;
    EXPECT_EQ(batch.files.openFiles, 0);
  }
}

TEST(BatchLists, WarningsNameTheFirstRecordsAndCountTheRest) {
  ListBatch batch;
  std::string list = "name\n";
  for (int record = 0; record < 13; ++record) list += "Z\xC5\x82oty\n";
  batch.files.files["many.csv"] = list + "fine\n\xE2\x82\xAC\n";
  EXPECT_EQ(batch.run({"--list", "many.csv"}), ExitSuccess);
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: many.csv: 14 characters that code page 437 lacks printed as \"?\": "
            "U+0142 \xC5\x82, U+20AC \xE2\x82\xAC, in the records on lines 2, 3, 4, 5, 6, 7, 8, 9, "
            "10, 11 and 4 more\n");
}

// The table ties the exit code to the moment of failure: trouble with the list itself is
// ExitFileError, a column the options ask for in vain is ExitBadOption, and a list without labels
// is no failure at all.
TEST(BatchLists, FailuresHaveTheirExitCodesAndMessages) {
  struct Failure {
    const char* name;
    Arguments arguments;
    std::string list;  // the content of bad.csv
    int exitCode;
    std::string errors;
    int opens;
    // True where a job had been opened: it has to be given up, so that a broken list is not closed
    // as if it were complete.
    bool abandoned;
  } const failures[] = {
      {"missing list",
       {"--list", "missing.csv"},
       "",
       ExitFileError,
       "vellotagger: missing.csv: I/O error 2: No such filename in directory\n",
       0,
       false},
      {"malformed before any label",
       {"--list", "bad.csv"},
       "a\n\"b",
       ExitFileError,
       "vellotagger: bad.csv: line 2: the list ends inside the quoted field begun here\n",
       0,
       false},
      {"malformed after labels",
       {"--list", "bad.csv"},
       "a\nx\ny\n\"z\" q\n",
       ExitFileError,
       "vellotagger: bad.csv: line 4: a quoted field goes on after its closing quote\n",
       1,
       true},
      {"missing column",
       {"--list", "bad.csv", "--lines", "{zip}"},
       "name,city\nBob,Rome\n",
       ExitBadOption,
       "vellotagger: bad.csv: --lines names the column 'zip', which the list does not have; its "
       "columns are 'name', 'city'\n",
       0,
       false},
      {"more than five lines",
       {"--list", "text:bad.csv"},
       "1\n2\n3\n4\n5\n6\n",
       ExitFileError,
       "vellotagger: bad.csv: line 1: the record begun here has more than 5 lines; --lines picks "
       "the ones to print\n",
       0,
       false},
      {"nothing but a header",
       {"--list", "bad.csv"},
       "name,city\n\n",
       ExitSuccess,
       "vellotagger: bad.csv: no labels in the list; nothing printed\n",
       0,
       false},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    ListBatch batch;
    // Written for every case, also for the one that asks for missing.csv and so never looks at it.
    batch.files.files["bad.csv"] = failure.list;
    EXPECT_EQ(batch.run(failure.arguments), failure.exitCode);
    EXPECT_EQ(batch.errors.str(), failure.errors);
    EXPECT_EQ(batch.printer.opens, failure.opens);
    EXPECT_EQ(batch.printer.abandons, failure.abandoned ? 1 : 0);
    // Holds for the whole table: where the printer was opened, the job ended by being abandoned.
    EXPECT_EQ(batch.printer.closes, 0);
    EXPECT_EQ(batch.files.openFiles, 0);
  }
}

// As for every job, the printer check comes first: a list is not read for a printer that
// cannot print it.
TEST(BatchLists, ThePrinterIsCheckedBeforeTheListIsRead) {
  ListBatch batch;
  batch.printer.statusByte |= PrinterStatus::OutOfPaper;
  int opens = 0;
  // Counts the opening of files by adding the comparison's 0 or 1. The lambda refers to the local
  // variable, which is declared before run and outlives it.
  batch.files.beforeStep = [&opens](FileStep step) { opens += step == FileStep::Open; };
  EXPECT_EQ(batch.run({"--list", "customers.csv"}), ExitPrinterCheckFailed);
  EXPECT_EQ(batch.errors.str(), "vellotagger: Printer is out of labels or papers.\n");
  EXPECT_EQ(batch.printer.opens, 0);
  EXPECT_EQ(opens, 0);

  ListBatch broken;
  broken.printer.isPresent = false;
  // The list is malformed as well, with a quote that is not closed. Only the printer's trouble may
  // be reported, which shows that the list was not reached.
  broken.files.files["customers.csv"] = "a\n\"open";
  EXPECT_EQ(broken.run({"--list", "customers.csv"}), ExitPrinterCheckFailed);
  EXPECT_EQ(broken.errors.str(),
            "vellotagger: There are NO printer(s) installed!\n"
            "vellotagger: LPT1: Set VELLOTAGGER_LPT1, or printer in [LPT1] of the settings file\n");
  EXPECT_EQ(broken.printer.probes, 1);
}

TEST(BatchLists, PrinterAndReadFailuresWhileSending) {
  ListBatch failingWrite;
  // The third write is the one that fails. The count of writes staying at 3 shows that nothing
  // more is sent after it.
  failingWrite.printer.failingWrite = 3;
  failingWrite.printer.writeFailure = Result::OutOfPaper;
  EXPECT_EQ(failingWrite.run({"--list", "customers.csv"}), ExitPrintFailed);
  EXPECT_EQ(failingWrite.errors.str(),
            "vellotagger: LPT1: I/O error 159: Printer is out of paper\n");
  EXPECT_EQ(failingWrite.printer.writes, 3);
  EXPECT_EQ(failingWrite.printer.abandons, 1);
  EXPECT_EQ(failingWrite.files.openFiles, 0);

  // A read that fails in the middle of the list is the list's failure, not the printer's: the exit
  // code and the name in the message change, yet the open job is abandoned in the same way.
  ListBatch failingRead;
  failingRead.files.failStep(FileStep::Read, Result::GeneralFailure, 60);
  EXPECT_EQ(failingRead.run({"--list", "customers.csv"}), ExitFileError);
  EXPECT_EQ(failingRead.errors.str(),
            "vellotagger: customers.csv: I/O error 162: General hardware failure\n");
  EXPECT_EQ(failingRead.printer.abandons, 1);
  EXPECT_EQ(failingRead.printer.closes, 0);

  // Even a failing close of the list gives the job up. This needs the order kept: the list is
  // closed before the printer's job is, since a job already closed could no longer be abandoned.
  ListBatch failingClose;
  failingClose.files.failStep(FileStep::Close, Result::GeneralFailure);
  EXPECT_EQ(failingClose.run({"--list", "customers.csv"}), ExitFileError);
  EXPECT_EQ(failingClose.printer.abandons, 1);
}

TEST(BatchLists, WaitWaitsForTheQueueAndItsVerdictComesFirst) {
  // The wait comes after the job is closed, so closes is 1 although the run fails. The printer's
  // own words are printed first and the numbered I/O error after them.
  ListBatch waiting;
  waiting.printer.waitResult = Result::WriteFault;
  waiting.printer.detail = "the printer jammed";
  EXPECT_EQ(waiting.run({"--list", "customers.csv", "--wait"}), ExitPrintFailed);
  EXPECT_EQ(waiting.printer.closes, 1);
  EXPECT_EQ(waiting.printer.waits, 1);
  EXPECT_EQ(waiting.errors.str(),
            "vellotagger: LPT1: the printer jammed\n"
            "vellotagger: LPT1: I/O error 160: Error in writing to disk\n");

  ListBatch done;
  EXPECT_EQ(done.run({"--list", "customers.csv", "--wait"}), ExitSuccess);
  EXPECT_EQ(done.printer.waits, 1);
  // Without --wait a run does not wait for the queue, and so reports success as soon as the job is
  // closed.
  ListBatch notAsked;
  EXPECT_EQ(notAsked.run({"--list", "customers.csv"}), ExitSuccess);
  EXPECT_EQ(notAsked.printer.waits, 0);

  ListBatch dryRun;
  EXPECT_EQ(dryRun.run({"--list", "customers.csv", "--dry-run", "--wait"}), ExitBadOption);
  EXPECT_EQ(dryRun.errors.str(),
            "vellotagger: --wait does not apply to --dry-run, which prints nothing\n" + TryHelp);
}

TEST(BatchLists, ProgressLineForMoreThan500LabelsOnATerminal) {
  // The rows lie on both sides of each condition: 501 labels against 500, a terminal against none,
  // and a real run against a dry run, which shows no line even for 2000 labels.
  struct Case {
    bool onTerminal;
    int records;
    bool dryRun;
    bool shown;
  } const cases[] = {
      {true, 501, false, true},
      {true, 500, false, false},
      {false, 2000, false, false},
      {true, 2000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    ListBatch batch;
    batch.parts.errorsOnTerminal = c.onTerminal;
    batch.tick = ProgressLine::IntervalMillis;
    std::string list;
    // The blank line ends the record, so each turn adds one label of a single line.
    for (int record = 0; record < c.records; ++record) list += "label\n\n";
    batch.files.files["long.txt"] = list;
    Arguments arguments = {"--list", "long.txt"};
    if (c.dryRun) arguments.push_back("--dry-run");
    EXPECT_EQ(batch.run(arguments), ExitSuccess);
    const std::string errors = batch.errors.str();
    EXPECT_EQ(errors.find("\rvellotagger: printed ") != std::string::npos, c.shown) << errors;
    if (c.shown) {
      EXPECT_NE(errors.find("\rvellotagger: printed 501 labels"), std::string::npos);
      // The text ends with "\r", so the search starts one character before it and finds the "\r"
      // that opens the last rewrite. What is cut out has to be a return, spaces and a return: for
      // a size of 5 that is three spaces. The spaces wipe the progress line off the terminal.
      const std::string last = errors.substr(errors.rfind('\r', errors.size() - 2));
      EXPECT_EQ(last, "\r" + std::string(last.size() - 2, ' ') + "\r") << "removed at the end";
    }
  }
}

// ---- label pages ----

// The customers on a printer that takes pages, with a recording renderer and a PDF file for
// --output.
struct PageListBatch : ListBatch {
  // The renderer's address and the captured this point into this object, so a batch must stay
  // where it was built and not be copied. The run gets a forwarding printer to own, while output
  // stays here, where a test can still read its counters after the run.
  PageListBatch() {
    printers.pageRenderer = &pages;
    output.takes = PrinterInput::Pages;
    parts.pdfFile = [this](std::string path) {
      outputPaths.push_back(path);
      return std::make_unique<ForwardingPrinter>(output);
    };
  }
  RecordedPages pages;
  MemoryPrinter output;
  // The paths asked for, in order, so that a test can tell both the name and that only one file
  // was made.
  std::vector<std::string> outputPaths;
};

// Where the labels were drawn: the first line of each, by page.
std::vector<std::vector<std::string>> firstLines(const RecordedPages& pages) {
  // A page without labels still gives an empty list, so the outer size is the number of pages.
  std::vector<std::vector<std::string>> out;
  for (const RecordedPages::Page& page : pages.pages) {
    std::vector<std::string>& lines = out.emplace_back();
    for (const RecordedPages::Label& label : page.labels) lines.push_back(label.lines[0]);
  }
  return out;
}

TEST(BatchListPages, AStockGivesPagesFromTheStartLabel) {
  PageListBatch batch;
  EXPECT_EQ(batch.run({"--list", "customers.csv", "--stock", "avery-5160", "--columns", "2",
                       "--start-column", "2", "--start-label", "2"}),
            ExitSuccess);
  EXPECT_EQ(batch.errors.str(), "");
  // A stock makes the job a PDF of pages, where the same printer gets plain text without one.
  EXPECT_EQ(batch.printer.openedFormat.kind, JobFormat::Kind::Pdf);
  // Fatal on purpose: the lines below index the first page and three labels on it, which is only
  // valid if this holds.
  ASSERT_EQ(firstLines(batch.pages), (std::vector<std::vector<std::string>>{
                                         {"Ada Lovelace", "Babbage, Charles", "Grace Hopper"}}));
  const LabelStock stock = namedStock("avery-5160");
  const auto& labels = batch.pages.pages[0].labels;
  // The sheet's label 2 (across, then down) is the first of columns 2 and 3; then they fill
  // row after row. Columns and rows from 0.
  const std::pair<int, int> places[] = {{1, 0}, {2, 0}, {1, 1}};
  // The font size is taken from the first label drawn, so the comparison fixes each place and that
  // all the labels share one size, not what the size is.
  for (std::size_t n = 0; n < 3; ++n)
    EXPECT_EQ(labels[n].placed,
              placeLabel(stock, {}, places[n].first, places[n].second, labels[0].placed.fontSize))
        << n;
  EXPECT_EQ(batch.printer.closes, 1);
}

// Without --columns a list fills the stock's columns, from the start column and the start
// label on; --columns keeps to the columns it gives.
TEST(BatchListPages, WithoutColumnsAListFillsTheStocksColumns) {
  using Places = std::vector<std::pair<int, int>>;  // column and row, from 0
  // The sheet has three columns. Start label 3 is the last of the first row, so the next label
  // goes to the second row. With start column 3 and start label 2, only column 3 is in use: label
  // 2 is not in it, so printing begins at label 3 and goes on straight down.
  const struct {
    Arguments options;
    Places places;
  } cases[] = {
      {{}, {{0, 0}, {1, 0}, {2, 0}}},
      {{"--start-column", "2"}, {{1, 0}, {2, 0}, {1, 1}}},
      {{"--start-label", "3"}, {{2, 0}, {0, 1}, {1, 1}}},
      {{"--start-column", "3", "--start-label", "2"}, {{2, 0}, {2, 1}, {2, 2}}},
      {{"--columns", "1"}, {{0, 0}, {0, 1}, {0, 2}}},
      {{"--columns", "2"}, {{0, 0}, {1, 0}, {0, 1}}},
  };
  const LabelStock stock = namedStock("avery-5160");
  for (const auto& c : cases) {
    // Options come in pairs of name and value, so the second element exists whenever the list is
    // not empty.
    SCOPED_TRACE(c.options.empty() ? "no options" : c.options.front() + " " + c.options[1]);
    PageListBatch batch;
    Arguments arguments{"--list", "customers.csv", "--stock", "avery-5160"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(batch.run(arguments), ExitSuccess) << batch.errors.str();
    ASSERT_EQ(batch.pages.pages.size(), 1u);
    const auto& labels = batch.pages.pages[0].labels;
    // Stops the test before the loop indexes places by the number of labels drawn.
    ASSERT_EQ(labels.size(), c.places.size());
    for (std::size_t n = 0; n < labels.size(); ++n)
      EXPECT_EQ(labels[n].placed, placeLabel(stock, {}, c.places[n].first, c.places[n].second,
                                             labels[0].placed.fontSize))
          << n;
  }
}

// ---- dry runs ----

// The lines of a dry run that name its labels and where they land.
std::vector<std::string> blockHeads(const std::string& out) {
  // "--- label" matches the heads for one label and for a span of "labels", but not the summary,
  // where a number follows the dashes.
  std::vector<std::string> heads;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("--- label")) heads.push_back(line);
  return heads;
}

// Each label lands where the run would put it: a row and column of the printer text, or a
// sheet, row and column of the stock.
TEST(DryRuns, EachLabelNamesItsRecordAndWhereItLands) {
  // The line numbers 2, 4 and 5 are those of the customers, with the empty record left out. The
  // sheet is 3 across and 10 down, so start label 30 is row 10, column 3, and the second label
  // already opens sheet 2. One column from column 2 goes straight down.
  const struct {
    Arguments options;
    std::vector<std::string> heads;
  } cases[] = {
      {{"--columns", "2"},
       {"--- label 1, line 2, row 1, column 1", "--- label 2, line 4, row 1, column 2",
        "--- label 3, line 5, row 2, column 1"}},
      {{"--columns", "3", "--start-column", "2"},
       {"--- label 1, line 2, row 1, column 2", "--- label 2, line 4, row 1, column 3",
        "--- label 3, line 5, row 1, column 4"}},
      {{"--stock", "avery-5160", "--start-label", "3"},
       {"--- label 1, line 2, sheet 1, row 1, column 3",
        "--- label 2, line 4, sheet 1, row 2, column 1",
        "--- label 3, line 5, sheet 1, row 2, column 2"}},
      {{"--stock", "avery-5160", "--start-label", "30"},
       {"--- label 1, line 2, sheet 1, row 10, column 3",
        "--- label 2, line 4, sheet 2, row 1, column 1",
        "--- label 3, line 5, sheet 2, row 1, column 2"}},
      {{"--stock", "avery-5160", "--columns", "1", "--start-column", "2"},
       {"--- label 1, line 2, sheet 1, row 1, column 2",
        "--- label 2, line 4, sheet 1, row 2, column 2",
        "--- label 3, line 5, sheet 1, row 3, column 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heads.front());
    PageListBatch batch;
    Arguments arguments{"--list", "customers.csv", "--dry-run"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(batch.run(arguments), ExitSuccess) << batch.errors.str();
    EXPECT_EQ(blockHeads(batch.out.str()), c.heads);
    EXPECT_EQ(batch.printer.opens + batch.output.opens, 0);
    EXPECT_TRUE(batch.pages.pages.empty());
  }
}

// A label sheet is one block under the span of labels it fills, however many rows.
TEST(DryRuns, ALabelSheetIsOneBlockWithTheSpanItFills) {
  // The file's five lines as they should be shown: the line ends become "\n", while the leading
  // spaces, the double space and the empty third line are kept.
  const std::string lines = "ACME LTD\n  12 MAIN  ST\n\nSPRINGFIELD\nUSA\n";
  // The spans follow from the layout: 3 columns of 99999 rows make 299997 labels, in columns 2 to
  // 4. On the stock, start label 4 is row 2, column 1. Rows 2 to 10 leave 9 rows for sheet 1, and
  // the other 3 of the 12 end in row 3 of sheet 2.
  const struct {
    Arguments options;
    std::string head;
    std::string summary;
  } cases[] = {
      {{}, "--- label 1, row 1, column 1", "--- 1 label, 0 lines cut, 0 characters replaced"},
      {{"--columns", "3", "--start-column", "2", "--rows", "99999"},
       "--- labels 1 to 299997, rows 1 to 99999, columns 2 to 4",
       "--- 299997 labels, 0 lines cut, 0 characters replaced"},
      {{"--rows", "4"},
       "--- labels 1 to 4, rows 1 to 4, column 1",
       "--- 4 labels, 0 lines cut, 0 characters replaced"},
      {{"--stock", "avery-5160", "--columns", "3", "--rows", "12", "--start-label", "4"},
       "--- labels 1 to 36, from sheet 1, row 2, column 1 to sheet 2, row 3, column 3",
       "--- 36 labels, 0 lines cut, 0 characters replaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    PageListBatch batch;
    batch.files.files["labels.txt"] = "ACME LTD\r\n  12 MAIN  ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";
    Arguments arguments{"--print", "labels.txt", "--dry-run"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(batch.run(arguments), ExitSuccess) << batch.errors.str();
    EXPECT_EQ(batch.out.str(), c.head + "\n" + lines + c.summary + "\n");
    EXPECT_EQ(batch.errors.str(), "");
    EXPECT_EQ(batch.printer.opens + batch.output.opens, 0);
  }
}

// What a run would print and say: the UTF-8 file's "?" and the warnings about it.
TEST(DryRuns, ALabelSheetTellsWhatItsFileLost) {
  PageListBatch batch;
  // The first line has one character that code page 437 has and one it lacks, so only the euro
  // turns into "?". The second is one character over the 34 and loses just that one.
  batch.files.files["labels.txt"] = "M\xC3\xBCller \xE2\x82\xAC\n" + std::string(35, 'a') + "\n";
  EXPECT_EQ(batch.run({"--print", "labels.txt", "--dry-run"}), ExitSuccess);
  EXPECT_EQ(batch.out.str(), "--- label 1, row 1, column 1\nM\xC3\xBCller ?\n" +
                                 std::string(34, 'a') +
                                 "\n\n\n\n--- 1 label, 1 line cut, 1 character replaced\n");
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: labels.txt: 1 character that code page 437 lacks loaded as \"?\"\n"
            "vellotagger: labels.txt: 1 line longer than 34 characters cut, in line 2\n");
  // The file does not exist, so the run must fail before it writes the head of a block.
  PageListBatch missing;
  EXPECT_EQ(missing.run({"--print", "nowhere.txt", "--dry-run"}), ExitFileError);
  EXPECT_EQ(missing.out.str(), "");
}

TEST(BatchListPages, OutputPutsAPdfFileInThePrintersPlace) {
  PageListBatch batch;
  EXPECT_EQ(batch.run({"--list", "list.txt", "--output", "labels.pdf"}), ExitSuccess);
  EXPECT_EQ(batch.errors.str(), "");
  // The path arrives as it was given, and only once.
  EXPECT_EQ(batch.outputPaths, (std::vector<std::string>{"labels.pdf"}));
  EXPECT_EQ(batch.output.opens, 1);
  EXPECT_EQ(batch.printer.opens, 0);
  // No stock is named, and the two labels still go on one page, because the output takes pages.
  EXPECT_EQ(firstLines(batch.pages), (std::vector<std::vector<std::string>>{{"ACME", "Bob"}}));
}

TEST(BatchListPages, ARefusedLayoutExitsBeforeTheListIsRead) {
  // An escape byte in a stock's name is shown as "?", so that the message cannot steer the
  // terminal. Start label 31 is past the 30 of the sheet. With one column the last usable start is
  // 28, since row 10 begins at 9 x 3 + 1. For start column 4, the limit of 4 is the 3 columns plus
  // 1. With several mistakes at once, the unknown stock is the one named.
  const struct {
    Arguments arguments;
    std::string message;
  } cases[] = {
      {{"--list", "customers.csv", "--start-label", "2"},
       "vellotagger: LPT1 gets plain text, which has no start label. A start label needs "
       "pages: name a stock with --stock.\n"},
      {{"--list", "customers.csv", "--stock", "\x1B[31mRED"},
       "vellotagger: unknown label stock '?[31mRED'; 'vellotagger --stocks' lists the stocks by "
       "name, and custom:page=...,grid=...,label=... describes any other\n"},
      // A dry run refuses what the run would.
      {{"--list", "customers.csv", "--dry-run", "--start-label", "2"},
       "vellotagger: LPT1 gets plain text, which has no start label. A start label needs "
       "pages: name a stock with --stock.\n"},
      {{"--list", "customers.csv", "--dry-run", "--stock", "nosuchstock", "--start-label", "99",
        "--output", "never.pdf"},
       "vellotagger: unknown label stock 'nosuchstock'; 'vellotagger --stocks' lists the stocks "
       "by name, and custom:page=...,grid=...,label=... describes any other\n"},
      {{"--list", "customers.csv", "--dry-run", "--stock", "avery-5160", "--start-label", "31"},
       "vellotagger: Start label 31 leaves no label of columns 1 to 3 on a sheet of avery-5160. "
       "Start labels 1 to 30 do, on its 3 x 10 labels.\n"},
      {{"--list", "customers.csv", "--dry-run", "--stock", "avery-5160", "--start-label", "31",
        "--columns", "1"},
       "vellotagger: Start label 31 leaves no label of column 1 on a sheet of avery-5160. Start "
       "labels 1 to 28 do, on its 3 x 10 labels.\n"},
      {{"--list", "customers.csv", "--stock", "avery-5160", "--start-column", "4"},
       "vellotagger: Columns 4 to 4 do not fit avery-5160, which has 3 columns. On it, columns "
       "and starting column together are at most 4.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    PageListBatch batch;
    int opens = 0;
    batch.files.beforeStep = [&opens](FileStep step) { opens += step == FileStep::Open; };
    EXPECT_EQ(batch.run(c.arguments), ExitBadOption);
    EXPECT_EQ(batch.errors.str(), c.message);
    // Checked for the dry runs above all: a refused one may not show a part of its labels first.
    EXPECT_EQ(batch.out.str(), "");
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(batch.printer.opens + batch.output.opens, 0);
  }
}

TEST(BatchListPages, AListThatBreaksOffLeavesNoDocument) {
  PageListBatch batch;
  batch.files.files["customers.csv"] += "\"open\n";
  EXPECT_EQ(batch.run({"--list", "customers.csv", "--output", "labels.pdf"}), ExitFileError);
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: customers.csv: line 6: the list ends inside the quoted field begun "
            "here\n");
  // The pages must not be finished, because a finished document would look complete with labels
  // missing.
  EXPECT_EQ(batch.pages.finishes, 0);
  EXPECT_EQ(batch.output.closes, 0);
  EXPECT_EQ(batch.output.abandons, 1);
}

TEST(BatchListPages, AFailureOfTheOutputNamesTheFile) {
  PageListBatch batch;
  batch.output.openResult = Result::PathNotFound;
  EXPECT_EQ(batch.run({"--list", "customers.csv", "--output", "/nowhere/labels.pdf"}),
            ExitPrintFailed);
  // With --output the file's path stands where a message would otherwise have LPT1.
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: /nowhere/labels.pdf: I/O error 3: No such directory path\n");
  EXPECT_EQ(batch.files.openFiles, 0);
}

}  // namespace
}  // namespace vt::test
