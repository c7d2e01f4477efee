// SPDX-License-Identifier: MIT
// Label pages from the real program: "P" and "T" on a pdf: printer, and --print with a
// stock and --output, read back with poppler's tools.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"
#include "support/kernel_protections.h"
#include "support/pdf_reading.h"

namespace vt::e2e {
namespace {

namespace pdf = vt::test::pdf;
using vt::test::contents;
using vt::test::writeFile;

// Five lines, the third empty. Each of the words ACME, SPRINGFIELD and USA stands once on a label,
// so counting one of them on a page counts its labels.
const std::string LabelFile = "ACME LTD\r\n12 MAIN ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";

// The printable area of Avery 5160's labels: 1/16 inch inside 2 5/8 by 1 inch labels, three
// across at 2 3/4 inch from 3/16 inch, ten down from 1/2 inch.
pdf::Area avery5160Text(int column, int row) {
  // In points, 72 to the inch, with column and row counted from 0: 13.5 is 3/16 inch, 4.5 is 1/16,
  // 198 is 2 3/4 and 36 is 1/2. The size is the label's 189 by 72 less 4.5 on each side. Column 1,
  // row 1 thus begins at 216, 112.5.
  return {13.5 + 4.5 + 198.0 * column, 36 + 4.5 + 72.0 * row, 180, 63};
}

// Follows symbolic links, so a link whose target is missing counts as not there, as does a path
// that stat fails on for another reason.
bool exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// Matches whole words only and keeps their order, so the first result is the first such word in
// the list given.
std::vector<pdf::Word> wordsNamed(const std::vector<pdf::Word>& words, const std::string& text) {
  std::vector<pdf::Word> named;
  std::copy_if(words.begin(), words.end(), std::back_inserter(named),
               [&](const pdf::Word& word) { return word.text == text; });
  return named;
}

// Whether a word begins at the top left of a printable area.
bool beginsArea(const pdf::Word& word, const pdf::Area& area) {
  // Compares only the corner, to within half a point; the sizes of the two boxes play no part.
  return std::abs(word.box.x - area.x) < 0.5 && std::abs(word.box.y - area.y) < 0.5;
}

// DejaVu Sans Mono's advance and line height, in ems.
constexpr double Advance = 1233.0 / 2048.0;
constexpr double LineHeight = 2384.0 / 2048.0;

// The printable area of Avery 5160's label where a block of lines in the font size stands in
// the middle of it: from its first line's top down.
pdf::Area middleBlockOf(const pdf::Area& area, int lines, double size) {
  const double block = lines * LineHeight * size;
  return {area.x, area.y + (area.height - block) / 2, area.width, block};
}

// The size of the test label's X's on Avery 5160: 34 of them fill a printable area's width.
constexpr double TestSizeOn5160 = 180 / (34 * Advance);

// Gives each test a new directory under /tmp with the message file in it and removes the whole
// directory afterwards. The PDF is only named here, not made, so a test can tell by its existence
// whether a job wrote one.
struct PagesFixture : ::testing::Test {
  PagesFixture() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vellotagger-e2e-pages.XXXXXX";
    dir = ::mkdtemp(pattern);
    labels = dir + "/labels.txt";
    output = dir + "/labels.pdf";
    writeFile(labels, LabelFile);
  }
  ~PagesFixture() override { pdf::commandOutput("rm -rf " + pdf::quoted(dir)); }

  // Names in the directory other than the message file and the PDF: temporary files left.
  std::vector<std::string> strayFiles() const {
    // ls -A lists names that begin with a dot too, so hidden temporary files are found. "stderr"
    // is the file that BatchPages::run sends the program's errors to. Files a test adds itself are
    // returned as well, and the test has to expect them.
    std::vector<std::string> stray;
    std::istringstream names(pdf::commandOutput("ls -A " + pdf::quoted(dir)));
    for (std::string name; std::getline(names, name);)
      if (name != "labels.txt" && name != "labels.pdf" && name != "stderr") stray.push_back(name);
    return stray;
  }

  std::string dir;
  std::string labels;
  std::string output;
};

// ---- the full screen ----

// A setting entered on the screen: its key and the value typed.
struct Entry {
  const char* key;
  const char* value;
};

// The visible cursor marks an open field: the first wait keeps the value from being typed too
// early, the second keeps the next command key out of the field. A failed ASSERT leaves only this
// function, and the calling test goes on.
void enter(TmuxSession& session, const Entry& entry) {
  session.sendLiteral(entry.key);
  ASSERT_TRUE(session.waitForCursorVisible(true));
  session.sendLiteral(entry.value);
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));
}

