#include "app/command_line.h"

#include <getopt.h>

#include <cstddef>
#include <string>

namespace vt {

namespace {

enum OptionKey { Help = 1, Version, Print, Test, Columns, StartColumn, Rows, Printer };

constexpr option LongOptions[] = {
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {"print", required_argument, nullptr, Print},
    {"test", no_argument, nullptr, Test},
    {"columns", required_argument, nullptr, Columns},
    {"start-column", required_argument, nullptr, StartColumn},
    {"rows", required_argument, nullptr, Rows},
    {"printer", required_argument, nullptr, Printer},
    {nullptr, 0, nullptr, 0},
};

const char* optionName(int key) {
  for (const option& entry : LongOptions)
    if (entry.val == key) return entry.name;
  return "";
}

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
  }
}

// After '?' optopt is 0 for an unknown long option, the key of a known one given a value it
// does not take, or the letter of a short option; after ':' the key missing its value.
void noteFault(CommandLineOptions& options, int key, const char* lastWord) {
  using Fault = CommandLineOptions::Fault;
  const bool known = optopt >= Help && optopt <= Printer;
  if (key == ':')
    options.fault = Fault::MissingValue;
  else
    options.fault = known ? Fault::UnexpectedValue : Fault::UnknownOption;
  if (known)
    options.faultyOption = std::string("--") + optionName(optopt);
  else if (optopt != 0)
    options.faultyOption = std::string("-") + static_cast<char>(optopt);
  else
    options.faultyOption = lastWord;
}

}  // namespace

CommandLineOptions parseCommandLine(const std::vector<std::string>& arguments) {
  // getopt_long reorders argv, so it works on copies; the strings outlive the parse.
  std::vector<std::string> words{"vellotagger"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  CommandLineOptions options;
  opterr = 0;  // the caller words every message itself
  optind = 0;  // a fresh scan, also after an earlier parse
  // The leading ":" tells a missing value from an unknown option.
  for (int key; (key = getopt_long(argc, argv.data(), ":", LongOptions, nullptr)) != -1;) {
    if (key == '?' || key == ':') {
      noteFault(options, key, argv[static_cast<std::size_t>(optind - 1)]);
      return options;
    }
    store(options, key, optarg);
  }
  for (int at = optind; at < argc; ++at)
    options.operands.emplace_back(argv[static_cast<std::size_t>(at)]);
  return options;
}

}  // namespace vt
