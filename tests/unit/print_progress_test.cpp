// A print that its progress stops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printing/page_printing.h"
#include "printing/print_commands.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/recorded_pages.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

constexpr KeyEvent Esc{27, 0};
constexpr int ScreenDetailRow = 23;  // row 18 of the work window

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// What happens while row n goes out, told as the printer takes the row's end.
using RowHook = std::function<void(int row)>;

// A printer of the plain text: a row is whole at its label end.
class HookedPrinter : public MemoryPrinter {
 public:
  RowHook atRowEnd;
  int write(std::string_view bytes) override {
    const int result = MemoryPrinter::write(bytes);
    if (result == 0 && bytes.ends_with("\n\r\n") && atRowEnd) atRowEnd(++rows_);
    return result;
  }

 private:
  int rows_ = 0;
};

// Pages, recorded: a row is whole once its last label is drawn.
class HookedPages : public PageRenderer {
 public:
  HookedPages(RecordedPages& record, int columns) : record_(record), columns_(columns) {}
  RowHook atRowEnd;

  std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page) override {
    return std::make_unique<Document>(record_.startDocument(output, page), *this);
  }

 private:
  class Document : public PageDocument {
   public:
    Document(std::unique_ptr<PageDocument> recorded, HookedPages& hooks)
        : recorded_(std::move(recorded)), hooks_(hooks) {}
    int beginPage() override { return recorded_->beginPage(); }
    int drawLabel(const PlacedLabel& label, const LabelLines& lines) override {
      const int result = recorded_->drawLabel(label, lines);
      if (result == 0 && ++labels_ % hooks_.columns_ == 0 && hooks_.atRowEnd)
        hooks_.atRowEnd(labels_ / hooks_.columns_);
      return result;
    }
    int drawOutline(const PlacedLabel& label) override { return recorded_->drawOutline(label); }
    int endPage() override { return recorded_->endPage(); }
    int finish() override { return recorded_->finish(); }

   private:
    std::unique_ptr<PageDocument> recorded_;
    HookedPages& hooks_;
    int labels_ = 0;
  };

  RecordedPages& record_;
  int columns_;
};

enum class Output { Text, Pages };

// The main screen with what earlier commands left on the status rows, LPT1 as the plain
// text or as pages on a stock, and a clock the test moves on.
struct PrintRun {
  PrintRun(Output output, int columns, int rows) : pages(recorded, columns) {
    program.job.lines = {"ACME LTD", "12 MAIN ST", "SPRINGFIELD", "", "USA"};
    program.job.columnCount = static_cast<int16_t>(columns);
    program.job.printAmount = rows;
    drawMainScreen(program.console, program.job.screenColumns);
    refreshFields(program.console, program.job);
    showStatus(program.console, "an earlier message");
    showStatusDetail(program.console, "an earlier detail");
    program.printers.targets[0] = &printer;
    if (output == Output::Pages) {
      program.printers.printerSettings[0] = {"avery-5160", ""};
      program.printers.pageRenderer = &pages;
    }
    const RowHook hook = [this](int row) {
      if (atRowEnd) atRowEnd(row);
    };
    printer.atRowEnd = hook;
    pages.atRowEnd = hook;
  }

  std::string messageRow() const { return trimmed(program.workRow(17, 6)); }
  std::string detailRow() const { return trimmed(program.workRow(18, 6)); }
  // The detail row of each screen the terminal was shown.
  std::vector<std::string> shownDetails() const {
    std::vector<std::string> details;
    for (const auto& screen : program.device.shown)
      details.push_back(trimmed(screen[ScreenDetailRow - 1].substr(10, 68)));
    return details;
  }
  // The keys left for the command loop, in order.
  std::vector<KeyEvent> keysLeft() {
    std::vector<KeyEvent> keys;
    try {
      for (;;) keys.push_back(program.console.readKey());
    } catch (const KeysExhausted&) {
    }
    return keys;
  }
  std::size_t rowsReceived() const {
    std::size_t rows = 0;
    for (std::size_t at = 0; (at = printer.received.find("\n\r\n", at)) != std::string::npos;
         at += 3)
      ++rows;
    return rows;
  }
  std::size_t labelsDrawn() const {
    std::size_t labels = 0;
    for (const RecordedPages::Page& page : recorded.pages) labels += page.labels.size();
    return labels;
  }

  TestProgram program;
  HookedPrinter printer;
  RecordedPages recorded;
  HookedPages pages;
  int64_t now = 0;
  RowHook atRowEnd;
};

// ---- the senders ----

TEST(RowProgressStop, NothingMoreIsSentAndThePrinterIsReleased) {
  for (const Output output : {Output::Text, Output::Pages}) {
    SCOPED_TRACE(output == Output::Text ? "text" : "pages");
    PrintRun run(output, 3, 10);
    const LabelJob& job = run.program.job;
    const PrintPlan plan = planLabelSheet(run.program.printers, job);
    std::vector<int32_t> told;
    const int code =
        sendPlannedSheet(run.program.printers, job, plan, [&](int32_t printed, int32_t total) {
          EXPECT_EQ(total, 10);
          told.push_back(printed);
          return printed < 4;
        });
    EXPECT_EQ(code, PrintCancelled);
    EXPECT_EQ(told, (std::vector<int32_t>{1, 2, 3, 4}));
    if (output == Output::Text) {
      EXPECT_EQ(run.printer.received.size(), 4 * (5 * 3 * 36 + 4 * 2 + 3));
      EXPECT_EQ(run.rowsReceived(), 4u);
    } else {
      EXPECT_EQ(run.labelsDrawn(), 4u * 3u);
      EXPECT_EQ(run.recorded.finishes, 0) << "the document is not written out";
    }
    EXPECT_EQ(run.printer.abandons, 1);
    EXPECT_EQ(run.printer.closes, 0);
  }
}

}  // namespace
}  // namespace vt::test
