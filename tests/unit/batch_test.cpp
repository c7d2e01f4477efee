// SPDX-License-Identifier: MIT
#include "app/batch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "commands/print_commands.h"
#include "core/code_page.h"
#include "files/message_files.h"
#include "printing/label_stocks.h"
#include "printing/stock_listing.h"
#include "support/memory_batch.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

using Arguments = std::vector<std::string>;

constexpr const char* FileName = "labels.txt";
// The two leading blanks, the double blank inside the second line and the empty third line are
// there to be kept: a reader that trimmed, collapsed or dropped them would change the printed
// bytes that the tests below compare.
const std::string LabelFile = "ACME LTD\r\n  12 MAIN  ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";
// Part of the refusals end with this line and others, such as that of "--columns 0", do not, so a
// row adds it where it is expected. Like PrinterValues it must stay above Refusals: strings at
// namespace scope are built in the order of their definitions, and the table copies both.
const std::string TryHelp = "Try 'vellotagger --help'.\n";
// What --printer takes besides the names: a value that is neither is refused.
const std::string PrinterValues =
    "LPT1, LPT2, LPT3 or a printer value (cups:QUEUE, ipp://..., pdf:PATH, file:PATH, a device "
    "path)";

// One message file beside the printer.
struct BatchRun : MemoryBatch {
  // Runs after the base class is built, so a test can still replace this file's content or name
  // another file before it calls run.
  BatchRun() { files.files[FileName] = LabelFile; }
};

// ---- refused options and values ----

struct Refusal {
  Arguments arguments;
  std::string message;  // the whole of standard error
};

