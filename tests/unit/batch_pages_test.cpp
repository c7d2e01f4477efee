// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/program.h"
#include "printing/page_layout.h"
#include "support/memory_files.h"
#include "support/memory_printers.h"
#include "support/recorded_pages.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

using Arguments = std::vector<std::string>;

constexpr const char* FileName = "labels.txt";

// A run from a script with label pages: one message file, LPT1 ready, a recording renderer,
// and a PDF file for --output that takes pages on A4.
struct PageBatch {
  // Index 0 of targets is LPT1 and index 1 LPT2. Two lambdas here capture this, so the object must
  // stay where it was built. The run owns the printer that pdfFile returns; a ForwardingPrinter
  // over output lets a test read output's counters after the run has let go of its own.
  PageBatch() {
    files.files[FileName] = "ACME LTD\r\n12 MAIN ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";
    // The comparison adds 1 for an Open and 0 for another step, so fileSteps counts opened files
    // and stays 0 when a run is refused before it reads.
    files.beforeStep = [this](FileStep step) { fileSteps += step == FileStep::Open; };
    printers.targets[0] = &printer;
    printers.targets[1] = &second;
    printers.pageRenderer = &pages;
    output.takes = PrinterInput::Pages;
    output.paper = A4Paper;
    parts.pdfFile = [this](std::string path) {
      outputPaths.push_back(path);
      return std::make_unique<ForwardingPrinter>(output);
    };
  }
  int run(const Arguments& arguments) { return runBatch(parseCommandLine(arguments), parts); }

  MemoryFileLayer files;
  int fileSteps = 0;
  MemoryPrinter printer;
  MemoryPrinter second;
  MemoryPrinter output;
  std::vector<std::string> outputPaths;
  MemoryPrinterPorts printers;
  RecordedPages pages;
  std::ostringstream out;
  std::ostringstream errors;
  // Declared after the objects it is built from, since members are initialised in order of
  // declaration. The clock stands at 0, so no time passes during a run.
  BatchParts parts{printers, files, out, errors, false, [] { return int64_t{0}; }};
};

// One refused run. The defaults describe a printer that takes text or pages and has no offset or
// stock set; a row fills in the last three fields where the refusal depends on LPT1 itself.
struct Refusal {
  const char* name;
  Arguments arguments;
  std::string message;  // the whole of standard error
  PrinterInput input = PrinterInput::TextOrPages;
  const char* offset = "";
  const char* stock = "";  // VELLOTAGGER_LPT1_STOCK
};

const std::string AnyOtherStock =
    "; 'vellotagger --stocks' lists the stocks by name, and custom:page=...,grid=...,label=... "
    "describes any other\n";