using FullScreenPages = PagesFixture;

TEST_F(FullScreenPages, PrintAndTestOnAPdfPrinterWithAStock) {
  TmuxSession session(80, 25,
                      {"VELLOTAGGER_LPT1=pdf:" + output, "VELLOTAGGER_LPT1_STOCK=avery-5160"});
  session.startProgram(shellQuote(labels));
  enter(session, {"6", "3"});  // three columns, twelve rows: 36 labels
  enter(session, {"8", "12"});
  session.sendLiteral("P");
  ASSERT_TRUE(session.waitUntil([&] { return pdf::info(output).pages == 2; }, "two pages"));
  EXPECT_NEAR(pdf::info(output).pageSize.width, 612, 0.01);
  EXPECT_NEAR(pdf::info(output).pageSize.height, 792, 0.01);
  const std::vector<pdf::Word> first = wordsNamed(pdf::words(output, 1), "ACME");
  ASSERT_EQ(first.size(), 30u);
  EXPECT_TRUE(beginsArea(first[0], avery5160Text(0, 0)));
  EXPECT_EQ(wordsNamed(pdf::words(output, 2), "SPRINGFIELD").size(), 6u);
  EXPECT_EQ(session.row(MessageRow),
            "║Status:                                                                       ║");

  session.sendLiteral("T");
  ASSERT_TRUE(session.waitUntil([&] { return pdf::info(output).pages == 1; }, "the test page"));
  const std::vector<pdf::Word> test = wordsNamed(pdf::words(output, 1), std::string(34, 'X'));
  ASSERT_EQ(test.size(), 5u);
  EXPECT_TRUE(beginsArea(test[0], middleBlockOf(avery5160Text(0, 0), 5, TestSizeOn5160)));
  EXPECT_TRUE(strayFiles().empty());
  session.sendLiteral("Q");
  EXPECT_EQ(session.waitForExit(), 0);
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::istringstream listed(pdf::commandOutput("ls -A " + pdf::quoted(folder)));
  for (std::string name; std::getline(listed, name);) names.push_back(name);
  return names;
}

// The job's kind, the date and the time: labels-2027-01-01-153012.pdf, test-...-2.pdf.
bool namedAfterJob(const std::string& name, const std::string& kind) {
  const std::string pattern = "^" + kind + "-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}(-[0-9]+)?[.]pdf$";
  return pdf::commandOutput("printf '%s' " + pdf::quoted(name) + " | grep -Ec " +
                            pdf::quoted(pattern)) == "1\n";
}

// pdf:DIR/: "T" after "P" is a file of its own beside the labels.
TEST_F(FullScreenPages, PrintAndTestIntoAPdfFolderMakeTwoFiles) {
  const std::string folder = dir + "/out";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  TmuxSession session(
      80, 25, {"VELLOTAGGER_LPT1=pdf:" + folder + "/", "VELLOTAGGER_LPT1_STOCK=avery-5160"});
  session.startProgram(shellQuote(labels));
  session.sendLiteral("P");
  ASSERT_TRUE(session.waitUntil([&] { return namesIn(folder).size() == 1; }, "the labels"));
  session.sendLiteral("T");
  ASSERT_TRUE(session.waitUntil([&] { return namesIn(folder).size() == 2; }, "the test page"));
  session.sendLiteral("Q");
  EXPECT_EQ(session.waitForExit(), 0);
  const std::vector<std::string> names = namesIn(folder);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(namedAfterJob(names[0], "labels")) << names[0];
  EXPECT_TRUE(namedAfterJob(names[1], "test")) << names[1];
  EXPECT_EQ(wordsNamed(pdf::words(folder + "/" + names[1], 1), std::string(34, 'X')).size(), 5u);
  EXPECT_FALSE(wordsNamed(pdf::words(folder + "/" + names[0], 1), "ACME").empty());
}

// One plan the program must refuse: the environment and settings that lead to it, and the texts
// expected on the message row and the detail row.
struct ScreenRefusal {
  const char* name;
  std::vector<std::string> environment;
  std::vector<Entry> entries;  // made before "P"
  const char* message;
  const char* detail;
};

