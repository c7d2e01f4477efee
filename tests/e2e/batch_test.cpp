// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/slow_printer.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/child_process.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

// Runs the command-line program away from a terminal and checks its exit status, the text on its
// two output streams and the exact bytes its printer target receives. The fixture gives each test
// a fresh directory holding LabelFile as the message file, and run() starts the program there and
// waits for it. Expected bytes come from sheetBytes() and TestLabel, so LabelLines must stay line
// for line the text of LabelFile. A file target is appended to, so a test that runs several jobs
// into one file either expects their sum or removes the file in between. Two tests also use a tmux
// session, one to compare with the full screen and one for the progress line.
const std::string LabelFile = "ACME LTD\r\n  12 MAIN  ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";
// The text of LabelFile without its line ends. sheetBytes() counts on exactly five entries of at
// most 36 characters each; the empty third one is the blank line of the file.
const std::vector<std::string> LabelLines = {"ACME LTD", "  12 MAIN  ST", "", "SPRINGFIELD", "USA"};

using test::contents;

using test::writeFile;

// The label sheet as the printer must receive it.
std::string sheetBytes(int columns, int startColumn, int rows) {
  // One row of labels, built line by line across the columns. With 3 columns from column 2 a line
  // is 36 blanks and 3 times 36 characters, 144 in all; five lines and 11 bytes of line ends make
  // 731 bytes, so 10 rows are 7310.
  std::string row;
  for (std::size_t n = 0; n < LabelLines.size(); ++n) {
    // Columns count from 1: starting column 1 adds no blanks, 2 adds 36. A value below 1 would
    // wrap around in the unsigned product.
    std::string line(36 * static_cast<std::size_t>(startColumn - 1), ' ');
    // Each label is padded to the full 36 characters, the last column too, so trailing blanks are
    // part of the expected bytes.
    for (int c = 0; c < columns; ++c)
      line += LabelLines[n] + std::string(36 - LabelLines[n].size(), ' ');
    // The fifth line ends with an extra line feed, which advances the paper over the gap to the
    // next label.
    row += line + (n < 4 ? "\r\n" : "\n\r\n");
  }
  std::string sheet;
  // Rows are identical, so the size of a sheet is the size of one row times the rows; the slow
  // printer test relies on this for its row size.
  for (int r = 0; r < rows; ++r) sheet += row;
  return sheet;
}

// Must stay above TestLabel, which is built from it: constants of one source file are initialised
// in the order they are written.
const std::string X34(34, 'X');
// What --test prints: five lines of 34 characters, not padded to 36 as the sheet's labels are,
// with the same line ends as a label row. That is 170 characters and 11 bytes of line ends, 181 in
// all.
const std::string TestLabel =
    X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\n\r\n";

using Outcome = BatchOutcome;

// A temporary directory with the message file labels.txt in it.
struct BatchFixture : ::testing::Test {
  BatchFixture() {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the X
    // characters.
    char pattern[] = "/tmp/vellotagger-e2e-batch.XXXXXX";
    dir = mkdtemp(pattern);
    labels = dir + "/labels.txt";
    writeFile(labels, LabelFile);
  }
  // The directory goes with whatever the test left in it, so tests need not remove their own
  // files.
  ~BatchFixture() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // Starts the program in the fixture's directory and returns once it has ended. A printer
  // variable that `printers` does not name is empty for the run, so a test that prints must name
  // its target here.
  Outcome run(const std::vector<std::string>& arguments,
              std::map<std::string, std::string> printers = {}) {
    return runBatchProcess(arguments, dir, std::move(printers));
  }

  std::string dir;
  std::string labels;
};

using BatchRunsWithoutATerminal = BatchFixture;

