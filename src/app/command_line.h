// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt {

// The options of a run from a script, as written; nothing is judged here but their spelling.
struct CommandLineOptions {
  bool help = false;
  bool version = false;
  bool test = false;
  std::optional<std::string> printFile;
  std::optional<std::string> columns;
  std::optional<std::string> startColumn;
  std::optional<std::string> rows;
  std::optional<std::string> printer;
  bool stocks = false;  // list the label stocks, filtered by the first operand
  std::optional<std::string> stock;
  std::optional<std::string> startLabel;
  std::optional<std::string> output;
  std::optional<std::string> preview;  // empty for --preview alone
  std::optional<std::string> page;
  std::optional<std::string> dpi;
  std::optional<std::string> font;
  std::optional<std::string> fontSize;
  std::optional<std::string> align;
  std::optional<std::string> valign;
  bool wait = false;
  std::optional<std::string> listFile;
  std::optional<std::string> lines;
  std::optional<std::string> separator;
  bool noHeader = false;
  std::optional<std::string> encoding;
  std::optional<std::string> format;
  std::optional<std::string> address;
  std::optional<std::string> homeCountry;
  bool keepEmptyLines = false;
  bool dryRun = false;
  bool settings = false;  // show the settings in force and where each came from
  bool printers = false;  // list the printers
  std::vector<std::string> operands;

  // The first option getopt_long refused, as written; parsing stops there.
  enum class Fault { None, UnknownOption, AmbiguousOption, MissingValue, UnexpectedValue };
  Fault fault = Fault::None;
  std::string faultyOption;
  std::vector<std::string> possibilities;  // the options an ambiguous one may mean, sorted
};

// Parses the arguments after the program name with getopt_long: long options, -h, and -d or
// -P QUEUE as lp and lpr have them (--printer cups:QUEUE), each
// value as the next argument or after "=", a unique abbreviation accepted, a repeated option
// keeping its last value.
CommandLineOptions parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace vt