// The order of the checks shows in the messages. "123456" is both too long and too large and gets
// the range message; "$1869F" is hexadecimal for 99999, in range, so its six characters are what
// is refused, as with "000007". Columns and start column are each checked alone first and then as
// a sum: 9 + 2 = 11 is over 10. "--stoc" fits both --stock and --stocks and is refused, while the
// whole word --stock is taken although --stocks begins with it. "3OO" is written with two letters
// O.
const Refusal Refusals[] = {
    // Each refused value is told what its option takes, whatever the screen would say.
    {{"--print", FileName, "--columns", "0"}, "vellotagger: --columns takes 1 to 9, not '0'\n"},
    {{"--print", FileName, "--columns", "10"}, "vellotagger: --columns takes 1 to 9, not '10'\n"},
    {{"--print", FileName, "--columns", "12"}, "vellotagger: --columns takes 1 to 9, not '12'\n"},
    {{"--print", FileName, "--columns", "-1"}, "vellotagger: --columns takes 1 to 9, not '-1'\n"},
    {{"--print", FileName, "--columns", "3x"}, "vellotagger: --columns takes 1 to 9, not '3x'\n"},
    {{"--print", FileName, "--columns", "x"}, "vellotagger: --columns takes 1 to 9, not 'x'\n"},
    {{"--print", FileName, "--columns", ""}, "vellotagger: --columns takes 1 to 9, not ''\n"},
    {{"--print", FileName, "--columns=7 "}, "vellotagger: --columns takes 1 to 9, not '7 '\n"},
    // 65537 would wrap to 1 in a 16-bit field.
    {{"--print", FileName, "--columns", "65537"},
     "vellotagger: --columns takes 1 to 9, not '65537'\n"},
    {{"--print", FileName, "--columns", "9", "--start-column", "2"},
     "vellotagger: --columns and --start-column add up to at most 10, not 9 + 2\n"},
    {{"--print", FileName, "--start-column", "0"},
     "vellotagger: --start-column takes 1 to 9, not '0'\n"},
    {{"--print", FileName, "--start-column", "10"},
     "vellotagger: --start-column takes 1 to 9, not '10'\n"},
    {{"--print", FileName, "--rows", "0"}, "vellotagger: --rows takes 1 to 99999, not '0'\n"},
    {{"--print", FileName, "--rows", "00"}, "vellotagger: --rows takes 1 to 99999, not '00'\n"},
    // The screen would keep "12345"; a script's value is never cut.
    {{"--print", FileName, "--rows", "123456"},
     "vellotagger: --rows takes 1 to 99999, not '123456'\n"},
    {{"--print", FileName, "--rows", "100000"},
     "vellotagger: --rows takes 1 to 99999, not '100000'\n"},
    {{"--print", FileName, "--rows", "-5"}, "vellotagger: --rows takes 1 to 99999, not '-5'\n"},
    // In range but longer than the field on the screen: the length is what is wrong.
    {{"--print", FileName, "--rows", "$1869F"},
     "vellotagger: --rows takes at most 5 characters, as its field on the screen, not '$1869F'\n"},
    {{"--print", FileName, "--rows", "000007"},
     "vellotagger: --rows takes at most 5 characters, as its field on the screen, not '000007'\n"},
    {{"--print", FileName, "--columns", "     3"},
     "vellotagger: --columns takes at most 5 characters, as its field on the screen, not '     "
     "3'\n"},
    {{"--print", FileName, "--printer", "lpt4"},
     "vellotagger: --printer takes " + PrinterValues + ", not 'lpt4'\n"},
    {{"--print", FileName, "--printer", "PRN"},
     "vellotagger: --printer takes " + PrinterValues + ", not 'PRN'\n"},
    {{"--print", FileName, "--printer", "LPT1:"},
     "vellotagger: --printer takes " + PrinterValues + ", not 'LPT1:'\n"},
    {{"--print", FileName, "--printer", " LPT1"},
     "vellotagger: --printer takes " + PrinterValues + ", not ' LPT1'\n"},
    // A control byte in an argument must not reach the terminal.
    {{"--print", FileName, "--printer", "\033[2J"},
     "vellotagger: --printer takes " + PrinterValues + ", not '?[2J'\n"},
    {{"--settings", "--test"}, "vellotagger: --settings takes no option of printing\n" + TryHelp},
    // Standard input can be one of them only.
    {{"--print", "-", "--list", "-"},
     "vellotagger: --list and --print cannot be given together\n" + TryHelp},
    {{"--printers", "--printer", "LPT2"},
     "vellotagger: --printers takes no option of printing\n" + TryHelp},
    {{"--settings", "--printers"},
     "vellotagger: --settings and --printers cannot be given together\n" + TryHelp},
    {{"--settings", "extra"}, "vellotagger: unexpected argument 'extra'\n" + TryHelp},
    {{"--test", "-d"}, "vellotagger: option '-d' needs a value\n" + TryHelp},
    {{"--print", FileName, "--colour", "3"},
     "vellotagger: unrecognized option '--colour'\n" + TryHelp},
    {{"--test", "-x"}, "vellotagger: unrecognized option '-x'\n" + TryHelp},
    // An abbreviation must name one option: --pr could be --print or --printer.
    {{"--pr", FileName},
     "vellotagger: option '--pr' is ambiguous; possibilities: --preview --print --printer "
     "--printers\n" +
         TryHelp},
    {{"--st", "2", "--test"},
     "vellotagger: option '--st' is ambiguous; possibilities: --start-column --start-label "
     "--stock --stocks\n" +
         TryHelp},
    {{"--test", "--stoc=x"},
     "vellotagger: option '--stoc' is ambiguous; possibilities: --stock --stocks\n" + TryHelp},
    {{"--test=yes"}, "vellotagger: option '--test' takes no value\n" + TryHelp},
    {{"--print"}, "vellotagger: option '--print' needs a value\n" + TryHelp},
    {{"--test", "--rows"}, "vellotagger: option '--rows' needs a value\n" + TryHelp},
    {{"--print", ""}, "vellotagger: --print needs the name of a message file\n" + TryHelp},
    {{"--print", FileName, "--test"},
     "vellotagger: --print and --test cannot be given together\n" + TryHelp},
    {{"--print", FileName, "more.txt"}, "vellotagger: unexpected argument 'more.txt'\n" + TryHelp},
    {{"--test", "--", "--rows"}, "vellotagger: unexpected argument '--rows'\n" + TryHelp},
    {{"--rows", "3"},
     "vellotagger: nothing to print: give --print FILE, --list FILE or --test\n" + TryHelp},
    {{"--test", "--columns", "2"}, "vellotagger: --columns does not apply to --test\n" + TryHelp},
    {{"--test", "--start-column", "2"},
     "vellotagger: --start-column does not apply to --test\n" + TryHelp},
    {{"--test", "--rows", "3"}, "vellotagger: --rows does not apply to --test\n" + TryHelp},
    {{"--stocks", "avery", "dymo"}, "vellotagger: unexpected argument 'dymo'\n" + TryHelp},
    {{"--stocks", "--print", FileName},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--test", "--stocks"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--stocks", "--printer", "LPT2"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--stocks", "--rows", "3"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--stocks", "--wait"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--stocks", "--output", "x.pdf"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--stocks", "--stock", "foo"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--stocks", "--start-label", "3"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    {{"--stocks", "--preview"},
     "vellotagger: --stocks lists the label stocks and takes no option of printing\n" + TryHelp},
    // What --output writes is told by its extension, in any case; PNG alone has a resolution.
    {{"--test", "--output", "labels.csv"},
     "vellotagger: --output 'labels.csv': the pages are written as .pdf, .ps, .svg or .png (a "
     "file for each page), or as a PDF on standard output with -\n"},
    {{"--test", "--output", "labels.pdf.txt"},
     "vellotagger: --output 'labels.pdf.txt': the pages are written as .pdf, .ps, .svg or .png (a "
     "file for each page), or as a PDF on standard output with -\n"},
    {{"--test", "--output", "labels.PNG", "--dpi", "35"},
     "vellotagger: --dpi takes 36 to 1200 dots per inch, not '35'\n"},
    {{"--test", "--output", "labels.png", "--dpi", "1201"},
     "vellotagger: --dpi takes 36 to 1200 dots per inch, not '1201'\n"},
    {{"--test", "--output", "labels.png", "--dpi", "3OO"},
     "vellotagger: --dpi takes 36 to 1200 dots per inch, not '3OO'\n"},
    {{"--test", "--output", "labels.png", "--dpi", "-300"},
     "vellotagger: --dpi takes 36 to 1200 dots per inch, not '-300'\n"},
    {{"--test", "--output", "labels.pdf", "--dpi", "300"},
     "vellotagger: --dpi goes with --output FILE.png\n"},
    {{"--test", "--dpi", "300"}, "vellotagger: --dpi goes with --output FILE.png\n"},
    // A preview needs a terminal.
    {{"--test", "--preview"},
     "vellotagger: --preview draws the page on a terminal, and standard output is not one; "
     "write the page to a file with --output FILE.png\n"},
    {{"--test", "--preview=blocks"},
     "vellotagger: --preview takes symbols, sixel, kitty or iterm, not 'blocks'\n"},
    {{"--print", FileName, "--preview", "--page", "0"},
     "vellotagger: --page takes a page of the job, from 1, not '0'\n"},
    {{"--print", FileName, "--preview", "--page", "two"},
     "vellotagger: --page takes a page of the job, from 1, not 'two'\n"},
    {{"--print", FileName, "--page", "2"}, "vellotagger: --page goes with --preview\n"},
    {{"--test", "--preview", "--output", "x.pdf"},
     "vellotagger: --preview and --output cannot be given together\n"},
    {{"--test", "--preview", "--wait"},
     "vellotagger: --wait does not apply to --preview, which prints nothing\n"},
};