// Each option runs with standard output as a file and then as a pipe, and the two texts must
// agree.
TEST_F(BatchRunsWithoutATerminal, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const Outcome result = run({option});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.out.find('\033'), std::string::npos) << "no terminal control";
    if (std::string(option) == "--help") {
      // rfind from position 0 can only match at the start, so this asks whether the text begins
      // with the usage line.
      EXPECT_EQ(result.out.rfind("Usage: vellotagger", 0), 0u) << result.out;
      EXPECT_NE(result.out.find("--start-column N"), std::string::npos);
    } else {
      EXPECT_EQ(result.out,
                "vellotagger 1.31.0\n"
                "Copyright (C) 2027 The Vellotagger developers.\n"
                "License MIT: <https://opensource.org/licenses/MIT>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n");
    }
  }
  // A pipe, as a script reads it.
  for (const char* option : {"--help", "--version"}) {
    // Standard error is joined to the pipe, so a stray warning would show up as a difference from
    // the text run() collected.
    FILE* pipe = popen(
        ("'" + std::string(VELLOTAGGER_BINARY) + "' " + option + " </dev/null 2>&1").c_str(), "r");
    std::string read;
    char buffer[512];
    // Reads up to the end of the pipe before pclose; closing early could end the program on a
    // write and spoil its exit status.
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      read.append(buffer, got);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << option;
    EXPECT_EQ(read, run({option}).out) << "the same text on a pipe";
  }
}

// A script learns that the text did not arrive: standard output full, or closed.
TEST_F(BatchRunsWithoutATerminal, HelpVersionAndStocksFailWhenTheirTextCannotBeWritten) {
  // Two ways for a write to fail: /dev/full opens normally and refuses the data, while >&- starts
  // the program with no standard output at all.
  const struct {
    const char* redirection;
    const char* reason;
  } outputs[] = {
      {">/dev/full", "No space left on device"},
      {">&-", "Bad file descriptor"},
  };
  // A dry run fails at its first label, and keeps that write's reason.
  writeFile(dir + "/customers.csv", "Name\nAda\n");
  // Several words in one string, since the shell splits the command line; the path has its own
  // quotes.
  const std::string dryRun = "--list '" + dir + "/customers.csv' --dry-run";
  // The elements of a braced list must share one type, hence c_str() among the literals; each is
  // copied into a string for the loop.
  for (const std::string option : {"--help", "-h", "--version", "--stocks", dryRun.c_str()}) {
    for (const auto& output : outputs) {
      SCOPED_TRACE(option + " " + output.redirection);
      const std::string errors = dir + "/errors";
      // Standard error goes to a file that each run truncates, so the check below sees the words
      // of one run only.
      const int status = std::system(("'" + std::string(VELLOTAGGER_BINARY) + "' " + option +
                                      " </dev/null " + output.redirection + " 2>" + errors)
                                         .c_str());
      EXPECT_EQ(WEXITSTATUS(status), 1);
      // --stocks may warn of template files first.
      EXPECT_TRUE(contents(errors).ends_with(
          std::string("vellotagger: cannot write to standard output: ") + output.reason + "\n"))
          << contents(errors);
    }
  }
}

// Standard output a pipe whose reader stopped reading (`--stocks | head`): the run ends
// quietly with the status of a command that SIGPIPE ends, as `cat` would.
TEST_F(BatchRunsWithoutATerminal, AReaderThatStoppedReadingEndsTheRunQuietly) {
  // A heading and the records "Customer 0" to "Customer 4999", so that the dry run has many labels
  // to write after its first failed write.
  std::string list = "Name\n";
  for (int record = 0; record < 5000; ++record) list += "Customer " + std::to_string(record) + "\n";
  writeFile(dir + "/customers.csv", list);
  const std::vector<std::vector<std::string>> commands = {
      {"--help"}, {"--version"}, {"--stocks"}, {"--list", dir + "/customers.csv", "--dry-run"}};
  for (const std::vector<std::string>& arguments : commands) {
    SCOPED_TRACE(arguments.front());
    // The reading end is closed before the child starts, so the very first write finds no reader.
    // Closing it later would leave the outcome to timing, as short texts fit in the pipe's buffer.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const std::string errors = dir + "/errors";
    // The environment and the descriptors are changed inside the child, so the test program and
    // later tests keep their own.
    const int status = test::runInChild([&] {
      // No template files, of the user's or the system's, whose warnings would be the only
      // words on standard error.
      ::setenv("HOME", dir.c_str(), 1);
      ::unsetenv("XDG_CONFIG_HOME");
      ::setenv("XDG_DATA_DIRS", dir.c_str(), 1);
      ::dup2(::open("/dev/null", O_RDONLY), 0);
      ::dup2(ends[1], 1);
      ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      // execv wants a null-terminated array of non-const pointers but does not change the words,
      // which makes the casts acceptable. The pointers lead into `arguments`, which outlives the
      // call.
      std::vector<char*> argv{const_cast<char*>(VELLOTAGGER_BINARY)};
      for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::execv(VELLOTAGGER_BINARY, argv.data());
      // Reached only when execv failed; 127 differs from the 141 expected below, so a program that
      // did not start cannot pass.
      return 127;
    });
    ::close(ends[1]);
    // 128 plus 13, the number of SIGPIPE: the status a shell gives for a command that signal
    // ended.
    EXPECT_EQ(status, 141);
    EXPECT_EQ(contents(errors), "");
  }
}

