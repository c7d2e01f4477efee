// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/environment.h"

namespace vt {

// The settings files, an INI-style text each:
//
//   # a comment; so is a line beginning with ';'
//   [LPT1]
//   printer = cups:office
//   stock = avery-5160
//   offset = 1.5,-0.8
//   [defaults]
//   columns = 3
//
// Sections and keys are case-insensitive; a value is the rest of the line with the blanks at
// its ends taken off, and one pair of quotes ("..." or '...') around it is taken off too, so
// a value may keep blanks at its ends. A '#' or ';' inside a value is part of it. A later
// line of a key replaces an earlier one, and a later file a lower one.

// One settings file's text, and its name as messages show it (~ for the home folder).
struct SettingsText {
  std::string name;
  std::string text;
};

// A value from a file and where it was written ("~/.config/vellotagger/settings:3").
struct FileSetting {
  std::string value;
  std::string origin;
};

// What the files set, by "SECTION.key" in the spelling the listing shows ("LPT1.printer",
// "defaults.columns"), and the mistakes found in them, each naming file and line.
struct FileSettings {
  std::map<std::string, FileSetting> values;
  std::vector<std::string> problems;
};

// Reads one file over the settings of the files below it. A line with a mistake is passed
// over with its message; the rest of the file counts.
void readSettingsText(const SettingsText& file, FileSettings& settings);

// The full screen's layout at start, from [defaults].
struct ScreenStart {
  int columns = 1;
  int startColumn = 1;
  int rows = 1;
  int printer = 0;  // LPT1
};

// One setting in force and where it came from: a file and line, an environment variable, or
// "default".
struct SettingInForce {
  std::string name;
  std::string value;
  std::string origin;
};

// The settings in force: the environment with what the files give where it sets nothing,
// the screen's start, the listing of --settings and the files' mistakes.
struct Settings {
  Environment environment;
  ScreenStart screenStart;
  // codepage, paper-check, font, align and valign, in force as environment.printers[n]'s
  std::map<std::string, FileSetting> fileValues;
  std::vector<SettingInForce> listing;
  std::vector<std::string> problems;
};

// The files lowest first: /etc/vellotagger/settings, then the user's.
Settings settingsInForce(const Environment& environment, const std::vector<SettingsText>& files);

// The listing of --settings, a line each: "LPT1.printer = cups:office   (VELLOTAGGER_LPT1)".
std::string settingsListing(const Settings& settings);

}  // namespace vt