// A PDF on a terminal is a screenful of noise: refused before the printer is asked anything.
TEST(BatchOptions, APdfOnAStandardOutputThatIsATerminalIsRefused) {
  BatchRun batch;
  // The same command is no error on a pipe or file, so this flag alone causes the refusal.
  batch.parts.outputIsTerminal = true;
  EXPECT_EQ(batch.run({"--test", "--output", "-"}), ExitBadOption);
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: --output -: standard output is a terminal, which cannot show a PDF; send "
            "it on (| lp) or into a file (> labels.pdf), or see the page with --preview\n");
  EXPECT_EQ(batch.out.str(), "");
  // Neither count can be negative, so a sum of 0 means that the printer was neither probed nor
  // opened.
  EXPECT_EQ(batch.printer.probes + batch.printer.opens, 0);
}

TEST(BatchOptions, RefusalsNameTheProblemAndPrintNothing) {
  for (const Refusal& refusal : Refusals) {
    std::string trace;
    // The brackets make empty words and stray blanks visible in a failure's trace: an empty value
    // shows as [--columns][] and a trailing blank as [--columns=7 ].
    for (const std::string& word : refusal.arguments) trace += "[" + word + "]";
    SCOPED_TRACE(trace);
    BatchRun batch;
    EXPECT_EQ(batch.run(refusal.arguments), ExitBadOption);
    // The whole of standard error is compared, so a second message after the right one fails too.
    // A row that gives several faults at once therefore also fixes which of them is reported.
    EXPECT_EQ(batch.errors.str(), refusal.message);
    EXPECT_EQ(batch.out.str(), "");
    EXPECT_EQ(batch.printer.probes + batch.printer.opens, 0);
  }
}

// ---- accepted values ----

struct Accepted {
  Arguments arguments;
  int16_t columnCount;
  int16_t startColumn;
  int32_t printAmount;
  const char* printerName;
  // Index of the port from 0: LPT1 is 0, LPT2 is 1 and LPT3 is 2. It is checked beside the name
  // because the index is what picks the entry of targets.
  int printer;
};

// Numbers may have a leading blank, a plus sign or a $ for hexadecimal: " 7" is 7, "+4" is 4 and
// "$FFFF" is 65535. A trailing blank is refused above. Of a repeated option the last one counts,
// so rows 3 and then 5 give 5. An option may be cut short while it still names just one: --start-c
// is enough, --st is not. Start column 9 with the default single column adds up to 10, the most
// allowed.
const Accepted AcceptedSettings[] = {
    {{"--print", FileName}, 1, 1, 1, "LPT1", 0},
    {{"--print", FileName, "--columns", "3", "--start-column", "2", "--rows", "10", "--printer",
      "LPT2"},
     3,
     2,
     10,
     "LPT2",
     1},
    {{"--print=labels.txt", "--columns= 7", "--rows=+4", "--printer=lpt3"}, 7, 1, 4, "LPT3", 2},
    {{"--print", FileName, "--start-column", "9"}, 1, 9, 1, "LPT1", 0},
    {{"--print", FileName, "--columns", "$9"}, 9, 1, 1, "LPT1", 0},
    {{"--print", FileName, "--rows", "99999"}, 1, 1, 99999, "LPT1", 0},
    {{"--print", FileName, "--rows", "$FFFF"}, 1, 1, 65535, "LPT1", 0},
    {{"--print", FileName, "--rows", "3", "--rows", "5"}, 1, 1, 5, "LPT1", 0},
    {{"--col", "2", "--print", FileName, "--start-c", "3"}, 2, 3, 1, "LPT1", 0},
    {{"--test", "--printer", "Lpt2"}, 1, 1, 1, "LPT2", 1},
};

TEST(BatchOptions, AcceptedValuesBecomeTheJobsSettings) {
  for (const Accepted& accepted : AcceptedSettings) {
    // The first word is nearly the same in these rows, so the number of words is added to help
    // tell them apart in a failure.
    SCOPED_TRACE(accepted.arguments.front() + " " + std::to_string(accepted.arguments.size()));
    const BatchRequest request = checkBatchOptions(parseCommandLine(accepted.arguments));
    // An ASSERT leaves the whole test, not just this row: after a refusal the job's fields say
    // nothing worth comparing, and the rows that follow are not tried.
    ASSERT_EQ(request.refusal, "");
    EXPECT_EQ(request.job.columnCount, accepted.columnCount);
    EXPECT_EQ(request.job.startColumn, accepted.startColumn);
    EXPECT_EQ(request.job.printAmount, accepted.printAmount);
    EXPECT_EQ(request.job.printerName(), accepted.printerName);
    EXPECT_EQ(request.job.printer, accepted.printer);
  }
}

// A printer value takes LPT1's place for the run; -d and -P name a CUPS queue as lp and lpr do.
TEST(BatchOptions, APrinterValueOrAQueueIsTheJobsPrinter) {
  // Whichever option comes last decides, across --printer, -d and -P alike. "LPT3" followed by "-P
  // shared" gives the queue, and "-d office" followed by "--printer LPT2" drops the queue and
  // leaves an empty value.
  const std::pair<Arguments, std::string> cases[] = {
      {{"--test", "--printer", "cups:office"}, "cups:office"},
      {{"--test", "--printer", "ipp://printer.local/ipp/print"}, "ipp://printer.local/ipp/print"},
      {{"--test", "--printer=pdf:out.pdf"}, "pdf:out.pdf"},
      {{"--test", "--printer", "file:labels.txt"}, "file:labels.txt"},
      {{"--test", "--printer", "socket://label-printer:9100"}, "socket://label-printer:9100"},
      {{"--test", "--printer", "/dev/usb/lp0"}, "/dev/usb/lp0"},
      {{"--test", "--printer", "LPT2", "--printer", "./lp0"}, "./lp0"},
      {{"-d", "office", "--test"}, "cups:office"},
      {{"-doffice", "--test"}, "cups:office"},
      {{"-P", "office", "--test"}, "cups:office"},
      {{"--test", "--printer", "LPT3", "-P", "shared"}, "cups:shared"},
      {{"--test", "-d", "office", "--printer", "LPT2"}, ""},
  };
  for (const auto& [arguments, value] : cases) {
    SCOPED_TRACE(arguments.back());
    const BatchRequest request = checkBatchOptions(parseCommandLine(arguments));
    ASSERT_EQ(request.refusal, "");
    EXPECT_EQ(request.printerValue, value);
    // A printer value sits in LPT1's slot, index 0, even when LPT2 or LPT3 was named before it.
    // The one row with an empty value ends with --printer LPT2, hence index 1. A new row with an
    // empty value and another port would need its own expected index.
    EXPECT_EQ(request.job.printer, value.empty() ? 1 : 0);
  }
}