// Two jobs go into one file, so the second check expects the sheet's 7310 bytes followed by the
// test label's 181. The printer is named once as LPT2 and once as lpt2, and both must find the
// same variable.
TEST_F(BatchRunsWithoutATerminal, LabelSheetAndTestLabelThroughAFileTarget) {
  const std::string output = dir + "/labels.prn";
  const Outcome sheet = run({"--print", labels, "--columns", "3", "--start-column", "2", "--rows",
                             "10", "--printer", "LPT2"},
                            {{"VELLOTAGGER_LPT2", "file:" + output}});
  EXPECT_EQ(sheet.exitCode, 0) << sheet.errors;
  // Joined, so that one check covers both streams: a successful print says nothing.
  EXPECT_EQ(sheet.errors + sheet.out, "");
  EXPECT_EQ(contents(output), sheetBytes(3, 2, 10));

  const Outcome test =
      run({"--test", "--printer", "lpt2"}, {{"VELLOTAGGER_LPT2", "file:" + output}});
  EXPECT_EQ(test.exitCode, 0) << test.errors;
  EXPECT_EQ(contents(output), sheetBytes(3, 2, 10) + TestLabel);
}

// A message file as a Linux editor writes it (LF, UTF-8) prints the same lines as the CR LF
// file, from its name or from a pipe into standard input.
TEST_F(BatchRunsWithoutATerminal, AnLfMessageFilePrintsItsLinesFromAFileOrAPipe) {
  const std::string output = dir + "/labels.prn";
  const std::string printer = "file:" + output;
  writeFile(dir + "/editor.txt", "ACME LTD\n  12 MAIN  ST\n\nSPRINGFIELD\nUSA\n");
  const Outcome file =
      run({"--print", dir + "/editor.txt", "--columns", "2"}, {{"VELLOTAGGER_LPT1", printer}});
  EXPECT_EQ(file.exitCode, 0) << file.errors;
  EXPECT_EQ(file.errors + file.out, "");
  // Only the columns were given, so this also fixes the defaults: starting column 1 and one row.
  EXPECT_EQ(contents(output), sheetBytes(2, 1, 1));

  // The target appends, so without this the piped run's labels would follow those of the first.
  std::remove(output.c_str());
  // The shell takes the word after its script as $0, which hands it the program's path without
  // quoting it into the script. A pipeline's status is that of its last command, so the exit code
  // is the program's own.
  BatchProcess piped({"-c",
                      "printf 'ACME LTD\\n  12 MAIN  ST\\n\\nSPRINGFIELD\\nUSA\\n' | "
                      "\"$0\" --print - --rows 3",
                      VELLOTAGGER_BINARY},
                     dir, {{"VELLOTAGGER_LPT1", printer}}, std::nullopt, "/bin/sh");
  const Outcome fromPipe = piped.wait(std::chrono::seconds(20));
  EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.errors;
  EXPECT_EQ(fromPipe.errors + fromPipe.out, "");
  EXPECT_EQ(contents(output), sheetBytes(1, 1, 3));

  // UTF-8 in code page 437, the printer's: u with diaeresis is 0x81, what it lacks "?".
  std::remove(output.c_str());
  writeFile(dir + "/utf8.txt", "M\u00FCller\n\u0141\u00F3d\u017A\n");
  const Outcome utf8 = run({"--print", dir + "/utf8.txt"}, {{"VELLOTAGGER_LPT1", printer}});
  EXPECT_EQ(utf8.exitCode, 0) << utf8.errors;
  EXPECT_EQ(utf8.errors, "vellotagger: " + dir +
                             "/utf8.txt: 2 characters that code page 437 lacks loaded as \"?\"\n");
  // The message has two lines, and a label always has five, so the other three are printed blank.
  const std::string blank(36, ' ');
  // Padding counts printer characters, not UTF-8 bytes: "M\x81ller" is 6 and takes 30 blanks,
  // "?\xA2d?" is 4 and takes 32. The literal is split before the d because it is a hexadecimal
  // digit and would be read as part of the escape.
  EXPECT_EQ(contents(output), "M\x81ller" + std::string(30, ' ') + "\r\n?\xA2" + "d?" +
                                  std::string(32, ' ') + "\r\n" + blank + "\r\n" + blank + "\r\n" +
                                  blank + "\n\r\n");
}

