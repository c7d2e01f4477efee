// SPDX-License-Identifier: MIT
#include "files/message_files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/program.h"
#include "commands/message_commands.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

using Lines = std::array<std::string, MessageLineCount>;

constexpr const char* FileName = "labels.txt";

struct MessageFilesTest : ::testing::Test {
  MessageFilesTest() {
    drawMainScreen(program.console, program.console.columns());
    refreshFields(program.console, program.job);
    job.fileName = FileName;
  }

  // Enter at the pathname prompt keeps the name already in fileName.
  void load() {
    program.device.press(ch(13));
    last = loadMessages(program.ctx);
  }
  void save() {
    program.device.press(ch(13));
    last = saveMessages(program.ctx);
  }
  void showLines(const Lines& lines) {
    job.lines = lines;
    refreshFields(program.console, program.job);
  }

  std::string messageRow() const { return trimmed(program.workRow(StatusRow, StatusColumn)); }
  std::string detailRow() const { return trimmed(program.workRow(StatusDetailRow, StatusColumn)); }
  std::vector<std::string> fieldRows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 13; ++row) rows.push_back(program.workRow(row));
    return rows;
  }
  // The five values the message fields show, without the blanks that fill them.
  Lines messageFields() const {
    Lines shown;
    for (int n = 1; n <= MessageLineCount; ++n)
      shown[static_cast<std::size_t>(n - 1)] = trimmed(program.workRow(n).substr(20, MessageWidth));
    return shown;
  }
  void expectReport(int code, const std::string& text) {
    EXPECT_EQ(last.code, code);
    EXPECT_EQ(messageRow(),
              "*** I/O error encountered. Error code " + std::to_string(code) + ". ***");
    EXPECT_EQ(detailRow(), "*** " + text + ". ***");
  }

  TestProgram program;
  LabelJob& job = program.job;
  Outcome last;  // of the last load or save
  MemoryFileLayer& files = program.files;
  const Lines earlier{"earlier one", "earlier two", "", "", "earlier five"};
};

struct ReadingCase {
  const char* name;
  std::string contents;
  Lines lines;
};

