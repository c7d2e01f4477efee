#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pages_module.h"
#include "support/file_contents.h"
#include "support/pdf_reading.h"

namespace vt::test {
namespace {

std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) ::closedir(dir);
  return names;
}

const JobFormat PdfJob{JobFormat::Kind::Pdf, A4Paper};

struct PdfFileTarget : ::testing::Test {
  PdfFileTarget() {
    char pattern[] = "/tmp/vellotagger-pdf-file.XXXXXX";
    directory = ::mkdtemp(pattern);
    path = directory + "/labels.pdf";
    target = vellotagger_pages_module()->pdfFile(path);
  }
  ~PdfFileTarget() override { pdf::commandOutput("rm -rf " + pdf::quoted(directory)); }

  std::string directory;
  std::string path;
  std::unique_ptr<PrinterTarget> target;
};

TEST_F(PdfFileTarget, IsAlwaysAReadyPrinterThatTakesPages) {
  EXPECT_TRUE(target->present());
  EXPECT_EQ(target->status(), PrinterStatus::NotBusy | PrinterStatus::Selected);
  EXPECT_EQ(target->input(), PrinterInput::Pages);
}

TEST_F(PdfFileTarget, TheFileIsReplacedWholeOnlyWhenTheJobIsComplete) {
  writeFile(path, "the last job");
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(target->open(PdfJob), 0);
  const std::string job(200 * 1024, 'p');  // more than one block
  ASSERT_EQ(target->write(job), 0);
  EXPECT_EQ(contents(path), "the last job");
  EXPECT_EQ(entries(directory).size(), 2u);  // the file and the job's temporary file beside it
  ASSERT_EQ(target->close(), 0);
  EXPECT_EQ(contents(path), job);
  EXPECT_EQ(entries(directory), std::vector<std::string>{"labels.pdf"});
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(PdfFileTarget, AnAbandonedJobLeavesTheOldFileAndNothingElse) {
  writeFile(path, "the last job");
  ASSERT_EQ(target->open(PdfJob), 0);
  ASSERT_EQ(target->write("%PDF-1.5 half a document"), 0);
  target->abandon();
  EXPECT_EQ(contents(path), "the last job");
  EXPECT_EQ(entries(directory), std::vector<std::string>{"labels.pdf"});
  // The target can take the next job.
  ASSERT_EQ(target->open(PdfJob), 0);
  ASSERT_EQ(target->write("next"), 0);
  ASSERT_EQ(target->close(), 0);
  EXPECT_EQ(contents(path), "next");
}

TEST_F(PdfFileTarget, ANewFileGetsTheUmasksPermissions) {
  const mode_t previous = ::umask(027);
  ASSERT_EQ(target->open(PdfJob), 0);
  ASSERT_EQ(target->close(), 0);
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(PdfFileTarget, OpenFailuresGiveTheFileCodes) {
  writeFile(directory + "/plain", "");
  const std::pair<std::string, int> cases[] = {
      {directory + "/missing/labels.pdf", 3},
      {directory + "/plain/labels.pdf", 3},
  };
  for (const auto& [where, code] : cases) {
    SCOPED_TRACE(where);
    const std::unique_ptr<PrinterTarget> failing = vellotagger_pages_module()->pdfFile(where);
    EXPECT_EQ(failing->open(PdfJob), code);
  }
  // A job of plain text has nowhere to go in a PDF.
  EXPECT_EQ(target->open(JobFormat{}), 162);
  EXPECT_TRUE(entries(directory) == std::vector<std::string>{"plain"});
}

// ---- the paper of the locale ----

class Environment {
 public:
  void set(const char* name, const std::string& value) {
    keep(name);
    ::setenv(name, value.c_str(), 1);
  }
  void unset(const char* name) {
    keep(name);
    ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : kept_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  void keep(const char* name) {
    const char* value = std::getenv(name);
    kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_F(PdfFileTarget, ThePaperOfTheUsersLocale) {
  // A locale whose paper is Letter, compiled for this test only.
  const std::string locales = directory + "/locales";
  ASSERT_EQ(::mkdir(locales.c_str(), 0755), 0);
  pdf::commandOutput("localedef -i en_US -f UTF-8 " + pdf::quoted(locales + "/en_US.UTF-8") +
                     " 2>&1");
  Environment environment;
  environment.set("LOCPATH", locales);
  environment.unset("LC_ALL");
  struct Case {
    const char* paperLocale;
    const char* lang;
    PaperSize paper;
  };
  for (const Case& c :
       {Case{"en_US.UTF-8", "C.UTF-8", LetterPaper}, Case{"C.UTF-8", "en_US.UTF-8", A4Paper},
        Case{"", "en_US.UTF-8", LetterPaper}, Case{"", "C", A4Paper},
        Case{"xx_NOWHERE.UTF-8", "C", A4Paper}}) {
    SCOPED_TRACE(std::string(c.paperLocale) + " " + c.lang);
    c.paperLocale[0] ? environment.set("LC_PAPER", c.paperLocale) : environment.unset("LC_PAPER");
    environment.set("LANG", c.lang);
    EXPECT_EQ(target->defaultPaper(), c.paper);
  }
}

}  // namespace
}  // namespace vt::test
