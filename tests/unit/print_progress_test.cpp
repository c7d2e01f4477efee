// SPDX-License-Identifier: MIT
// A long print on the full screen: its progress on the detail row, Esc to stop it, and the
// keys typed meanwhile kept for the command loop.
#include "commands/print_progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/print_commands.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/print_jobs.h"
#include "support/recorded_pages.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// Runs the print senders and commands against a recording printer whose hooks fire as each row
// goes out, the moment at which a test moves the clock on or types a key. PrintRun fills the
// status rows, installs the printer and, for pages, the recording renderer, and passes both row
// hooks on to the one a test sets. Afterwards the tests compare the screens shown, the rows or
// labels received, how the printer was released and the keys left. Time stands still unless a hook
// moves it. A PrintRun serves one print, since the printer's row count is never reset.
constexpr KeyEvent Esc{27, 0};
constexpr int ScreenDetailRow = 23;  // row 18 of the work window

// What happens while row n goes out, told as the printer takes the row's end.
using RowHook = std::function<void(int row)>;

// A printer of the plain text: a row is whole at its label end. It also tells when it is
// probed and when it is opened.
class HookedPrinter : public MemoryPrinter {
 public:
  RowHook atRowEnd;
  std::function<void()> atProbe;
  std::function<void()> atOpen;
  PrinterProbe probe() override {
    if (atProbe) atProbe();
    return MemoryPrinter::probe();
  }
  Status open(const JobFormat& format) override {
    if (atOpen) atOpen();
    return MemoryPrinter::open(format);
  }
  Status write(std::string_view bytes) override {
    Status result = MemoryPrinter::write(bytes);
    if (result.ok() && bytes.ends_with("\n\r\n") && atRowEnd) atRowEnd(++rows_);
    return result;
  }

 private:
  int rows_ = 0;
};

// A printer one of whose steps waits on its server (the check, the job's creation, a block,
// the answer to the document) and asks a few times meanwhile whether to stop; told to stop, the
// step fails as a stopped wait does.
class WaitingPrinter : public HookedPrinter {
 public:
  enum class Step { Probe, Open, Write, Close };
  Step waitsIn = Step::Probe;
  std::function<void()> whileWaiting;  // before each time it asks

  void setStopAsked(StopAsked stop) override { stop_ = std::move(stop); }
  bool asksWhetherToStop() const { return static_cast<bool>(stop_); }
  PrinterProbe probe() override {
    PrinterProbe probe = HookedPrinter::probe();
    if (waitsIn == Step::Probe && stopped()) probe.ready = false;
    return probe;
  }
  Status open(const JobFormat& format) override {
    return waitsIn == Step::Open && stopped() ? StoppedWait : HookedPrinter::open(format);
  }
  Status write(std::string_view bytes) override {
    return waitsIn == Step::Write && stopped() ? StoppedWait : HookedPrinter::write(bytes);
  }
  Status close() override {
    return waitsIn == Step::Close && stopped() ? StoppedWait : HookedPrinter::close();
  }

 private:
  inline static const Status StoppedWait{162, "the wait was given up"};
  // The one wait: true once told to stop.
  bool stopped() {
    if (waited_) return false;
    waited_ = true;
    for (int ask = 0; ask < 3; ++ask) {
      if (whileWaiting) whileWaiting();
      if (stop_ && stop_()) return true;
    }
    return false;
  }

  StopAsked stop_;
  bool waited_ = false;
};

// Pages, recorded: a row is whole once its last label is drawn.
class HookedPages : public PageRenderer {
 public:
  // The column count has to be the job's: a row's end is found by counting labels, not by looking
  // at their places.
  HookedPages(RecordedPages& record, int columns) : record_(record), columns_(columns) {}
  RowHook atRowEnd;

