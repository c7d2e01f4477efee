// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/replace_file.h"
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/kernel_protections.h"
#include "support/pages_module.h"
#include "support/pdf_reading.h"
#include "support/status_printing.h"

namespace vt::test {
namespace {

// Runs print jobs into PDF targets on the real file system and looks at what is left there. A job
// is open, then write, then close, or abandon to drop it. A plain file is replaced at close
// through a temporary file beside it, a FIFO or device is written in place, and a folder gets a
// new file per job. Jobs that need another user or a file size limit run in a child process, which
// leaves the test process as it was. entries sorts the names so that whole lists can be compared,
// which reveals leftover temporary files; a directory that cannot be opened gives an empty list.
std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Carries no job name. The tests that look at names in a folder pass one through printAs.
const JobFormat PdfJob{JobFormat::Kind::Pdf, A4Paper};

// Gives each test a new directory of its own, with a target for labels.pdf in it. The file does
// not exist until a test or a job makes it.
struct PdfFileTarget : ::testing::Test {
  PdfFileTarget() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vellotagger-pdf-file.XXXXXX";
    directory = ::mkdtemp(pattern);
    path = directory + "/labels.pdf";
    target = testPagesModule().pdfFile(path);
  }
  ~PdfFileTarget() override { pdf::commandOutput("rm -rf " + pdf::quoted(directory)); }

  // The result code of the first failure of a whole job of bytes, or 0.
  int print(const std::string& bytes) const {
    // A failed open returns at once, as there is no job to abandon yet.
    if (const int code = target->open(PdfJob).code) return code;
    if (const int code = target->write(bytes).code) {
      // A failed write leaves the job open. Abandoning it removes the temporary file, which the
      // full disk test looks for.
      target->abandon();
      return code;
    }
    return target->close().code;
  }