TEST_F(FullScreenPages, APlanThatCannotBePrintedIsShownAtThePrinterCheck) {
  const std::string pdfPrinter = "VELLOTAGGER_LPT1=pdf:" + output;
  const ScreenRefusal cases[] = {
      {"a stock on a file: printer",
       {"VELLOTAGGER_LPT1=file:" + output, "VELLOTAGGER_LPT1_STOCK=avery-5160"},
       {},
       "LPT1 is a file: printer, which takes plain text, not pages.",
       "Use pdf:PATH for pages of a stock, or no stock for the text."},
      {"columns the stock does not have",
       {pdfPrinter, "VELLOTAGGER_LPT1_STOCK=avery-5160"},
       {{"6", "2"}, {"7", "3"}},
       "Columns 3 to 4 do not fit avery-5160, which has 3 columns.",
       "On it, columns and starting column together are at most 4."},
      {"an offset off the default stock's page (A4 in C.UTF-8)",
       {pdfPrinter, "VELLOTAGGER_LPT1_OFFSET=-9.5,0"},
       {},
       "The offset '-9.5,0' of LPT1 moves labels off the page.",
       "It may be -9.0 to 9.0 mm across and -16.9 to 16.9 mm down."},
  };
  for (const ScreenRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxSession session(80, 25, c.environment);
    session.startProgram();
    for (const Entry& entry : c.entries) enter(session, entry);
    session.sendLiteral("P");
    EXPECT_TRUE(session.waitForRow(MessageRow, c.message));
    EXPECT_TRUE(session.waitForRow(DetailRow, c.detail));
    EXPECT_FALSE(exists(output));
    session.sendLiteral("Q");
    EXPECT_EQ(session.waitForExit(), 0);
  }
}

// Each module links only the libraries of its own printers: a job to a PDF file loads nothing
// of CUPS, a job of text to CUPS nothing of cairo or Pango, and the program itself neither;
// chafa, for previews, is the pages module's alone, so the idle full screen maps none of them.
TEST(LinkedLibraries, EachObjectNeedsItsOwnAndNotTheOthers) {
  const std::string binary = VELLOTAGGER_BINARY;
  const std::string directory = binary.substr(0, binary.find_last_of('/'));
  const struct {
    std::string object;
    std::vector<std::string> needs;
    std::vector<std::string> without;
  } cases[] = {
      {directory + "/libvellotagger-pages.so",
       {"libcairo.so", "libpango-1.0.so", "libpangocairo-1.0.so", "libchafa.so"},
       {"libcups", "libxml2", "libtinfo"}},
      {directory + "/libvellotagger-printing.so",
       {"libcups.so", "libxml2.so"},
       {"libcairo", "libpango", "libfontconfig", "libfreetype", "libtinfo", "libchafa"}},
      {binary,
       {"libtinfo.so"},
       {"libcups", "libxml2", "libcairo", "libpango", "libfontconfig", "libchafa", "libglib"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string needed =
        pdf::commandOutput("readelf -d " + pdf::quoted(c.object) + " | grep NEEDED 2>&1");
    for (const std::string& library : c.needs)
      EXPECT_NE(needed.find("[" + library), std::string::npos) << library << "\n" << needed;
    for (const std::string& library : c.without)
      EXPECT_EQ(needed.find("[" + library), std::string::npos) << library << "\n" << needed;
  }
}

// ---- from a script ----

struct Finished {
  int exitCode = -1;
  std::string errors;
};

struct BatchPages : PagesFixture {
  // The program without a terminal, in the fixture's directory, with no printer but those
  // the environment given names; `limit` is a shell command run first (a ulimit).
  Finished run(const std::string& arguments, const std::vector<std::string>& environment = {},
               const std::string& limit = "") {
    // The limit runs in the same shell that then becomes the program through exec, so it applies
    // to the program. env -i drops the tester's own environment. Of two settings of one variable
    // env keeps the later, so a VELLOTAGGER_LPT1 from the caller replaces the empty one here.
    std::string command = "cd " + pdf::quoted(dir) + " && " +
                          (limit.empty() ? "" : limit + " && ") +
                          "exec env -i PATH=/usr/bin:/bin LANG=C.UTF-8 VELLOTAGGER_LPT1= "
                          "VELLOTAGGER_LPT2= VELLOTAGGER_LPT3=";
    for (const std::string& variable : environment) command += " " + pdf::quoted(variable);
    // The arguments go in unquoted, so one string can hold several, split by the shell. Relative
    // names in them, like stderr here, are in the fixture's directory because of the cd.
    command += " " + pdf::quoted(VELLOTAGGER_BINARY) + " " + arguments + " </dev/null 2>stderr";
    // The command is quoted once more as a whole, so that the inner sh gets it as one argument and
    // the quotes inside it survive the outer shell.
    const int status = std::system(("sh -c " + pdf::quoted(command)).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(dir + "/stderr")};
  }
};

TEST_F(BatchPages, AStockAStartLabelAndAnOutputFile) {
  const Finished result =
      run("--print labels.txt --stock avery-5160 --columns 3 --rows 20 --start-label 5 --output "
          "labels.pdf");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  // Four labels of the first sheet are used already: 26, 30 and 4 of the 60.
  ASSERT_EQ(pdf::info(output).pages, 3);
  const std::vector<pdf::Word> first = wordsNamed(pdf::words(output, 1), "ACME");
  ASSERT_EQ(first.size(), 26u);
  // Labels are counted along the rows: on a sheet three across, label 5 is the second of the
  // second row, column 1 and row 1 from 0.
  EXPECT_TRUE(beginsArea(first[0], avery5160Text(1, 1)));
  EXPECT_EQ(wordsNamed(pdf::words(output, 2), "ACME").size(), 30u);
  const std::vector<pdf::Word> last = wordsNamed(pdf::words(output, 3), "USA");
  ASSERT_EQ(last.size(), 4u);
  // Four labels on the last sheet fill the first row and one place in the second. So one USA must
  // stand at the left edge of column 0 and below 112.5 points, where the second row's printable
  // area begins.
  EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const pdf::Word& word) {
    return std::abs(word.box.x - avery5160Text(0, 1).x) < 0.5 && word.box.y > 112.5;
  }));

  // This job writes over the PDF of the first. 841.89 points is the height of A4, 297 mm.
  EXPECT_EQ(run("--test --stock avery-l7160 --output labels.pdf").exitCode, 0);
  EXPECT_NEAR(pdf::info(output).pageSize.height, 841.89, 0.01);
  EXPECT_EQ(wordsNamed(pdf::words(output, 1), std::string(34, 'X')).size(), 5u);
  EXPECT_TRUE(strayFiles().empty());
}

