#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/posix_files.h"
#include "platform/system_printers.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<vt::Terminal> terminal = vt::Terminal::open(error);
  if (!terminal) {
    std::fprintf(stderr, "vellotagger: %s\n", error.c_str());
    return 1;
  }
  vt::Console console(terminal->screenSize(), *terminal);
  std::unique_ptr<vt::PrinterPorts> printers = vt::makeSystemPrinterPorts();
  std::unique_ptr<vt::FileLayer> files = vt::makeSystemFileLayer();
  vt::LabelJob job;
  vt::Context ctx{job, console, *printers, *files};
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int exitCode = vt::runProgram(ctx, arguments);
  terminal->finish(console);
  return exitCode;
}