TEST(BatchOptions, OnlyAFirstArgumentBeginningWithTwoDashesOrMinusHAsksForOptions) {
  EXPECT_TRUE(namesOptions({"--print", FileName}));
  EXPECT_TRUE(namesOptions({"--"}));
  EXPECT_TRUE(namesOptions({"-h"}));
  // -d and -P ask for options too, with the queue as the next word or attached to the letter.
  EXPECT_TRUE(namesOptions({"-d", "office", "--test"}));
  EXPECT_TRUE(namesOptions({"-Poffice", "--test"}));
  // The first word alone decides, so a file name followed by --print still belongs to the full
  // screen. "./--print" is how a file with such a name is given there, and "-hx" is not -h, unlike
  // -P, which may have its value attached.
  for (const Arguments& screen : {Arguments{}, Arguments{FileName, "--print"},
                                  Arguments{"./--print"}, Arguments{"-hx"}, Arguments{"-"}}) {
    // front() on an empty vector is undefined, so the run without words needs its own text for the
    // failure message.
    EXPECT_FALSE(namesOptions(screen)) << (screen.empty() ? "" : screen.front());
  }
}

TEST(BatchOptions, HelpAndVersionGoToStandardOutput) {
  // The third row has a complete print command as well: --help wins over it, and the printer must
  // stay closed.
  for (const Arguments& arguments :
       {Arguments{"--help"}, Arguments{"-h"}, Arguments{"--print", FileName, "--help"},
        Arguments{"--version"}}) {
    BatchRun batch;
    EXPECT_EQ(batch.run(arguments), ExitSuccess);
    EXPECT_EQ(batch.errors.str(), "");
    EXPECT_EQ(batch.printer.opens, 0);
    // In these rows the deciding option is the last word, so it tells which text to expect.
    EXPECT_EQ(batch.out.str(), arguments.back() == "--version" ? versionText() : usageText());
  }
  // The leading std::string is needed: two pointers to characters cannot be added, and the version
  // comes in through a macro between the pieces of text.
  EXPECT_EQ(versionText(), std::string("vellotagger ") + VELLOTAGGER_VERSION +
                               "\n"
                               "Copyright (C) 2027 The Vellotagger developers.\n"
                               "License MIT: <https://opensource.org/licenses/MIT>.\n"
                               "This is free software: you are free to change and redistribute "
                               "it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n");
  for (const char* option :
       {"--print", "--test", "--columns", "--start-column", "--rows", "--printer",
        "--stocks [WORD]", "--help", "--version", "./--name", "--list", "--lines", "--dry-run",
        "--settings", "--printers", "-d, -P QUEUE"}) {
    EXPECT_NE(usageText().find(option), std::string::npos) << option;
  }
  std::istringstream lines(usageText());
  // Fewer than 80 bytes to a line keeps the usage text from wrapping on a terminal 80 columns
  // wide. The number is unsigned to match size().
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
}

// Standard output that takes nothing, as /dev/full.
class FullOutput : public std::streambuf {
 protected:
  // No buffer is ever set, so a single character put to the stream comes here at once, and the
  // end-of-file value tells the stream that it was not taken.
  int_type overflow(int_type) override { return traits_type::eof(); }
  // Text written as a block comes here. Returning 0, fewer characters than were offered, makes the
  // stream set its error state, which is what the program has to notice after writing.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(BatchOptions, HelpAndVersionFailWhenTheirTextCannotBeWritten) {
  for (const char* option : {"--help", "-h", "--version"}) {
    SCOPED_TRACE(option);
    BatchRun batch;
    FullOutput full;
    std::ostream out(&full);
    // The batch's own parts are tied to its own output, so a second set is built around the full
    // stream, sharing printers, files and errors with the first. The last member is the clock,
    // left empty because help and version have nothing to time.
    BatchParts parts{batch.printers, batch.files, out, batch.errors, false, {}};
    EXPECT_EQ(runBatch(parseCommandLine({option}), parts), 1);
    // rfind with position 0 can match at the very start alone, which makes this a test of the
    // beginning. What follows the prefix is left open, and the whole text is shown on failure.
    EXPECT_EQ(batch.errors.str().rfind("vellotagger: cannot write to standard output", 0), 0u)
        << batch.errors.str();
  }
}

// ---- the stock listing ----