  std::string directory;
  std::string path;
  std::unique_ptr<PrinterTarget> target;
};

// Nothing exists at the path yet, and the target still reports ready: a PDF file need not be there
// before its first job.
TEST_F(PdfFileTarget, IsAlwaysAReadyPrinterThatTakesPages) {
  const PrinterProbe probe = target->probe();
  EXPECT_TRUE(probe.present);
  EXPECT_TRUE(probe.ready);
  EXPECT_FALSE(probe.outOfPaper);
  EXPECT_EQ(probe.input, PrinterInput::Pages);
}

TEST_F(PdfFileTarget, TheFileIsReplacedWholeOnlyWhenTheJobIsComplete) {
  writeFile(path, "the last job");
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(target->open(PdfJob), 0);
  const std::string job(200 * 1024, 'p');  // more than one block
  ASSERT_EQ(target->write(job), 0);
  // After the write and before the close a reader of the path still sees the old job whole.
  EXPECT_EQ(contents(path), "the last job");
  EXPECT_EQ(entries(directory).size(), 2u);  // the file and the job's temporary file beside it
  ASSERT_EQ(target->close(), 0);
  EXPECT_EQ(contents(path), job);
  EXPECT_EQ(entries(directory), std::vector<std::string>{"labels.pdf"});
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type and keeps the permission bits. The new file has the 0640 of the
  // file it replaced, not permissions of its own.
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

// Replacing the name itself would turn the link into a plain file and leave real.pdf old. The link
// is relative, so it has to be resolved from the directory it stands in, not from the working
// directory.
TEST_F(PdfFileTarget, ASymbolicLinkIsFollowedAndKept) {
  writeFile(directory + "/real.pdf", "the last job");
  ASSERT_EQ(::symlink("real.pdf", path.c_str()), 0);
  ASSERT_EQ(print("%PDF-1.5 the new job"), 0);
  struct stat status {};
  // lstat looks at the link itself; stat would follow it and report on real.pdf.
  ASSERT_EQ(::lstat(path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(contents(directory + "/real.pdf"), "%PDF-1.5 the new job");
  EXPECT_EQ(entries(directory), (std::vector<std::string>{"labels.pdf", "real.pdf"}));
}

// A name that leads to a FIFO or a pipe: the reader gets the PDF, and the name stays what it
// was.
struct Reader {
  std::string name;  // what the target is given
  // Stays -1 when the case could not be set up, which the test checks before it goes on.
  int fd = -1;       // the reading end
  int keep = -1;     // a writing end of the test's own, closed at the end
};

struct PipeCase {
  const char* what;
  // Gets the fixture's path, for a case that needs a name in its directory. A plain function
  // pointer, so the lambdas in the table cannot capture anything.
  Reader (*make)(const std::string& path);
};

const PipeCase PipeCases[] = {
    {"a FIFO",
     [](const std::string& path) {
       if (::mkfifo(path.c_str(), 0644) != 0) return Reader{};
       // Without O_NONBLOCK, opening a FIFO for reading waits for a writer, and the writer here
       // comes later in the same thread.
       return Reader{path, ::open(path.c_str(), O_RDONLY | O_NONBLOCK)};
     }},
    {"a pipe behind /proc/self/fd, as behind /dev/stdout",
     [](const std::string&) {
       int ends[2];
       if (::pipe2(ends, O_NONBLOCK) != 0) return Reader{};
       // The name refers to this process's own descriptor, so the writing end has to stay open
       // until the job is done; once it is closed the name leads nowhere.
       return Reader{"/proc/self/fd/" + std::to_string(ends[1]), ends[0], ends[1]};
     }},
};

TEST_F(PdfFileTarget, AFifoOrAPipeIsWrittenInPlaceToItsReader) {
  for (const PipeCase& c : PipeCases) {
    SCOPED_TRACE(c.what);
    const Reader reader = c.make(path);
    ASSERT_GE(reader.fd, 0);
    struct stat before {};
    // The inode is kept for comparison. A file renamed over the FIFO would have another one, even
    // if the name were the same.
    ASSERT_EQ(::stat(reader.name.c_str(), &before), 0);
    target = testPagesModule().pdfFile(reader.name);
    const std::string job = "%PDF-1.5 to the reader";
    EXPECT_EQ(print(job), 0);
    std::string received(64, '\0');
    const ssize_t count = ::read(reader.fd, received.data(), received.size());
    // A failed read returns -1, which becomes an empty string here. The comparison then fails
    // plainly, instead of resize being given a huge size.
    received.resize(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    EXPECT_EQ(received, job);
    struct stat after {};
    ASSERT_EQ(::stat(reader.name.c_str(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
    ::close(reader.fd);
    if (reader.keep >= 0) ::close(reader.keep);
  }
  // The one entry is the FIFO from the first case. The pipe has no name in the directory, and
  // neither job left a temporary file.
  EXPECT_EQ(entries(directory), std::vector<std::string>{"labels.pdf"});
}

TEST_F(PdfFileTarget, ADeviceIsWrittenInPlace) {
  // The null device: a node of its own where the test may make one, so that nothing of the
  // system's is at stake.
  std::string device = "/dev/null";
  // Making a device node takes privileges. Where that fails, the job goes to the system's
  // /dev/null. Major 1, minor 3 is the null device on Linux.
  if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) device = path;
  target = testPagesModule().pdfFile(device);
  EXPECT_EQ(print("%PDF-1.5 thrown away"), 0);
  struct stat status {};
  ASSERT_EQ(::lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  // Type and device number are both unchanged, so the node was written to and not replaced by a
  // file.
  EXPECT_EQ(status.st_rdev, ::makedev(1, 3));
  if (device == path) {
    EXPECT_EQ(entries(directory), std::vector<std::string>{"labels.pdf"});
  }
}

// pdf: in a shared folder such as /tmp: another user's file, FIFO or link under the name takes
// nothing of the job, whatever the kernel's own protections, and the job says why. Root owns
// the folder, the test user prints, and the other user is nobody.
TEST_F(PdfFileTarget, AnotherUsersNameInASharedFolderFailsTheJobAndSaysWhy) {
  const std::optional<TestUser> user = secondUser();
  if (!user) GTEST_SKIP() << "needs root to print as a second user into a shared folder";
  // With the kernel's own rules for sticky folders in force, the system could refuse the open by
  // itself, and the test would not show whether the target refuses. If they cannot be turned off,
  // the test is skipped.
  const KernelProtectionsOff protectionsOff;
  if (!protectionsOff.problem().empty()) GTEST_SKIP() << protectionsOff.problem();
  // mkdtemp makes the directory with mode 0700. The second user needs to pass through it to reach
  // the shared folder.
  ASSERT_EQ(::chmod(directory.c_str(), 0755), 0);
  const std::string shared = directory + "/shared", planted = shared + "/labels.pdf";
  ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
  // The mode given to mkdir is cut down by the umask, so the sticky, world-writable mode is set in
  // a second step.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string own = directory + "/own.pdf";
  writeFile(own, "the user's own PDF");
  // The link will point to a file the user may write. Permissions would then allow the job, and
  // the link's owner is the one reason left to refuse it.
  ASSERT_EQ(::chown(own.c_str(), user->uid, user->gid), 0);
  const struct {
    const char* kind;
    int (*plant)(const std::string& planted, const std::string& own);
    const char* detail;
  } cases[] = {
      {"file",
       [](const std::string& at, const std::string&) {
         writeFile(at, "nobody's");
         // Open to all, so that the refusal has to come from who owns the file and not from its
         // permissions. The FIFO gets the same mode for the same reason.
         return ::chmod(at.c_str(), 0666);
       },
       "another user's file in a shared folder is not written: "},
      {"FIFO",
       [](const std::string& at, const std::string&) {
         return ::mkfifo(at.c_str(), 0666) == 0 ? ::chmod(at.c_str(), 0666) : -1;
       },
       "another user's FIFO in a shared folder is not written: "},
      {"link",
       [](const std::string& at, const std::string& to) {
         return ::symlink(to.c_str(), at.c_str());
       },
       "another user's link in a shared folder is not followed: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(c.plant(planted, own), 0);
    // lchown changes the owner of the link itself; chown would follow it and give away the user's
    // own PDF. 65534 is nobody.
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
    const bool fifo = std::string(c.kind) == "FIFO";
    // With a reader waiting, a writer could open the FIFO and deliver. The job can then not fail
    // merely because nobody is reading.
    const int reader = fifo ? ::open(planted.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    target = testPagesModule().pdfFile(planted);
    // The job runs as the second user in a child, so the test itself stays root for the next case.
    // The status text comes back through detail and the code as the return value.
    const ChildReport job = runReportingInChild(
        [&](std::string& detail) {
          Status opened = target->open(PdfJob);
          if (opened.ok() && target->write("%PDF-1.5 the user's addresses").ok())
            opened = target->close();
          detail = opened.detail;
          return opened.code;
        },
        user);
    EXPECT_EQ(job.code, 5);
    EXPECT_EQ(job.words, c.detail + planted);
    EXPECT_EQ(contents(own), "the user's own PDF");
    if (std::string(c.kind) == "file") {
      EXPECT_EQ(contents(planted), "nobody's");
    }
    if (fifo) {
      char received[64];
      // 0 means that no writer has the FIFO open and it is empty, -1 that the read failed. A
      // positive count would be bytes of the job.
      EXPECT_LE(::read(reader, received, sizeof received), 0) << "the reader got nothing";
      ::close(reader);
    }
    EXPECT_EQ(entries(shared), std::vector<std::string>{"labels.pdf"});
    // The next case plants its own kind under this name, and mkfifo and symlink fail on a name
    // that exists.
    ASSERT_EQ(::unlink(planted.c_str()), 0);
  }
}

// The limit of 4096 bytes per file stands in for a full disk: the job of 200 KiB cannot be written
// out. It is set in a child because it would otherwise hold for the tests that follow.
TEST_F(PdfFileTarget, AFullDiskLeavesTheOldPdfAndNoTemporaryFile) {
  writeFile(path, "the last job");
  const int code = runInChild([this] {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit { 4096, 4096 };
    // 98 tells a limit that could not be set from the 101 of the failed job. SIGXFSZ is ignored
    // above because by default it ends the process; ignored, the write returns an error instead.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
    return print(std::string(200 * 1024, 'p'));
  });
  EXPECT_EQ(code, 101);
  EXPECT_EQ(contents(path), "the last job");
  EXPECT_EQ(entries(directory), std::vector<std::string>{"labels.pdf"});
}

// With no old file to take permissions from, the usual 0666 less the umask applies: 0666 without
// 027 is 0640. The job has no bytes, and close still makes the file.
TEST_F(PdfFileTarget, ANewFileGetsTheUmasksPermissions) {
  const mode_t previous = ::umask(027);
  ASSERT_EQ(target->open(PdfJob), 0);
  ASSERT_EQ(target->close(), 0);
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A folder that does not exist and a plain file used as a folder give the same code, 3.
TEST_F(PdfFileTarget, OpenFailuresGiveTheFileCodes) {
  writeFile(directory + "/plain", "");
  const std::pair<std::string, int> cases[] = {
      {directory + "/missing/labels.pdf", 3},
      {directory + "/plain/labels.pdf", 3},
  };
  for (const auto& [where, code] : cases) {
    SCOPED_TRACE(where);
    const std::unique_ptr<PrinterTarget> failing = testPagesModule().pdfFile(where);
    EXPECT_EQ(failing->open(PdfJob), code);
  }
  // A job of plain text has nowhere to go in a PDF.
  EXPECT_EQ(target->open(JobFormat{}), 162);
  // None of the failed opens left anything behind; the one entry is the file the test wrote
  // itself.
  EXPECT_TRUE(entries(directory) == std::vector<std::string>{"plain"});
}

// ---- the paper of the locale ----

TEST_F(PdfFileTarget, ThePaperOfTheUsersLocale) {
  // A locale whose paper is Letter, compiled for this test only; the C library finds it
  // through LOCPATH.
  const std::string locales = directory + "/locales";
  ASSERT_EQ(::mkdir(locales.c_str(), 0755), 0);
  // localedef writes the compiled locale to the path it is given, under the folder that LOCPATH
  // will name. Its messages go into the captured output.
  pdf::commandOutput("localedef -i en_US -f UTF-8 " + pdf::quoted(locales + "/en_US.UTF-8") +
                     " 2>&1");
  const char* const oldPath = std::getenv("LOCPATH");
  // The value is copied because a pointer from getenv may no longer hold once setenv changes the
  // variable.
  const std::optional<std::string> kept =
      oldPath ? std::optional<std::string>(oldPath) : std::nullopt;
  ::setenv("LOCPATH", locales.c_str(), 1);
  // The locale's paper counts where libpaper has none: PAPERCONF names a file that is not
  // there, in the place of the system's /etc/papersize.
  const char* const oldConf = std::getenv("PAPERCONF");
  const std::optional<std::string> keptConf =
      oldConf ? std::optional<std::string>(oldConf) : std::nullopt;
  ::setenv("PAPERCONF", (directory + "/no-papersize").c_str(), 1);
  const std::pair<const char*, PaperSize> cases[] = {
      {"en_US.UTF-8", LetterPaper},
      {"C.UTF-8", A4Paper},
      {"", A4Paper},
      {"xx_NOWHERE.UTF-8", A4Paper},
  };
  for (const auto& [locale, paper] : cases) {
    SCOPED_TRACE(locale);
    ModuleSettings settings;
    // The locale goes in through the module's settings, so each case makes a module of its own.
    // The probe is enough to see the paper; no job is printed.
    settings.environment.paperLocale = locale;
    const std::unique_ptr<PagesModule> pages(vellotagger_pages_module(settings));
    EXPECT_EQ(pages->pdfFile(path)->probe().paper, paper);
  }
  // A variable that was not set before is removed again and not left empty, since the two can mean
  // different things to a program.
  kept ? ::setenv("LOCPATH", kept->c_str(), 1) : ::unsetenv("LOCPATH");
  keptConf ? ::setenv("PAPERCONF", keptConf->c_str(), 1) : ::unsetenv("PAPERCONF");
}

// pdf:DIR/: every job a new file in the folder, named after the job and its time.
struct PdfFolderTarget : PdfFileTarget {
  // Runs after the base constructor and puts a new target in place of the one for labels.pdf. The
  // slash at the end is what makes the name a folder.
  PdfFolderTarget() {
    folder = directory + "/out";
    ::mkdir(folder.c_str(), 0755);
    target = testPagesModule().pdfFile(folder + "/");
  }
  // The job's file names in the folder after a job of `bytes` named `name`.
  int printAs(std::string_view name, const std::string& bytes) const {
    // The job's name travels in the format given to open, and the target builds the file name from
    // it.
    if (const int code = target->open({JobFormat::Kind::Pdf, A4Paper, name}).code) return code;
    if (const int code = target->write(bytes).code) return code;
    return target->close().code;
  }
  std::string folder;
};

// labels-2027-01-01-153012.pdf, with -2, -3... after the time for a second job in its second.
bool isJobFileName(const std::string& name, const std::string& job) {
  // A pattern and not a time: where it has 0 a digit must stand, and a dash must match a dash.
  const std::string stamp = "0000-00-00-000000";
  if (!name.starts_with(job + "-") || !name.ends_with(".pdf")) return false;
  // What is left without the job, its dash and ".pdf", which is 5 characters besides the job. For
  // labels-2027-01-01-153012.pdf that is 28 - 6 - 5 = 17, the length of the pattern.
  const std::string rest = name.substr(job.size() + 1, name.size() - job.size() - 5);
  if (rest.size() < stamp.size()) return false;
  for (std::size_t at = 0; at < stamp.size(); ++at)
    if ((stamp[at] == '-') != (rest[at] == '-') || (stamp[at] == '0' && !isdigit(rest[at])))
      return false;
  const std::string suffix = rest.substr(stamp.size());
  // Nothing after the time, or a dash and a number: "-2" passes, while "-1" and a lone "-" do not.
  return suffix.empty() || (suffix.size() >= 2 && suffix[0] == '-' && suffix[1] >= '2' &&
                            suffix.find_first_not_of("0123456789", 1) == std::string::npos);
}

TEST_F(PdfFolderTarget, EachJobIsANewFileNamedAfterTheJobAndItsTime) {
  ASSERT_EQ(printAs("labels", "%PDF-1.5 one"), 0);
  ASSERT_EQ(printAs("labels", "%PDF-1.5 two"), 0);
  ASSERT_EQ(printAs("test", "%PDF-1.5 three"), 0);
  const std::vector<std::string> names = entries(folder);
  ASSERT_EQ(names.size(), 3u);
  std::vector<std::string> bytes;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(isJobFileName(name, name.starts_with("test") ? "test" : "labels"));
    bytes.push_back(contents(folder + "/" + name));
  }
  // The order of the names is not the order of the jobs. Two jobs in one second end in "-2.pdf"
  // and ".pdf", and a dash sorts before a dot, so the second would come first. Sorting the
  // contents makes the check independent of the clock.
  std::sort(bytes.begin(), bytes.end());
  EXPECT_EQ(bytes, (std::vector<std::string>{"%PDF-1.5 one", "%PDF-1.5 three", "%PDF-1.5 two"}));
}

// Two jobs in one second, and a name that is taken: none replaces a file.
TEST_F(PdfFolderTarget, ANameThatIsTakenGetsTheNextNumber) {
  writeFile(folder + "/labels-2027-01-01-153012.pdf", "there before");
  // Uses FileReplacement directly, because the time in the name can then be fixed and the clash is
  // certain.
  FileReplacement first(DefaultStallLimit), second(DefaultStallLimit);
  ASSERT_EQ(first.beginNew(folder + "/", "labels-2027-01-01-153012", "pdf"), 0);
  // The folder is given here without its slash and leads to the same place.
  ASSERT_EQ(second.beginNew(folder, "labels-2027-01-01-153012", "pdf"), 0);
  EXPECT_EQ(first.path(), folder + "/labels-2027-01-01-153012-2.pdf");
  // The first job has not been committed yet, and its number is already taken. A name is settled
  // at beginNew, not at commit.
  EXPECT_EQ(second.path(), folder + "/labels-2027-01-01-153012-3.pdf");
  ASSERT_EQ(first.write("first"), 0);
  ASSERT_EQ(second.write("second"), 0);
  // Committed in the opposite order to show that each keeps the name it was given at the start.
  ASSERT_EQ(second.commit(), 0);
  ASSERT_EQ(first.commit(), 0);
  EXPECT_EQ(contents(folder + "/labels-2027-01-01-153012.pdf"), "there before");
  EXPECT_EQ(contents(folder + "/labels-2027-01-01-153012-2.pdf"), "first");
  EXPECT_EQ(contents(folder + "/labels-2027-01-01-153012-3.pdf"), "second");
}

// The folder has to end up empty: neither the temporary data nor the name chosen for the job may
// remain.
TEST_F(PdfFolderTarget, AFailedJobLeavesNoFile) {
  ASSERT_EQ(target->open(PdfJob), 0);
  ASSERT_EQ(target->write(std::string(200 * 1024, 'p')), 0);
  target->abandon();
  EXPECT_EQ(entries(folder), std::vector<std::string>{});
}

TEST_F(PdfFolderTarget, AMissingFolderIsNotReady) {
  // The second name exists, but as a plain file; the slash asks for a folder, so it counts as
  // missing too.
  for (const std::string& missing : {directory + "/nosuch/", directory + "/file/"}) {
    SCOPED_TRACE(missing);
    writeFile(directory + "/file", "a file, not a folder");
    target = testPagesModule().pdfFile(missing);
    const PrinterProbe probe = target->probe();
    EXPECT_TRUE(probe.present);
    EXPECT_FALSE(probe.ready);
    EXPECT_EQ(probe.reason, "no such folder");
    // A caller that ignores the probe still gets a failure, the same 3 as for a PDF in a missing
    // folder.
    EXPECT_EQ(target->open(PdfJob), 3);
  }
  // "out" is from the fixture and "file" from the loop. The missing folder has not been created by
  // the attempt.
  EXPECT_EQ(entries(directory), (std::vector<std::string>{"file", "out"}));
}

// A link in a shared folder that is neither the user's nor the folder's owner's is not
// followed to the folder, as with pdf:FILE.
TEST_F(PdfFolderTarget, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  const std::string shared = directory + "/shared", planted = shared + "/out";
  ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  // The link leads to the fixture's own folder, which can take jobs, so the refusal can come from
  // the link alone.
  ASSERT_EQ(::symlink(folder.c_str(), planted.c_str()), 0);
  ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
  target = testPagesModule().pdfFile(planted + "/");
  const Status opened = target->open(PdfJob);
  // Compares code and text together. The text names the link without the slash that the target was
  // given.
  EXPECT_EQ(opened,
            Status(5, "another user's link in a shared folder is not followed: " + planted));
  EXPECT_EQ(entries(folder), std::vector<std::string>{});
}
}  // namespace
}  // namespace vt::test