// pdf:DIR/ from a script: jobs in the same second get names of their own, and a folder that
// is not there is a printer that is not ready.
TEST_F(BatchPages, JobsIntoAPdfFolderNeverReplaceOneAnother) {
  const std::string folder = dir + "/out";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string printer = "VELLOTAGGER_LPT1=pdf:" + folder + "/";
  for (int job = 0; job < 2; ++job) {
    const Finished result = run("--test --stock avery-5160", {printer});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
  }
  const std::vector<std::string> names = namesIn(folder);
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) EXPECT_TRUE(namedAfterJob(name, "test")) << name;
  EXPECT_EQ(run("--print labels.txt --rows 3", {printer}).exitCode, 0);
  EXPECT_EQ(namesIn(folder).size(), 3u);

  const Finished missing = run("--test", {"VELLOTAGGER_LPT1=pdf:" + dir + "/nosuch/"});
  EXPECT_EQ(missing.exitCode, 4);
  EXPECT_EQ(missing.errors,
            "vellotagger: Print not ready.\nvellotagger: LPT1: VELLOTAGGER_LPT1='pdf:" + dir +
                "/nosuch/': no such folder\n");
}

// What a print filter or a viewer reads without a complaint: qpdf finds nothing to warn of in a
// sheet (a partly used first page, full ones, a last one), a list's pages or the test page.
TEST_F(BatchPages, EveryPdfPassesQpdfsCheck) {
  std::string list;
  for (int record = 1; record <= 35; ++record)
    list += "CUSTOMER " + std::to_string(record) + "\n" + std::to_string(record) + " MAIN ST\n\n";
  writeFile(dir + "/list.txt", list);
  const struct {
    const char* name;
    const char* arguments;
  } jobs[] = {
      {"a sheet", "--print labels.txt --stock avery-5160 --columns 3 --rows 20 --start-label 5"},
      {"a list", "--list list.txt --stock avery-5160 --columns 3"},
      {"the test page", "--test --stock avery-5160"},
  };
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.name);
    ASSERT_EQ(run(std::string(job.arguments) + " --output labels.pdf").exitCode, 0);
    const std::string check =
        pdf::commandOutput("qpdf --check " + pdf::quoted(output) + " 2>&1; echo \"exit $?\"");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    EXPECT_TRUE(check.ends_with("exit 0\n")) << check;
  }
}

