// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/program.h"
#include "app/settings_file.h"
#include "core/code_page.h"
#include "core/environment.h"
#include "core/stall_limit.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/standard_input.h"
#include "platform/printers/system_printers.h"
#include "platform/terminal/terminal.h"
#include "printing/glabels_templates.h"

#ifdef __SANITIZE_ADDRESS__
// Blocks lost in the libraries, not in the program: fontconfig, through which the label pages
// find their font, loses some of its configuration as it reads it, and glibc's newlocale
// some of LOCPATH, which the locale's paper is read through.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:__argz_add_sep\n";
}
// Nothing about them on standard error, which scripts read.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace {

// A standard descriptor that whoever started the program closed (`<&-`) would be the next
// one opened, a list, a printer or the descriptor that watches for signals, and be read or
// written as standard input, output or error. Each is held by /dev/null, opened for reading
// only: a closed standard input reads as empty, and a write to a closed standard output or
// error still fails as on a closed descriptor (EBADF).
void holdClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one: those below it are held already.
    [[maybe_unused]] const int held = ::open("/dev/null", O_RDONLY);
  }
}

int64_t steadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// VELLOTAGGER_TIMEOUT, the stall limit in seconds: unset or empty, the default; a value that
// is not a number of seconds in range gives the default too, and the warning says so.
vt::StallLimit stallLimitOf(const std::optional<std::string>& value, std::string& warning) {
  if (!value || value->empty()) return vt::DefaultStallLimit;
  if (const std::optional<vt::StallLimit> limit = vt::parseStallSeconds(*value)) return *limit;
  warning = "VELLOTAGGER_TIMEOUT='" + *value + "' is not a number of seconds (" +
            vt::secondsNumber(vt::ShortestStallLimit) + " to " +
            vt::secondsNumber(vt::LongestStallLimit) + "); using " +
            vt::secondsNumber(vt::DefaultStallLimit);
  return vt::DefaultStallLimit;
}

// gLabels' template database, in the folders the environment names.
vt::SystemPrinterPorts::TemplateReader glabelsDatabase(const vt::Environment& environment) {
  return [folders = vt::glabelsTemplateFolders(environment)](vt::XmlFiles& files,
                                                             std::vector<std::string>& warnings) {
    return vt::readGlabelsTemplates(folders, files, warnings);
  };
}

// The folder of the system's settings: VELLOTAGGER_SYSCONFDIR, else the one the program was
// built for.
std::string systemSettingsFolder(const vt::Environment& environment) {
  if (!environment.systemConfigFolder.empty()) return environment.systemConfigFolder;
  return VELLOTAGGER_SYSCONFDIR;
}

