// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

namespace {

// Reads the command line with getopt_long into CommandLineOptions, without judging the values. An
// OptionKey ties the parts together: LongOptions gives each long name its key, getopt_long returns
// that key, and store puts the value into the matching field. The keys start at 1 because 0 means
// no option in optopt, and they stay below the codes of ':' and '?' and of the short letters,
// which come back from the same call. The first fault ends the parse and goes to noteFault, which
// works out its kind and the name to report. The scan uses getopt's global variables, so two
// parses must not run at once.
enum OptionKey {
  Help = 1,
  Version,
  Print,
  Test,
  Columns,
  StartColumn,
  Rows,
  Printer,
  Stocks,
  Stock,
  StartLabel,
  Output,
  Preview,
  Page,
  Dpi,
  Wait,
  List,
  Lines,
  Separator,
  NoHeader,
  Encoding,
  Format,
  Address,
  HomeCountry,
  KeepEmptyLines,
  DryRun,
  Settings,
  Printers,
  Font,
  FontSize,
  Align,
  Valign,
  // noteFault takes Help to LastOption as the range of known keys, so a key added at the end has
  // to become LastOption too. Valign is 32 now, and the keys must stay below 58, the code of ':'.
  LastOption = Valign,
};

// The null in the third column makes getopt_long return the key in the fourth. An
// optional_argument is taken only from the same word, as in --preview=sixel; in "--preview sixel"
// the second word is an operand. The row of zeros ends the table for getopt_long and must stay
// last.
constexpr option LongOptions[] = {
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {"print", required_argument, nullptr, Print},
    {"test", no_argument, nullptr, Test},
    {"columns", required_argument, nullptr, Columns},
    {"start-column", required_argument, nullptr, StartColumn},
    {"rows", required_argument, nullptr, Rows},
    {"printer", required_argument, nullptr, Printer},
    {"stocks", no_argument, nullptr, Stocks},
    {"stock", required_argument, nullptr, Stock},
    {"start-label", required_argument, nullptr, StartLabel},
    {"output", required_argument, nullptr, Output},
    {"preview", optional_argument, nullptr, Preview},
    {"page", required_argument, nullptr, Page},
    {"dpi", required_argument, nullptr, Dpi},
    {"wait", no_argument, nullptr, Wait},
    {"list", required_argument, nullptr, List},
    {"lines", required_argument, nullptr, Lines},
    {"separator", required_argument, nullptr, Separator},
    {"no-header", no_argument, nullptr, NoHeader},
    {"encoding", required_argument, nullptr, Encoding},
    {"format", required_argument, nullptr, Format},
    {"address", required_argument, nullptr, Address},
    {"home-country", required_argument, nullptr, HomeCountry},
    {"keep-empty-lines", no_argument, nullptr, KeepEmptyLines},
    {"dry-run", no_argument, nullptr, DryRun},
    {"settings", no_argument, nullptr, Settings},
    {"printers", no_argument, nullptr, Printers},
    {"font", required_argument, nullptr, Font},
    {"font-size", required_argument, nullptr, FontSize},
    {"align", required_argument, nullptr, Align},
    {"valign", required_argument, nullptr, Valign},
    {nullptr, 0, nullptr, 0},
};

// The key must not be 0: that would find the closing row, whose name is null.
const char* optionName(int key) {
  for (const option& entry : LongOptions)
    if (entry.val == key) return entry.name;
  return "";
}

// The value is null for an option that takes none. Those with a required value always have one
// here, since getopt_long reports a missing one as ':' and it never gets this far. Assigning anew
// is what lets the last of several repeats win.
void store(CommandLineOptions& options, int key, const char* value) {
  switch (key) {
    case Help:
      options.help = true;
      break;
    case Version:
      options.version = true;
      break;
    case Test:
      options.test = true;
      break;
    case Print:
      options.printFile = value;
      break;
    case Columns:
      options.columns = value;
      break;
    case StartColumn:
      options.startColumn = value;
      break;
    case Rows:
      options.rows = value;
      break;
    case Printer:
      options.printer = value;
      break;
    case Stocks:
      options.stocks = true;
      break;
    case Stock:
      options.stock = value;
      break;
    case StartLabel:
      options.startLabel = value;
      break;
    case Output:
      options.output = value;
      break;
    case Preview:
      // A std::string must not be made from null, and an empty value still shows that --preview
      // was given.
      options.preview = value ? value : "";
      break;
    case Page:
      options.page = value;
      break;
    case Dpi:
      options.dpi = value;
      break;
    case Wait:
      options.wait = true;
      break;
    case List:
      options.listFile = value;
      break;
    case Lines:
      options.lines = value;
      break;
    case Separator:
      options.separator = value;
      break;
    case NoHeader:
      options.noHeader = true;
      break;
    case Encoding:
      options.encoding = value;
      break;
    case Format:
      options.format = value;
      break;
    case Address:
      options.address = value;
      break;
    case HomeCountry:
      options.homeCountry = value;
      break;
    case KeepEmptyLines:
      options.keepEmptyLines = true;
      break;
    case DryRun:
      options.dryRun = true;
      break;
    case Settings:
      options.settings = true;
      break;
    case Printers:
      options.printers = true;
      break;
    case Font:
      options.font = value;
      break;
    case FontSize:
      options.fontSize = value;
      break;
    case Align:
      options.align = value;
      break;
    case Valign:
      options.valign = value;
      break;
    case 'h':
      options.help = true;
      break;
    case 'd':
    case 'P':
      // Shares its field with --printer, so the last of -d, -P and --printer wins. "-d office" is
      // stored as "cups:office".
      options.printer = std::string("cups:") + value;
      break;
  }
}

// The long options a word abbreviates ("--st" or "--st=2"), sorted; none when it names one
// whole.
std::vector<std::string> abbreviated(std::string_view word) {
  if (!word.starts_with("--")) return {};
  // For "--st=2" the sign is at 4, which leaves the 2 characters "st". Without a sign find gives
  // npos, and npos less 2 is still longer than any word, so substr takes the rest.
  const std::string_view name = word.substr(2, word.find('=') - 2);
  // An empty name, as in "--" or "--=2", would be the beginning of every option.
  if (name.empty()) return {};
  std::vector<std::string> matches;
  for (const option& entry : LongOptions) {
    // The closing row has a null name, which must not reach the comparisons below.
    if (!entry.name) break;
    // A whole name is no abbreviation even when a longer one begins with it, as "stock" does
    // "stocks".
    if (name == entry.name) return {};
    if (std::string_view(entry.name).starts_with(name))
      matches.push_back("--" + std::string(entry.name));
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

// After '?' optopt is 0 for an unknown long option, the key of a known one given a value it
// does not take, or the letter of a short option; after ':' the key missing its value.
void noteFault(CommandLineOptions& options, int key, const char* lastWord) {
  using Fault = CommandLineOptions::Fault;
  // Tells the key of a long option, 1 to 32, from the code of a short letter, such as 100 for 'd',
  // and from 0.
  const bool known = optopt >= Help && optopt <= LastOption;
  if (key == ':')
    options.fault = Fault::MissingValue;
  else
    options.fault = known ? Fault::UnexpectedValue : Fault::UnknownOption;
  // The name comes from the table, so a shortened "--col" without its value is reported as
  // "--columns".
  if (known)
    options.faultyOption = std::string("--") + optionName(optopt);
  else if (optopt != 0)
    options.faultyOption = std::string("-") + static_cast<char>(optopt);
  else
    options.faultyOption = lastWord;
  // getopt_long reports an abbreviation of several options as unknown.
  if (options.fault != Fault::UnknownOption || optopt != 0) return;
  options.possibilities = abbreviated(lastWord);
  // With fewer than two matches the word is not ambiguous, so the fault stays UnknownOption and no
  // possibilities are offered.
  if (options.possibilities.size() < 2) return options.possibilities.clear();
  options.fault = Fault::AmbiguousOption;
  // The value is cut off, so "--st=2" is reported as "--st", with --start-column, --start-label,
  // --stock and --stocks as its possibilities.
  options.faultyOption = std::string(lastWord).substr(0, std::string_view(lastWord).find('='));
}

}  // namespace

CommandLineOptions parseCommandLine(const std::vector<std::string>& arguments) {
  // getopt_long reorders argv, so it works on copies; the strings outlive the parse.
  std::vector<std::string> words{"vellotagger"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken only after words has its final size, because growing the vector would
  // move the strings and leave the pointers dangling.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  CommandLineOptions options;
  opterr = 0;  // the caller words every message itself
  optind = 0;  // a fresh scan, also after an earlier parse
  // The leading ":" tells a missing value from an unknown option.
  for (int key; (key = getopt_long(argc, argv.data(), ":hd:P:", LongOptions, nullptr)) != -1;) {
    if (key == '?' || key == ':') {
      // For a long option optind has already moved past the refused word, so that word is the one
      // before it. noteFault uses the word only when optopt is 0, which no short option causes.
      noteFault(options, key, argv[static_cast<std::size_t>(optind - 1)]);
      // The options read before the fault are kept, but operands stays empty.
      return options;
    }
    // optarg points into words, which ends with this function; store copies the text into the
    // options' own strings.
    store(options, key, optarg);
  }
  // getopt_long has moved the operands behind the options by now, so they are what is left from
  // optind on, in the order they were given.
  for (int at = optind; at < argc; ++at)
    options.operands.emplace_back(argv[static_cast<std::size_t>(at)]);
  return options;
}

}  // namespace vt
