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

// Each test gets its own program, with files held in memory and a screen that can be read back.
// The constructor draws the main screen before the fields, whose values belong inside its frame,
// and sets a name so that a lone Enter at the prompt accepts it. load and save queue that Enter
// and keep the result in last; the row helpers then read what the screen shows, so a test can
// compare the outcome, the job's lines and the display.
struct MessageFilesTest : ::testing::Test {
  MessageFilesTest() {
    drawMainScreen(program.console, program.console.columns());
    refreshFields(program.console, program.job);
    job.fileName = FileName;
  }

  // Enter at the pathname prompt keeps the name already in fileName.
  void load() {
    // The key is queued before the call, as loadMessages asks for the name itself and takes the
    // answer from the device.
    program.device.press(ch(13));
    last = loadMessages(program.ctx);
  }
  void save() {
    program.device.press(ch(13));
    last = saveMessages(program.ctx);
  }
  void showLines(const Lines& lines) {
    // Sets the lines and redraws at once, so job and screen agree when a test starts. A test that
    // wants them to differ changes job.lines afterwards.
    job.lines = lines;
    refreshFields(program.console, program.job);
  }

  std::string messageRow() const { return trimmed(program.workRow(StatusRow, StatusColumn)); }
  std::string detailRow() const { return trimmed(program.workRow(StatusDetailRow, StatusColumn)); }
  std::vector<std::string> fieldRows() const {
    std::vector<std::string> rows;
    // The rows are kept whole, blanks included, so that comparing two copies shows a change
    // anywhere in the field area.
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
  // A failure has to agree in three places: the code of the last outcome, the same code on the
  // status row, and its text on the detail row. Call it after load or save, which set last.
  void expectReport(int code, const std::string& text) {
    EXPECT_EQ(last.code, code);
    EXPECT_EQ(messageRow(),
              "*** I/O error encountered. Error code " + std::to_string(code) + ". ***");
    EXPECT_EQ(detailRow(), "*** " + text + ". ***");
  }

  TestProgram program;
  // This reference and files below are bound to members of program, so program has to be declared
  // above them: members are initialised in the order of their declaration.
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

// GoogleTest finds this overload by the type of its argument and prints the name of a case instead
// of the raw bytes of the struct.
void PrintTo(const ReadingCase& c, std::ostream* out) {
  *out << c.name;
}

// A line that just fills its field. It stands above ReadingCases because that table copies it, and
// the objects of one source file are initialised from top to bottom.
const std::string A34(34, 'a');

// Repeats text of several bytes, which the count and character constructor of std::string cannot
// do: repeated("\xC3\xBC", 34) is 68 bytes but 34 characters.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int n = 0; n < times; ++n) out += text;
  return out;
}

const ReadingCase ReadingCases[] = {
    {"ThreeLines", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three", "", ""}},
    {"EmptyFile", "", {"", "", "", "", ""}},
    {"LongLineGivesItsFirst34", std::string(40, 'a') + "\r\nnext\r\n", {A34, "next", "", "", ""}},
    {"Exactly34", A34 + "\r\nnext", {A34, "next", "", "", ""}},
    // A carriage return anywhere in what is read keeps the rule of the files the program
    // writes: a line feed alone is a character of the line.
    {"LineFeedsAloneAreCharactersBesideACarriageReturn",
     "one\ntwo\r\nthree\n",
     {"one\ntwo", "three\n", "", "", ""}},
    {"ACarriageReturnAfterTheLineFeedsDecides",
     "0123456789\n0123456789\n0123456789\n0123456789\r\nnext",
     {"0123456789\n0123456789\n0123456789\n0", "next", "", "", ""}},
    // A file without one is read as Linux editors write it.
    {"LineFeedsEndTheLinesOfAFileWithoutCarriageReturn",
     "one\ntwo\nthree\n",
     {"one", "two", "three", "", ""}},
    {"LineFeedsKeepEmptyLines", "one\n\n\nfour\nfive", {"one", "", "", "four", "five"}},
    {"LineFeedsMoreThanFiveLines", "1\n2\n3\n4\n5\n6\n", {"1", "2", "3", "4", "5"}},
    {"LineFeedsLongLineGivesItsFirst34",
     std::string(40, 'a') + "\nnext\n",
     {A34, "next", "", "", ""}},
    {"LineFeedsByte26InsideLine2", "one\ntw\x1Ao\nthree\n", {"one", "tw", "", "", ""}},
    {"LineFeedsALongLineThenTheNextLines",
     std::string(70000, 'a') + "\ntwo\n",
     {A34, "two", "", "", ""}},
    // UTF-8 is held in code page 437, 34 characters a line; "?" for what it lacks.
    {"Utf8HeldInCodePage437",
     "M\xC3\xBCller GmbH\nStra\xC3\x9F"
     "e 5\nCaf\xC3\xA9\n",
     {"M\x81ller GmbH",
      "Stra\xE1"
      "e 5",
      "Caf\x82", "", ""}},
    {"Utf8CharacterCodePage437Lacks",
     "\xC5\x81ukasz \xE2\x82\xAC 5\n",
     {"?ukasz ? 5", "", "", "", ""}},
    {"Utf8LineOf34CharactersIsWhole",
     repeated("\xC3\xBC", 34) + "\nnext",
     {std::string(34, '\x81'), "next", "", "", ""}},
    {"Utf8LongLineGivesIts34Characters",
     repeated("\xC3\xBC", 40) + "\nnext",
     {std::string(34, '\x81'), "next", "", "", ""}},
    {"Utf8ByteOrderMarkSkipped", "\xEF\xBB\xBFone\ntwo", {"one", "two", "", "", ""}},
    {"Utf8ControlCharactersKept", "a\tb\x07\xC3\xBC\n", {"a\tb\x07\x81", "", "", "", ""}},
    // Not UTF-8: the bytes as code page 437, as before.
    {"LineFeedsCodePage437Bytes", "M\x81ller\n\xE1\n", {"M\x81ller", "\xE1", "", "", ""}},
    {"Utf8CutShortAtTheEndIsCodePage437", "\xC3\xBC\n\xC3", {"\xC3\xBC", "\xC3", "", "", ""}},
    // Code page 437 whose bytes happen to be UTF-8 (\xC3\xBC is U+00FC) stays as it is, as
    // every file the program saved has CR LF.
    {"CodePage437WithCarriageReturnsUnchanged",
     "M\x81ller\r\n\xC3\xBC\xC9\xCD\r\n",
     {"M\x81ller", "\xC3\xBC\xC9\xCD", "", "", ""}},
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

// Adds only the parameter interface, as MessageFilesTest already brings ::testing::Test;
// TestWithParam would bring it a second time.
struct ReadingRules : MessageFilesTest, ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingRules, FileContentsGiveTheFiveLines) {
  showLines(earlier);
  files.files[FileName] = GetParam().contents;
  load();
  EXPECT_TRUE(last.succeeded());
  // job.line counts from 1 and the expected array from 0, hence the n - 1.
  for (int n = 1; n <= MessageLineCount; ++n)
    EXPECT_EQ(job.line(n), GetParam().lines[static_cast<std::size_t>(n - 1)]) << "line " << n;
}

// The names become part of the test names, so each has to be unique and made of letters, digits
// and underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(MessageFile, ReadingRules, ::testing::ValuesIn(ReadingCases),
                         [](const auto& p) { return std::string(p.param.name); });

// What a load tells beyond the lines: which were cut, whether the file was UTF-8, and how
// many of its characters code page 437 lacks.
TEST_F(MessageFilesTest, ReadingTellsCutLinesUtf8AndWhatCodePage437Lacks) {
  struct Case {
    const char* name;
    std::string contents;
    std::array<bool, MessageLineCount> cut;
    bool utf8;
    std::size_t lacking;
  } const cases[] = {
      {"CR LF, a long line", std::string(35, 'a') + "\r\nb", {true}, false, 0},
      {"CR LF, blanks past 34", A34 + "  \t\r\nb", {}, false, 0},
      {"LF, a long line", "x\n" + std::string(35, 'a') + "\n", {false, true}, false, 0},
      {"LF, blanks past 34", A34 + "  \t\nb", {}, false, 0},
      {"LF, the last line long",
       "1\n2\n3\n4\n" + A34 + "b",
       {false, false, false, false, true},
       false,
       0},
      {"UTF-8, 34 characters in 68 bytes", repeated("\xC3\xA9", 34) + "\n", {}, true, 0},
      {"UTF-8, 35 characters", repeated("\xC3\xA9", 35) + "\n", {true}, true, 0},
      {"UTF-8, three lacking", "\xC5\x81\n\xE2\x82\xAC\xE2\x80\x9C\n\xC3\xA9", {}, true, 3},
      {"UTF-8, lacking past 34 are not counted", A34 + "\xC5\x81\n", {true}, true, 0},
      {"UTF-8 beside a carriage return is code page 437", "\xC5\x81\r\n", {}, false, 0},
      {"ASCII alone", "one\ntwo\n", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.files[FileName] = c.contents;
    // A new object for each case, so that no flag or count of the case before can stand in for a
    // result.
    MessageLines read;
    // The file is read without the prompt or the screen, and 0 is the code for no error.
    EXPECT_EQ(readMessageFile(files, FileName, read), 0);
    EXPECT_EQ(read.cut, c.cut);
    EXPECT_EQ(read.utf8, c.utf8);
    EXPECT_EQ(read.lacking, c.lacking);
  }
}

TEST_F(MessageFilesTest, ALoadOfUtf8SaysOnTheDetailRowHowManyCharactersBecameQuestionMarks) {
  const struct Case {
    std::string contents;
    std::string detail;
  } cases[] = {
      {"\xC5\x81ukasz\n\xE2\x82\xAC 5\n\xE2\x80\x9Cq\xE2\x80\x9D\n",
       "4 characters that code page 437 lacks loaded as \"?\""},
      {"\xC5\x81ukasz\n", "1 character that code page 437 lacks loaded as \"?\""},
      {"M\xC3\xBCller\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    // An old text is put there first, so that the empty row expected of the last case shows it was
    // cleared and not merely never written.
    showStatusDetail(program.console, "an old detail");
    files.files[FileName] = c.contents;
    load();
    EXPECT_TRUE(last.succeeded());
    EXPECT_EQ(detailRow(), c.detail);
    EXPECT_EQ(messageRow(), "");
  }
  // The screen still shows the last case of the table, so this check depends on the order of the
  // cases.
  EXPECT_EQ(messageFields()[0], "M\x81ller");
}

// Bytes from an endless source, counting how many were asked for.
class EndlessFile : public TextFile {
 public:
  explicit EndlessFile(std::string pattern) : pattern_(std::move(pattern)) {}
  void bind(std::string_view) override {}
  void openForReading() override {}
  void create() override {}
  // The count of reads is also the place in the pattern: with "y\r\n", reads 0 to 2 give its three
  // bytes and read 3 gives "y" again. The cast makes bytes from 0x80 up come back as 128 to 255
  // and not as negative numbers. An empty pattern would divide by zero.
  int readByte() override {
    return static_cast<unsigned char>(pattern_[reads++ % pattern_.size()]);
  }
  bool mayNeverEnd() const override { return true; }
  void write(std::string_view) override {}
  void close() override {}
  // No step ever fails here, so a reading that stops does so by the reader's own rules.
  int takeResult() override { return 0; }
  std::size_t reads = 0;

 private:
  std::string pattern_;
};

TEST(MessageReading, EndlessLinesStopAfterTheFifth) {
  EndlessFile file("y\r\n");
  const MessageLines read = readMessageLines(file);
  EXPECT_EQ(read.lines, (Lines{"y", "y", "y", "y", "y"}));
  // The five lines are complete, so the result counts as whole although the source goes on.
  EXPECT_TRUE(read.whole);
  // Four lines of three bytes make 12, and "y" with its carriage return brings the fifth to 14.
  // The line feed after it would be read 15.
  EXPECT_LE(file.reads, 14u) << "nothing after the fifth line's carriage return is read";
}

TEST(MessageReading, AnEndlessLineIsReadToTheLimitAndIsNotWhole) {
  EndlessFile file(std::string(1, '\0'));
  const MessageLines read = readMessageLines(file);
  EXPECT_EQ(read.lines, (Lines{std::string(34, '\0'), "", "", "", ""}));
  EXPECT_FALSE(read.whole);
  // The one byte more leaves room for the read that tells a stream ending at the limit from one
  // that goes on.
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
    // Marks the name as a stream. The same contents under an unmarked name are read as an ordinary
    // file, whose long lines are skipped to their end.
    files.streams = {FileName};
    load();
    EXPECT_EQ(job.lines, c.lines);
    // Checked for failed loads too: the fields have to show what the job now holds, whatever the
    // outcome.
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
  // The literal is split after \x07 because a hex escape takes in every hex digit that follows:
  // "\x07b" would be the single character 0x7B.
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
  // The lines of a new program are empty, so none are set here. Each is still written as a
  // carriage return and a line feed.
  save();
  EXPECT_EQ(files.files[FileName], "\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(MessageFilesTest, SaveThenLoadGivesTheSameLinesAndTheSameBytes) {
  // Line feeds inside a line, a zero byte and byte 0x1B survive because the saved file has
  // carriage returns, which choose the rule that keeps bytes as they are. The 3 gives the length
  // of a text that starts with a zero byte.
  const Lines savedLines[] = {
      {A34, "\ntwo", "", std::string("\x00\x1B\xFF", 3), "five"},
      // Code page 437 that reads as UTF-8 too: "\xC3\xBC" is U+00FC, "\xE2\x82\xAC" U+20AC.
      {"\xC3\xBC", "\xE2\x82\xAC",
       "\xEF\xBB\xBF"
       "bom",
       "line\nfeeds\n", std::string(34, '\xC3')},
      {"", "", "", "", ""},
  };
  for (const Lines& saved : savedLines) {
    SCOPED_TRACE(saved[0]);
    job.lines = saved;
    save();
    const std::string bytes = files.files[FileName];
    // Other lines take the place of the saved ones, so that the comparison below can succeed only
    // through the load.
    job.lines = earlier;
    load();
    EXPECT_EQ(job.lines, saved);
    save();
    EXPECT_EQ(files.files[FileName], bytes);
  }
}

TEST_F(MessageFilesTest, SuccessClearsBothStatusRowsAndRedrawsTheFields) {
  files.files[FileName] = "one\r\n";
  // Both rows are filled first, as empty rows would otherwise prove nothing.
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
  // A plain function pointer with one parameter. loadMessages takes a second one with a default,
  // which a pointer cannot use, so the table wraps it in a lambda; saveMessages fits as it is.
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
    // Changed in the job but not drawn, so a redraw of the fields by the operation would show up
    // as a difference from the rows copied next.
    job.lines[0] = "changed since the last redraw";
    const std::vector<std::string> fields = fieldRows();
    showStatusDetail(program.console, "detail before");
    // Cleared before the key is queued, as Enter would otherwise accept labels.txt.
    job.fileName.clear();
    program.device.press(ch(13));
    EXPECT_EQ(c.operation(program.ctx).message, c.message);
    EXPECT_EQ(messageRow(), c.message);
    EXPECT_EQ(program.workCell(StatusColumn, StatusRow).foreground, 13);
    EXPECT_EQ(detailRow(), "detail before");
    EXPECT_EQ(job.lines[0], "changed since the last redraw");
    EXPECT_EQ(fieldRows(), fields);
    // The save has to stop before it creates a file, even one with an empty name.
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
  // No colour has this value, so the test fails if the hook below never runs.
  int colour = -1;
  files.files[FileName] = "";
  // The text has to be caught while the file is in use, since a successful load or save clears
  // both status rows before it returns. The hook runs before the steps of the file layer and
  // samples the screen at the bind alone.
  files.beforeStep = [&](FileStep step) {
    if (step != FileStep::Bind) return;
    message = messageRow();
    seen = detailRow();
    colour = program.workCell(StatusColumn, StatusDetailRow).foreground;
  };
  // A colour that is neither 10 nor 11, so that the expected one cannot be just this setting
  // carried over.
  program.console.setForeground(2);
  if (GetParam().save)
    save();
  else if (GetParam().skipPrompt)
    loadMessages(program.ctx, NamePrompt::Skip);
  else
    load();
  EXPECT_EQ(seen, GetParam().detail);
  EXPECT_EQ(colour, GetParam().colour);
  // The field of the prompt is filled with blanks up to its closing bracket: the 10 characters of
  // labels.txt are followed by 39 blanks.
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
  // Nothing was put into files.files, so the name accepted at the prompt belongs to no file.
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
    // The file exists and its contents differ from the earlier lines, so unchanged lines show that
    // the load stopped at the failing step.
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
  // Read 2 is the "b", so only "a" is kept. The close that follows fails as well, and its code 162
  // is the one reported.
  files.failStep(FileStep::Read, 161, 2);
  files.failStep(FileStep::Close, 162);
  load();
  EXPECT_EQ(job.lines, (Lines{"a", "", "", "", ""}));
  expectReport(162, "General hardware failure");
}

TEST_F(MessageFilesTest, AFailedCloseAfterLoadingShowsTheNewLines) {
  showLines(earlier);
  files.files[FileName] = "new\r\n";
  // The contents are complete before the close fails, so the new lines stay in the job and on the
  // screen, and only the outcome and the status rows tell of the failure.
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
  // No key is queued, so the program loads the file, reaches its command loop and throws
  // KeysExhausted at the first wait. That ends a loop that would otherwise not return, with the
  // screen left to be checked.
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
  // The name of the fixture is removed so that the typed one starts from an empty field.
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
  // One Delete key for each character. The loop only queues keys and fileName changes later, at
  // the prompt, so its size stays the same while the loop runs.
  for (std::size_t i = 0; i < job.fileName.size(); ++i) program.device.press(scan(83));
  program.device.press(ch(13));
  saveMessages(program.ctx);
  EXPECT_EQ(messageRow(), "Can't save without a filename!");
  EXPECT_EQ(job.fileName, "");
  // The lone Enter of load accepts the empty name left by the save, so the old name has not come
  // back.
  load();
  EXPECT_EQ(messageRow(), "Can't load without a file name!");
  EXPECT_TRUE(files.files.empty());
}

}  // namespace
}  // namespace vt::test