// A settings file, named for messages with ~ for the home folder; nothing when there is none
// (or a folder on the way may not be looked into), and a problem when there is one that cannot
// be read.
void readSettingsFile(const std::string& path, const std::string& home,
                      std::vector<vt::SettingsText>& files, std::vector<std::string>& problems) {
  std::string name = path;
  if (!home.empty() && home != "/" && path.starts_with(home + "/"))
    name = "~" + path.substr(home.size());
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return;
  std::ifstream file(path, std::ios::binary);
  if (!file || S_ISDIR(info.st_mode)) {
    problems.push_back(name + ": cannot be read: " +
                       (S_ISDIR(info.st_mode) ? "it is a folder" : std::strerror(errno)));
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  files.push_back({name, text.str()});
}

// The one look at the settings files, the system's below the user's, under the environment.
vt::Settings readSettings(const vt::Environment& environment) {
  std::string userFolder = environment.configHome;
  if (userFolder.empty()) userFolder = environment.home + "/.config";
  std::vector<vt::SettingsText> files;
  std::vector<std::string> unreadable;
  readSettingsFile(systemSettingsFolder(environment) + "/vellotagger/settings", environment.home,
                   files, unreadable);
  readSettingsFile(userFolder + "/vellotagger/settings", environment.home, files, unreadable);
  vt::Settings settings = vt::settingsInForce(environment, files);
  settings.problems.insert(settings.problems.begin(), unreadable.begin(), unreadable.end());
  return settings;
}

// A printer value given to --printer takes LPT1's place for the run, with no stock of LPT1's.
vt::Environment withPrinterValue(vt::Environment environment, const vt::BatchRequest& request) {
  if (request.printerValue.empty()) return environment;
  // Its messages name it by its value, so the reason needs no label of its own.
  environment.printers[0] = {request.printerValue, "", "", ""};
  return environment;
}

// How --printers shows a CUPS destination.
std::string destinationLine(const vt::CupsDestination& destination) {
  // In the order of CupsDestination::State.
  constexpr std::string_view States[] = {"idle", "printing", "stopped", "state unknown"};
  std::string line = "  cups:" + destination.name + "   " +
                     std::string(States[static_cast<std::size_t>(destination.state)]);
  if (destination.discovered) line += ", found on the network";
  if (destination.raw)
    line += ", raw queue (text)";
  else if (!destination.model.empty())
    line += ", " + destination.model;
  if (destination.isDefault) line += ", the default (cups:)";
  return vt::printableText(line) + "\n";
}

// Where a name that nothing sets leads.
std::string defaultTarget(const vt::PrinterSetting& setting) {
  if (setting.kind == vt::PrinterSetting::Kind::Device) return setting.path + " (default)";
  if (setting.kind == vt::PrinterSetting::Kind::Cups) return "cups: (default)";
  return "nothing (default)";
}

// What a printer leads to, as its value is written, or the default it takes.
std::string printerValueText(vt::SystemPrinterPorts& printers, const vt::Settings& settings,
                             int printer) {
  const auto& variables = settings.environment.printers[static_cast<std::size_t>(printer)];
  return variables.target ? *variables.target : defaultTarget(printers.reached(printer));
}

// The time CUPS is given to find printers on the network.
constexpr std::chrono::milliseconds DiscoveryTime{1500};

// What LPT1 to LPT3 lead to and whether each is ready, then the CUPS destinations with the
// value that names each, for --printers.
std::string printerListing(vt::SystemPrinterPorts& printers, const vt::Settings& settings) {
  std::string text;
  for (int at = 0; at < vt::PrinterCount; ++at) {
    const std::string name(vt::printerNameOf(at));
    std::string value = printerValueText(printers, settings, at);
    vt::PrinterTarget* target = printers.target(at);
    const vt::PrinterProbe probe = target ? target->probe() : vt::PrinterProbe{};
    std::string state = !probe.present ? "not installed" : probe.ready ? "ready" : "not ready";
    if (!probe.reason.empty()) state += ": " + probe.reason;
    text += name + " = " + vt::printableText(value) + "   " + vt::printableText(state) + "\n";
  }
  std::string error;
  const std::vector<vt::CupsDestination> destinations =
      printers.cupsDestinations(DiscoveryTime, error);
  if (!error.empty()) return text + "CUPS destinations: none (" + vt::printableText(error) + ")\n";
  if (destinations.empty()) return text + "CUPS destinations: none\n";
  text += "CUPS destinations, by the value that names each:\n";
  for (const vt::CupsDestination& destination : destinations) text += destinationLine(destination);
  return text;
}

// --help, --version, --print, --list and --test: no terminal is needed or touched.
int runFromOptions(const std::vector<std::string>& arguments, const vt::Settings& settings,
                   vt::StallLimit limit, const std::string& limitWarning) {
  // Standard output then goes out in blocks of its own, not a piece at a time through C's.
  std::ios::sync_with_stdio(false);
  for (const std::string& problem : settings.problems)
    std::cerr << "vellotagger: " << vt::printableText(problem) << '\n';
  if (!limitWarning.empty()) std::cerr << "vellotagger: " << limitWarning << '\n';
  const vt::CommandLineOptions options = vt::parseCommandLine(arguments);
  const vt::Environment environment =
      withPrinterValue(settings.environment, vt::checkBatchOptions(options));
  vt::SystemPrinterPorts printers(environment, limit, glabelsDatabase(environment));
  std::unique_ptr<vt::FileLayer> files = vt::makeSystemFileLayer(limit);
  vt::BatchParts parts{
      printers,
      *files,
      std::cout,
      std::cerr,
      vt::standardErrorIsTerminal(),
      steadyMillis,
      [&printers](std::string path) { return printers.pdfFile(std::move(path)); },
      [] { return vt::descriptorListBytes(STDIN_FILENO); },
      vt::namesSameFile,
      vt::settingsListing(settings),
      [&] { return printerListing(printers, settings); },
      vt::fileIdentityOf,
      [&printers](const vt::PageFileRequest& request) { return printers.pageFile(request); },
      [&printers](const vt::PreviewRequest& request, std::string& error) {
        return printers.preview(request, error);
      },
      ::isatty(STDOUT_FILENO) == 1,
      [&](int printer) { return printerValueText(printers, settings, printer); },
      environment.addressLocale,
      environment.textLocale};
  return vt::runBatch(options, parts);
}

int runFullScreen(const std::vector<std::string>& arguments, const vt::Settings& settings,
                  vt::StallLimit limit) {
  const vt::Environment& environment = settings.environment;
  std::string error;
  std::unique_ptr<vt::Terminal> terminal = vt::Terminal::open(environment.terminalType, error);
  if (!terminal) {
    std::fprintf(stderr, "vellotagger: %s\n", error.c_str());
    return 1;
  }
  vt::Console console(terminal->screenSize(), *terminal);
  vt::SystemPrinterPorts printers(environment, limit, glabelsDatabase(environment));
  std::unique_ptr<vt::FileLayer> files = vt::makeSystemFileLayer(limit);
  vt::LabelJob job;
  vt::Context ctx{job, console, printers, *files, steadyMillis};
  const int exitCode = vt::runProgram(ctx, arguments, {settings.screenStart, settings.problems});
  // At the end of the keys the terminal is put back as it was, without the farewell.
  if (!console.inputEnded()) terminal->finish(console);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardDescriptors();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // The one look at the environment: everything below is handed what it needs of it.
  // So are the settings files, which the environment's variables override.
  const vt::Settings settings = readSettings(vt::environmentOf(environ));
  std::string limitWarning;
  const vt::StallLimit limit = stallLimitOf(settings.environment.timeout, limitWarning);
  // The full screen goes on with the default: it has no place for the warning before it starts.
  return vt::namesOptions(arguments) ? runFromOptions(arguments, settings, limit, limitWarning)
                                     : runFullScreen(arguments, settings, limit);
}