TEST(BatchStocks, TheListingGoesToStandardOutputAndTemplateWarningsToStandardError) {
  BatchRun batch;
  // A copy of a built-in stock with real measurements, renamed to stand in for one read from a
  // template. The pointer is followed without a check, so the name must remain one of the built-in
  // stocks.
  LabelStock herma = *findStock(builtInStocks(), "avery-l7160");
  herma.name = "herma-4226";
  // The escape sequence would clear a terminal. Template files are written by users, so their text
  // has to be made printable before it is shown.
  herma.description = "Etiketten \033[2J";
  batch.printers.templates = {herma};
  batch.printers.templateWarnings = {"/t/bad.template: skipped, not well-formed XML: x (line 2)"};
  EXPECT_EQ(batch.run({"--stocks"}), ExitSuccess);
  std::string listing;
  // The expected text is built with the same stockListing and printableText, so this comparison
  // proves the order and the stream but not that the control byte was replaced. The search for
  // "?[2J" below checks that on its own.
  for (const std::string& line : stockListing(builtInStocks(), {herma}, ""))
    listing += printableText(line) + "\n";
  EXPECT_EQ(batch.out.str(), listing);
  EXPECT_NE(listing.find("Etiketten ?[2J\n"), std::string::npos) << "no control byte";
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: /t/bad.template: skipped, not well-formed XML: x (line 2)\n");
  // Listing stocks must work without a printer, so none may even be asked for its state.
  EXPECT_EQ(batch.printer.probes + batch.printer.opens, 0);
}

TEST(BatchStocks, AWordFiltersTheListing) {
  // The filter ignores case: "DK-11201" finds the stock named in small letters. It looks at the
  // description as well: "l7173" finds avery-j8173 through its closing words "as avery-l7173". A
  // word that matches nothing gives an empty listing and still succeeds. After "--" the next word
  // is taken as the filter.
  const std::pair<Arguments, std::string> cases[] = {
      {{"--stocks", "DK-11201"},
       "brother-dk-11201  roll  1 x 1  29 x 90 mm  29 x 90 mm  Standard address labels on a "
       "roll, 29 x 90 mm, QL\n"},
      // The equivalents say which stock they are the same as.
      {{"--stocks", "l7173"},
       "avery-l7173  sheet  2 x 5  99.1 x 57 mm  A4  Address labels, 99.1 x 57 mm, 10 a sheet\n"
       "avery-j8173  sheet  2 x 5  99.1 x 57 mm  A4  Address labels, 99.1 x 57 mm, 10 a sheet, "
       "as avery-l7173\n"},
      {{"--stocks", "--", "no such stock"}, ""},
  };
  for (const auto& [arguments, listing] : cases) {
    BatchRun batch;
    EXPECT_EQ(batch.run(arguments), ExitSuccess) << arguments.back();
    EXPECT_EQ(batch.out.str(), listing);
    EXPECT_EQ(batch.errors.str(), "");
  }
}

// ---- the bytes printed ----

// What the full screen sends for the same settings and lines.
std::string screenBytes(const LabelJob& settings, bool test) {
  TestProgram program;
  MemoryPrinter printer;
  program.printers.targets[settings.printer] = &printer;
  program.job = settings;
  test ? printTestPattern(program.ctx) : printLabels(program.ctx);
  return printer.received;
}

TEST(BatchPrinting, SendsTheBytesTheFullScreenSends) {
  const Arguments runs[] = {
      {"--print", FileName},
      {"--print", FileName, "--columns", "3", "--start-column", "2", "--rows", "10", "--printer",
       "LPT2"},
      {"--print", FileName, "--columns", "1", "--start-column", "9", "--rows", "2"},
      {"--test", "--printer", "lpt3"},
  };
  for (const Arguments& arguments : runs) {
    SCOPED_TRACE(arguments.size());
    BatchRun batch;
    // The options are checked here once more, apart from run, to learn which port the job goes to
    // and to have settings that can be handed to screenBytes.
    BatchRequest request = checkBatchOptions(parseCommandLine(arguments));
    // Emptying the other slots first means that a job sent to the wrong port finds no printer and
    // fails, instead of passing unnoticed.
    batch.printers.targets = {};
    batch.printers.targets[request.job.printer] = &batch.printer;
    EXPECT_EQ(batch.run(arguments), ExitSuccess);
    EXPECT_EQ(batch.errors.str(), "");
    EXPECT_EQ(batch.out.str(), "");
    // Checking the options does not read the message file, so the lines are filled in by hand with
    // what LabelFile holds, blanks included.
    request.job.lines = {"ACME LTD", "  12 MAIN  ST", "", "SPRINGFIELD", "USA"};
    const bool test = arguments.front() == "--test";
    // Without this guard two empty strings would compare as equal and a run that sent nothing
    // would pass.
    ASSERT_FALSE(batch.printer.received.empty());
    EXPECT_EQ(batch.printer.received, screenBytes(request.job, test));
    EXPECT_EQ(batch.printer.closes, 1);
  }
}

