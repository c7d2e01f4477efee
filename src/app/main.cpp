#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/program.h"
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

// --help, --version, --print, --list and --test: no terminal is needed or touched.
int runFromOptions(const std::vector<std::string>& arguments, const vt::Environment& environment,
                   vt::StallLimit limit, const std::string& limitWarning) {
  // Standard output then goes out in blocks of its own, not a piece at a time through C's.
  std::ios::sync_with_stdio(false);
  if (!limitWarning.empty()) std::cerr << "vellotagger: " << limitWarning << '\n';
  const vt::CommandLineOptions options = vt::parseCommandLine(arguments);
  vt::SystemPrinterPorts printers(environment, limit, glabelsDatabase(environment));
  std::unique_ptr<vt::FileLayer> files = vt::makeSystemFileLayer(limit);
  vt::BatchParts parts{printers,
                       *files,
                       std::cout,
                       std::cerr,
                       vt::standardErrorIsTerminal(),
                       steadyMillis,
                       [&printers](std::string path) { return printers.pdfFile(std::move(path)); },
                       [] { return vt::descriptorListBytes(STDIN_FILENO); },
                       vt::namesSameFile,
                       vt::fileIdentityOf};
  return vt::runBatch(options, parts);
}

int runFullScreen(const std::vector<std::string>& arguments, const vt::Environment& environment,
                  vt::StallLimit limit) {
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
  const int exitCode = vt::runProgram(ctx, arguments);
  // At the end of the keys the terminal is put back as it was, without the farewell.
  if (!console.inputEnded()) terminal->finish(console);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardDescriptors();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // The one look at the environment: everything below is handed what it needs of it.
  const vt::Environment environment = vt::environmentOf(environ);
  std::string limitWarning;
  const vt::StallLimit limit = stallLimitOf(environment.timeout, limitWarning);
  // The full screen goes on with the default: it has no place for the warning before it starts.
  return vt::namesOptions(arguments) ? runFromOptions(arguments, environment, limit, limitWarning)
                                     : runFullScreen(arguments, environment, limit);
}