void PrintTo(const ReadingCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string A34(34, 'a');

const ReadingCase ReadingCases[] = {
    {"ThreeLines", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three", "", ""}},
    {"EmptyFile", "", {"", "", "", "", ""}},
    {"LongLineGivesItsFirst34", std::string(40, 'a') + "\r\nnext\r\n", {A34, "next", "", "", ""}},
    {"Exactly34", A34 + "\r\nnext", {A34, "next", "", "", ""}},
    {"LineFeedsAloneAreCharacters", "one\ntwo\nthree\n", {"one\ntwo\nthree\n", "", "", "", ""}},
    {"LineFeedsAloneUpTo34",
     "0123456789\n0123456789\n0123456789\n0123456789\n",
     {"0123456789\n0123456789\n0123456789\n0", "", "", "", ""}},
    {"Byte26InsideLine2", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw", "", "", ""}},
    {"Byte26InTheSkippedRest", std::string(40, 'a') + "\x1A\r\nnext\r\n", {A34, "", "", "", ""}},
    {"Byte26AfterCarriageReturn", "one\r\x1Atwo\r\n", {"one", "", "", "", ""}},
    {"CarriageReturnWithoutLineFeed", "one\rtwo\r\n", {"one", "two", "", "", ""}},
    {"TwoCarriageReturns", "one\r\rtwo", {"one", "", "two", "", ""}},
    {"CarriageReturnLineFeedLineFeed", "one\r\n\ntwo\r\n", {"one", "\ntwo", "", "", ""}},
    {"NoFinalLineEnd", "one\r\ntwo", {"one", "two", "", "", ""}},
    {"MoreThanFiveLines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", {"1", "2", "3", "4", "5"}},
    // The rest of a long line is skipped however long it is, and the next lines are read.
    {"ALongLineThenTheNextLines",
     std::string(70000, 'a') + "\r\ntwo\r\nthree\r\n",
     {A34, "two", "three", "", ""}},
    {"LongLinesOfAMegabyte",
     std::string(1 << 20, 'a') + "\r\n" + std::string(1 << 20, 'b') + "\r\nthree",
     {A34, std::string(34, 'b'), "three", "", ""}},
    {"ControlCharactersKept",
     std::string("a\x07"
                 "b\x08"
                 "c\td\x1B\x00\xFF\r\n",
                 12),
     {std::string("a\x07"
                  "b\x08"
                  "c\td\x1B\x00\xFF",
                  10),
      "", "", "", ""}},
};

struct ReadingRules : MessageFilesTest, ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingRules, FileContentsGiveTheFiveLines) {
  showLines(earlier);
  files.files[FileName] = GetParam().contents;
  load();
  EXPECT_TRUE(last.succeeded());
  for (int n = 1; n <= MessageLineCount; ++n)
    EXPECT_EQ(job.line(n), GetParam().lines[static_cast<std::size_t>(n - 1)]) << "line " << n;
}

INSTANTIATE_TEST_SUITE_P(MessageFile, ReadingRules, ::testing::ValuesIn(ReadingCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Bytes from an endless source, counting how many were asked for.
class EndlessFile : public TextFile {
 public:
  explicit EndlessFile(std::string pattern) : pattern_(std::move(pattern)) {}
  void bind(std::string_view) override {}
  void openForReading() override {}
  void create() override {}
  int readByte() override {
    return static_cast<unsigned char>(pattern_[reads++ % pattern_.size()]);
  }
  bool mayNeverEnd() const override { return true; }
  void write(std::string_view) override {}
  void close() override {}
  int takeResult() override { return 0; }
  std::size_t reads = 0;

 private:
  std::string pattern_;
};

TEST(MessageReading, EndlessLinesStopAfterTheFifth) {
  EndlessFile file("y\r\n");
  const MessageLines read = readMessageLines(file);
  EXPECT_EQ(read.lines, (Lines{"y", "y", "y", "y", "y"}));
  EXPECT_TRUE(read.whole);
  EXPECT_LE(file.reads, 14u) << "nothing after the fifth line's carriage return is read";
}

TEST(MessageReading, AnEndlessLineIsReadToTheLimitAndIsNotWhole) {
  EndlessFile file(std::string(1, '\0'));
  const MessageLines read = readMessageLines(file);
  EXPECT_EQ(read.lines, (Lines{std::string(34, '\0'), "", "", "", ""}));
  EXPECT_FALSE(read.whole);
  EXPECT_LE(file.reads, MaxMessageStreamBytes + 1);
}

// A FIFO or a device is read as far as the limit; one whose lines go on past it was not read
// whole, and the load fails as a read does, keeping what was read.
TEST_F(MessageFilesTest, AStreamIsReadToTheLimitAndOnePastItIsReported) {
  const std::size_t limit = MaxMessageStreamBytes;
  struct Case {
    const char* name;
    std::string contents;
    Lines lines;
    bool whole;
  } const cases[] = {
      {"five lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"1", "2", "3", "4", "5"}, true},
      {"a long line up to the limit",
       std::string(limit - 5, 'a') + "\r\ntwo",
       {A34, "two", "", "", ""},
       true},
      {"a long line past the limit",
       std::string(limit + 1, 'a') + "\r\ntwo",
       {A34, "", "", "", ""},
       false},
      {"five lines within the limit, then more",
       "1\r\n2\r\n3\r\n4\r\n5\r\n" + std::string(limit, 'a'),
       {"1", "2", "3", "4", "5"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showLines(earlier);
    files.files[FileName] = c.contents;
    files.streams = {FileName};
    load();
    EXPECT_EQ(job.lines, c.lines);
    EXPECT_EQ(messageFields(), c.lines);
    if (c.whole) {
      EXPECT_TRUE(last.succeeded());
      EXPECT_EQ(messageRow(), "");
    } else {
      expectReport(161, "Error in reading disk");
    }
    EXPECT_EQ(files.openFiles, 0);
  }
}

TEST_F(MessageFilesTest, SaveWritesEachLineWithCarriageReturnAndLineFeed) {
  job.lines = {"first", "", A34,
               "a\x07"
               "b",
               "last"};
  save();
  EXPECT_TRUE(last.succeeded());
  EXPECT_EQ(files.files[FileName], "first\r\n\r\n" + A34 +
                                       "\r\na\x07"
                                       "b\r\nlast\r\n");
}

TEST_F(MessageFilesTest, FiveEmptyLinesMakeTenBytes) {
  save();
  EXPECT_EQ(files.files[FileName], "\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(MessageFilesTest, SaveThenLoadGivesTheSameLines) {
  const Lines saved{A34, "\ntwo", "", std::string("\x00\x1B\xFF", 3), "five"};
  job.lines = saved;
  save();
  job.lines = earlier;
  load();
  EXPECT_EQ(job.lines, saved);
}

TEST_F(MessageFilesTest, SuccessClearsBothStatusRowsAndRedrawsTheFields) {
  files.files[FileName] = "one\r\n";
  showStatus(program.console, "an old message");
  showStatusDetail(program.console, "an old detail");
  load();
  EXPECT_EQ(messageRow(), "");
  EXPECT_EQ(detailRow(), "");
  EXPECT_EQ(program.workRow(1).substr(0, 24), "Message line 1:    [one ");
}

TEST_F(MessageFilesTest, SaveLeavesTheLinesAndClearsTheStatusRows) {
  showLines(earlier);
  showStatus(program.console, "an old message");
  save();
  EXPECT_EQ(job.lines, earlier);
  EXPECT_EQ(messageRow(), "");
  EXPECT_EQ(detailRow(), "");
}

struct EmptyNameCase {
  Outcome (*operation)(Context&);
  const char* message;
};

TEST_F(MessageFilesTest, AnEmptyNameEndsTheOperationWithItsMessageAlone) {
  const EmptyNameCase cases[] = {
      {[](Context& ctx) { return loadMessages(ctx); }, "Can't load without a file name!"},
      {saveMessages, "Can't save without a filename!"}};
  for (const EmptyNameCase& c : cases) {
    SCOPED_TRACE(c.message);
    showLines(earlier);
    job.lines[0] = "changed since the last redraw";
    const std::vector<std::string> fields = fieldRows();
    showStatusDetail(program.console, "detail before");
    job.fileName.clear();
    program.device.press(ch(13));
    EXPECT_EQ(c.operation(program.ctx).message, c.message);
    EXPECT_EQ(messageRow(), c.message);
    EXPECT_EQ(program.workCell(StatusColumn, StatusRow).foreground, 13);
    EXPECT_EQ(detailRow(), "detail before");
    EXPECT_EQ(job.lines[0], "changed since the last redraw");
    EXPECT_EQ(fieldRows(), fields);
    EXPECT_TRUE(files.files.empty());
  }
}

struct ProgressCase {
  const char* name;
  bool save;
  bool skipPrompt;
  std::string detail;
  int colour;
};

struct Progress : MessageFilesTest, ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, ShowsTheFileNameOnTheDetailRowWhileTheFileIsUsed) {
  std::string seen;
  std::string message;
  int colour = -1;
  files.files[FileName] = "";
  files.beforeStep = [&](FileStep step) {
    if (step != FileStep::Bind) return;
    message = messageRow();
    seen = detailRow();
    colour = program.workCell(StatusColumn, StatusDetailRow).foreground;
  };
  program.console.setForeground(2);
  if (GetParam().save)
    save();
  else if (GetParam().skipPrompt)
    loadMessages(program.ctx, NamePrompt::Skip);
  else
    load();
  EXPECT_EQ(seen, GetParam().detail);
  EXPECT_EQ(colour, GetParam().colour);
  const std::string prompt = "Enter pathname: [ labels.txt" + std::string(39, ' ') + "]";
  EXPECT_EQ(message, GetParam().skipPrompt ? "" : prompt) << "the prompt stays in its row";
}

INSTANTIATE_TEST_SUITE_P(
    MessageFile, Progress,
    ::testing::Values(ProgressCase{"LoadAfterThePrompt", false, false, "Loading labels.txt", 10},
                      ProgressCase{"LoadWithoutThePrompt", false, true, "Loading labels.txt", 11},
                      ProgressCase{"Save", true, false, "Saving labels.txt", 10}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MessageFilesTest, AMissingFileIsReportedAndChangesNothing) {
  showLines(earlier);
  const std::vector<std::string> fields = fieldRows();
  load();
  expectReport(2, "No such filename in directory");
  EXPECT_EQ(job.lines, earlier);
  EXPECT_EQ(fieldRows(), fields);
  EXPECT_EQ(messageFields(), earlier);
  EXPECT_EQ(files.openFiles, 0);
}

TEST_F(MessageFilesTest, AFailedOpenOrBindStopsTheLoad) {
  const FileStep steps[] = {FileStep::Bind, FileStep::Open};
  for (FileStep step : steps) {
    showLines(earlier);
    files.files[FileName] = "new\r\n";
    files.failStep(step, 4);
    load();
    expectReport(4, "Too many files opened simultaneously");
    EXPECT_EQ(job.lines, earlier);
    EXPECT_EQ(files.openFiles, 0);
  }
}

// What a failed load leaves in the lines is what the fields show, so "P" prints what the
// screen shows; the report stays on the status rows.
TEST_F(MessageFilesTest, AFailedReadKeepsWhatWasReadShowsItAndReportsAfterClosing) {
  showLines(earlier);
  files.files[FileName] = "abc\r\ndefgh\r\nxyz\r\n";
  files.failStep(FileStep::Read, 161, 8);  // the "f" of line 2
  load();
  EXPECT_EQ(job.lines, (Lines{"abc", "de", "", "", ""}));
  EXPECT_EQ(messageFields(), job.lines);
  expectReport(161, "Error in reading disk");
  EXPECT_EQ(files.openFiles, 0);
}

TEST_F(MessageFilesTest, AFailedCloseReplacesAPendingReadFailure) {
  files.files[FileName] = "abc\r\ndef\r\n";
  files.failStep(FileStep::Read, 161, 2);
  files.failStep(FileStep::Close, 162);
  load();
  EXPECT_EQ(job.lines, (Lines{"a", "", "", "", ""}));
  expectReport(162, "General hardware failure");
}

TEST_F(MessageFilesTest, AFailedCloseAfterLoadingShowsTheNewLines) {
  showLines(earlier);
  files.files[FileName] = "new\r\n";
  files.failStep(FileStep::Close, 162);
  load();
  EXPECT_EQ(job.lines, (Lines{"new", "", "", "", ""}));
  EXPECT_EQ(messageFields(), job.lines);
  expectReport(162, "General hardware failure");
}

TEST_F(MessageFilesTest, TheFileNameSurvivesAFailure) {
  job.fileName = "missing.txt";
  load();
  EXPECT_EQ(job.fileName, "missing.txt");
}

TEST(StartUpLoad, AMissingFileNamedAtStartIsReportedWithFiveEmptyLines) {
  TestProgram program;
  EXPECT_THROW(runProgram(program.ctx, {"missing.txt"}), KeysExhausted);
  EXPECT_EQ(trimmed(program.workRow(StatusRow, StatusColumn)),
            "*** I/O error encountered. Error code 2. ***");
  EXPECT_EQ(trimmed(program.workRow(StatusDetailRow, StatusColumn)),
            "*** No such filename in directory. ***");
  for (int n = 1; n <= MessageLineCount; ++n)
    EXPECT_EQ(program.workRow(n).substr(20, 35), std::string(34, ' ') + "]") << n;
}

TEST(StartUpLoad, AFileNamedAtStartIsLoadedWithoutAskingForItsName) {
  TestProgram program;
  program.files.files["start.txt"] = "one\r\ntwo\r\n";
  EXPECT_THROW(runProgram(program.ctx, {"start.txt"}), KeysExhausted);
  EXPECT_EQ(program.job.lines, (Lines{"one", "two", "", "", ""}));
  EXPECT_EQ(program.workRow(2).substr(0, 24), "Message line 2:    [two ");
  EXPECT_EQ(trimmed(program.workRow(StatusRow, StatusColumn)), "");
  EXPECT_EQ(program.device.waits, 1) << "only the command loop waited for a key";
}

TEST_F(MessageFilesTest, TheNameTypedAtThePromptIsUsed) {
  job.fileName.clear();
  program.device.type("typed.txt");
  program.device.press(ch(13));
  saveMessages(program.ctx);
  EXPECT_EQ(job.fileName, "typed.txt");
  EXPECT_EQ(files.files.count("typed.txt"), 1u);
}

TEST_F(MessageFilesTest, EscAtThePromptKeepsTheName) {
  files.files[FileName] = "kept\r\n";
  program.device.type("other.txt");
  program.device.press(ch(27));
  loadMessages(program.ctx);
  EXPECT_EQ(job.fileName, FileName);
  EXPECT_EQ(job.line(1), "kept");
}

TEST_F(MessageFilesTest, AnErasedNameStaysEmptyForTheNextPrompt) {
  for (std::size_t i = 0; i < job.fileName.size(); ++i) program.device.press(scan(83));
  program.device.press(ch(13));
  saveMessages(program.ctx);
  EXPECT_EQ(messageRow(), "Can't save without a filename!");
  EXPECT_EQ(job.fileName, "");
  load();
  EXPECT_EQ(messageRow(), "Can't load without a file name!");
  EXPECT_TRUE(files.files.empty());
}

}  // namespace
}  // namespace vt::test