// A dry run of a sheet from a pipe: the block once, in the terminal's UTF-8, with the span
// of its labels; nothing printed.
TEST_F(BatchRunsWithoutATerminal, ADryRunOfAPipedSheetShowsItOnceWithItsSpan) {
  const std::string output = dir + "/labels.prn";
  // The octal escapes are for the shell's printf and make the two UTF-8 bytes C3 BC, which must
  // come back unchanged in the output.
  BatchProcess piped({"-c",
                      "printf 'M\\303\\274ller GmbH\\nBerlin\\n' | "
                      "\"$0\" --print - --dry-run --columns 2 --start-column 3 --rows 99999",
                      VELLOTAGGER_BINARY},
                     dir, {{"VELLOTAGGER_LPT1", "file:" + output}}, std::nullopt, "/bin/sh");
  const Outcome result = piped.wait(std::chrono::seconds(20));
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  // 99999 rows of 2 columns are 199998 labels, and 2 columns from column 3 end at column 4. Two
  // lines of text are filled up to the label's five, hence the three empty ones.
  EXPECT_EQ(result.out,
            "--- labels 1 to 199998, rows 1 to 99999, columns 3 to 4\n"
            "M\xC3\xBCller GmbH\nBerlin\n\n\n\n"
            "--- 199998 labels, 0 lines cut, 0 characters replaced\n");
  EXPECT_EQ(access(output.c_str(), F_OK), -1) << "nothing printed";
}

// A VELLOTAGGER_TIMEOUT that is no number of seconds in range is named once on standard error,
// and the run goes on with the default limit; an empty one is as none.
TEST_F(BatchRunsWithoutATerminal, ATimeoutThatIsNoNumberOfSecondsIsNamedAndTheRunGoesOn) {
  // "1e9" is a number but above 3600 and "0" is below 0.1, so both are refused like "abc". Blanks
  // around a number are accepted, blanks alone are not.
  const struct {
    const char* value;
    bool refused;
  } cases[] = {
      {"abc", true}, {"0", true}, {"-1", true},   {"1e9", true},
      {" ", true},   {"", false}, {"2.5", false}, {" 30 ", false},
  };
  const std::string output = dir + "/test.prn";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.value + "'");
    // Each run must start without the file, or the labels of earlier values would still be in it
    // and the exact comparison would fail.
    std::remove(output.c_str());
    const Outcome test =
        run({"--test"}, {{"VELLOTAGGER_LPT1", "file:" + output}, {"VELLOTAGGER_TIMEOUT", c.value}});
    EXPECT_EQ(test.exitCode, 0);
    EXPECT_EQ(test.errors, c.refused ? "vellotagger: VELLOTAGGER_TIMEOUT='" + std::string(c.value) +
                                           "' is not a number of seconds (0.1 to 3600); using 10\n"
                                     : "");
    EXPECT_EQ(contents(output), TestLabel);
  }
}

