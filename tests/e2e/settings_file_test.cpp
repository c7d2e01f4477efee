// SPDX-License-Identifier: MIT
// The settings files as a run finds them: in the home folder (or XDG_CONFIG_HOME) and in the
// system's folder below it, under the environment and the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "e2e/batch_process.h"
#include "e2e/main_screen_places.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

// Runs the program with a home folder and a system folder made under one temporary directory, and
// checks which settings take effect and how mistakes in them are reported. The fixture's run fills
// in the environment that leads the program to these folders, then starts a batch run whose exit
// code, output and printed files the tests compare. The full-screen tests do without the fixture:
// they use the session's own directory as the home folder and read the rows of the screen. In
// both, the settings files must be written before the program starts.
struct SettingsFiles : ::testing::Test {
  SettingsFiles() {
    std::filesystem::create_directories(home() + "/.config/vellotagger");
    std::filesystem::create_directories(directory.path() + "/etc/vellotagger");
  }
  std::string home() const { return directory.path() + "/home"; }
  void writeUserFile(const std::string& text) const {
    test::writeFile(home() + "/.config/vellotagger/settings", text);
  }
  void writeSystemFile(const std::string& text) const {
    test::writeFile(directory.path() + "/etc/vellotagger/settings", text);
  }
  // No printer variable set, unless the test sets one: the files give the printers.
  BatchOutcome run(const std::vector<std::string>& arguments,
                   std::map<std::string, std::string> environment = {}) const {
    // try_emplace leaves a name that the test has already set, so this and the lines below only
    // fill gaps: a test's VELLOTAGGER_LPT2 stays, while printers set in the environment of whoever
    // runs the tests do not get in.
    for (const char* name : {"VELLOTAGGER_LPT1", "VELLOTAGGER_LPT2", "VELLOTAGGER_LPT3"})
      environment.try_emplace(name, UnsetVariable);
    environment.try_emplace("HOME", home());
    // A value inherited from the caller would move the user's file away from the test's home
    // folder.
    environment.try_emplace("XDG_CONFIG_HOME", "");
    environment.try_emplace("VELLOTAGGER_SYSCONFDIR", directory.path() + "/etc");
    return runBatchProcess(arguments, directory.path(), environment);
  }
  std::string file(const std::string& name) const { return directory.path() + "/" + name; }

  TemporaryDirectory directory;
};

