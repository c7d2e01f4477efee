// SPDX-License-Identifier: MIT
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vt {
namespace {

// Checks how settings files and the environment are merged into the settings in force, and what is
// reported about lines that cannot be used. Each test hands texts with their paths to
// settingsInForce, so no file is read from disk, and inspects the result: the listing with its
// origins, the problems, the screen's starting values and the printer values in the environment.
// Files are given lowest priority first, and the environment goes over them. The last test checks
// the listing as printed text.
constexpr const char* User = "~/.config/vellotagger/settings";
constexpr const char* System = "/etc/vellotagger/settings";

// The value and the origin of one setting in force, as --settings lists it.
std::pair<std::string, std::string> inForce(const Settings& settings, const std::string& name) {
  // Names are compared exactly, in the spelling of the listing: a section written [lpt2] is found
  // under LPT2.
  for (const SettingInForce& setting : settings.listing)
    if (setting.name == name) return {setting.value, setting.origin};
  // A name missing from the listing gives a pair that no expectation uses, so the test fails with
  // a readable difference.
  return {"?", "not listed"};
}

// expected names just the settings a case is about, while problems must be the complete list in
// its order.
struct FileCase {
  const char* what;
  std::string text;
  // Settings in force: name, value, origin.
  std::vector<std::vector<std::string>> expected;
  std::vector<std::string> problems;
};

const FileCase FileCases[] = {
    {"sections, values, comments, blanks and letter case",
     "# my printers\n"
     "\n"
     "[LPT1]\n"
     "printer = cups:office\n"
     "  Stock=avery-5160  \n"
     "; shifted a little\n"
     "OFFSET = 1.5,-0.8\n"
     "[lpt2]\n"
     "printer=/dev/usb/lp0\n"
     "codepage = cp850\n"
     "font = DejaVu Sans Mono\n"
     "paper-check = off\n"
     "[ Defaults ]\n"
     "columns = 3\n"
     "start-column = 2\n"
     "rows = 12\n"
     "printer = lpt2\n"
     "timeout = 2.5\n",
     {{"LPT1.printer", "cups:office", std::string(User) + ":4"},
      {"LPT1.stock", "avery-5160", std::string(User) + ":5"},
      {"LPT1.offset", "1.5,-0.8", std::string(User) + ":7"},
      {"LPT2.printer", "/dev/usb/lp0", std::string(User) + ":9"},
      {"LPT2.codepage", "cp850", std::string(User) + ":10"},
      {"LPT2.font", "DejaVu Sans Mono", std::string(User) + ":11"},
      {"LPT2.paper-check", "off", std::string(User) + ":12"},
      {"LPT3.printer", "", "default"},
      {"LPT3.codepage", "cp437", "default"},
      {"defaults.columns", "3", std::string(User) + ":14"},
      {"defaults.start-column", "2", std::string(User) + ":15"},
      {"defaults.rows", "12", std::string(User) + ":16"},
      {"defaults.printer", "lpt2", std::string(User) + ":17"},
      {"defaults.timeout", "2.5", std::string(User) + ":18"}},
     {}},
    {"quotes keep blanks and a # inside a value is the value's",
     "[LPT1]\nprinter = \" pdf:/tmp/a b.pdf \"\nstock = 'custom:#5'\nfont = \"x'\n",
     {{"LPT1.printer", " pdf:/tmp/a b.pdf ", std::string(User) + ":2"},
      {"LPT1.stock", "custom:#5", std::string(User) + ":3"},
      {"LPT1.font", "\"x'", std::string(User) + ":4"}},
     {}},
    {"the font and where lines stand, by key, or their defaults",
     "[LPT1]\nfont = Liberation Serif Bold\nalign = center\nvalign = top\n[LPT2]\nalign = right\n"
     "valign = bottom\n",
     {{"LPT1.font", "Liberation Serif Bold", std::string(User) + ":2"},
      {"LPT1.align", "center", std::string(User) + ":3"},
      {"LPT1.valign", "top", std::string(User) + ":4"},
      {"LPT2.font", "DejaVu Sans Mono", "default"},
      {"LPT2.align", "left", "default"},
      {"LPT2.valign", "middle", "default"}},
     {std::string(User) + ":6: align takes left or center, not 'right'",
      std::string(User) + ":7: valign takes top or middle, not 'bottom'"}},
    {"a later line of a key replaces an earlier one; an empty printer is none",
     "[LPT1]\nprinter = cups:a\nprinter = \n",
     {{"LPT1.printer", "", std::string(User) + ":3"}},
     {}},
    {"mistakes name the line and what is allowed, and the rest counts",
     "columns = 2\n"
     "[defaults]\n"
     "colums = 3\n"
     "rows = 0\n"
     "printer = LPT4\n"
     "timeout = soon\n"
     "just words\n"
     "[LPT4]\n"
     "printer = cups:lost\n"
     "[LPT1\n"
     "stock = lost-too\n"
     "[LPT2]\n"
     "offset = 1.5\n"
     "paper-check = maybe\n"
     "colour = red\n"
     "stock = avery-l7160\n",
     {{"defaults.columns", "1", "default"},
      {"defaults.rows", "1", "default"},
      {"defaults.printer", "LPT1", "default"},
      {"defaults.timeout", "10", "default"},
      {"LPT1.stock", "", "default"},
      {"LPT2.offset", "", "default"},
      {"LPT2.paper-check", "on", "default"},
      {"LPT2.stock", "avery-l7160", std::string(User) + ":16"}},
     {std::string(User) +
          ":1: 'columns' comes before any section; sections: [LPT1], [LPT2], [LPT3], [defaults]",
      std::string(User) +
          ":3: 'colums' is not a setting of [defaults]; allowed: columns, start-column, rows, "
          "printer, timeout",
      std::string(User) + ":4: rows takes 1 to 99999, not '0'",
      std::string(User) + ":5: printer takes LPT1, LPT2 or LPT3, not 'LPT4'",
      std::string(User) + ":6: timeout takes a number of seconds, 0.1 to 3600, not 'soon'",
      std::string(User) + ":7: 'just words' is not a setting; write KEY = VALUE",
      std::string(User) +
          ":8: '[LPT4]' is not a section; allowed: [LPT1], [LPT2], [LPT3], [defaults]",
      std::string(User) + ":10: '[LPT1' is not a section header; write [NAME]",
      std::string(User) +
          ":13: offset '1.5': give x,y in mm, or each with in or pt, as in 1.5,-0.8 or 0.05in,0in",
      std::string(User) + ":14: paper-check takes on or off, not 'maybe'",
      std::string(User) +
          ":15: 'colour' is not a setting of [LPT2]; allowed: printer, stock, offset, codepage, "
          "font, align, valign, paper-check"}},
    {"columns and start-column that do not fit together leave the screen's start",
     "[defaults]\ncolumns = 6\nstart-column = 5\n",
     {{"defaults.columns", "6", std::string(User) + ":2"}},
     {std::string(User) +
      ":3: columns and start-column add up to at most 10, not 6 + 5; the screen starts at 1, 1"}},
    {"a carriage return at a line's end is no part of its value",
     "[LPT3]\r\nstock = avery-5160\r\n",
     {{"LPT3.stock", "avery-5160", std::string(User) + ":2"}},
     {}},
};

TEST(SettingsFile, ATableOfFiles) {
  for (const FileCase& file : FileCases) {
    SCOPED_TRACE(file.what);
    // The empty environment keeps variables out of the result, so an origin can only be the file
    // or the default.
    const Settings settings = settingsInForce(Environment{}, {{User, file.text}});
    for (const std::vector<std::string>& expected : file.expected)
      EXPECT_EQ(inForce(settings, expected[0]), std::make_pair(expected[1], expected[2]))
          << expected[0];
    // Comparing the whole list makes an unexpected problem fail too; the cases with an empty list
    // assert that their file raises none.
    EXPECT_EQ(settings.problems, file.problems);
  }
}

TEST(SettingsFile, TheDefaultsSectionIsTheScreensStart) {
  // Without a file the screen starts at one column, column 1, one row and the first printer.
  const Settings none = settingsInForce(Environment{}, {});
  EXPECT_EQ(none.screenStart.columns, 1);
  EXPECT_EQ(none.screenStart.startColumn, 1);
  EXPECT_EQ(none.screenStart.rows, 1);
  EXPECT_EQ(none.screenStart.printer, 0);
  const Settings set = settingsInForce(
      Environment{}, {{User, "[defaults]\ncolumns=3\nstart-column=4\nrows=$10\nprinter=LPT3\n"}});
  // 3 + 4 = 7 is within the limit of 10, so both values reach the screen.
  EXPECT_EQ(set.screenStart.columns, 3);
  EXPECT_EQ(set.screenStart.startColumn, 4);
  // Rows may be written in hexadecimal with a leading $, as on the screen: $10 is 16.
  EXPECT_EQ(set.screenStart.rows, 16);
  // The name becomes a number counted from zero, so LPT3 is 2.
  EXPECT_EQ(set.screenStart.printer, 2);
  const Settings unfit =
      settingsInForce(Environment{}, {{User, "[defaults]\ncolumns=6\nstart-column=5\n"}});
  // 6 + 5 = 11 does not fit, and both fall back to 1: keeping the 6 alone would start the screen
  // with half of a refused pair.
  EXPECT_EQ(unfit.screenStart.columns, 1);
  EXPECT_EQ(unfit.screenStart.startColumn, 1);
}

// Lowest first: the system's file, the user's, the environment; the command line is applied
// to the job after them (BatchOptions' tests).
TEST(SettingsFile, TheUsersFileOverTheSystemsAndTheEnvironmentOverBoth) {
  // Files are merged key by key, not section by section: the user's [LPT1] replaces the printer,
  // and the stock from the system's [LPT1] stays in force.
  const std::vector<SettingsText> files = {
      {System,
       "[LPT1]\nprinter = cups:system\nstock = avery-5160\n[LPT2]\nprinter = file:/x\n"
       "codepage = cp852\n"
       "[defaults]\ntimeout = 30\nrows = 2\n"},
      {User, "[LPT1]\nprinter = cups:mine\n[defaults]\nrows = 3\n"},
  };
  Environment environment;
  const Settings fromFiles = settingsInForce(environment, files);
  EXPECT_EQ(fromFiles.environment.printers[0].target, "cups:mine");
  // The label quotes the file, line and text that set the target, so a message about the printer
  // can point to its source.
  EXPECT_EQ(fromFiles.environment.printers[0].targetLabel,
            std::string(User) + ":2: printer = 'cups:mine'");
  EXPECT_EQ(fromFiles.environment.printers[0].stock, "avery-5160");
  EXPECT_EQ(fromFiles.environment.printers[1].target, "file:/x");
  // No source sets LPT3, which leaves the target without a value; this differs from the empty
  // target set further down.
  EXPECT_EQ(fromFiles.environment.printers[2].target, std::nullopt);
  EXPECT_EQ(fromFiles.environment.printers[1].codePage, "cp852");
  EXPECT_EQ(fromFiles.environment.printers[0].codePage, "cp437");
  // The timeout is kept as text here, the way an environment variable would supply it.
  EXPECT_EQ(fromFiles.environment.timeout, "30");
  EXPECT_EQ(fromFiles.screenStart.rows, 3);
  EXPECT_EQ(inForce(fromFiles, "LPT1.stock"),
            std::make_pair(std::string("avery-5160"), std::string(System) + ":3"));

  // The three values are target, stock and offset in that order, as the origins checked below
  // confirm.
  environment.printers[0] = {"cups:env", "avery-l7160", "1,1"};
  environment.printers[1].target = "";  // set, empty: no printer, whatever the files say
  environment.printers[1].codePage = "utf-8";
  environment.timeout = "5";
  const Settings overridden = settingsInForce(environment, files);
  EXPECT_EQ(overridden.environment.printers[0].target, "cups:env");
  // The file's label has to go with the file's target; left in place it would blame a settings
  // line for a printer that the environment chose.
  EXPECT_EQ(overridden.environment.printers[0].targetLabel, std::nullopt);
  EXPECT_EQ(overridden.environment.printers[0].stock, "avery-l7160");
  // An empty string counts as set and so beats file:/x from the system's file. Treating it like a
  // missing value would bring that printer back.
  EXPECT_EQ(overridden.environment.printers[1].target, "");
  EXPECT_EQ(overridden.environment.timeout, "5");
  // For a value from the environment the origin is the variable's name, with no path or line.
  EXPECT_EQ(inForce(overridden, "LPT1.printer"),
            std::make_pair(std::string("cups:env"), std::string("VELLOTAGGER_LPT1")));
  EXPECT_EQ(inForce(overridden, "LPT1.stock"),
            std::make_pair(std::string("avery-l7160"), std::string("VELLOTAGGER_LPT1_STOCK")));
  EXPECT_EQ(inForce(overridden, "LPT1.offset"),
            std::make_pair(std::string("1,1"), std::string("VELLOTAGGER_LPT1_OFFSET")));
  EXPECT_EQ(overridden.environment.printers[1].codePage, "utf-8");
  EXPECT_EQ(inForce(overridden, "LPT2.codepage"),
            std::make_pair(std::string("utf-8"), std::string("VELLOTAGGER_LPT2_CODEPAGE")));
  EXPECT_EQ(inForce(overridden, "defaults.timeout"),
            std::make_pair(std::string("5"), std::string("VELLOTAGGER_TIMEOUT")));
}

TEST(SettingsFile, TheListingHasALineForEachSettingAndItsOrigin) {
  const Settings settings =
      settingsInForce(Environment{}, {{User, "[LPT1]\n\nprinter = cups:office\n"}});
  const std::string listing = settingsListing(settings);
  // Matching from the start fixes the order and the layout: name, value, three blanks, origin in
  // brackets. An empty value leaves four blanks after the equals sign, the one that follows it and
  // the three before the origin.
  EXPECT_TRUE(listing.starts_with("LPT1.printer = cups:office   (" + std::string(User) +
                                  ":3)\nLPT1.stock =    (default)\n"))
      << listing;
  // The line break at both ends makes the match cover a whole line, so a longer name ending in the
  // same words would not pass.
  EXPECT_NE(listing.find("\ndefaults.columns = 1   (default)\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\ndefaults.timeout = 10   (default)\n"), std::string::npos) << listing;
  // A control byte written in a file does not reach the terminal.
  const Settings control = settingsInForce(Environment{}, {{User, "[LPT2]\nstock = a\033[2Jb\n"}});
  // Just the escape byte turns into a question mark; the printable rest of the sequence, [2J,
  // stays visible, so the user can still see what the file holds.
  EXPECT_NE(settingsListing(control).find("LPT2.stock = a?[2Jb   ("), std::string::npos);
}

}  // namespace
}  // namespace vt