// The same sheet is printed from the full screen and from options, each into its own file, and the
// files must match byte for byte.
TEST_F(BatchRunsWithoutATerminal, SendsWhatTheFullScreenSends) {
  const std::string screenOutput = dir + "/screen.prn";
  {
    TmuxSession session(80, 25, {"VELLOTAGGER_LPT1=file:" + screenOutput});
    session.startProgram(shellQuote(labels));
    // Columns 3, starting column 2, amount 10: each a command key, then the typed value. The
    // entry shows the cursor in its field and hides it once the value is taken.
    struct Setting {
      // The command key that opens the entry, the value typed into it, the screen row of the field
      // and the text that row shows once the value is taken.
      const char* key;
      const char* value;
      int row;
      const char* field;
    };
    for (const Setting& setting : {Setting{"6", "3", 11, "Number of columns: [3]"},
                                   Setting{"7", "2", 12, "Starting column:   [2]"},
                                   Setting{"8", "10", 13, "Amount to print:   [10   ]"}}) {
      // The value is typed only after the cursor stands in the field. Sent sooner, its digits
      // could be read as command keys: the "3" and "2" here belong to an entry, while "6" and "7"
      // open one.
      session.sendLiteral(setting.key);
      ASSERT_TRUE(session.waitForCursor(26, setting.row, true));
      session.sendLiteral(setting.value);
      session.sendKeys("Enter");
      ASSERT_TRUE(session.waitForCursorVisible(false));
      ASSERT_TRUE(session.waitForRow(setting.row, setting.field));
    }
    session.sendLiteral("P");
    // Only the size, 7310 bytes, is waited for here; the content is compared with the batch output
    // at the end.
    const std::size_t sheetSize = sheetBytes(3, 2, 10).size();
    EXPECT_EQ(waitForBytes(screenOutput, sheetSize).size(), sheetSize) << "the sheet P prints";
    // Sent after the whole sheet has arrived, so quitting cannot cut the job short.
    session.sendLiteral("Q");
    EXPECT_EQ(session.waitForExit(), 0);
  }
  const std::string batchOutput = dir + "/batch.prn";
  const Outcome batch =
      run({"--print", labels, "--columns", "3", "--start-column", "2", "--rows", "10"},
          {{"VELLOTAGGER_LPT1", "file:" + batchOutput}});
  EXPECT_EQ(batch.exitCode, 0) << batch.errors;
  // Checked first because two empty or equally shortened files would also match each other.
  ASSERT_EQ(contents(screenOutput).size(), sheetBytes(3, 2, 10).size());
  EXPECT_EQ(contents(batchOutput), contents(screenOutput));
}