TEST_F(BatchPages, APdfFileWithoutAStockTakesTheDefaultStockOfLibpapersOrTheLocalesPaper) {
  // A locale whose paper is Letter, compiled for this test only.
  const std::string locales = dir + "/locales";
  ASSERT_EQ(::mkdir(locales.c_str(), 0755), 0);
  pdf::commandOutput("localedef -i en_US -f UTF-8 " + pdf::quoted(locales + "/en_US.UTF-8") +
                     " 2>&1");
  const std::string job = "--print labels.txt --columns 3 --rows 8 --output labels.pdf";
  struct Case {
    std::vector<std::string> environment;
    double height;  // of the page
    std::size_t labels;
  };
  // libpaper's setting comes first: PAPERSIZE, then the file PAPERCONF names (in the place of
  // /etc/papersize), then the locale's paper; a paper libpaper does not know counts as unset.
  const std::string letterFile = dir + "/papersize-letter";
  const std::string a4File = dir + "/papersize-a4";
  { std::ofstream(letterFile) << "letter\n"; }
  { std::ofstream(a4File) << "a4\n"; }
  const std::string usLocale = "LOCPATH=" + locales;
  const std::string noFile = "PAPERCONF=" + dir + "/no-papersize";
  const Case cases[] = {
      {{noFile}, 841.89, 21},
      {{noFile, usLocale, "LC_PAPER=en_US.UTF-8"}, 792, 24},
      {{noFile, "PAPERSIZE=letter"}, 792, 24},
      {{noFile, "PAPERSIZE=A4", usLocale, "LC_PAPER=en_US.UTF-8"}, 841.89, 21},
      {{noFile, "PAPERSIZE=no-such-paper", usLocale, "LC_PAPER=en_US.UTF-8"}, 792, 24},
      {{noFile, "PAPERSIZE=no-such-paper"}, 841.89, 21},
      {{"PAPERCONF=" + letterFile}, 792, 24},
      {{"PAPERCONF=" + a4File, usLocale, "LC_PAPER=en_US.UTF-8"}, 841.89, 21},
      {{"PAPERCONF=" + a4File, "PAPERSIZE=letter"}, 792, 24},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& entry : c.environment) trace += entry + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(run(job, c.environment).exitCode, 0);
    EXPECT_NEAR(pdf::info(output).pageSize.height, c.height, 0.01);
    // Avery L7160 has 21 labels a sheet, Avery 5160 30.
    EXPECT_EQ(wordsNamed(pdf::words(output, 1), "ACME").size(), c.labels);
  }
}

// A command line that must be refused, with its environment and the text that tells why.
struct BatchRefusal {
  const char* name;
  std::string arguments;
  std::vector<std::string> environment;
  std::string message;  // a part of standard error
};

TEST_F(BatchPages, BadPageValuesExitWith2AndPrintNothing) {
  const BatchRefusal cases[] = {
      {"a start label beyond the sheet",
       "--print labels.txt --stock avery-5160 --start-label 31 --output labels.pdf",
       {},
       "vellotagger: Start label 31 leaves no label of column 1 on a sheet of avery-5160. Start "
       "labels 1 to 28 do, on its 3 x 10 labels.\n"},
      {"columns the stock does not have",
       "--print labels.txt --stock avery-5160 --columns 4 --output labels.pdf",
       {},
       "vellotagger: Columns 1 to 4 do not fit avery-5160, which has 3 columns."},
      {"a stock on a file: printer",
       "--print labels.txt --stock avery-5160",
       {"VELLOTAGGER_LPT1=file:labels.pdf"},
       "vellotagger: LPT1 is a file: printer, which takes plain text, not pages."},
      {"an offset off the page",
       "--test --output labels.pdf",
       {"VELLOTAGGER_LPT1_OFFSET=0,30"},
       "vellotagger: The offset '0,30' of LPT1 moves labels off the page."},
      {"a stock of no such name",
       "--print labels.txt --stock no-such-stock --output labels.pdf",
       {},
       "no-such-stock"},
      {"--align right",
       "--print labels.txt --align right --output labels.pdf",
       {},
       "vellotagger: --align takes left or center, not 'right'\n"},
      {"--valign bottom",
       "--print labels.txt --valign bottom --output labels.pdf",
       {},
       "vellotagger: --valign takes top or middle, not 'bottom'\n"},
      {"--font-size beyond 72 points",
       "--print labels.txt --font-size 100 --output labels.pdf",
       {},
       "vellotagger: --font-size takes a size in points, 1 to 72, not '100'\n"},
      {"--font with no name",
       "--print labels.txt --font '' --output labels.pdf",
       {},
       "vellotagger: --font needs the name of a font"},
      {"the printer's align",
       "--print labels.txt --output labels.pdf",
       {"VELLOTAGGER_LPT1_ALIGN=right"},
       "vellotagger: The align 'right' of LPT1 is not one of its values. Give left or center.\n"},
      {"the printer's valign",
       "--print labels.txt --output labels.pdf",
       {"VELLOTAGGER_LPT1_VALIGN=bottom"},
       "vellotagger: The valign 'bottom' of LPT1 is not one of its values. Give top or middle.\n"},
  };
  for (const BatchRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished result = run(c.arguments, c.environment);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_FALSE(exists(output));
  }
}