TEST(BatchPages, RefusedPageOptionsExitBeforeAnythingIsReadOrPrinted) {
  const std::string noStartLabel =
      "vellotagger: --start-label takes a label of the sheet, from 1, counted across and then "
      "down, not '";
  // Label 29 on 3 x 10 labels is the second of the last row (9 x 3 + 2), so column 1 has no label
  // from there on; 28 = 9 x 3 + 1 is the last start that leaves one. Two columns from column 3 end
  // at 3 + 2 - 1 = 4, past the third, hence the sum of at most 4. The offset 9,0 is across, then
  // down: 9 mm exceeds the 6.6 mm allowed.
  const Refusal cases[] = {
      {"no stock named",
       {"--print", FileName, "--stock", ""},
       "vellotagger: --stock needs the name of a label stock; vellotagger --stocks lists them.\n"},
      {"start label 0", {"--print", FileName, "--start-label", "0"}, noStartLabel + "0'\n"},
      {"a start label that is no number",
       {"--print", FileName, "--start-label", "3rd"},
       noStartLabel + "3rd'\n"},
      {"a start label for the test label",
       {"--test", "--start-label", "2"},
       "vellotagger: --start-label does not apply to --test\nTry 'vellotagger --help'.\n"},
      {"no output named",
       {"--print", FileName, "--output", ""},
       "vellotagger: --output needs the name of a PDF file\n"},
      {"a start label beyond the sheet's labels in the job's column",
       {"--print", FileName, "--stock", "avery-5160", "--start-label", "29"},
       "vellotagger: Start label 29 leaves no label of column 1 on a sheet of avery-5160. Start "
       "labels 1 to 28 do, on its 3 x 10 labels.\n"},
      {"columns the stock does not have",
       {"--print", FileName, "--stock", "avery-5160", "--columns", "2", "--start-column", "3"},
       "vellotagger: Columns 3 to 4 do not fit avery-5160, which has 3 columns. On it, columns "
       "and starting column together are at most 4.\n"},
      {"a stock on a file: printer",
       {"--test", "--stock", "avery-5160"},
       "vellotagger: LPT1 is a file: printer, which takes plain text, not pages. Use pdf:PATH for "
       "pages of a stock, or no stock for the text.\n",
       PrinterInput::Text},
      {"a start label on a printer that gets the text",
       {"--print", FileName, "--start-label", "2"},
       "vellotagger: LPT1 gets plain text, which has no start label. A start label needs pages: "
       "name a stock with --stock.\n"},
      // A file: printer takes no stock: the advice leads to a printer that takes pages.
      {"a start label on a file: printer",
       {"--print", FileName, "--start-label", "2"},
       "vellotagger: LPT1 gets plain text, which has no start label. A start label needs pages: "
       "print with --output FILE.pdf, or on a pdf: printer, or on a device or queue with "
       "--stock.\n",
       PrinterInput::Text},
      {"a start label beyond 32 bits, named as given",
       {"--print", FileName, "--stock", "avery-5160", "--start-label", "99999999999999999999"},
       "vellotagger: Start label 99999999999999999999 leaves no label of column 1 on a sheet of "
       "avery-5160. Start labels 1 to 28 do, on its 3 x 10 labels.\n"},
      {"an offset off the page",
       {"--print", FileName, "--stock", "avery-5160"},
       "vellotagger: The offset '9,0' of LPT1 moves labels off the page. It may be -6.6 to "
       "6.6 mm across and -14.5 to 14.5 mm down.\n",
       PrinterInput::TextOrPages,
       "9,0"},
      // A stock's name reaches the message; its control bytes do not, and a problem without a
      // detail ends at its last word.
      {"a stock named with control bytes",
       {"--print", FileName, "--stock", "\x1B[31mRED"},
       "vellotagger: unknown label stock '?[31mRED'" + AnyOtherStock},
      {"a printer's stock with control bytes",
       {"--test"},
       "vellotagger: unknown label stock '?]0;owned?'" + AnyOtherStock,
       PrinterInput::TextOrPages,
       "",
       "\x1B]0;owned\x07"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    PageBatch batch;
    batch.printer.takes = c.input;
    batch.printers.printerSettings[0].offset = c.offset;
    batch.printers.printerSettings[0].stock = c.stock;
    EXPECT_EQ(batch.run(c.arguments), ExitBadOption);
    EXPECT_EQ(batch.errors.str(), c.message);
    EXPECT_EQ(batch.fileSteps, 0);
    // A bound rather than an exact count: a refusal that follows from the options can come without
    // asking the printer, while one that depends on what LPT1 takes has to ask.
    EXPECT_LE(batch.printer.probes, 1) << "at most the check, which comes first";
    EXPECT_EQ(batch.printer.opens, 0);
    EXPECT_EQ(batch.pages.documents, 0);
  }
}

// Three columns by eight rows make 24 labels, and start label 4 skips the first row of three. A
// sheet of this stock has 21 labels, so the job must run on to a second sheet.
TEST(BatchPages, StockAndStartLabelLayOutThePages) {
  PageBatch batch;
  EXPECT_EQ(batch.run({"--print", FileName, "--stock", "avery-l7160", "--columns", "3", "--rows",
                       "8", "--start-label", "4"}),
            ExitSuccess);
  EXPECT_EQ(batch.errors.str(), "");
  EXPECT_EQ(batch.printer.openedFormat.kind, JobFormat::Kind::Pdf);
  EXPECT_EQ(batch.printer.openedFormat.page, A4Paper);
  // 24 labels after the first sheet's first three: 18 on it, 6 on the next.
  ASSERT_EQ(batch.pages.pages.size(), 2u);
  EXPECT_EQ(batch.pages.pages[0].labels.size(), 18u);
  EXPECT_EQ(batch.pages.pages[1].labels.size(), 6u);
  const LabelStock stock = namedStock("avery-l7160");
  const RecordedPages::Label& first = batch.pages.pages[0].labels[0];
  // Counted from 0, label 4 of a sheet three across is row 1, column 0; the 1 passed here is that
  // row. The second sheet starts at row 0 again, as the start label applies to the first sheet
  // alone.
  EXPECT_EQ(first.placed.edge, placeLabel(stock, {}, 0, 1, 0).edge);
  // The file's empty third line keeps its place, so SPRINGFIELD stays at index 3.
  EXPECT_EQ(first.lines[3], "SPRINGFIELD");
  EXPECT_EQ(batch.pages.pages[1].labels[0].placed.edge, placeLabel(stock, {}, 0, 0, 0).edge);
  EXPECT_EQ(batch.printer.closes, 1);
}

TEST(BatchPages, OutputTakesThePlaceOfTheJobsPrinterWithItsSettings) {
  PageBatch plain;
  EXPECT_EQ(plain.run({"--print", FileName, "--output", "labels.pdf"}), ExitSuccess);
  EXPECT_EQ(plain.outputPaths, std::vector<std::string>{"labels.pdf"});
  EXPECT_EQ(plain.printer.opens, 0);
  // A PDF file on A4 paper without a stock: the default stock of A4.
  EXPECT_EQ(plain.output.openedFormat.kind, JobFormat::Kind::Pdf);
  EXPECT_EQ(plain.output.openedFormat.page, A4Paper);
  EXPECT_EQ(plain.output.closes, 1);
  ASSERT_EQ(plain.pages.pages.size(), 1u);

  PageBatch second;
  // LPT2 has a Letter stock and an offset of 1 mm each way, while the output file is set to A4.
  // The Letter page expected below shows that the stock of the printer named decides the paper,
  // even though --output takes that printer's place.
  second.printers.printerSettings[1] = {"avery-5160", "1,1"};
  EXPECT_EQ(second.run({"--test", "--printer", "LPT2", "--output", "test.pdf"}), ExitSuccess);
  EXPECT_EQ(second.second.opens + second.printer.opens, 0);
  EXPECT_EQ(second.output.openedFormat.page, LetterPaper);
  ASSERT_EQ(second.pages.pages.size(), 1u);
  // The test pattern outlines the whole sheet, 3 x 10 = 30 labels, and the first is shifted by
  // LPT2's offset.
  EXPECT_EQ(second.pages.pages[0].outlines.size(), 30u);
  EXPECT_EQ(second.pages.pages[0].outlines[0].edge,
            placeLabel(namedStock("avery-5160"), {1 * Mm, 1 * Mm}, 0, 0, 0).edge);
}

TEST(BatchPages, AFailureOfTheOutputNamesTheFile) {
  PageBatch batch;
  // The failure comes at the close, after the pages were taken. The message has the path given to
  // --output where the printer's name would stand, and the output is abandoned once.
  batch.output.closeResult = 101;
  EXPECT_EQ(batch.run({"--print", FileName, "--output", "labels.pdf"}), ExitPrintFailed);
  EXPECT_EQ(batch.errors.str(), "vellotagger: labels.pdf: I/O error 101: Disk data area is full\n");
  EXPECT_EQ(batch.output.abandons, 1);
}

}  // namespace
}  // namespace vt::test