TEST_F(BatchRunsWithoutATerminal, LabelSheetThroughACupsQueue) {
  const char* cupsServer = std::getenv("CUPS_SERVER");
  const char* cupsDir = std::getenv("VELLOTAGGER_TEST_CUPS_DIR");
  // The test adds a queue of its own, so it runs only where both variables point to a private
  // scheduler.
  if (!cupsServer || !cupsDir) GTEST_SKIP() << "no private CUPS scheduler (scripts/test.sh)";
  // The process number keeps test programs that run at the same time on different queues.
  const std::string queue = "vt-e2e-batch-" + std::to_string(getpid());
  const std::string capture = std::string(cupsDir) + "/out/" + queue + ".prn";
  // Here -E follows -p, where it enables the queue and lets it accept jobs; in front of -p it
  // would ask for encryption instead. The raw model passes the bytes on as they are.
  ASSERT_EQ(
      std::system(("lpadmin -p " + queue + " -v capture:" + capture + " -m raw -E >/dev/null 2>&1")
                      .c_str()),
      0);
  // 600 rows of 2 columns are 600 times 371 bytes, 222600 in all.
  const Outcome result = run({"--print", labels, "--columns", "2", "--rows", "600"},
                             {{"VELLOTAGGER_LPT1", "cups:" + queue}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "") << "no progress line off a terminal";
  const std::string expected = sheetBytes(2, 1, 600);
  // The program may end once the scheduler has the job, before the backend has written it out, so
  // the capture is waited for rather than read at once.
  EXPECT_EQ(waitForBytes(capture, expected.size()), expected);
  std::system(("lpadmin -x " + queue + " >/dev/null 2>&1").c_str());
}

TEST_F(BatchRunsWithoutATerminal, FailuresHaveTheirExitCodesAndMessages) {
  const std::string output = dir + "/labels.prn";
  const std::string toFile = "file:" + output;
  // One failing command line: `target` is the value of VELLOTAGGER_LPT1, where an empty one means
  // no printer, and `errors` is the whole text expected on standard error.
  struct Failure {
    const char* name;
    std::vector<std::string> arguments;
    std::string target;
    int exitCode;
    std::string errors;
  };
  // The codes tell the stages apart: 2 for the command line, 3 for a message file that cannot be
  // read, 4 for no printer, 5 for a failure while printing. 100000 is the first value above the
  // range of --rows.
  const Failure failures[] = {
      {"bad value",
       {"--print", labels, "--rows", "100000"},
       toFile,
       2,
       "vellotagger: --rows takes 1 to 99999, not '100000'\n"},
      {"unknown option",
       {"--print", labels, "--copies", "2"},
       toFile,
       2,
       "vellotagger: unrecognized option '--copies'\nTry 'vellotagger --help'.\n"},
      {"missing file",
       {"--print", dir + "/missing.txt"},
       toFile,
       3,
       "vellotagger: " + dir + "/missing.txt: I/O error 2: No such filename in directory\n"},
      {"no printer",
       {"--print", labels},
       "",
       4,
       "vellotagger: There are NO printer(s) installed!\n"
       "vellotagger: LPT1: Set VELLOTAGGER_LPT1, or printer in [LPT1] of the settings file\n"},
      {"no printer for the test",
       {"--test"},
       "",
       4,
       "vellotagger: There are NO printer(s) installed!\n"
       "vellotagger: LPT1: Set VELLOTAGGER_LPT1, or printer in [LPT1] of the settings file\n"},
      {"target in a missing directory",
       {"--test"},
       "file:" + dir + "/missing/labels.prn",
       5,
       "vellotagger: LPT1: I/O error 3: No such directory path\n"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    const Outcome result = run(failure.arguments, {{"VELLOTAGGER_LPT1", failure.target}});
    EXPECT_EQ(result.exitCode, failure.exitCode);
    EXPECT_EQ(result.errors, failure.errors);
    EXPECT_EQ(result.out, "");
    // Checked for each case, as a refused job must not even create the printer's file.
    EXPECT_EQ(access(output.c_str(), F_OK), -1) << "nothing printed";
  }
}

// A PDF over the file the job reads would replace it: refused before anything is read or
// written, whatever name leads to the file.
TEST_F(BatchRunsWithoutATerminal, AnOutputThatIsTheInputIsRefused) {
  const std::string list = dir + "/customers.csv";
  const std::string customers = "Name,City\r\nAda,London\r\n";
  writeFile(list, customers);
  // The link's target is relative, so it is looked up in the link's own directory and leads to the
  // list.
  ASSERT_EQ(::symlink("customers.csv", (dir + "/link.pdf").c_str()), 0);
  const std::string listItself = "is the list itself; name another file for the PDF\n";
  const std::string messageFileItself =
      "is the message file itself; name another file for the PDF\n";
  // `errors` is the text after "vellotagger: --output ", which starts with the name as it was
  // typed and not the path it leads to. Cases that leave out the last member read standard input
  // from /dev/null.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string errors;
    bool fromStandardInput = false;
  } cases[] = {
      {"the list", {"--list", list, "--output", list}, "'" + list + "' " + listItself},
      {"the list by another path",
       {"--list", "csv:" + list, "--output", dir + "/./customers.csv"},
       "'" + dir + "/./customers.csv' " + listItself},
      {"a link to the list",
       {"--list", list, "--output", dir + "/link.pdf"},
       "'" + dir + "/link.pdf' " + listItself},
      {"a list read as a dry run",
       {"--list", list, "--dry-run", "--output", list},
       "'" + list + "' " + listItself},
      {"the list on standard input",
       {"--list", "csv:-", "--output", list},
       "'" + list + "' " + listItself,
       true},
      {"the message file",
       {"--print", labels, "--output", labels},
       "'" + labels + "' " + messageFileItself},
      {"a message file that is not there yet",
       {"--print", dir + "/new.txt", "--output",
        dir + "/../" + dir.substr(dir.rfind('/') + 1) + "/new.txt"},
       "'" + dir + "/../" + dir.substr(dir.rfind('/') + 1) + "/new.txt' " + messageFileItself},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Through a descriptor the program is given no name for the list, so it has to recognise the
    // file itself. -1 keeps the default standard input.
    const int input = c.fromStandardInput ? ::open(list.c_str(), O_RDONLY) : -1;
    BatchProcess program(c.arguments, dir, {}, std::nullopt, VELLOTAGGER_BINARY, nullptr, input);
    // The constructor has already started the program, so this closes only the test's own copy.
    if (input >= 0) ::close(input);
    const Outcome result = program.wait();
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.errors, "vellotagger: --output " + c.errors);
    // Nothing is restored between the cases, so a list that one run overwrote would fail the later
    // ones too.
    EXPECT_EQ(contents(list), customers);
    EXPECT_EQ(contents(labels), LabelFile);
    EXPECT_EQ(access((dir + "/new.txt").c_str(), F_OK), -1);
  }
  // The counterpart: the same list with another output name goes through, so the refusals above
  // come from the name and not from --output as such.
  const Outcome another = run({"--list", list, "--output", dir + "/customers.pdf"});
  EXPECT_EQ(another.exitCode, 0) << another.errors;
  EXPECT_EQ(contents(list), customers);
}

