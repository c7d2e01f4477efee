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
const std::vector<Label> ByDefault = {
    {"Smith, John", "12 Main St", "62701", "Springfield", "USA"},
    {"O\"Neil, Mary", "Flat 2", "4 High St", "SW1A 1AA", "London"},
    {"J\x81rgen M\x81ller",
     "Hauptstra\xE1"
     "e 1",
     "10115", "Berlin", "Germany"},
};

struct ListFixture : ::testing::Test {
  ListFixture() {
    char pattern[] = "/tmp/vellotagger-e2e-list.XXXXXX";
    dir = mkdtemp(pattern);
    output = dir + "/labels.prn";
    std::ofstream(dir + "/export.csv", std::ios::binary) << SpreadsheetExport;
  }
  ~ListFixture() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // A run whose LPT1 is the file target, the other names leading nowhere.
  BatchOutcome run(const std::vector<std::string>& arguments, const std::string& lpt1,
                   const InputFeed& feed = nullptr,
                   std::map<std::string, std::string> environment = {}) {
    environment["VELLOTAGGER_LPT1"] = lpt1;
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

TEST_F(AddressListRuns, ASpreadsheetExportThroughStandardInput) {
  const BatchOutcome result = run({"--list", "csv:-", "--columns", "2"}, "file:" + output,
                                  [](int fd) { writeAll(fd, SpreadsheetExport); });
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors + result.out, "");
  EXPECT_EQ(test::contents(output), rowsOf(ByDefault, 2, 1));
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
  EXPECT_EQ(result.errors, "vellotagger: " + dir +
                               "/latin1.csv: 2 bytes that are not UTF-8 replaced by \"?\" (is the "
                               "list in another encoding? save it as UTF-8), in the record on "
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
    const std::string name = "Customer" + std::to_string(record);
    int found = 0;
    for (const pdf::Word& word : pages[first ? 0 : 1])
      found += word.text == name && std::abs(word.box.x - area.x) < 0.5 &&
               std::abs(word.box.y - area.y) < 0.5;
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

}  // namespace
}  // namespace vt::e2e
