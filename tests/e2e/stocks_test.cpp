// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

using Lines = std::vector<std::string>;

// Checks label stocks that come from gLabels template files: how they are listed, refused and
// printed on. The fixture gives a test its own folder tree, the test writes XML templates there,
// and environment variables point the program at them. Runs go either through the fixture's
// list(), which splits both output streams into lines, or through runBatchProcess, where a test
// needs peak memory, a print job or its own set of variables.
Lines linesOf(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Listing {
  int exitCode = -1;
  Lines out;
  Lines errors;
};

// gLabels' folders of a test's own: the user's with the files it writes, and a system folder.
struct StockListingTest : ::testing::Test {
  // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array. The data
  // folder stays empty: a run given it as XDG_DATA_DIRS finds no system templates there, so a
  // template in the listing comes from the user's folder.
  StockListingTest() {
    char pattern[] = "/tmp/vellotagger-e2e-stocks.XXXXXX";
    dir = mkdtemp(pattern);
    std::filesystem::create_directories(userFolder());
    std::filesystem::create_directories(dir + "/data");
  }
  ~StockListingTest() override { std::filesystem::remove_all(dir); }

  std::string userFolder() const { return dir + "/config/libglabels/templates"; }
  void writeTemplate(const std::string& name, const std::string& text) const {
    std::ofstream(userFolder() + "/" + name) << text;
  }

  // The program's listing, with gLabels' system folder under dataDirs.
  Listing list(const std::string& arguments, const std::string& dataDirs,
               const std::string& program = VELLOTAGGER_BINARY) const {
    const std::string errorsPath = dir + "/stderr";
    // Paths are quoted, but arguments go in as they are, so the shell splits them and an empty
    // string adds none. Standard error goes to a file because popen reads one stream only; the
    // file is read after pclose, once the program has ended.
    const std::string command = "XDG_CONFIG_HOME=" + shellQuote(dir + "/config") +
                                " XDG_DATA_DIRS=" + shellQuote(dataDirs) + " " +
                                shellQuote(program) + " --stocks " + arguments + " </dev/null 2>" +
                                shellQuote(errorsPath);
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, got);
    const int status = pclose(pipe);
    std::ifstream errors(errorsPath);
    std::ostringstream errorText;
    errorText << errors.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, linesOf(out), linesOf(errorText.str())};
  }

  std::string dir;
};

// The first template is listed as acme-labels-al-21: brand and part in small letters, with hyphens
// for spaces. The second comes out as avery-5160, the name of a built-in stock, but with another
// size and layout.
const char* OwnTemplate = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Acme Labels" part="AL 21" size="A4" _description="Our own address labels">
    <Label-rectangle id="0" width="70mm" height="42.3mm" round="0">
      <Markup-margin size="2mm"/>
      <Layout nx="3" ny="7" x0="0" y0="0" dx="70mm" dy="42.3mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="5160" size="A4" _description="Not the built-in one">
    <Label-rectangle id="0" width="70mm" height="42.3mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

TEST_F(StockListingTest, TheUsersTemplatesFollowTheBuiltInStocksAndABrokenFileIsNamed) {
  writeTemplate("own.template", OwnTemplate);
  writeTemplate("broken.template", "<Glabels-templates><Template brand=\"Acme\"");
  const Listing all = list("", dir + "/data");
  EXPECT_EQ(all.exitCode, 0);
  ASSERT_GT(all.out.size(), 30u);
  EXPECT_EQ(all.out.front().rfind("avery-5160 ", 0), 0u) << all.out.front();
  EXPECT_EQ(all.out.back().rfind("acme-labels-al-21 ", 0), 0u) << all.out.back();
  // Lines are counted, not just looked for, because the user's template of that name would show up
  // as a second one.
  std::size_t averyLines = 0;
  for (const std::string& line : all.out) averyLines += line.rfind("avery-5160 ", 0) == 0;
  EXPECT_EQ(averyLines, 1u) << "a template of a built-in name is not listed";
  ASSERT_EQ(all.errors.size(), 1u);
  EXPECT_EQ(
      all.errors[0].rfind(
          "vellotagger: " + userFolder() + "/broken.template: skipped, not well-formed XML: ", 0),
      0u)
      << all.errors[0];

  // The filter is in capitals and the listed name in small letters, so this also covers matching
  // without regard to case.
  const Listing acme = list("ACME", dir + "/data");
  EXPECT_EQ(acme.exitCode, 0);
  EXPECT_EQ(acme.out, (Lines{"acme-labels-al-21  sheet  3 x 7  70 x 42.3 mm  A4  Our own address "
                             "labels"}));
}