// A printer that writes into the file the job reads would read its own output back as
// records without end, or replace the list or the message file with the PDF: refused before
// anything is read or written, whatever name leads to the file. Each run has a file size
// limit, so that one that goes on writing ends.
TEST_F(BatchRunsWithoutATerminal, APrinterThatWritesIntoTheInputIsRefused) {
  const std::string list = dir + "/customers.csv";
  const std::string customers = "Name,City\r\nAda,London\r\n";
  const std::string hardLink = dir + "/hard.prn";
  // The list does not exist yet; the link names it by path and so works as soon as putBack()
  // writes it, and keeps working when the list is replaced.
  ASSERT_EQ(::symlink("customers.csv", (dir + "/link.prn").c_str()), 0);
  // The list and the message file as they were, whatever an earlier case did to them.
  const auto putBack = [&] {
    writeFile(labels, LabelFile);
    ::unlink(list.c_str());
    ::unlink(hardLink.c_str());
    writeFile(list, customers);
    // link() fails when the name is taken, which is why the old one is removed above. It comes
    // after the list is written, so that both names lead to the same new file.
    return ::link(list.c_str(), hardLink.c_str()) == 0;
  };
  const auto unchanged = [&] {
    return contents(list) == customers && contents(labels) == LabelFile;
  };
  // refusal("LPT1", "list") gives "vellotagger: LPT1 writes into the list, which the job reads.
  // Set VELLOTAGGER_LPT1 to another file or printer." and a line end.
  const auto refusal = [](const std::string& printer, const std::string& input) {
    return "vellotagger: " + printer + " writes into the " + input +
           ", which the job reads. Set VELLOTAGGER_" + printer + " to another file or printer.\n";
  };
  // `printer` is the value of VELLOTAGGER_LPT1. The cases reach the input through each form of
  // target, a symbolic link, a hard link and standard input; a hard link has no path to follow
  // back to the list.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string printer;
    std::string errors;
    bool fromStandardInput = false;
  } cases[] = {
      {"a file: printer", {"--list", list}, "file:" + list, refusal("LPT1", "list")},
      {"a pdf: printer", {"--list", list}, "pdf:" + list, refusal("LPT1", "list")},
      {"a path written directly", {"--list", list}, list, refusal("LPT1", "list")},
      {"a link to the list",
       {"--list", list},
       "file:" + dir + "/link.prn",
       refusal("LPT1", "list")},
      {"another name of the list", {"--list", list}, "file:" + hardLink, refusal("LPT1", "list")},
      {"the list on standard input",
       {"--list", "csv:-"},
       "file:" + list,
       refusal("LPT1", "list"),
       true},
      {"a dry run", {"--list", list, "--dry-run"}, "file:" + list, refusal("LPT1", "list")},
      {"the message file", {"--print", labels}, "file:" + labels, refusal("LPT1", "message file")},
      {"the message file as a PDF",
       {"--print", labels},
       "pdf:" + labels,
       refusal("LPT1", "message file")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(putBack());
    // The shell sets the limit and is then replaced by the program, which inherits it. "$@" passes
    // the arguments appended below as separate words, whatever characters they hold.
    std::vector<std::string> shell = {"-c", "ulimit -f 1024; exec \"$0\" \"$@\"",
                                      VELLOTAGGER_BINARY};
    shell.insert(shell.end(), c.arguments.begin(), c.arguments.end());
    const int input = c.fromStandardInput ? ::open(list.c_str(), O_RDONLY) : -1;
    BatchProcess program(shell, dir, {{"VELLOTAGGER_LPT1", c.printer}}, std::nullopt, "/bin/sh",
                         nullptr, input);
    if (input >= 0) ::close(input);
    const Outcome result = program.wait();
    // A program stopped by the size limit's signal would give -1 here, since exec leaves no shell
    // to turn the signal into a status.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_TRUE(unchanged()) << "the input was written";
  }
  ASSERT_TRUE(putBack());
  // LPT1 still points at the list, but the job goes to LPT2: only the printer the job uses counts.
  const Outcome other = run(
      {"--list", list, "--printer", "LPT2"},
      {{"VELLOTAGGER_LPT1", "file:" + list}, {"VELLOTAGGER_LPT2", "file:" + dir + "/labels.prn"}});
  EXPECT_EQ(other.exitCode, 0) << other.errors;
  // The other way round: the refusal must name LPT2 and its variable, not the default printer.
  const Outcome second =
      run({"--list", list, "--printer", "LPT2"}, {{"VELLOTAGGER_LPT2", "file:" + list}});
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_EQ(second.errors, refusal("LPT2", "list"));
  EXPECT_TRUE(unchanged()) << "the input was written";
}