// "-" reads the message file from standard input, as far as a FIFO's is read.
TEST(BatchPrinting, ADashReadsTheMessageFileFromStandardInput) {
  LabelJob settings;
  initLabelJob(settings, nullptr);
  settings.lines = {"ACME LTD", "  12 MAIN  ST", "", "SPRINGFIELD", "USA"};
  // One reference serves both good inputs: lines ending in CR LF and in LF alone must load as the
  // same lines and so print the same bytes.
  const std::string printed = screenBytes(settings, false);
  // The last case is one byte over MaxMessageStreamBytes even before its line end. It must fail
  // with an error rather than print a shortened file.
  struct Case {
    const char* name;
    std::string input;
    int exitCode;
    std::string errors;
  } const cases[] = {
      {"CR LF", LabelFile, ExitSuccess, ""},
      {"LF", "ACME LTD\n  12 MAIN  ST\n\nSPRINGFIELD\nUSA\n", ExitSuccess, ""},
      {"past the limit", std::string(MaxMessageStreamBytes + 1, 'a') + "\r\n", ExitFileError,
       "vellotagger: standard input: I/O error 161: Error in reading disk\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchRun batch;
    batch.in = c.input;
    EXPECT_EQ(batch.run({"--print", "-"}), c.exitCode);
    EXPECT_EQ(batch.errors.str(), c.errors);
    if (c.exitCode == ExitSuccess) {
      EXPECT_EQ(batch.printer.received, printed);
    }
  }
  BatchRun closed;
  // A null pointer stands for a standard input that cannot be read at all. It is reported as an
  // ordinary I/O error, with "standard input" where the file's name would be, and the printer
  // stays closed.
  closed.parts.standardInput = [] { return std::unique_ptr<ListBytes>(); };
  EXPECT_EQ(closed.run({"--print", "-"}), ExitFileError);
  EXPECT_EQ(closed.errors.str(),
            "vellotagger: standard input: I/O error 104: File not prepared to be read from\n");
  EXPECT_EQ(closed.printer.opens, 0);
}

// The message file is read once the printer has passed its check and the job its plan, as a
// list is, and before anything is sent.
TEST(BatchPrinting, MessageFileErrorsAreReportedBeforeThePrinterIsOpened) {
  struct FileFault {
    FileStep step;
    int code;
    const char* text;
  };
  // The steps cover opening, reading and closing, so a failure at the close, after the data were
  // read, also stops the job. Code 157 has no text of its own here and gets the general one.
  for (const FileFault& fault :
       {FileFault{FileStep::Open, 2, "No such filename in directory"},
        FileFault{FileStep::Open, 5, "File access denied for intended operation"},
        FileFault{FileStep::Read, 162, "General hardware failure"},
        FileFault{FileStep::Close, 157, "Unknown I/O error type"}}) {
    SCOPED_TRACE(fault.code);
    BatchRun batch;
    batch.files.failStep(fault.step, fault.code);
    EXPECT_EQ(batch.run({"--print", FileName}), ExitFileError);
    EXPECT_EQ(batch.errors.str(), "vellotagger: labels.txt: I/O error " +
                                      std::to_string(fault.code) + ": " + fault.text + "\n");
    // One probe shows that the printer's check comes before the file is read; no open shows that
    // the file is read before a job is started. Swapping either pair would break one of these two
    // lines.
    EXPECT_EQ(batch.printer.probes, 1);
    EXPECT_EQ(batch.printer.opens, 0);
    // The file must be let go of even when reading or closing it failed.
    EXPECT_EQ(batch.files.openFiles, 0);
  }
  // No fault is set here: the name is simply absent from the file layer, which gives code 2 by
  // itself.
  BatchRun missing;
  EXPECT_EQ(missing.run({"--print", "nowhere.txt"}), ExitFileError);
  EXPECT_EQ(missing.errors.str(),
            "vellotagger: nowhere.txt: I/O error 2: No such filename in directory\n");
}

// A line longer than a label's is cut as on the full screen, and a character code page 437
// lacks becomes "?"; the run says so, as --list does.
TEST(BatchPrinting, LinesCutAndCharactersLackingAreNamed) {
  // Exactly as long as a label's line, so one more character is the smallest cut and this text
  // alone is none.
  const std::string a34(34, 'a');
  struct Case {
    std::string file;
    std::string errors;
  } const cases[] = {
      {"Mr Bartholomew Featherstonehaugh-Smith\r\n12 Main St\r\n",
       "vellotagger: labels.txt: 1 line longer than 34 characters cut, in line 1\n"},
      {a34 + "b\r\nx\r\n" + a34 + "\r\n\r\n" + a34 + "  c",
       "vellotagger: labels.txt: 2 lines longer than 34 characters cut, in lines 1 and 5\n"},
      {a34 + "b\r\n" + a34 + "b\r\n" + a34 + "b\r\n",
       "vellotagger: labels.txt: 3 lines longer than 34 characters cut, in lines 1, 2 and 3\n"},
      // Blanks past the width are no text lost; byte 26 ends the data.
      {a34 + "\r\n" + a34 + " \t \r\n\r\n\r\n" + a34 + "\x1A" + "more", ""},
      // A UTF-8 file's characters that code page 437 lacks are named with them.
      {"\xC5\x81ukasz \xE2\x82\xAC\n" + a34 + "b\n",
       "vellotagger: labels.txt: 2 characters that code page 437 lacks loaded as \"?\"\n"
       "vellotagger: labels.txt: 1 line longer than 34 characters cut, in line 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    BatchRun batch;
    batch.files.files[FileName] = c.file;
    // Cutting and replacing are warnings: the labels are printed and the run still counts as a
    // success.
    EXPECT_EQ(batch.run({"--print", FileName}), ExitSuccess);
    EXPECT_EQ(batch.errors.str(), c.errors);
    EXPECT_FALSE(batch.printer.received.empty());
  }
}

// With no printer at all, and none that says why, the second line says which variable sets
// one up; a printer that is not ready says why where it knows (a queue's state message).
TEST(BatchPrinting, FailedPrinterChecksGiveTheScreensMessage) {
  struct Check {
    const char* command;
    bool present;
    uint8_t status;
    std::string reason;
    const char* message;
    std::string detail;  // the next line, after "vellotagger: LPT1: "
  };
  // Both bits must be set for a printer to pass. The rows below either leave one out or add a
  // fault bit to the pair, so a fault counts even while the printer reports itself selected and
  // not busy.
  const uint8_t ready = PrinterStatus::NotBusy | PrinterStatus::Selected;
  // Being out of paper has two wordings, one for printing labels and one for the test pattern, so
  // that state appears once with each command.
  for (const Check& check : {
           Check{"--print", false, ready, "", "There are NO printer(s) installed!",
                 "Set VELLOTAGGER_LPT1, or printer in [LPT1] of the settings file"},
           Check{"--test", true, PrinterStatus::Selected, "", "Print not ready.", ""},
           Check{"--test", true, PrinterStatus::Selected, "Paused", "Print not ready.", "Paused"},
           Check{"--print", true, ready | PrinterStatus::IoError, "", "Print not ready.", ""},
           Check{"--print", true, ready | PrinterStatus::OutOfPaper, "",
                 "Printer is out of labels or papers.", ""},
           Check{"--test", true, ready | PrinterStatus::OutOfPaper, "", "Printer is out of labels.",
                 ""},
       }) {
    SCOPED_TRACE(check.message);
    BatchRun batch;
    batch.printer.isPresent = check.present;
    batch.printer.statusByte = check.status;
    batch.printer.reason = check.reason;
    // A std::string so that == below compares the text; between two pointers to characters it
    // would compare addresses.
    const std::string command = check.command;
    EXPECT_EQ(batch.run(command == "--test" ? Arguments{"--test"} : Arguments{"--print", FileName}),
              ExitPrinterCheckFailed);
    // The second line is expected only where a detail is given. A printer that is not ready and
    // knows no reason must not leave an empty "LPT1:" line behind.
    EXPECT_EQ(batch.errors.str(),
              std::string("vellotagger: ") + check.message + "\n" +
                  (check.detail.empty() ? "" : "vellotagger: LPT1: " + check.detail + "\n"));
    EXPECT_EQ(batch.printer.opens, 0);
  }
}

// The reason may quote a printer variable's value: none of its control bytes passes on.
TEST(BatchPrinting, AnAbsentPrinterSaysWhyAfterTheCheck) {
  const struct {
    std::string reason;
    std::string shown;
  } cases[] = {
      {"the printing module is not installed", "the printing module is not installed"},
      {"VELLOTAGGER_LPT1='\x1b[2J\r': no such device or file",
       "VELLOTAGGER_LPT1='?[2J?': no such device or file"},
  };
  // A reason known to the absent printer takes the place of the advice about the variable to set.
  // The escape byte and the carriage return each become one "?", while the printable "[2J" after
  // the escape stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    BatchRun batch;
    batch.printer.isPresent = false;
    batch.printer.reason = c.reason;
    EXPECT_EQ(batch.run({"--test"}), ExitPrinterCheckFailed);
    EXPECT_EQ(batch.errors.str(),
              "vellotagger: There are NO printer(s) installed!\n"
              "vellotagger: LPT1: " +
                  c.shown + "\n");
  }
}

TEST(BatchPrinting, FailureWhilePrintingStopsAndNamesThePrinterAndCode) {
  BatchRun failingWrite;
  // The seventh write fails. The count of 7 expected below includes the failed one, so it shows
  // that nothing more was written afterwards, although three rows were asked for.
  failingWrite.printer.failingWrite = 7;
  failingWrite.printer.writeFailure = 159;
  EXPECT_EQ(failingWrite.run({"--print", FileName, "--rows", "3"}), ExitPrintFailed);
  EXPECT_EQ(failingWrite.errors.str(),
            "vellotagger: LPT1: I/O error 159: Printer is out of paper\n");
  EXPECT_EQ(failingWrite.printer.writes, 7);
  // After a failed write the job is given up with an abandon, so that a half-sent job is not
  // finished as if it were whole.
  EXPECT_EQ(failingWrite.printer.abandons, 1);

  BatchRun failingOpen;
  // Here the open fails instead, so the code comes from a step before the first byte. It is
  // reported in the same form and with the same exit code.
  failingOpen.printer.openResult = 3;
  EXPECT_EQ(failingOpen.run({"--test"}), ExitPrintFailed);
  EXPECT_EQ(failingOpen.errors.str(), "vellotagger: LPT1: I/O error 3: No such directory path\n");
}

// A job given up on that the queue kept: the report says it may still print.
TEST(BatchPrinting, AJobThatCouldNotBeCancelledIsReportedAsOneThatMayStillPrint) {
  struct Case {
    const char* name;
    int failingWrite;
    int closeResult;
  };
  // A failingWrite of 0 means that no write fails, and a closeResult of 0 that the close succeeds,
  // so each case has one fault. The first leaves the code of the failed write at the printer's
  // default, and both must come out as error 160 with the same two lines.
  const Case cases[] = {{"a write failed", 2, 0}, {"the close failed", 0, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchRun batch;
    batch.printer.failingWrite = c.failingWrite;
    batch.printer.closeResult = c.closeResult;
    batch.printer.detail = "no answer from print.example:631 within 10 seconds";
    // The words about the job left behind join the printer's detail on one line after "; ", so the
    // report stays at two lines.
    batch.printer.leftBehindWords = "job 3 could not be cancelled (no answer) and may still print";
    EXPECT_EQ(batch.run({"--test"}), ExitPrintFailed);
    EXPECT_EQ(
        batch.errors.str(),
        "vellotagger: LPT1: I/O error 160: Error in writing to disk\n"
        "vellotagger: LPT1: no answer from print.example:631 within 10 seconds; job 3 could not be "
        "cancelled (no answer) and may still print\n");
  }
}

TEST(BatchPrinting, ThePrintersWordsFollowTheCodesText) {
  BatchRun batch;
  batch.printer.closeResult = 162;
  // With no job left behind the second line ends with the printer's own words. The order here is
  // the code's text first, the reverse of a failed wait.
  batch.printer.detail = "Quota limit reached.";
  EXPECT_EQ(batch.run({"--test"}), ExitPrintFailed);
  EXPECT_EQ(batch.errors.str(),
            "vellotagger: LPT1: I/O error 162: General hardware failure\n"
            "vellotagger: LPT1: Quota limit reached.\n");
}

// ---- waiting for the queue ----

// Exit 0 means the job was handed over; with --wait it means the queue printed it. The queue's
// verdict on a job comes before the code's text.
TEST(BatchWaiting, WaitsOnlyWhenAskedAndFailsWithTheQueuesReason) {
  struct Case {
    Arguments arguments;
    int waitResult;
    int exitCode;
    int waits;
    std::string errors;
  };
  // The first row has a failing waitResult but no --wait: success and 0 waits show that the
  // queue's verdict was not asked for. In the last row the verdict's line comes before the code's.
  const Case cases[] = {
      {{"--print", FileName}, 162, ExitSuccess, 0, ""},
      {{"--print", FileName, "--wait"}, 0, ExitSuccess, 1, ""},
      {{"--test", "--wait"}, 0, ExitSuccess, 1, ""},
      {{"--print", FileName, "--wait"},
       162,
       ExitPrintFailed,
       1,
       "vellotagger: LPT1: job 7 canceled: the backend failed\n"
       "vellotagger: LPT1: I/O error 162: General hardware failure\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back() + " " + std::to_string(c.waitResult));
    BatchRun batch;
    batch.printer.waitResult = c.waitResult;
    // Set for the successful rows as well, where standard error must stay empty: a detail is
    // reported only together with a failure.
    batch.printer.detail = "job 7 canceled: the backend failed";
    EXPECT_EQ(batch.run(c.arguments), c.exitCode);
    EXPECT_EQ(batch.printer.waits, c.waits);
    EXPECT_EQ(batch.errors.str(), c.errors);
  }
}

TEST(BatchWaiting, AProgressLineOnATerminalSaysWhatTheJobIsDoing) {
  BatchRun batch;
  batch.parts.errorsOnTerminal = true;
  // A step of one whole interval makes both states due for drawing, so neither is held back by the
  // limit of one redraw per interval.
  batch.tick = ProgressLine::IntervalMillis;
  batch.printer.waitStates = {"job 7 pending", "job 7 processing"};
  EXPECT_EQ(batch.run({"--test", "--wait"}), ExitSuccess);
  // The last state drawn is 35 characters long, so removal writes a carriage return, 35 blanks and
  // another return. With fewer blanks the end of the line would stay on the terminal. The state
  // before it has 32 characters and is fully covered by this one.
  const std::string last = "vellotagger: LPT1: job 7 processing";
  EXPECT_EQ(batch.errors.str(), "\rvellotagger: LPT1: job 7 pending\r" + last + "\r" +
                                    std::string(last.size(), ' ') + "\r");
}

// ---- the progress line ----

TEST(BatchProgress, ShownOnlyForLongRunsOnATerminal) {
  struct Case {
    bool onTerminal;
    const char* rows;
    bool shown;
  };
  // The limit lies between 500 and 501 rows: 500 draws nothing, 501 does. The run of 99999 rows is
  // long enough but not on a terminal, where carriage returns would only clutter a log.
  for (const Case& c :
       {Case{true, "501", true}, Case{true, "500", false}, Case{false, "99999", false}}) {
    SCOPED_TRACE(c.rows);
    BatchRun batch;
    batch.parts.errorsOnTerminal = c.onTerminal;
    batch.tick = ProgressLine::IntervalMillis;
    EXPECT_EQ(batch.run({"--print", FileName, "--rows", c.rows}), ExitSuccess);
    const std::string errors = batch.errors.str();
    EXPECT_EQ(errors.find("vellotagger: printed ") != std::string::npos, c.shown) << errors;
    // Slicing the text below needs at least two carriage returns, which exist only when a line was
    // drawn.
    if (c.shown) {
      // Removed at the end: the last thing written blanks the line and returns to its start.
      const std::string last = errors.substr(errors.rfind('\r', errors.size() - 2));
      // The search for the last return started one character before the end, so it skipped the
      // closing return and found the one before the blanks. Two of the characters in last are
      // returns, which leaves size() - 2 blanks.
      EXPECT_EQ(last, "\r" + std::string(last.size() - 2, ' ') + "\r");
      EXPECT_GE(last.size() - 2, std::string("vellotagger: printed 501 of 501 rows").size());
    }
  }
}

TEST(BatchProgress, RedrawnInPlaceAtMostOncePerInterval) {
  std::ostringstream out;
  int64_t now = 0;
  // The clock reads now by reference, so the test moves time by assigning to it. The line takes
  // its start from this clock when it is built, at 0.
  ProgressLine line(out, [&now] { return now; });
  line.update(1, 2000);  // no time has passed since the start
  EXPECT_EQ(out.str(), "");
  now = ProgressLine::IntervalMillis;
  line.update(600, 2000);
  // One millisecond short of an interval since the last drawing: row 601 is dropped, not kept for
  // later. One more millisecond makes the next update due, and it draws its own count, 1200.
  now += ProgressLine::IntervalMillis - 1;
  line.update(601, 2000);
  now += 1;
  line.update(1200, 2000);
  EXPECT_EQ(out.str(),
            "\rvellotagger: printed 600 of 2000 rows\rvellotagger: printed 1200 of 2000 rows");
  out.str("");
  line.remove();
  // "vellotagger: printed 1200 of 2000 rows" has 38 characters, so exactly that many are blanked.
  EXPECT_EQ(out.str(), "\r" + std::string(38, ' ') + "\r");
  out.str("");
  // Removing twice must be harmless: once the line is gone there is no length left to blank.
  line.remove();
  EXPECT_EQ(out.str(), "") << "nothing left to remove";
}

TEST(BatchProgress, AQuickRunDrawsNothingToRemove) {
  std::ostringstream out;
  ProgressLine line(out, [] { return int64_t{0}; });
  // The clock stays at 0, so no interval ever passes. Even the final update, 5000 of 5000, is not
  // forced out, and remove must then write nothing, not even a carriage return.
  for (int32_t row = 1; row <= 5000; ++row) line.update(row, 5000);
  line.remove();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vt::test