TEST_F(SettingsFiles, SettingsListsWhatIsInForceAndWhereEachCameFrom) {
  // Printer and stock of LPT1 come from different files below: the user's file replaces single
  // settings of the system's file, not its whole section.
  writeSystemFile("[LPT1]\nprinter = cups:system\nstock = avery-5160\n[defaults]\nrows = 4\n");
  writeUserFile("# mine\n[LPT1]\nprinter = cups:office\n");
  const BatchOutcome result = run({"--settings"}, {{"VELLOTAGGER_LPT2", "file:/tmp/x"}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  const std::string system = directory.path() + "/etc/vellotagger/settings";
  for (const std::string& line : std::vector<std::string>{
           "LPT1.printer = cups:office   (~/.config/vellotagger/settings:3)\n",
           "LPT1.stock = avery-5160   (" + system + ":3)\n",
           "LPT1.offset =    (default)\n",
           "LPT2.printer = file:/tmp/x   (VELLOTAGGER_LPT2)\n",
           "defaults.rows = 4   (" + system + ":5)\n",
           "defaults.columns = 1   (default)\n",
       })
    EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
}

TEST_F(SettingsFiles, XdgConfigHomeIsWhereTheUsersFileIs) {
  std::filesystem::create_directories(file("xdg/vellotagger"));
  test::writeFile(file("xdg/vellotagger/settings"), "[LPT3]\nstock = avery-l7160\n");
  // A decoy in the usual place: were it read, the stock would be "ignored".
  writeUserFile("[LPT3]\nstock = ignored\n");
  // This folder lies beside the home folder, not in it, so its path is listed in full, without ~.
  const BatchOutcome result = run({"--settings"}, {{"XDG_CONFIG_HOME", file("xdg")}});
  EXPECT_NE(
      result.out.find("LPT3.stock = avery-l7160   (" + file("xdg/vellotagger/settings") + ":2)\n"),
      std::string::npos)
      << result.out;
}

// Lowest first: the system's file, the user's, the environment, the command line.
TEST_F(SettingsFiles, TheJobGoesWhereTheHighestSettingSays) {
  struct Case {
    const char* what;
    std::string system;
    std::string user;
    std::map<std::string, std::string> environment;
    std::vector<std::string> options;
    const char* printedTo;
  };
  // Each source names a file of its own, so the file that appears tells which setting won. The
  // last line of these settings has no newline and must count all the same.
  const Case cases[] = {
      {"system file", "[LPT1]\nprinter = file:" + file("system.txt"), "", {}, {}, "system.txt"},
      {"user file over system file",
       "[LPT1]\nprinter = file:" + file("system.txt"),
       "[LPT1]\nprinter = file:" + file("user.txt"),
       {},
       {},
       "user.txt"},
      {"environment over files",
       "",
       "[LPT1]\nprinter = file:" + file("user.txt"),
       {{"VELLOTAGGER_LPT1", "file:" + file("environment.txt")}},
       {},
       "environment.txt"},
      {"command line over all",
       "",
       "[LPT2]\nprinter = file:" + file("user.txt"),
       {{"VELLOTAGGER_LPT1", "file:" + file("environment.txt")}},
       {"--printer", "file:" + file("option.txt")},
       "option.txt"},
      {"--printer LPT2 takes the file's LPT2",
       "",
       "[LPT1]\nprinter = file:" + file("one.txt") + "\n[LPT2]\nprinter = file:" + file("two.txt"),
       {},
       {"--printer", "LPT2"},
       "two.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are written for every case, even when empty, so that nothing of the case before
    // stays in force.
    writeSystemFile(c.system);
    writeUserFile(c.user);
    std::vector<std::string> arguments = {"--test"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const BatchOutcome result = run(arguments, c.environment);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // The winning file must hold something, and the loop below makes sure that no other target was
    // opened as well: a job sent to two places would fail here.
    EXPECT_NE(test::contents(file(c.printedTo)), "");
    for (const char* other :
         {"system.txt", "user.txt", "environment.txt", "option.txt", "one.txt", "two.txt"}) {
      // The std::string makes this compare the text; two const char pointers would compare
      // addresses.
      if (std::string(other) != c.printedTo) {
        EXPECT_FALSE(std::filesystem::exists(file(other))) << other;
      }
    }
    // The next case must start without any of these files, or its check for absent ones would fail
    // on leftovers. Removing a file that is not there is no error.
    for (const char* other :
         {"system.txt", "user.txt", "environment.txt", "option.txt", "one.txt", "two.txt"})
      std::filesystem::remove(file(other));
  }
}

TEST_F(SettingsFiles, AMistakeIsNamedAndTheRestCounts) {
  writeUserFile("[defaults]\ncolums = 3\n[LPT1]\nprinter = file:" + file("out.txt") + "\n");
  const BatchOutcome result = run({"--test"});
  EXPECT_EQ(result.exitCode, 0);
  // Compared whole, so the mistake is reported once and nothing else is.
  EXPECT_EQ(result.errors,
            "vellotagger: ~/.config/vellotagger/settings:2: 'colums' is not a setting of "
            "[defaults]; allowed: columns, start-column, rows, printer, timeout\n");
  EXPECT_NE(test::contents(file("out.txt")), "");
}

// As a mistyped printer variable: not installed, with the file, the line and the reason.
TEST_F(SettingsFiles, ABadPrinterLineLeavesThatPrinterNotInstalled) {
  writeUserFile("[LPT1]\n\nprinter = lpt1\n");
  const BatchOutcome result = run({"--test"});
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.errors,
            "vellotagger: There are NO printer(s) installed!\n"
            "vellotagger: LPT1: ~/.config/vellotagger/settings:3: printer = 'lpt1': no such "
            "device or file\n");
}

TEST_F(SettingsFiles, APrinterValueOnTheCommandLineIsNamedByItself) {
  // The same target serves twice: with a stock it is refused with exit code 2, without one it
  // prints at the end of the test.
  const std::string text = "file:" + file("text.prn");
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string errors;
  } cases[] = {
      {{"--test", "--printer", "/nonexistent/lp0"},
       4,
       "vellotagger: There are NO printer(s) installed!\n"
       "vellotagger: /nonexistent/lp0: no such device or file\n"},
      {{"--test", "--printer", text, "--stock", "avery-5160"},
       2,
       "vellotagger: " + text +
           " is a file: printer, which takes plain text, not pages. Use pdf:PATH for pages of a "
           "stock, or no stock for the text.\n"},
  };
  // LPT1's own stock does not go with a printer given in its place.
  writeUserFile("[LPT1]\nprinter = file:" + file("lpt1.prn") + "\nstock = avery-5160\n");
  for (const auto& c : cases) {
    // In both cases the third argument is the printer's value, which also is the name the message
    // must use in place of LPT1.
    SCOPED_TRACE(c.arguments[2]);
    const BatchOutcome result = run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.errors, c.errors);
  }
  // Had the stock of LPT1 been carried over, this run would end with 2 as the second case does;
  // exit code 0 and text in the file show that it was not.
  const BatchOutcome text_only = run({"--test", "--printer", text});
  EXPECT_EQ(text_only.exitCode, 0) << text_only.errors;
  EXPECT_NE(test::contents(file("text.prn")), "");
  // LPT1 has a working target of its own in the settings, so this shows that the job did not go
  // there.
  EXPECT_FALSE(std::filesystem::exists(file("lpt1.prn")));
}

// The full screen starts with the layout of [defaults], and shows a mistake on the detail row.
TEST(SettingsFileScreen, TheFullScreenStartsWithTheDefaultsLayout) {
  // The session comes first because its directory is the home folder; the file goes in before
  // startProgram, as the layout is expected on the first screen.
  TmuxSession session(80, 25);
  std::filesystem::create_directories(session.directory() + "/.config/vellotagger");
  test::writeFile(session.directory() + "/.config/vellotagger/settings",
                  "[defaults]\ncolumns = 3\nstart-column = 2\nrows = 12\nprinter = LPT2\n"
                  "colour = red\n");
  session.startProgram();
  EXPECT_TRUE(session.waitForRow(ColumnsRow, "Number of columns: [3]"));
  EXPECT_TRUE(session.waitForRow(ColumnsRow + 1, "Starting column:   [2]"));
  // The bracket is left open here: only the digits at the start of the field are checked.
  EXPECT_TRUE(session.waitForRow(ColumnsRow + 2, "Amount to print:   [12"));
  EXPECT_TRUE(session.waitForRow(PrinterRow, "Assign printer to: [LPT2]"));
  EXPECT_TRUE(session.waitForRow(DetailRow, "~/.config/vellotagger/settings:6: 'colour' is not"));
  quit(session);
}

// As a mistyped printer variable: the printer check's reason on the detail row.
TEST(SettingsFileScreen, ABadPrinterLineIsTheReasonOnTheDetailRow) {
  TmuxSession session(80, 25);
  std::filesystem::create_directories(session.directory() + "/.config/vellotagger");
  test::writeFile(session.directory() + "/.config/vellotagger/settings",
                  "[LPT1]\nprinter = lpt1\n");
  session.startProgram();
  // A print command is what brings up the message that no printer is installed.
  session.sendLiteral("P");
  EXPECT_TRUE(session.waitForRow(MessageRow, "There are NO printer(s) installed!"));
  // Cut at the box's edge.
  EXPECT_TRUE(session.waitForRow(
      DetailRow, "~/.config/vellotagger/settings:2: printer = 'lpt1': no such device o"));
  quit(session);
}

// The starting values without settings, all different from those the file gives in the first of
// these screen tests, which shows that those came from the file.
TEST(SettingsFileScreen, WithoutAFileTheScreenStartsAsAlways) {
  TmuxSession session(80, 25);
  session.startProgram();
  EXPECT_TRUE(session.waitForRow(ColumnsRow, "Number of columns: [1]"));
  EXPECT_TRUE(session.waitForRow(ColumnsRow + 1, "Starting column:   [1]"));
  EXPECT_TRUE(session.waitForRow(ColumnsRow + 2, "Amount to print:   [1"));
  EXPECT_TRUE(session.waitForRow(PrinterRow, "Assign printer to: [LPT1]"));
  quit(session);
}

}  // namespace
}  // namespace vt::e2e