TEST_F(BatchRunsWithoutATerminal, AFileNamedLikeAnOptionIsGivenWithItsDirectory) {
  // The first argument "./--print" is the full screen's message file, so it needs a terminal.
  const Outcome result = run({"./--print"});
  // Status 1 and not 2, the status of a wrong command line, shows that the word was taken as a
  // file name and the run got as far as needing a terminal.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors.rfind("vellotagger: ", 0), 0u) << result.errors;
}

TEST_F(BatchRunsWithoutATerminal, ProgressLineOnATerminalIsRemovedAtTheEnd) {
  // A printer that takes a row at a time until the progress line shows makes the run long.
  const std::string fifo = dir + "/slow-printer";
  // One row of nine labels is 9 times 36 characters on five lines and 11 bytes of line ends, 1631
  // bytes; the printer takes the job in portions of that size.
  SlowPrinter printer(fifo, sheetBytes(9, 1, 1).size());
  TmuxSession session(80, 25, {"VELLOTAGGER_LPT1=file:" + fifo});
  // Standard error is the terminal; standard output and input are not.
  session.typeCommand(shellQuote(VELLOTAGGER_BINARY) + " --print " + shellQuote(labels) +
                      " --columns 9 --rows 2000 </dev/null >/dev/null; echo \"[done $?]\"");
  EXPECT_TRUE(session.waitForOutput("\rvellotagger: printed ")) << "a long run shows it";
  // Only after the progress line was seen: at full speed from the start, the run could end before
  // showing one.
  printer.hurry();
  // The typed command shows "[done $?]" on the screen, so "[done 0]" can only be the echo's own
  // output, after a run that succeeded.
  ASSERT_TRUE(session.waitFor("[done 0]", std::chrono::seconds(30)));
  // The shell's line comes after everything the program wrote.
  ASSERT_TRUE(session.waitForOutput("[done 0]"));
  const std::string received = printer.received();
  // Compared inside EXPECT_TRUE so that a failure reports the size received and not both texts of
  // 3262000 bytes.
  EXPECT_TRUE(received == sheetBytes(9, 1, 2000)) << "the sheet whole: " << received.size();
  // Everything written to the terminal, including text erased since; the screen below holds only
  // what is left. The progress line must be in the first and gone from the second.
  const std::string written = session.outputBytes();
  EXPECT_NE(written.find(" of 2000 rows"), std::string::npos);
  for (const std::string& row : session.screen())
    EXPECT_EQ(row.find("vellotagger: printed"), std::string::npos) << "and removes it: " << row;
}

}  // namespace
}  // namespace vt::e2e