// A template file of 100 KB whose one entity, of 100 KB, is used a thousand times, would be
// 100 MB expanded: it is refused as the entity is declared, and the listing costs no more
// memory than with a plain file.
TEST_F(StockListingTest, ATemplateFileThatDeclaresAnEntityIsRefusedBeforeItGrows) {
  const std::string entity =
      "<!DOCTYPE Glabels-templates [<!ENTITY e \"" + std::string(100000, 'x') + "\">]>\n";
  std::string uses;
  for (int n = 0; n < 1000; ++n) uses += "&e;";
  const auto file = [](const std::string& doctype, const std::string& description,
                       const std::string& text) {
    return "<?xml version=\"1.0\"?>\n" + doctype + "<Glabels-templates>\n" +
           "<Template brand=\"Acme\" part=\"1\" size=\"A4\" _description=\"" + description + "\">" +
           text +
           "<Label-rectangle id=\"0\" width=\"60mm\" height=\"40mm\"><Layout nx=\"1\" "
           "ny=\"1\"/></Label-rectangle></Template>\n</Glabels-templates>\n";
  };
  // AddressSanitizer keeps freed memory in a quarantine, which would raise the peak that the test
  // compares, so it is set to zero. The settings are appended, so options the test run already has
  // are kept.
  const std::map<std::string, std::string> environment = {
      {"XDG_CONFIG_HOME", dir + "/config"},
      {"XDG_DATA_DIRS", dir + "/data"},
      {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                           ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"}};
  const auto listAcme = [&](const std::string& text) {
    writeTemplate("acme.template", text);
    return runBatchProcess({"--stocks", "acme"}, dir, environment);
  };
  // The plain file shows that this template is listed when no entity is declared, and its peak
  // memory is the baseline for the cases below. Each call overwrites the same acme.template.
  const BatchOutcome plain = listAcme(file("", "Plain", ""));
  ASSERT_EQ(plain.exitCode, 0) << plain.errors;
  ASSERT_EQ(plain.out.rfind("acme-1 ", 0), 0u) << plain.out;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"used in an attribute", file(entity, uses, "")},
      {"used in the text", file(entity, "Hostile", uses)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BatchOutcome hostile = listAcme(c.text);
    EXPECT_EQ(hostile.exitCode, 0);
    EXPECT_EQ(hostile.out, "");
    EXPECT_EQ(hostile.errors, "vellotagger: " + userFolder() +
                                  "/acme.template: skipped, it declares an entity of its own, 'e' "
                                  "(line 2); only XML's own, as &amp;, are read\n");
    std::cout << c.name << ": peak resident set " << hostile.peakKilobytes << " KiB, "
              << plain.peakKilobytes << " KiB with a plain file\n";
    // The margin is 8 MiB, far below the 100 MB that the expanded text would take, so a parser
    // that expanded it even once would fail here.
    EXPECT_LT(hostile.peakKilobytes - plain.peakKilobytes, 8 * 1024) << "KiB more";
  }
}

// A template that is read but cannot be a sheet is named with its problem on standard error,
// and a job naming it says why it cannot be had.
TEST_F(StockListingTest, ATemplateOfImpossibleGeometryIsNamedInTheListingAndTheJob) {
  // With a pitch of 66 mm and a width of 80 mm, neighbours overlap by 14 mm across. Down the page
  // the pitch equals the height, 40 mm, so labels only touch and the fault is in one direction.
  writeTemplate("wide.template", R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Acme" part="Wide" size="A4" _description="Overlapping">
    <Label-rectangle id="0" width="80mm" height="40mm">
      <Layout nx="3" ny="7" x0="5mm" y0="5mm" dx="66mm" dy="40mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)");
  const std::string problem =
      "labels overlap: pitch across 66 mm is less than the label width 80 mm";
  const Listing listing = list("acme", dir + "/data");
  EXPECT_EQ(listing.exitCode, 0);
  EXPECT_EQ(listing.out, Lines{});
  EXPECT_EQ(listing.errors,
            (Lines{"vellotagger: " + userFolder() +
                   "/wide.template: template acme-wide: " + problem + ", skipped"}));

  const BatchOutcome job =
      runBatchProcess({"--test", "--stock", "acme-wide", "--output", dir + "/labels.pdf"}, dir,
                      {{"XDG_CONFIG_HOME", dir + "/config"}, {"XDG_DATA_DIRS", dir + "/data"}});
  EXPECT_EQ(job.exitCode, 2);
  EXPECT_EQ(job.errors,
            "vellotagger: label stock 'acme-wide' of gLabels' templates: " + problem + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/labels.pdf"));
}

// gLabels' older user folder, ~/.glabels, is read besides the newer one: its template is listed
// and printed on.
TEST_F(StockListingTest, TheOlderUserFolderInTheHomeFolderGivesItsStocks) {
  std::filesystem::create_directories(dir + "/home/.glabels");
  // The template the other tests put in the newer folder, under a name of its own.
  std::string mine = OwnTemplate;
  const std::string brand = R"(brand="Acme Labels" part="AL 21")";
  // The brand text must match OwnTemplate exactly: if find() returned npos, replace() would throw
  // std::out_of_range. The new brand and part give the name my-own-1.
  mine.replace(mine.find(brand), brand.size(), R"(brand="My" part="Own 1")");
  std::ofstream(dir + "/home/.glabels/my.template") << mine;
  // HOME points into the test's directory, so the real home folder's templates stay out of the
  // result.
  const std::map<std::string, std::string> environment = {{"HOME", dir + "/home"},
                                                          {"XDG_CONFIG_HOME", UnsetVariable},
                                                          {"XDG_DATA_DIRS", dir + "/data"}};
  const BatchOutcome listing = runBatchProcess({"--stocks", "my"}, dir, environment);
  EXPECT_EQ(listing.exitCode, 0) << listing.errors;
  EXPECT_EQ(listing.errors, "");
  EXPECT_EQ(listing.out, "my-own-1  sheet  3 x 7  70 x 42.3 mm  A4  Our own address labels\n");

  const std::string pdf = dir + "/t.pdf";
  const BatchOutcome job =
      runBatchProcess({"--test", "--stock", "my-own-1", "--output", pdf}, dir, environment);
  EXPECT_EQ(job.exitCode, 0) << job.errors;
  std::ifstream file(pdf, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  EXPECT_TRUE(bytes.str().starts_with("%PDF-")) << bytes.str().substr(0, 40);
  // A4 is 210 mm wide: 210 / 25.4 * 72 = 595.2756 points. The text stops after two decimals, so
  // the number of further digits doesn't matter.
  EXPECT_NE(bytes.str().find("/MediaBox [ 0 0 595.27"), std::string::npos) << "an A4 page";
}

TEST_F(StockListingTest, TheInstalledDatabaseGivesItsStocksByName) {
  // Debian's glabels-data, which the tests' packages include.
  const Listing herma = list("herma", "/usr/share");
  EXPECT_EQ(herma.exitCode, 0);
  ASSERT_GT(herma.out.size(), 50u) << "gLabels' Herma sheets";
  for (const std::string& line : herma.out) EXPECT_EQ(line.rfind("herma-", 0), 0u) << line;
  // Warnings are allowed here, as long as each one names a file of the installed database.
  for (const std::string& warning : herma.errors)
    EXPECT_EQ(warning.rfind("vellotagger: /usr/share/libglabels-3.0/templates/", 0), 0u) << warning;

  const Listing one = list("zweckform-3475", "/usr/share");
  ASSERT_EQ(one.out.size(), 1u);
  EXPECT_EQ(one.out[0].rfind("zweckform-3475  sheet  3 x 8  ", 0), 0u) << one.out[0];
}

TEST_F(StockListingTest, WithoutThePrintingModuleTheBuiltInStocksAreListedAndTheReasonGiven) {
  writeTemplate("own.template", OwnTemplate);
  // The binary is copied into a folder by itself, so the printing module is not beside it. The
  // filter "address" also occurs in the description of own.template, so the absence of an acme
  // line shows that the file was not read, rather than that the filter missed it.
  const std::string alone = dir + "/bin/vellotagger";
  std::filesystem::create_directories(dir + "/bin");
  std::filesystem::copy_file(VELLOTAGGER_BINARY, alone);
  const Listing acme = list("address", dir + "/data", alone);
  EXPECT_EQ(acme.exitCode, 0);
  ASSERT_FALSE(acme.out.empty());
  EXPECT_EQ(acme.out.front().rfind("avery-5160 ", 0), 0u) << acme.out.front();
  for (const std::string& line : acme.out) EXPECT_EQ(line.find("acme"), std::string::npos);
  EXPECT_EQ(acme.errors, (Lines{"vellotagger: gLabels' templates are not read: the printing "
                                "module libvellotagger-printing.so is not installed"}));
}

}  // namespace
}  // namespace vt::e2e
