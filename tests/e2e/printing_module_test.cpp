// SPDX-License-Identifier: MIT
// The printing module: the full screen starts without it and loads it on the first print;
// when it, or a library it needs, is missing, its printers are absent and the program says
// why.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/main_screen_places.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

namespace fs = std::filesystem;

std::string loadedObjects(int pid) {
  return test::contents("/proc/" + std::to_string(pid) + "/maps");
}

bool mapsAny(const std::string& maps, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (maps.find(name) != std::string::npos) return true;
  return false;
}

const std::vector<std::string> PrintingLibraries = {"libvellotagger-printing", "libcups.",
                                                    "libcairo.", "libxml2."};

TEST(PrintingModule, TheIdleScreenHasNoPrintingLibraryAndThePrintLoadsTheModule) {
  // A CUPS printer whose server is not there: pressing T needs the module, nothing more.
  TmuxSession session(80, 25,
                      {"VELLOTAGGER_LPT1=cups:labels", "CUPS_SERVER=/nonexistent/cups.sock"});
  session.startProgram();
  const std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  const std::string idle = loadedObjects(*pid);
  ASSERT_NE(idle.find(VELLOTAGGER_BINARY), std::string::npos) << "the maps of the program";
  for (const std::string& library : PrintingLibraries)
    EXPECT_EQ(idle.find(library), std::string::npos) << library << " is loaded at start";

  session.sendLiteral("T");
  EXPECT_TRUE(session.waitForRow(MessageRow, "Print not ready."));
  EXPECT_TRUE(mapsAny(loadedObjects(*pid), {"libvellotagger-printing"}));
  session.sendLiteral("Q");
  EXPECT_EQ(session.waitForExit(), 0);
}

// The program copied into a directory of its own, with what the test puts beside it.
struct CopiedProgram : ::testing::Test {
  CopiedProgram() {
    binary = directory.path() + "/vellotagger";
    fs::copy_file(VELLOTAGGER_BINARY, binary);
  }
  void expectAbsentWithReason(const std::string& reason) {
    const BatchOutcome run = runBatchProcess(
        {"--test"}, directory.path(), {{"VELLOTAGGER_LPT1", "cups:labels"}}, std::nullopt, binary);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.errors,
              "vellotagger: There are NO printer(s) installed!\n"
              "vellotagger: LPT1: " +
                  reason + "\n");

    TmuxSession session(80, 25,
                        {"VELLOTAGGER_LPT1=cups:labels", "VELLOTAGGER_LPT2=", "VELLOTAGGER_LPT3="});
    session.typeCommand(shellQuote(binary) + "; echo \"[exit $?]\"");
    ASSERT_TRUE(session.waitFor("Status:"));
    session.sendLiteral("P");
    ASSERT_TRUE(session.waitForRow(MessageRow, "There are NO printer(s) installed!"));
    EXPECT_TRUE(session.waitForRow(DetailRow, reason.substr(0, 40)));
    session.sendLiteral("Q");
    EXPECT_EQ(session.waitForExit(), 0);
  }

  TemporaryDirectory directory;
  std::string binary;
};

TEST_F(CopiedProgram, WithoutTheModuleItsPrintersAreAbsent) {
  expectAbsentWithReason("the printing module libvellotagger-printing.so is not installed");
}

TEST_F(CopiedProgram, AModuleMissingALibraryMakesItsPrintersAbsent) {
  const std::string module = directory.path() + "/libvellotagger-printing.so";
  fs::copy_file(VELLOTAGGER_MODULE_MISSING_A_LIBRARY, module);
  expectAbsentWithReason(
      "the printing module cannot be loaded: libvt_missing_library.so: "
      "cannot open shared object file: No such file or directory");
}

// A module of another build may lay out the objects that cross out to it otherwise: it is
// refused before anything of it is called, and the printers it would make are absent.
TEST_F(CopiedProgram, AModuleOfAnotherBuildIsRefusedWithBothBuildsNamed) {
  const std::string printing = directory.path() + "/libvellotagger-printing.so";
  fs::copy_file(VELLOTAGGER_MODULE_OF_ANOTHER_BUILD, printing);
  expectAbsentWithReason("the printing module " + printing +
                         " is from another build (1.0.0 0123456789ab; this program is " +
                         VELLOTAGGER_BUILD_IDENTITY + ")");
  fs::remove(printing);

  const std::string pages = directory.path() + "/libvellotagger-pages.so";
  fs::copy_file(VELLOTAGGER_MODULE_OF_ANOTHER_BUILD, pages);
  const BatchOutcome run = runBatchProcess({"--test", "--output", "labels.pdf"}, directory.path(),
                                           {}, std::nullopt, binary);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.errors,
            "vellotagger: There are NO printer(s) installed!\n"
            "vellotagger: LPT1: the pages module " +
                pages + " is from another build (1.0.0 0123456789ab; this program is " +
                VELLOTAGGER_BUILD_IDENTITY + ")\n");
  EXPECT_FALSE(fs::exists(directory.path() + "/labels.pdf"));
}

// A printer that is not there says why, whatever kind it is: --output without the pages
// module beside the program, an address that is no printer's.
TEST_F(CopiedProgram, APrinterThatIsNotThereSaysWhy) {
  const struct {
    const char* name;
    std::string binary;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    std::string reason;
  } cases[] = {
      {"--output without the pages module",
       binary,
       {"--test", "--output", "labels.pdf"},
       {},
       "the pages module libvellotagger-pages.so is not installed"},
      {"an address without a host",
       VELLOTAGGER_BINARY,
       {"--test"},
       {{"VELLOTAGGER_LPT1", "ipp://"}},
       "VELLOTAGGER_LPT1='ipp://': not the address of a printer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BatchOutcome run =
        runBatchProcess(c.arguments, directory.path(), c.environment, std::nullopt, c.binary);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.errors,
              "vellotagger: There are NO printer(s) installed!\n"
              "vellotagger: LPT1: " +
                  c.reason + "\n");
    EXPECT_FALSE(fs::exists(directory.path() + "/labels.pdf"));
  }
}

}  // namespace
}  // namespace vt::e2e