  std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page,
                                              const TextStyle& style) override {
    return std::make_unique<Document>(record_.startDocument(output, page, style), *this);
  }

 private:
  class Document : public PageDocument {
   public:
    Document(std::unique_ptr<PageDocument> recorded, HookedPages& hooks)
        : recorded_(std::move(recorded)), hooks_(hooks) {}
    Status beginPage() override { return recorded_->beginPage(); }
    Status drawLabel(const PlacedLabel& label, const LabelLines& lines,
                     MissingCharacters* missing) override {
      Status result = recorded_->drawLabel(label, lines, missing);
      if (result.ok() && ++labels_ % hooks_.columns_ == 0 && hooks_.atRowEnd)
        hooks_.atRowEnd(labels_ / hooks_.columns_);
      return result;
    }
    Status drawOutline(const PlacedLabel& label) override { return recorded_->drawOutline(label); }
    Status endPage() override { return recorded_->endPage(); }
    Status finish() override { return recorded_->finish(); }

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
    program.job.columnCount = columns;
    program.job.printAmount = rows;
    drawMainScreen(program.console, program.console.columns());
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
  void useClock() {
    program.ctx.clock = [this] { return now; };
  }

  std::string messageRow() const { return trimmed(program.workRow(17, 6)); }
  std::string detailRow() const { return trimmed(program.workRow(18, 6)); }
  // The detail row of each screen the terminal was shown.
  std::vector<std::string> shownDetails() const {
    std::vector<std::string> details;
    // Rows and columns of the work window are 5 less than the screen's: the detail's column 6 is
    // screen column 11, which is index 10.
    for (const auto& screen : program.device.shown)
      details.push_back(trimmed(screen[ScreenDetailRow - 1].substr(10, 68)));
    return details;
  }
  // The keys left for the command loop, in order.
  std::vector<KeyEvent> keysLeft() {
    // Reading takes the keys out, so a second call would find none. The end of the queue shows
    // only as KeysExhausted, which ends the loop.
    std::vector<KeyEvent> keys;
    try {
      for (;;) keys.push_back(program.console.readKey());
    } catch (const KeysExhausted&) {
    }
    return keys;
  }
  // Counts row ends in the bytes received, so it does not depend on the hook's own count.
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
    std::vector<int64_t> told;
    const JobEnd end = printSheet(run.program.printers, run.program.job, [&](Progress progress) {
      EXPECT_EQ(progress.total, 10);
      told.push_back(progress.sent);
      return progress.sent < 4;
    });
    EXPECT_EQ(end, JobEnd::cancelled());
    EXPECT_EQ(told, (std::vector<int64_t>{1, 2, 3, 4}));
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

// ---- the full screen ----

const char* outputName(Output output) {
  return output == Output::Text ? "text" : "pages";
}

TEST(PrintProgress, ShowsTheRowBeingPrintedAtMostEveryIntervalAndPutsBackTheRowAfter) {
  for (const Output output : {Output::Text, Output::Pages}) {
    SCOPED_TRACE(outputName(output));
    PrintRun run(output, 3, 10);
    run.useClock();
    std::vector<std::string> shownAtRowEnd;
    run.atRowEnd = [&](int) {
      const std::vector<std::string> shown = run.shownDetails();
      shownAtRowEnd.push_back(shown.empty() ? "" : shown.back());
      run.now += 100;
    };
    EXPECT_TRUE(printLabels(run.program.ctx).succeeded());

    const std::string Row4 = "Printing row 4 of 10. Esc cancels.";
    const std::string Row7 = "Printing row 7 of 10. Esc cancels.";
    const std::string Row10 = "Printing row 10 of 10. Esc cancels.";
    std::vector<std::string> drawn;
    for (const std::string& detail : run.shownDetails())
      if (detail.starts_with("Printing") && (drawn.empty() || drawn.back() != detail))
        drawn.push_back(detail);
    EXPECT_EQ(drawn, (std::vector<std::string>{Row4, Row7, Row10}));
    // Each is on the terminal before the row it names goes out.
    ASSERT_EQ(shownAtRowEnd.size(), 10u);
    EXPECT_EQ(shownAtRowEnd[3], Row4);
    EXPECT_EQ(shownAtRowEnd[6], Row7);
    EXPECT_EQ(shownAtRowEnd[9], Row10);

    EXPECT_EQ(run.detailRow(), "an earlier detail") << "what the row held comes back";
    EXPECT_EQ(run.messageRow(), "");
  }
}

TEST(PrintProgress, IsInTheColourOfStatusMessages) {
  PrintRun run(Output::Text, 1, 5);
  run.useClock();
  // The field column's colour, as the command loop leaves it.
  run.program.console.setForeground(11);
  std::vector<int> colours;
  run.atRowEnd = [&](int) {
    colours.push_back(run.program.workCell(6, 18).foreground);
    run.now += 300;
  };
  printLabels(run.program.ctx);
  ASSERT_EQ(colours.size(), 5u);
  // Row 1 goes out at 0 ms, before any progress. The 300 ms it takes bring the progress up before
  // row 2, so index 1 is the first to have its colour; 11 here would mean the field column's
  // colour leaked into it.
  EXPECT_EQ(colours[1], 13);
}

// An earlier report on the detail row, the text and its colours, stands there again once the
// progress over it is gone, unless the run ends with a report of its own.
TEST(PrintProgress, TheDetailRowGetsBackWhatItHeldBeforeTheProgress) {
  struct Case {
    const char* name;
    bool cancel;
    int failingWrite;  // 0: none
    const char* message;
    const char* detail;
  } const cases[] = {
      {"printed", false, 0, "", "*** General hardware failure. ***"},
      {"cancelled", true, 0, "Printing cancelled.", "*** General hardware failure. ***"},
      {"failed", false, 30, "", "*** Printer is out of paper. ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun run(Output::Text, 1, 10);
    run.useClock();
    run.printer.failingWrite = c.failingWrite;
    run.printer.writeFailure = 159;
    showIoErrorReport(run.program.console, 162);
    run.program.console.setForeground(11);
    std::vector<Cell> before;
    for (int x = 1; x <= run.program.console.columns(); ++x)
      before.push_back(run.program.console.cellAt(x, ScreenDetailRow));
    bool drawn = false;
    run.atRowEnd = [&](int row) {
      run.now += 100;
      drawn = drawn || run.detailRow().starts_with("Printing row");
      if (row == 5 && c.cancel) run.program.device.press(Esc);
    };
    EXPECT_EQ(printLabels(run.program.ctx).message, c.message);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(run.detailRow(), c.detail);
    if (c.failingWrite != 0) continue;
    for (int x = 1; x <= run.program.console.columns(); ++x)
      EXPECT_EQ(run.program.console.cellAt(x, ScreenDetailRow),
                before[static_cast<std::size_t>(x - 1)])
          << "column " << x;
  }
}

TEST(PrintProgress, ShortRunsAndTheTestLabelLeaveTheStatusRowsAsBefore) {
  // In the first case 20 rows take 200 ms, short of the interval. In the other two the 5000 ms
  // pass as the only row goes out, when no further row is left to announce.
  struct Case {
    const char* name;
    bool testLabel;
    int rows;
    int64_t millisPerRow;
  } const cases[] = {
      {"a sheet done within the first interval", false, 20, 10},
      {"one row, however long it takes", false, 1, 5000},
      {"the test label, however long it takes", true, 1, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun run(Output::Text, 3, c.rows);
    run.useClock();
    run.atRowEnd = [&](int) { run.now += c.millisPerRow; };
    EXPECT_TRUE((c.testLabel ? printTestPattern : printLabels)(run.program.ctx).succeeded());
    EXPECT_FALSE(run.printer.received.empty());
    for (const std::string& detail : run.shownDetails())
      EXPECT_EQ(detail.find("Printing"), std::string::npos) << detail;
    EXPECT_EQ(run.messageRow(), "");
    EXPECT_EQ(run.detailRow(), "an earlier detail");
  }
}

TEST(PrintProgress, EscBetweenRowsStopsTheRunAndTheOtherKeysWait) {
  struct Case {
    Output output;
    bool clock;  // the progress drawn
  } const cases[] = {
      {Output::Text, false},
      {Output::Text, true},
      {Output::Pages, false},
      {Output::Pages, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(outputName(c.output)) + (c.clock ? ", progress shown" : ""));
    PrintRun run(c.output, 3, 10);
    if (c.clock) run.useClock();
    run.atRowEnd = [&](int row) {
      run.now += 100;
      if (row == 3) {
        run.program.device.press(Esc);
        run.program.device.type("8x");
      }
    };
    const Outcome outcome = printLabels(run.program.ctx);
    EXPECT_EQ(outcome.message, "Printing cancelled.");
    EXPECT_FALSE(outcome.succeeded());

    if (c.output == Output::Text) {
      EXPECT_EQ(run.printer.received.size(), 3 * (5 * 3 * 36 + 4 * 2 + 3)) << "three whole rows";
    } else {
      EXPECT_EQ(run.labelsDrawn(), 9u);
      EXPECT_EQ(run.recorded.finishes, 0);
    }
    EXPECT_EQ(run.printer.abandons, 1);
    EXPECT_EQ(run.printer.closes, 0);
    EXPECT_EQ(run.messageRow(), "Printing cancelled.");
    EXPECT_EQ(run.program.workCell(6, 17).foreground, 13);
    EXPECT_EQ(run.detailRow(), "an earlier detail");
    EXPECT_EQ(run.program.device.bells, 0) << "no error report";
    EXPECT_EQ(run.keysLeft(), (std::vector<KeyEvent>{ch('8'), ch('x')}));
  }
}

// A step that waits on the printer's server asks now and then whether to go on: Esc typed
// meanwhile gives the wait up and the job ends cancelled, with the printer released; without
// it the wait ends as it would and the job prints. After the job nothing is asked any more.
TEST(PrintProgress, EscWhileAPrinterStepWaitsStopsTheJob) {
  using Step = WaitingPrinter::Step;
  struct Case {
    const char* name;
    Step step;
    int opens;
    int abandons;  // with Esc
  } const cases[] = {
      {"the check", Step::Probe, 0, 0},
      {"the open", Step::Open, 0, 1},
      {"a block", Step::Write, 1, 1},
      {"the close", Step::Close, 1, 1},
  };
  for (const Case& c : cases) {
    for (const bool esc : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (esc ? ", Esc" : ""));
      TestProgram program;
      drawMainScreen(program.console, program.console.columns());
      program.job.lines = {"ACME LTD", "", "", "", ""};
      WaitingPrinter printer;
      printer.waitsIn = c.step;
      int asked = 0;
      printer.whileWaiting = [&] {
        if (++asked == 2 && esc) program.device.press(Esc);
      };
      program.printers.targets[0] = &printer;
      const Outcome outcome = printTestPattern(program.ctx);
      EXPECT_EQ(asked, esc ? 2 : 3);
      if (esc) {
        EXPECT_EQ(outcome.message, "Printing cancelled.");
        EXPECT_EQ(trimmed(program.workRow(17, 6)), "Printing cancelled.");
        EXPECT_EQ(printer.opens, c.opens);
        EXPECT_EQ(printer.abandons, c.abandons);
        EXPECT_EQ(printer.closes, 0);
        EXPECT_EQ(program.device.bells, 0) << "no error report";
      } else {
        EXPECT_TRUE(outcome.succeeded()) << outcome.message;
        EXPECT_EQ(printer.closes, 1);
      }
      EXPECT_FALSE(printer.asksWhetherToStop());
    }
  }
}

// The rule of the rows holds for a wait too: an Esc after another key typed meanwhile is the
// command loop's, in its turn.
TEST(PrintProgress, AnEscAfterAKeyTypedDuringAWaitLeavesTheJobGoing) {
  TestProgram program;
  drawMainScreen(program.console, program.console.columns());
  WaitingPrinter printer;
  printer.waitsIn = WaitingPrinter::Step::Probe;
  int asked = 0;
  printer.whileWaiting = [&] {
    if (++asked == 2) program.device.press({ch('a'), Esc});
  };
  program.printers.targets[0] = &printer;
  EXPECT_TRUE(printTestPattern(program.ctx).succeeded());
  EXPECT_EQ(asked, 3);
  std::vector<KeyEvent> left;
  try {
    for (;;) left.push_back(program.console.readKey());
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(left, (std::vector<KeyEvent>{ch('a'), Esc}));
}

// Keys typed during a run are carried out after it, in order; so is an Esc that follows
// them, which is the command loop's or an edit's to take.
TEST(PrintProgress, OnlyAnEscTypedFirstSinceTheRunBeganStopsIt) {
  std::vector<KeyEvent> pastedThenEsc = pasted("ab");
  pastedThenEsc.push_back(Esc);
  std::vector<KeyEvent> pastedEscThenEsc = pasted("\x1b");
  pastedEscThenEsc.push_back(Esc);
  struct Case {
    const char* name;
    std::vector<KeyEvent> atRow2;
    std::vector<KeyEvent> atRow3;
    std::size_t rowsSent;
    std::vector<KeyEvent> keysLeft;
  } const cases[] = {
      {"Esc first, keys after it", {}, {Esc, ch('8'), ch('x')}, 3, {ch('8'), ch('x')}},
      {"Esc after keys",
       {},
       {ch('1'), ch('a'), ch('b'), ch('c'), Esc},
       10,
       {ch('1'), ch('a'), ch('b'), ch('c'), Esc}},
      {"Esc after a key typed earlier in the run", {ch('1')}, {Esc}, 10, {ch('1'), Esc}},
      {"Esc after a paste", {}, pastedThenEsc, 10, pastedThenEsc},
      {"a pasted Esc is text", {}, pastedEscThenEsc, 10, pastedEscThenEsc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun run(Output::Text, 1, 10);
    run.atRowEnd = [&](int row) {
      if (row == 2) run.program.device.press(c.atRow2);
      if (row == 3) run.program.device.press(c.atRow3);
    };
    const Outcome outcome = printLabels(run.program.ctx);
    EXPECT_EQ(run.rowsReceived(), c.rowsSent);
    EXPECT_EQ(outcome.message, c.rowsSent < 10 ? "Printing cancelled." : "");
    EXPECT_EQ(run.keysLeft(), c.keysLeft);
  }
}

// Keys still waiting from an earlier run were typed before this one began.
TEST(PrintProgress, KeysLeftFromAnEarlierRunDoNotKeepEscFromStoppingTheNext) {
  PrintRun run(Output::Text, 1, 10);
  // The printer counts the rows of both runs: the second one's third row is its 13th.
  run.atRowEnd = [&](int row) {
    if (row == 2) run.program.device.type("ab");
    if (row == 13) run.program.device.press(Esc);
  };
  EXPECT_TRUE(printLabels(run.program.ctx).succeeded());
  EXPECT_EQ(printLabels(run.program.ctx).message, "Printing cancelled.");
  EXPECT_EQ(run.rowsReceived(), 13u);
  EXPECT_EQ(run.keysLeft(), (std::vector<KeyEvent>{ch('a'), ch('b')}));
}

// A fast printer takes many rows between two looks at the keyboard.
TEST(PrintProgress, WithAClockTheKeyboardIsLookedAtEveryKeyCheckInterval) {
  // The cases fit a look every 20 ms. At 5 ms a row, Esc is typed at 15 ms and seen at 20, after
  // row 4. At 1 ms a row, it is typed at 3 ms and waits until row 20. At 100 ms a row, a look is
  // due after each row, so row 3 is the last.
  struct Case {
    int64_t millisPerRow;
    std::size_t rowsSent;  // Esc is typed while row 3 goes out
  } const cases[] = {{5, 4}, {1, 20}, {100, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.millisPerRow);
    PrintRun run(Output::Text, 1, 100);
    run.useClock();
    run.atRowEnd = [&](int row) {
      run.now += c.millisPerRow;
      if (row == 3) run.program.device.press(Esc);
    };
    EXPECT_EQ(printLabels(run.program.ctx).message, "Printing cancelled.");
    EXPECT_EQ(run.rowsReceived(), c.rowsSent);
  }
}

TEST(PrintProgress, EscAsTheLastRowGoesOutIsLeftForTheCommandLoop) {
  PrintRun run(Output::Text, 1, 3);
  // No row is left to stop, so the run succeeds and closes the printer, and Esc stays in the queue
  // instead of being swallowed.
  run.atRowEnd = [&](int row) {
    if (row == 3) run.program.device.press(Esc);
  };
  EXPECT_TRUE(printLabels(run.program.ctx).succeeded());
  EXPECT_EQ(run.rowsReceived(), 3u);
  EXPECT_EQ(run.printer.closes, 1);
  EXPECT_EQ(run.printer.abandons, 0);
  EXPECT_EQ(run.keysLeft(), std::vector<KeyEvent>{Esc});
}

// The check may wait for a CUPS server and so may the open: a stale screen meanwhile looks
// like a hang.
TEST(PrintProgress, TheTerminalIsCurrentBeforeTheCheckAndTheOpen) {
  struct Case {
    const char* name;
    Outcome (*command)(Context&);
    Output output;
  } const cases[] = {
      {"labels as text", printLabels, Output::Text},
      {"labels as pages", printLabels, Output::Pages},
      {"the test label as text", printTestPattern, Output::Text},
      {"the test label as pages", printTestPattern, Output::Pages},
  };
  constexpr int ScreenMessageRow = 22;
  constexpr int ScreenLine1Row = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun run(c.output, 1, 1);
    // Drawn by the command before, and not yet shown.
    run.program.job.line(1) = "FRESH LINE";
    refreshFields(run.program.console, run.program.job);
    std::vector<std::string> atCheck;
    std::vector<std::string> atOpen;
    run.printer.atProbe = [&] {
      if (atCheck.empty() && !run.program.device.shown.empty())
        atCheck = run.program.device.shown.back();
    };
    run.printer.atOpen = [&] {
      if (!run.program.device.shown.empty()) atOpen = run.program.device.shown.back();
    };
    EXPECT_TRUE(c.command(run.program.ctx).succeeded());
    ASSERT_FALSE(atCheck.empty()) << "nothing was shown before the check";
    EXPECT_NE(atCheck[ScreenLine1Row - 1].find("FRESH LINE"), std::string::npos);
    EXPECT_NE(atCheck[ScreenMessageRow - 1].find("an earlier message"), std::string::npos);
    ASSERT_FALSE(atOpen.empty()) << "nothing was shown before the open";
    EXPECT_EQ(trimmed(atOpen[ScreenMessageRow - 1].substr(10, 68)), "")
        << "the check's cleared message row";
  }
}

}  // namespace
}  // namespace vt::test