TEST_F(BatchPages, AFullDiskLeavesTheOldPdfAndNoPartOfTheNewOne) {
  // Known bytes in place of an older PDF, so that any write to it shows.
  writeFile(output, "the last job's PDF");
  // 20 blocks of 512 bytes: far less than a thousand sheets.
  const Finished result =
      run("--print labels.txt --stock avery-5160 --columns 3 --rows 10000 --output labels.pdf", {},
          "ulimit -f 20");
  // Writing past the limit raises SIGXFSZ, which by default ends a process. Exit code 5 thus also
  // shows that the program outlived the signal and reported the failed write.
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.errors, "vellotagger: labels.pdf: I/O error 101: Disk data area is full\n");
  const std::string left = contents(output);
  // On failure this prints the size only, not the bytes of a PDF.
  EXPECT_TRUE(left == "the last job's PDF") << "the PDF holds " << left.size() << " bytes";
  EXPECT_TRUE(strayFiles().empty());
}

// A PDF for a shared folder such as /tmp, where someone else has put a file under its name:
// the job fails and says why, and the file keeps what it held, whatever the kernel's own
// protections. The program runs as root; the file is nobody's.
TEST_F(BatchPages, AnotherUsersFileInASharedFolderFailsTheJobAndSaysWhy) {
  const test::KernelProtectionsOff protectionsOff;
  if (!protectionsOff.problem().empty()) GTEST_SKIP() << protectionsOff.problem();
  ASSERT_EQ(::mkdir((dir + "/shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod((dir + "/shared").c_str(), 01777), 0);
  const std::string planted = dir + "/shared/labels.pdf";
  writeFile(planted, "nobody's");
  ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
  ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
  const struct {
    const char* how;
    std::string option;
    std::vector<std::string> environment;
    std::string subject;
  } cases[] = {
      {"--output", " --output shared/labels.pdf", {}, "shared/labels.pdf"},
      {"a pdf: printer", "", {"VELLOTAGGER_LPT1=pdf:shared/labels.pdf"}, "LPT1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const Finished result = run("--print labels.txt --stock avery-5160" + c.option, c.environment);
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.errors, "vellotagger: " + c.subject +
                                 ": I/O error 5: File access denied for intended operation\n"
                                 "vellotagger: " +
                                 c.subject +
                                 ": another user's file in a shared folder is not written: "
                                 "shared/labels.pdf\n");
    EXPECT_EQ(contents(planted), "nobody's");
    EXPECT_EQ(pdf::commandOutput("ls -A " + pdf::quoted(dir + "/shared")), "labels.pdf\n");
  }
}

// --output names what the PDF goes to: a link's target is replaced and the link kept, and a
// FIFO's reader gets the PDF through it.
TEST_F(BatchPages, AnOutputThroughALinkOrIntoAFifoGoesWhereTheNameLeads) {
  writeFile(dir + "/real.pdf", "the last job's PDF");
  // A relative target is resolved from the link's own directory, so this leads to real.pdf beside
  // it.
  ASSERT_EQ(::symlink("real.pdf", output.c_str()), 0);
  EXPECT_EQ(run("--test --output labels.pdf").exitCode, 0);
  struct stat status {};
  // lstat looks at the name itself; stat would follow the link and describe real.pdf.
  ASSERT_EQ(::lstat(output.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(pdf::info(dir + "/real.pdf").pages, 1);

  // Removes the link only. real.pdf stays, which is why the last check expects it among the stray
  // files.
  ASSERT_EQ(::unlink(output.c_str()), 0);
  ASSERT_EQ(::mkfifo(output.c_str(), 0644), 0);
  // Without O_NONBLOCK this open would wait for a writer. The reading end has to be open before
  // the program runs, or the program's own open for writing could wait for a reader in turn.
  const int reader = ::open(output.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // run returns only when the program has ended, and nothing reads until then, so the PDF has to
  // fit in the FIFO's buffer.
  EXPECT_EQ(run("--test --output labels.pdf").exitCode, 0);
  std::string received;
  char block[4096];
  // With the writer gone, read gives what the buffer still holds and then 0, which ends the loop.
  for (ssize_t count; (count = ::read(reader, block, sizeof block)) > 0;)
    received.append(block, static_cast<std::size_t>(count));
  ::close(reader);
  // The mark at the start and the one at the end together show that the PDF was not cut short on
  // the way.
  EXPECT_TRUE(received.starts_with("%PDF-")) << received.size() << " bytes";
  EXPECT_NE(received.find("%%EOF"), std::string::npos);
  ASSERT_EQ(::lstat(output.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(strayFiles(), std::vector<std::string>{"real.pdf"});
}

// Without the labels' font no page can be drawn: the job fails before anything is made, and
// says why, on a PDF file and on a device that takes pages alike.
TEST_F(BatchPages, WithoutTheFontAPageJobSaysWhy) {
  const std::string noFonts = dir + "/fonts.conf";
  // A configuration that names no font directories, so fontconfig finds no fonts at all, whatever
  // the system has installed.
  writeFile(noFonts, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  const std::string reason = "the font DejaVu Sans Mono is not installed (fonts-dejavu-core)\n";
  // The subject is the name that both error lines begin with: the output file if one is given,
  // else the printer port.
  const struct {
    const char* name;
    std::string arguments;
    std::vector<std::string> environment;
    std::string subject;
  } cases[] = {
      {"--output", "--test --output labels.pdf", {}, "labels.pdf"},
      {"a device with a stock",
       "--test",
       {"VELLOTAGGER_LPT1=/dev/null", "VELLOTAGGER_LPT1_STOCK=avery-5160"},
       "LPT1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> environment = c.environment;
    environment.push_back("FONTCONFIG_FILE=" + noFonts);
    const Finished result = run(c.arguments, environment);
    EXPECT_EQ(result.exitCode, 5);
    // The whole of standard error is compared: first the general I/O error, then the line with the
    // reason.
    EXPECT_EQ(result.errors, "vellotagger: " + c.subject +
                                 ": I/O error 162: General hardware failure\nvellotagger: " +
                                 c.subject + ": " + reason);
    EXPECT_FALSE(exists(output));
    EXPECT_EQ(strayFiles(), std::vector<std::string>{"fonts.conf"});
  }
}

// Where the lines of a label stand, by the options or by the printer's variables, measured
// against Avery 5160's printable area: a block of two lines, each line at the left or centred.
TEST_F(BatchPages, AlignAndValignPlaceTheLinesInThePrintableArea) {
  writeFile(dir + "/two.txt", "ACME\r\nSPRINGFIELD\r\n");
  // The five lines' height of the area decides the size: 11 characters leave room across.
  const double size = 63 / (5 * LineHeight);
  const double block = 2 * LineHeight * size;
  const double middle = (63 - block) / 2;
  const auto centred = [size](int characters) { return (180 - characters * Advance * size) / 2; };
  const struct {
    const char* name;
    std::string options;
    std::vector<std::string> environment;
    double acmeX, springfieldX;  // from the area's left
    double top;                  // of the block, from the area's top
  } cases[] = {
      {"the default: left, in the middle", "", {}, 0, 0, middle},
      {"--valign top", "--valign top", {}, 0, 0, 0},
      {"--align center", "--align center", {}, centred(4), centred(11), middle},
      {"--align=center --valign=top",
       "--align=center --valign=top",
       {},
       centred(4),
       centred(11),
       0},
      {"the printer's variables",
       "",
       {"VELLOTAGGER_LPT1_ALIGN=center", "VELLOTAGGER_LPT1_VALIGN=top"},
       centred(4),
       centred(11),
       0},
      {"options before variables",
       "--align left --valign middle",
       {"VELLOTAGGER_LPT1_ALIGN=center", "VELLOTAGGER_LPT1_VALIGN=top"},
       0,
       0,
       middle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> environment = c.environment;
    environment.push_back("VELLOTAGGER_LPT1=pdf:labels.pdf");
    const Finished result =
        run("--print two.txt --stock avery-5160 --columns 3 " + c.options, environment);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::vector<pdf::Word> words = pdf::words(output, 1);
    for (int column = 0; column < 3; ++column) {
      const pdf::Area area = avery5160Text(column, 0);
      const auto at = [&](const std::string& text, double x, double y) {
        return std::count_if(words.begin(), words.end(), [&](const pdf::Word& word) {
          return word.text == text && std::abs(word.box.x - (area.x + x)) < 0.5 &&
                 std::abs(word.box.y - (area.y + y)) < 0.5;
        });
      };
      EXPECT_EQ(at("ACME", c.acmeX, c.top), 1) << "column " << column;
      EXPECT_EQ(at("SPRINGFIELD", c.springfieldX, c.top + LineHeight * size), 1)
          << "column " << column;
    }
  }
}

// A font by its fontconfig name sets the lines and sizes them; one that is not installed is
// replaced by fontconfig's choice, with one warning naming both; the test page says which.
// 34 X's fill 180 points at 8.8 in DejaVu Sans Mono, 7.4 in DejaVu Serif (its X is 0.715 em)
// and 6.9 in DejaVu Sans Bold (0.770 em).
TEST_F(BatchPages, AFontByNameSetsTheLinesAndTheTestPageNamesIt) {
  const struct {
    const char* name;
    std::string arguments;
    std::vector<std::string> environment;
    std::string listed;  // by pdffonts
    std::string caption;
    std::string errors;
    double xsWidth = 180;  // of a line of the test label
  } cases[] = {
      {"the default", "", {}, "DejaVuSansMono", "Font: DejaVu Sans Mono, 8.8 pt", ""},
      {"--font", "--font 'DejaVu Serif'", {}, "DejaVuSerif", "Font: DejaVu Serif, 7.4 pt", ""},
      {"the printer's variable",
       "",
       {"VELLOTAGGER_LPT1_FONT=DejaVu Sans Bold"},
       "DejaVuSans-Bold",
       "Font: DejaVu Sans Bold, 6.9 pt",
       ""},
      {"--font before the variable",
       "--font 'DejaVu Serif'",
       {"VELLOTAGGER_LPT1_FONT=DejaVu Sans Bold"},
       "DejaVuSerif",
       "Font: DejaVu Serif",
       ""},
      {"a font not installed",
       "--font 'No Such Sans'",
       {},
       "DejaVuSans",
       "Font: DejaVu Sans, ",
       "vellotagger: the font 'No Such Sans' is not installed; the pages use DejaVu Sans in its "
       "place\n"},
      {"--font-size",
       "--font-size 6.5",
       {},
       "DejaVuSansMono",
       "Font: DejaVu Sans Mono, 6.5 pt",
       "",
       34 * Advance * 6.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished result =
        run("--test --stock avery-5160 --output labels.pdf " + c.arguments, c.environment);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, c.errors);
    const std::string fonts = pdf::commandOutput("pdffonts " + pdf::quoted(output));
    EXPECT_NE(fonts.find("+" + c.listed + " "), std::string::npos) << fonts;
    EXPECT_NE(pdf::text(output, 1).find(c.caption), std::string::npos) << pdf::text(output, 1);
    // The X's that size the label are all there, whatever the font, and as the font measures
    // them they fill the printable area's width.
    const std::vector<pdf::Word> xs = wordsNamed(pdf::words(output, 1), std::string(34, 'X'));
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_NEAR(xs[0].box.width, c.xsWidth, 1);
  }
}

// A job of many sheets to labels.pdf, under way: its pid once its temporary file beside the
// PDF shows, or -1.
pid_t startLongJob(const BatchPages& test) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::chdir(test.dir.c_str());
    const int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, 0);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    char* environment[] = {const_cast<char*>("PATH=/usr/bin:/bin"),
                           const_cast<char*>("VELLOTAGGER_LPT1="), nullptr};
    ::execle(VELLOTAGGER_BINARY, VELLOTAGGER_BINARY, "--print", "labels.txt", "--stock",
             "avery-5160", "--columns", "3", "--rows", "99999", "--output", "labels.pdf", nullptr,
             environment);
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + WaitTimeout;
  while (test.strayFiles().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (!test.strayFiles().empty()) return pid;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

TEST_F(BatchPages, ASignalToEndGivesTheJobUpAndLeavesTheOldPdf) {
  writeFile(output, "the last job's PDF");
  const pid_t pid = startLongJob(*this);
  ASSERT_GT(pid, 0) << "no job under way";
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const std::string left = contents(output);
  EXPECT_TRUE(left == "the last job's PDF") << "the PDF holds " << left.size() << " bytes";
  EXPECT_TRUE(strayFiles().empty());
}

// SIGKILL cannot wait for the job: its temporary file stays, and the next job of the same PDF
// removes it.
TEST_F(BatchPages, AKilledJobsTemporaryFileGoesWithTheNextJob) {
  writeFile(output, "the last job's PDF");
  const pid_t pid = startLongJob(*this);
  ASSERT_GT(pid, 0) << "no job under way";
  ::kill(pid, SIGKILL);
  ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  EXPECT_EQ(contents(output), "the last job's PDF");
  EXPECT_EQ(strayFiles().size(), 1u);
  EXPECT_EQ(run("--test --stock avery-5160 --output labels.pdf").exitCode, 0);
  EXPECT_TRUE(strayFiles().empty());
  EXPECT_EQ(pdf::info(output).pages, 1);
}

}  // namespace
}  // namespace vt::e2e
