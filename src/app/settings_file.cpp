// SPDX-License-Identifier: MIT
#include "app/settings_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/code_page.h"
#include "core/label_job.h"
#include "core/stall_limit.h"
#include "input/number_entry.h"
#include "input/settings_entry.h"
#include "printing/label_stocks.h"

namespace vt {

namespace {

// The keys taken in [LPT1], [LPT2] and [LPT3], in the order messages list them. A key added here
// passes keyProblem, but has an effect only once resolvePrinter reads it too.
constexpr std::array<std::string_view, 8> PrinterKeys = {
    "printer", "stock", "offset", "codepage", "font", "align", "valign", "paper-check"};
// "printer" is in both lists with different meanings: here it picks LPT1, LPT2 or LPT3 for the
// screen, in a printer's section it says where that printer leads.
constexpr std::array<std::string_view, 5> DefaultsKeys = {"columns", "start-column", "rows",
                                                          "printer", "timeout"};
constexpr std::string_view Sections = "[LPT1], [LPT2], [LPT3], [defaults]";

std::string_view trimmed(std::string_view text) {
  // The carriage return counts as blank so that files with CRLF line ends read the same as others.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerCaseLetter(c);
  return lower;
}

std::string unquoted(std::string_view value) {
  // One matching pair is taken off, after the blanks outside it were trimmed, so quotes keep
  // blanks at a value's ends. The length test leaves a lone quote mark as it is, since it would
  // otherwise match itself.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

std::string quoted(std::string_view text) {
  return "'" + printableText(text) + "'";
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& words) {
  std::string text;
  for (std::string_view word : words) text += (text.empty() ? "" : ", ") + std::string(word);
  return text;
}

// "LPT1" to "LPT3" or "defaults" for a section's name in any letter case; empty for none.
std::string sectionName(std::string_view name) {
  // The length test keeps out longer forms such as LPT1:, whether or not printerNumberOf takes
  // them.
  if (const std::optional<int> printer = printerNumberOf(name); printer && name.size() == 4)
    return std::string(printerNameOf(*printer));
  if (lowered(name) == "defaults") return "defaults";
  return {};
}

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A number of the screen's fields, judged by the screen's rules.
std::string fieldProblem(NumericSetting setting, std::string_view key, int maximum,
                         const std::string& value) {
  // Judged against a fresh job, so a number is checked apart from the file's other settings;
  // whether columns and start-column fit together is decided in resolveDefaults, once both are
  // known.
  const NumericVerdict verdict = checkNumericEntry(setting, value, LabelJob{});
  if (verdict.accepted && value.size() <= NumericEntryWidth) return {};
  return std::string(key) + " takes 1 to " + std::to_string(maximum) + ", not " + quoted(value);
}

// What is wrong with a value; empty when it is taken. Printer values are judged by the
// printer check, as the environment's are, and stocks by the stock table when one prints.
std::string valueProblem(const std::string& section, const std::string& key,
                         const std::string& value) {
  if (section != "defaults") {
    if (key == "offset") {
      const Parsed<PageOffset> offset = parseOffset(value);
      return offset ? std::string() : offset.problem().text;
    }
    // Values keep their letter case, unlike keys and section names, so "paper-check = ON" is
    // refused.
    if (key == "paper-check" && value != "on" && value != "off")
      return "paper-check takes on or off, not " + quoted(value);
    if (key == "align" && value != "left" && value != "center")
      return "align takes left or center, not " + quoted(value);
    if (key == "valign" && value != "top" && value != "middle")
      return "valign takes top or middle, not " + quoted(value);
    return {};
  }
  if (key == "columns")
    return fieldProblem(NumericSetting::ColumnCount, key, IntegerFieldMaximum, value);
  if (key == "start-column")
    return fieldProblem(NumericSetting::StartColumn, key, IntegerFieldMaximum, value);
  if (key == "rows")
    return fieldProblem(NumericSetting::PrintAmount, key, AmountFieldMaximum, value);
  // resolveDefaults uses printerNumberOf's result without testing it and relies on this check
  // having kept other values out.
  if (key == "printer" && !(value.size() == 4 && printerNumberOf(value)))
    return "printer takes LPT1, LPT2 or LPT3, not " + quoted(value);
  if (key == "timeout" && !parseStallSeconds(value))
    return "timeout takes a number of seconds, " + secondsNumber(ShortestStallLimit) + " to " +
           secondsNumber(LongestStallLimit) + ", not " + quoted(value);
  return {};
}

std::string keyProblem(const std::string& section, std::string_view key) {
  const bool printer = section != "defaults";
  if (printer ? isOneOf(PrinterKeys, key) : isOneOf(DefaultsKeys, key)) return {};
  return quoted(key) + " is not a setting of [" + section +
         "]; allowed: " + (printer ? joined(PrinterKeys) : joined(DefaultsKeys));
}

// One line of a file; `section` is the one it is in, empty before the first or in an unknown
// one (whose lines are passed over: its header has had its message).
std::string readLine(std::string_view line, const std::string& origin, std::string& section,
                     bool& inUnknownSection, FileSettings& settings) {
  line = trimmed(line);
  // A comment takes a whole line; a # or ; after a value's equals sign is part of that value.
  if (line.empty() || line.front() == '#' || line.front() == ';') return {};
  if (line.front() == '[') {
    section.clear();
    // Assumed unknown until the name is recognised, so a header without its closing bracket also
    // silences the lines below it: one message for the header, not one for each line.
    inUnknownSection = true;
    // This also stops a lone "[", so the line has at least two characters when the brackets are
    // cut off below.
    if (line.back() != ']') return quoted(line) + " is not a section header; write [NAME]";
    const std::string_view name = trimmed(line.substr(1, line.size() - 2));
    section = sectionName(name);
    inUnknownSection = section.empty();
    if (inUnknownSection)
      return quoted("[" + std::string(name) + "]") +
             " is not a section; allowed: " + std::string(Sections);
    return {};
  }
  if (inUnknownSection) return {};
  // The first equals sign divides the line; later ones belong to the value.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return quoted(line) + " is not a setting; write KEY = VALUE";
  const std::string key = lowered(trimmed(line.substr(0, equals)));
  // Here no header has come yet, as lines under a bad one returned above. Each such line gets its
  // own message.
  if (section.empty())
    return quoted(key) + " comes before any section; sections: " + std::string(Sections);
  if (std::string problem = keyProblem(section, key); !problem.empty()) return problem;
  const std::string value = unquoted(trimmed(line.substr(equals + 1)));
  if (std::string problem = valueProblem(section, key, value); !problem.empty()) return problem;
  // Reached only by a value that passed its checks, so a refused line leaves an earlier good one
  // in force. A repeated setting replaces the earlier one together with its origin; the name reads
  // like "LPT1.stock" or "defaults.rows".
  settings.values[section + "." + key] = {value, origin};
  return {};
}

// The pointer leads into the map, so it is good only while the map keeps that entry.
const FileSetting* find(const std::map<std::string, FileSetting>& values, const std::string& name) {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

// A setting the environment may give, then the files, then the default.
struct Layers {
  Settings& settings;
  const FileSettings& files;

  // The value in force, listed with where it came from: the variable when it is given, else
  // the highest file's line, else the default.
  std::string resolve(const std::string& name, const std::optional<std::string>& variable,
                      std::string_view variableName, const std::string& defaultValue) {
    // Each way out adds one entry to the listing, so a setting must be resolved once, and the
    // order of the calls is the order --settings shows.
    if (variable) {
      settings.listing.push_back({name, *variable, std::string(variableName)});
      return *variable;
    }
    if (const FileSetting* file = find(files.values, name)) {
      settings.listing.push_back({name, file->value, file->origin});
      return file->value;
    }
    settings.listing.push_back({name, defaultValue, "default"});
    return defaultValue;
  }
};

// Turns an empty variable into an absent one, so that it gives way to the files and the default
// instead of overriding them with nothing.
std::optional<std::string> nonEmpty(const std::string& value) {
  return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

void resolvePrinter(Layers& layers, std::size_t at) {
  // This is the copy of the environment inside the settings. The results are written back into it,
  // so a printer's variables hold the value in force whichever layer gave it.
  PrinterVariables& variables = layers.settings.environment.printers[at];
  const std::string section = "LPT" + std::to_string(at + 1);
  const std::string variable = "VELLOTAGGER_" + section;
  // Must be settled before the target is filled in below. The target is passed on without
  // nonEmpty, so one that is set but empty still wins over the files.
  const bool fromFile = !variables.target && find(layers.files.values, section + ".printer");
  const std::string target = layers.resolve(section + ".printer", variables.target, variable, "");
  // With no variable and no line in a file the target stays unset, which is how printerValueText
  // knows to show the default. The label takes its origin from the entry resolve has just added,
  // so no other resolve may come between; it reads like "~/.config/vellotagger/settings:3: printer
  // = 'cups:'".
  if (fromFile) {
    variables.target = target;
    variables.targetLabel = layers.settings.listing.back().origin + ": printer = " + quoted(target);
  }
  variables.stock =
      layers.resolve(section + ".stock", nonEmpty(variables.stock), variable + "_STOCK", "");
  variables.offset =
      layers.resolve(section + ".offset", nonEmpty(variables.offset), variable + "_OFFSET", "");
  variables.codePage = layers.resolve(section + ".codepage", nonEmpty(variables.codePage),
                                      variable + "_CODEPAGE", "cp437");
  variables.font = layers.resolve(section + ".font", nonEmpty(variables.font), variable + "_FONT",
                                  "DejaVu Sans Mono");
  // The listing names the default font, while the environment carries it as empty; a file or
  // variable that names the same font is treated alike.
  if (variables.font == "DejaVu Sans Mono") variables.font.clear();
  variables.align =
      layers.resolve(section + ".align", nonEmpty(variables.align), variable + "_ALIGN", "left");
  variables.valign = layers.resolve(section + ".valign", nonEmpty(variables.valign),
                                    variable + "_VALIGN", "middle");
  variables.paperCheck = layers.resolve(section + ".paper-check", nonEmpty(variables.paperCheck),
                                        variable + "_PAPER_CHECK", "on");
}

// A number of [defaults], checked when it was read: the widest field's rules read it.
int number(const std::string& value) {
  // The value field is taken without looking at the verdict, which holds because fieldProblem
  // refused bad numbers and the defaults are "1".
  return static_cast<int>(checkNumericEntry(NumericSetting::PrintAmount, value, LabelJob{}).value);
}

void resolveDefaults(Layers& layers) {
  Settings& settings = layers.settings;
  ScreenStart& start = settings.screenStart;
  // These four have no environment variable, so nullopt leaves the choice to the files and the
  // default.
  start.columns = number(layers.resolve("defaults.columns", std::nullopt, {}, "1"));
  start.startColumn = number(layers.resolve("defaults.start-column", std::nullopt, {}, "1"));
  start.rows = number(layers.resolve("defaults.rows", std::nullopt, {}, "1"));
  start.printer = *printerNumberOf(layers.resolve("defaults.printer", std::nullopt, {}, "LPT1"));
  // Each number passed its own check, but the two may come from different lines or even different
  // files, so their sum can be judged only now.
  if (!columnsFit(start.columns, start.startColumn)) {
    // The message points at the start-column line, or at the columns line when there is none. One
    // of them must exist, which rests on the defaults 1 and 1 fitting together.
    const FileSetting* where = find(layers.files.values, "defaults.start-column");
    if (!where) where = find(layers.files.values, "defaults.columns");
    settings.problems.push_back(where->origin + ": columns and start-column add up to at most " +
                                std::to_string(MaximumColumnSum) + ", not " +
                                std::to_string(start.columns) + " + " +
                                std::to_string(start.startColumn) + "; the screen starts at 1, 1");
    start.columns = 1;
    start.startColumn = 1;
  }
  const std::optional<std::string> timeout = nonEmpty(settings.environment.timeout.value_or(""));
  const std::string limit = layers.resolve("defaults.timeout", timeout, "VELLOTAGGER_TIMEOUT",
                                           secondsNumber(DefaultStallLimit));
  // Only a file's value is written back. A variable's own text stays as it was, for stallLimitOf
  // to judge and warn about, and with neither given the timeout is left for it to fill with the
  // default.
  if (!timeout && find(layers.files.values, "defaults.timeout"))
    settings.environment.timeout = limit;
}

}  // namespace

void readSettingsText(const SettingsText& file, FileSettings& settings) {
  // The section is local to one file, so a second file starts outside any section and needs its
  // own header.
  std::string section;
  bool inUnknownSection = false;
  std::string_view text = file.text;
  for (int lineNumber = 1; !text.empty(); ++lineNumber) {
    // Without a newline find gives npos, and the minimum makes the rest of the text the last line.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string origin = file.name + ":" + std::to_string(lineNumber);
    const std::string problem =
        readLine(text.substr(0, end), origin, section, inUnknownSection, settings);
    if (!problem.empty()) settings.problems.push_back(origin + ": " + problem);
    // Steps over the newline too, but not past the end: for "a\nb" it removes 2 characters, then 1
    // and not 2, and the loop ends.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

Settings settingsInForce(const Environment& environment, const std::vector<SettingsText>& files) {
  FileSettings read;
  // A later file's values replace an earlier one's, so the order of the list is the precedence;
  // readSettings puts the system's file before the user's.
  for (const SettingsText& file : files) readSettingsText(file, read);
  Settings settings;
  settings.environment = environment;
  settings.problems = read.problems;
  Layers layers{settings, read};
  for (std::size_t at = 0; at < settings.environment.printers.size(); ++at)
    resolvePrinter(layers, at);
  resolveDefaults(layers);
  // Moved out only after both resolve steps, which look values up in this map through the layers.
  settings.fileValues = std::move(read.values);
  return settings;
}

std::string settingsListing(const Settings& settings) {
  std::string text;
  // A line reads like "LPT1.align = left   (default)"; the brackets hold the variable's name, the
  // file and line, or the word default.
  for (const SettingInForce& setting : settings.listing)
    text += setting.name + " = " + printableText(setting.value) + "   (" + setting.origin + ")\n";
  return text;
}

}  // namespace vt
