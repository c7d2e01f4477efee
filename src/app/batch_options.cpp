// SPDX-License-Identifier: MIT
#include "app/batch_options.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "app/batch_pages.h"
#include "app/program.h"
#include "core/code_page.h"
#include "core/version.h"
#include "files/address_formats.h"
#include "files/address_list.h"
#include "input/number_entry.h"
#include "input/settings_entry.h"

namespace vt {

namespace {

using Fault = CommandLineOptions::Fault;

// Messages put a user's value between quotes through here. The value passes printableText first,
// and a quote inside it is not escaped by this function.
std::string quoted(std::string_view text) {
  return "'" + printableText(text) + "'";
}

// Starts from a new BatchRequest, so settings already gathered by the caller are dropped and
// action stays at ShowHelp. Whoever receives a request must therefore look at refusal before
// action, or a refused command looks like a request for help.
BatchRequest refused(std::string reason, bool suggestHelp = false) {
  BatchRequest request;
  request.refusal = std::move(reason);
  request.suggestHelp = suggestHelp;
  return request;
}

// Called when fault is not None. Any fault without its own case gets the text for an unrecognized
// option, so a new kind of fault needs a case here to be told apart.
std::string faultText(const CommandLineOptions& options) {
  const std::string option = quoted(options.faultyOption);
  switch (options.fault) {
    case Fault::MissingValue:
      return "option " + option + " needs a value";
    case Fault::UnexpectedValue:
      return "option " + option + " takes no value";
    case Fault::AmbiguousOption: {
      std::string text = "option " + option + " is ambiguous; possibilities:";
      // Possibilities are appended as they stand, without quotes and each after a space: for
      // --page and --preview the text ends in "possibilities: --page --preview".
      for (const std::string& possibility : options.possibilities) text += " " + possibility;
      return text;
    }
    default:
      return "unrecognized option " + option;
  }
}

// The commands of a run from a script, told apart by the options they take.
enum Command : unsigned { PrintCommand = 1, TestCommand = 2, ListCommand = 4, StocksCommand = 8 };

// An option of printing, whether it was given, and the commands that take it.
struct OptionUse {
  std::string_view name;
  bool given;
  // Command bits joined by "or". A command takes the option when its own bit is set, so an option
  // for --print and --list holds 1 | 4 = 5.
  unsigned takenBy;
};

// Which command takes which option. The test label stands alone in the first label position,
// so it takes no layout; a list prints one label per record, so it takes no rows; --stocks
// prints nothing and takes none.
std::array<OptionUse, 27> optionUses(const CommandLineOptions& o) {
  // Printing is 1 | 2 | 4 = 7 and Sheets is 1 | 4 = 5. The StocksCommand bit, 8, is in no row
  // below, which is how --stocks comes to refuse the whole table.
  constexpr unsigned Printing = PrintCommand | TestCommand | ListCommand;
  constexpr unsigned Sheets = PrintCommand | ListCommand;
  // The order of the rows decides which option a message names when several do not fit, as the
  // search stops at the first. An option of printing without a row here is not refused by
  // untakenOption or listingRequest. The array's size has to grow with the rows: with too few, the
  // rest are empty entries that are never given.
  return {{
      {"--print", o.printFile.has_value(), PrintCommand},
      {"--test", o.test, TestCommand},
      {"--list", o.listFile.has_value(), ListCommand},
      {"--columns", o.columns.has_value(), Sheets},
      {"--start-column", o.startColumn.has_value(), Sheets},
      {"--rows", o.rows.has_value(), PrintCommand},
      {"--printer", o.printer.has_value(), Printing},
      {"--stock", o.stock.has_value(), Printing},
      {"--start-label", o.startLabel.has_value(), Sheets},
      {"--output", o.output.has_value(), Printing},
      {"--preview", o.preview.has_value(), Printing},
      {"--page", o.page.has_value(), Printing},
      {"--dpi", o.dpi.has_value(), Printing},
      {"--wait", o.wait, Printing},
      {"--lines", o.lines.has_value(), ListCommand},
      {"--separator", o.separator.has_value(), ListCommand},
      {"--no-header", o.noHeader, ListCommand},
      {"--encoding", o.encoding.has_value(), ListCommand},
      {"--format", o.format.has_value(), ListCommand},
      {"--address", o.address.has_value(), ListCommand},
      {"--home-country", o.homeCountry.has_value(), ListCommand},
      {"--keep-empty-lines", o.keepEmptyLines, ListCommand},
      {"--dry-run", o.dryRun, Sheets},
      {"--font", o.font.has_value(), Printing},
      {"--font-size", o.fontSize.has_value(), Printing},
      {"--align", o.align.has_value(), Printing},
      {"--valign", o.valign.has_value(), Printing},
  }};
}

// Words the refusal for an option already found not to fit. The tests run from the special to the
// general: --lines with --test is told that it goes with --list, while --rows with --test falls
// through to "--rows does not apply to --test".
std::string notTaken(unsigned command, const OptionUse& option) {
  const std::string name(option.name);
  if (command == StocksCommand)
    return "--stocks lists the label stocks and takes no option of printing";
  if (option.takenBy == ListCommand) return name + " goes with --list";
  // Of the table's options, --print and --test are refused beside --list before this is reached,
  // which leaves --rows, and the reason given is worded for it. Another option barred from --list
  // would get the same reason.
  if (command == ListCommand)
    return name + " does not apply to --list: it prints one label per record";
  return name + " does not apply to " + (command == TestCommand ? "--test" : "--print");
}

// Why the command does not take the first option given that it does not take; empty when it
// takes them all.
std::string untakenOption(const CommandLineOptions& options, unsigned command) {
  // For --list (4), --columns holds 5 and 5 & 4 is 4, so it passes; --rows holds 1 and 1 & 4 is 0,
  // so it is refused if given. The command's own option has the command's bit and always passes.
  for (const OptionUse& option : optionUses(options))
    if (option.given && (option.takenBy & command) == 0) return notTaken(command, option);
  return {};
}

// The print command asked for, or 0 for none.
unsigned commandOf(const CommandLineOptions& options) {
  // The order matters only when two commands are given, and formProblem refuses such pairs before
  // it asks.
  if (options.listFile) return ListCommand;
  if (options.printFile) return PrintCommand;
  return options.test ? unsigned{TestCommand} : 0;
}

// Why the options do not form one of the print commands; empty when they do.
std::string formProblem(const CommandLineOptions& options) {
  // The pairs come before commandOf, which would settle on one of the two and leave the other to
  // be reported as an option that does not apply, as in "--test does not apply to --print".
  if (options.printFile && options.test) return "--print and --test cannot be given together";
  if (options.listFile && options.printFile) return "--list and --print cannot be given together";
  if (options.listFile && options.test) return "--list and --test cannot be given together";
  const unsigned command = commandOf(options);
  if (command == 0) return "nothing to print: give --print FILE, --list FILE or --test";
  // Options are judged before operands, so a command line with both mistakes is told about the
  // option.
  if (std::string problem = untakenOption(options, command); !problem.empty()) return problem;
  if (!options.operands.empty()) return "unexpected argument " + quoted(options.operands.front());
  // An option given with an empty value still counts as given, so it gets past commandOf and has
  // to be caught here.
  if (options.printFile && options.printFile->empty())
    return "--print needs the name of a message file";
  if (options.listFile && options.listFile->empty())
    return "--list needs the name of an address list";
  // "csv:" alone sets a format and names no list.
  if (options.listFile && parseListName(*options.listFile).path.empty())
    return "--list needs the name of an address list after " + quoted(*options.listFile);
  // The table cannot refuse this pair, since --print and --list take both options. With --test,
  // --dry-run has been refused by now.
  if (options.dryRun && options.wait)
    return "--wait does not apply to --dry-run, which prints nothing";
  return {};
}

// Takes at most one operand, the word to filter by. In "--stocks round square" the message names
// 'square', the first one too many; with no operand stockWord stays empty.
BatchRequest stocksRequest(const CommandLineOptions& options) {
  if (std::string problem = untakenOption(options, StocksCommand); !problem.empty())
    return refused(std::move(problem), true);
  if (options.operands.size() > 1)
    return refused("unexpected argument " + quoted(options.operands[1]), true);
  BatchRequest request;
  request.action = BatchAction::ListStocks;
  if (!options.operands.empty()) request.stockWord = options.operands.front();
  return request;
}

// --settings and --printers stand alone.
BatchRequest listingRequest(const CommandLineOptions& options) {
  // When both are given this picks --settings, but that case is refused next, before the name is
  // used.
  const char* name = options.settings ? "--settings" : "--printers";
  if (options.settings && options.printers)
    return refused("--settings and --printers cannot be given together", true);
  // Here takenBy plays no part: any option of the table is refused, whichever command it belongs
  // to.
  for (const OptionUse& option : optionUses(options))
    if (option.given) return refused(std::string(name) + " takes no option of printing", true);
  // --stocks has no row in the table, so the loop above does not see it and it needs a test of its
  // own.
  if (options.stocks)
    return refused(std::string(name) + " and --stocks cannot be given together", true);
  if (!options.operands.empty())
    return refused("unexpected argument " + quoted(options.operands.front()), true);
  BatchRequest request;
  request.action = options.settings ? BatchAction::ShowSettings : BatchAction::ListPrinters;
  return request;
}

// One row for each setting entered as a number, so that the three share the same checks and
// messages and differ only in the field of the job they fill in applyNumeric.
struct NumericOption {
  // Without the leading dashes, which the messages add.
  const char* name;
  NumericSetting setting;
  // Used only in the refusal's "1 to N". It is not passed to checkNumericEntry, so it has to agree
  // with the range that applies to the setting there.
  int32_t maximum;
  // A reference into the CommandLineOptions, which must outlive the row. The rows are built and
  // used within one call of applySettings, so it does.
  const std::optional<std::string>& value;
};

// The screen's messages speak to someone typing into a field ("The MAXIMUM column allowed is
// 9." for a 0, or for a letter after a digit); a script is told what the option takes.
std::string refusedValue(std::string_view option, std::string_view allowed,
                         const std::string& value) {
  // For option "columns", allowed "1 to 9" and value "12" this gives "--columns takes 1 to 9, not
  // '12'".
  return "--" + std::string(option) + " takes " + std::string(allowed) + ", not " + quoted(value);
}

// Judged by the screen's rules, but the screen keeps the first five typed characters: a
// script's longer value is refused whole, so "123456" never prints as 12345 rows. A value
// that is too long and in range besides ("000007") is told so, not that it is out of range.
std::string numericProblem(const NumericOption& option, const std::string& value, int& number) {
  const LabelJob startValues;  // each value alone, against the other settings' start values
  const NumericVerdict verdict = checkNumericEntry(option.setting, value, startValues);
  // Set even when the entry is refused, so the caller may use number only if the returned text is
  // empty.
  number = verdict.value;
  if (!verdict.accepted)
    return refusedValue(option.name, "1 to " + std::to_string(option.maximum), value);
  // Reached only by a value the entry rules accept: "000007" counts as 7 but has six characters
  // where the field holds five.
  if (value.size() > NumericEntryWidth)
    return "--" + std::string(option.name) + " takes at most " + std::to_string(NumericEntryWidth) +
           " characters, as its field on the screen, not " + quoted(value);
  return {};
}

std::string applyNumeric(const NumericOption& option, LabelJob& job) {
  // An option not given leaves the job's start value in place, and that is no problem to report.
  if (!option.value) return {};
  int number = 0;
  if (std::string problem = numericProblem(option, *option.value, number); !problem.empty())
    return problem;
  // With no default case, a compiler that warns of unhandled enumerators points here when
  // NumericSetting gains one.
  switch (option.setting) {
    case NumericSetting::ColumnCount:
      job.columnCount = number;
      break;
    case NumericSetting::StartColumn:
      job.startColumn = number;
      break;
    case NumericSetting::PrintAmount:
      job.printAmount = number;
      break;
  }
  return {};
}

// A printer value in place of a name: a kind the printers know, or a device path.
bool isPrinterValue(std::string_view value) {
  // The kinds are matched with case and at the start only. "file:labels" needs this test because
  // it has no slash; "CUPS:office" passes neither this nor the next one, and is then refused as
  // too long for a printer name.
  for (std::string_view kind : {"cups:", "ipp://", "ipps://", "pdf:", "file:", "socket://"})
    if (value.starts_with(kind)) return true;
  return value.find('/') != std::string_view::npos;
}

// The screen takes the first four characters; a longer name ("LPT1:") is refused here. Any
// other printer value is put in place of LPT1's for the run.
std::string applyPrinter(const std::optional<std::string>& value, BatchRequest& request) {
  if (!value) return {};
  // Tried before the names, since the length limit below would refuse nearly every such value.
  // Only its form is looked at here, not whether the printer exists. Number 0 is LPT1, whose place
  // the value takes.
  if (isPrinterValue(*value)) {
    request.job.printer = 0;
    request.printerValue = *value;
    return {};
  }
  // The length is tested first, so printerNumberOf is not asked about a name longer than the
  // field; a name that is too long and one that is unknown end in the same refusal.
  const std::optional<int> printer =
      value->size() <= PrinterNameWidth ? printerNumberOf(*value) : std::nullopt;
  if (!printer)
    return refusedValue("printer",
                        "LPT1, LPT2, LPT3 or a printer value (cups:QUEUE, ipp://..., pdf:PATH, "
                        "file:PATH, a device path)",
                        *value);
  request.job.printer = *printer;
  return {};
}

std::string applySettings(const CommandLineOptions& options, BatchRequest& request) {
  LabelJob& job = request.job;
  const NumericOption numeric[] = {
      {"columns", NumericSetting::ColumnCount, IntegerFieldMaximum, options.columns},
      {"start-column", NumericSetting::StartColumn, IntegerFieldMaximum, options.startColumn},
      {"rows", NumericSetting::PrintAmount, AmountFieldMaximum, options.rows},
  };
  for (const NumericOption& option : numeric) {
    std::string problem = applyNumeric(option, job);
    if (!problem.empty()) return problem;
  }
  // Has to wait until both numbers are in the job, start values included. Each may be in range
  // alone while the pair is not: --columns 6 with --start-column 5 makes 11, above the limit of
  // 10.
  if (!columnsFit(job.columnCount, job.startColumn))
    return "--columns and --start-column add up to at most " + std::to_string(MaximumColumnSum) +
           ", not " + std::to_string(job.columnCount) + " + " + std::to_string(job.startColumn);
  return applyPrinter(options.printer, request);
}

struct SeparatorName {
  std::string_view name;
  int separator;
};
// The whole value must equal one of these names, so ";;" or "TAB" is refused. A tab can be given
// as the word or as the character itself.
constexpr SeparatorName SeparatorNames[] = {
    {",", ','}, {";", ';'}, {"|", '|'}, {"tab", '\t'}, {"\t", '\t'},
};

bool isTable(ListFormat format) {
  return format == ListFormat::Csv || format == ListFormat::Tsv;
}

// How the list is read: its format from --format or its name, and the options of that
// format; the reason when one does not fit.
std::string applyListOptions(const CommandLineOptions& options, ListReading& reading) {
  const ListName name = parseListName(*options.listFile);
  // The format read from the name is a starting point that --format overrides: "list.vcf" with
  // --format csv is read as CSV and no longer counts as guessed. This is settled first because the
  // options below are judged by it.
  reading.format = name.format;
  reading.formatGuessed = !name.formatNamed;
  if (options.format) {
    const std::optional<ListFormat> format = listFormatNamed(*options.format);
    if (!format) return refusedValue("format", "csv, tsv, text, vcard or ldif", *options.format);
    reading.format = *format;
    reading.formatGuessed = false;
  }
  // A plain-text list by its name alone may turn out a UTF-16 table, which these fit.
  const bool table = isTable(reading.format) || reading.formatGuessed;
  if (options.separator) {
    // The value is judged before its fit with the format, so a misspelled separator is reported as
    // such even for a vCard list. --address below keeps the same order.
    const auto* named = std::ranges::find(SeparatorNames, *options.separator, &SeparatorName::name);
    if (named == std::end(SeparatorNames))
      return refusedValue("separator", "',', ';', '|' or tab", *options.separator);
    if (!table) return "--separator goes with a CSV or tab-separated list";
    reading.separator = named->separator;
  }
  if (options.noHeader) {
    if (!table) return "--no-header goes with a CSV or tab-separated list";
    reading.header = false;
  }
  if (options.encoding) {
    // Unlike --separator and --address, this option is not tied to a format. A name iconv does not
    // know is refused here, before any of the list is read.
    if (!knownEncoding(*options.encoding))
      return refusedValue("encoding", "an encoding iconv knows (see iconv -l), such as cp1252",
                          *options.encoding);
    reading.encoding = *options.encoding;
  }
  if (options.address) {
    if (*options.address != "home" && *options.address != "work")
      return refusedValue("address", "home or work", *options.address);
    // A guessed format does not help here, unlike for the table options: the name or --format must
    // already have settled on vCard or LDIF.
    if (reading.format != ListFormat::Vcard && reading.format != ListFormat::Ldif)
      return "--address goes with a vCard or LDIF list";
    // Two outcomes are enough, as any word but "home" and "work" has been refused above.
    reading.address = *options.address == "home" ? AddressChoice::Home : AddressChoice::Work;
  }
  reading.lines = options.lines;
  return {};
}

// The list, its --lines, checked as far as they can be before the list is read.
BatchRequest withList(const CommandLineOptions& options, BatchRequest request) {
  // Replaces the PrintLabels that checkBatchOptions set for every job other than the test label.
  // The request comes in with its job, printer and page options already applied.
  request.action = BatchAction::PrintList;
  request.listFile = *options.listFile;
  request.lines = options.lines;
  // Must run before the template is checked, since lineTemplateProblem is given the reading filled
  // in here.
  if (std::string problem = applyListOptions(options, request.list); !problem.empty())
    return refused(std::move(problem));
  request.keepEmptyLines = options.keepEmptyLines;
  if (options.homeCountry) {
    const AddressFormat* country = countryOfCode(*options.homeCountry);
    if (!country)
      return refused("--home-country " + quoted(*options.homeCountry) +
                     ": give a country's two-letter code (ISO 3166), such as DE, FR or US");
    // Stores the code as the country's entry has it, not as it was typed.
    request.homeCountry = std::string(country->code);
  }
  // Without --lines there is no template to check. An empty one counts as given and goes on to the
  // check.
  if (!options.lines) return request;
  const std::string problem = lineTemplateProblem(*options.lines, request.list);
  if (problem.empty()) return request;
  return refused("--lines " + quoted(*options.lines) + ": " + problem);
}

}  // namespace

// Looks at the first argument only, so "letter.txt --print" names no option, and neither does an
// empty command line. -d and -P may have their value attached, as in "-Poffice", so they match as
// prefixes, while "-h" must be the whole argument.
bool namesOptions(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  const std::string& first = arguments.front();
  return first.starts_with("--") || first == "-h" || first.starts_with("-d") ||
         first.starts_with("-P");
}

// Turns parsed options into a request or a refusal, stopping at the first problem. The form of the
// command is judged before its values, and only mistakes of form suggest the help. --help wins
// over everything except a fault in parsing, and --version over all that follows it.
BatchRequest checkBatchOptions(const CommandLineOptions& options) {
  if (options.fault != Fault::None) return refused(faultText(options), true);
  BatchRequest request;
  // The request is still as constructed: its action is ShowHelp and its refusal empty.
  if (options.help) return request;
  if (options.version) {
    request.action = BatchAction::ShowVersion;
    return request;
  }
  // Comes before --stocks because listingRequest is what refuses the two together; the other way
  // round, stocksRequest would ignore --settings and --printers.
  if (options.settings || options.printers) return listingRequest(options);
  if (options.stocks) return stocksRequest(options);
  if (std::string problem = formProblem(options); !problem.empty())
    return refused(std::move(problem), true);
  request.action = options.test ? BatchAction::PrintTest : BatchAction::PrintLabels;
  if (options.printFile) request.messageFile = *options.printFile;
  request.wait = options.wait;
  request.dryRun = options.dryRun;
  // Kept apart because the job holds a column count either way: afterwards "--columns 1" could not
  // be told from the default of 1.
  request.columnsGiven = options.columns.has_value();
  // Must come before applySettings, which overwrites only what was given and checks the columns
  // against whatever the job then holds.
  initLabelJob(request.job, nullptr);
  if (std::string problem = applySettings(options, request); !problem.empty())
    return refused(std::move(problem));
  if (std::string problem = applyPageOptions(options, request); !problem.empty())
    return refused(std::move(problem));
  // Last, because withList takes over the finished request, and adds to it or replaces it with a
  // refusal.
  if (options.listFile) return withList(options, std::move(request));
  return request;
}

// The ranges and defaults are written out in the text, not taken from the constants the checks
// use, so a changed limit has to be changed here too. In a raw string, quotes and line breaks
// stand as typed, but a closing parenthesis directly followed by a double quote would end it.
std::string usageText() {
  return R"(Usage: vellotagger [MESSAGE-FILE]
       vellotagger --print MESSAGE-FILE [--columns N] [--start-column N]
                   [--rows N] [--printer PRINTER] [--stock NAME]
                   [--start-label N] [--output FILE] [--wait]
                   [--font NAME] [--font-size POINTS] [--align left|center]
                   [--valign top|middle] [--preview[=KIND] [--page N]]
                   [--dry-run]
       vellotagger --list LIST [--lines TEMPLATE] [--format FORMAT]
                   [--separator SEP] [--no-header] [--encoding NAME]
                   [--address home|work] [--home-country CC]
                   [--keep-empty-lines] [--columns N]
                   [--start-column N] [--printer PRINTER] [--stock NAME]
                   [--start-label N] [--output FILE] [--wait]
                   [--dry-run] [--font NAME] [--font-size POINTS]
                   [--align left|center] [--valign top|middle]
                   [--preview[=KIND] [--page N]]
       vellotagger --test [--printer PRINTER] [--stock NAME]
                   [--output FILE] [--wait] [--font NAME]
                   [--font-size POINTS] [--preview[=KIND]]
       vellotagger --stocks [WORD]
       vellotagger --settings | --printers
       vellotagger --help | --version

Without options, compose and print mailing labels on the full screen (a
terminal of at least 80 columns and 25 rows), loading MESSAGE-FILE at start if
one is named. A message file whose name begins with "--", "-d" or "-P" is
given as ./--name.

Printing from a script, without the full screen:
  --print FILE       print the label sheet of the five lines in FILE; - is
                     standard input
  --list LIST        print one label per record of an address list: CSV with a
                     header row (.csv), tab-separated (.tsv, .tab), vCard
                     (.vcf, .vcard), LDIF (.ldif) or plain text, records
                     apart by blank lines; csv:, tsv:, vcard:, ldif: or
                     text: before the name sets the kind; - is standard input
  --lines TEMPLATE   the label's lines from a record's fields, "|" between
                     lines: "{name}|{street}|{zip} {city}"; in plain text
                     {1} is a record's first line; without it a header of
                     address fields (Name, Street, City...) makes each label
                     the address block of its country
  --home-country CC  the country whose mail has no country line (DE, US...);
                     default the locale's (LC_ALL, LC_ADDRESS, LANG)
  --keep-empty-lines keep label lines that come out empty; they are left out
                     and the lines below move up by default
  --format FORMAT    the list's kind, whatever its name: csv, tsv, text,
                     vcard or ldif
  --separator SEP    a CSV's separator: , ; | or tab (default: found from
                     the header line)
  --no-header        the CSV's first line is a record; --lines names its
                     fields {1} to {N}
  --encoding NAME    the list's encoding when it has no byte order mark, any
                     that iconv knows (default UTF-8)
  --address KIND     a vCard's or LDIF contact's home or work address
                     (default: the preferred one, or work, then home)
  --dry-run          show the labels of --list or --print on standard output
                     instead, each with where it would land
  --test             print the alignment test label
  --columns N        labels side by side, 1 to 9 (default 1)
  --start-column N   label column in which printing begins, 1 to 9 (default 1);
                     columns and starting column together at most 10
  --rows N           rows of labels to print, 1 to 99999 (default 1)
  --printer PRINTER  LPT1, LPT2 or LPT3 (default LPT1), which the settings
                     file or VELLOTAGGER_LPT1 to _LPT3 lead somewhere; or a
                     printer value in place of LPT1's: cups:QUEUE, ipp://...,
                     pdf:PATH, file:PATH, a device path
  -d, -P QUEUE       --printer cups:QUEUE, as lp and lpr take it
  --stock NAME       print pages on this label stock, in place of the
                     printer's own (VELLOTAGGER_LPTn_STOCK)
  --start-label N    on a partly used first sheet, begin at label N, counted
                     across and then down (default 1)
  --output FILE      write the pages to FILE in place of the printer, by its
                     extension: .pdf, .ps, .svg or .png (a file for each page:
                     labels-1.png, ...); - writes the PDF to standard output
  --dpi N            the resolution of .png pages, 36 to 1200 (default 300)
  --preview[=KIND]   draw the job's page in the terminal instead of printing
                     it: symbols, sixel, kitty or iterm (default: what the
                     terminal shows, else symbols)
  --page N           the page --preview draws (default 1)
  --font NAME        set the lines on pages in this font, as fontconfig names
                     it: "DejaVu Sans", "Liberation Serif Bold"
                     (VELLOTAGGER_LPTn_FONT; default DejaVu Sans Mono)
  --font-size POINTS the size of the lines on pages, 1 to 72, in place of the
                     largest at which the longest line and five lines fit
                     (at most 12)
  --align left|center  each line at the left of the label or centred
                     (VELLOTAGGER_LPTn_ALIGN; default left)
  --valign top|middle  the lines from the top of the label or in its middle
                     (VELLOTAGGER_LPTn_VALIGN; default middle)
  --wait             wait until a CUPS queue or IPP printer reports the job
                     printed; fail when it cancels, aborts, holds or stops it,
                     and cancel a job given up on that could still print
  --stocks [WORD]    list the label stocks (built in, and gLabels' templates
                     where installed), those with WORD in them if given
  --settings         show the settings in force and where each came from
                     (~/.config/vellotagger/settings, then
                     /etc/vellotagger/settings, the environment)
  --printers         list LPT1 to LPT3, where each leads, whether it is ready
  -h, --help         show this text
  --version          show the version

Exit status: 0 printed, or handed to the queue (see --wait), or quit; 1 the
full screen could not start or this text could not be written, 2 bad option
or value, 3 message file or list error, 4 printer check failed, 5 printing
failed. See vellotagger(1).
)";
}

// As GNU tools print theirs: the version, then the copyright and the licence.
std::string versionText() {
  // ProgramName is a string_view, so it is made a string before the parts are joined with +.
  return std::string(ProgramName) + " " + std::string(ProgramVersion) +
         "\n"
         "Copyright (C) 2027 The Vellotagger developers.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace vt
