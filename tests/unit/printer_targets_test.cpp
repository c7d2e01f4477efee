// SPDX-License-Identifier: MIT
#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commands/print_commands.h"
#include "core/stall_limit.h"
#include "platform/posix/ending_signals.h"
#include "platform/printers/cups/cups_printers.h"
#include "platform/printers/printer_modules.h"
#include "platform/printers/printer_status.h"
#include "platform/printers/printer_targets.h"
#include "platform/printers/system_printers.h"
#include "support/child_process.h"
#include "support/kernel_protections.h"
#include "support/pages_module.h"
#include "support/print_jobs.h"
#include "support/printer_environment.h"
#include "support/private_cups.h"
#include "support/pseudo_terminal.h"
#include "support/status_printing.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

using Kind = PrinterSetting::Kind;

// The steps that wait give up as they would after the real limit, without the wait.
constexpr StallLimit ShortLimit{100};

// ---- pure parts ----

struct Conversion {
  int raw;
  uint8_t pc;
};

// The expected bytes equal the register with bits 2..0 cleared and 0x48 flipped: 0xD8 ^ 0x48 =
// 0x90, and 0xD0 ^ 0x48 = 0x98. The error line is active low on the port but active high in the
// result, while 0x80, 0x20 and 0x10 pass through unchanged.
TEST(PrinterStatusConversion, ParallelPortRegister) {
  const Conversion cases[] = {
      {0xD8, 0x90},  // not busy, acknowledge idle, selected, no error
      {0xDF, 0x90},  // bits 2..0 mean nothing
      {0x58, 0x10},  // busy
      {0xC8, 0x80},  // not selected
      {0xD0, 0x98},  // error line active
      {0xF8, 0xB0},  // paper out
      {0xF0, 0xB8},  // paper out and error
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(parallelStatusToPc(c.raw), c.pc) << std::hex << c.raw;
  }
}

// These results equal (raw & 0x38) ^ 0x08 with 0x80 added: 0x38 gives 0x30, then 0xB0. Busy is not
// among the bits that count here, so 0x80 is set in each row, even for raw 0x00, which yields 0x88
// from the active-low error bit alone.
TEST(PrinterStatusConversion, UsbPortStatus) {
  const Conversion cases[] = {
      {0x18, 0x90},  // selected, no error
      {0xDF, 0x90},  // reserved bits ignored
      {0x38, 0xB0},  // paper empty
      {0x10, 0x98},  // error
      {0x08, 0x80},  // not selected
      {0x00, 0x88},
  };
  for (const Conversion& c : cases) EXPECT_EQ(usbStatusToPc(c.raw), c.pc) << std::hex << c.raw;
}

// A known major number wins over the path, so a renamed node such as /dev/labels with major 180 is
// still USB. With major 0 the path decides instead.
TEST(PrinterStatusConversion, DriverFromMajorNumberOrPath) {
  EXPECT_EQ(deviceDriverFor(6, "/dev/lp0"), DeviceDriver::Parallel);
  EXPECT_EQ(deviceDriverFor(6, "/srv/port"), DeviceDriver::Parallel);
  EXPECT_EQ(deviceDriverFor(180, "/dev/usb/lp0"), DeviceDriver::Usb);
  EXPECT_EQ(deviceDriverFor(180, "/dev/labels"), DeviceDriver::Usb);
  EXPECT_EQ(deviceDriverFor(0, "/dev/usb/lp1"), DeviceDriver::Usb);
  EXPECT_EQ(deviceDriverFor(0, "/dev/lp2"), DeviceDriver::Parallel);
  EXPECT_EQ(deviceDriverFor(1, "/dev/null"), DeviceDriver::Other);
}

struct CupsCase {
  const char* state;
  const char* reasons;
  const char* accepting;
  uint8_t pc;
};

// Three rules meet here. A stopped state, a queue that rejects jobs, or an offline, paused or
// shutdown reason clears 0x10. Media empty or needed sets 0x20 whatever its severity suffix, and
// does not set 0x08 even with "-error". Other "-error" reasons set 0x08, while warnings and
// reports change nothing. The rules add up: a stopped queue without media gives 0x80 + 0x20 =
// 0xA0. Empty attributes count as ready.
TEST(PrinterStatusConversion, CupsStateAndReasons) {
  const CupsCase cases[] = {
      {"3", "none", "true", 0x90},
      {"4", "none", "true", 0x90},  // printing another job: the queue takes ours
      {"5", "paused", "true", 0x80},
      {"5", "none", "true", 0x80},
      {"3", "none", "false", 0x80},
      {"3", "offline-report", "true", 0x80},
      {"3", "shutdown", "true", 0x80},
      {"3", "media-empty-error", "true", 0xB0},
      {"3", "media-empty", "true", 0xB0},
      {"3", "media-empty-warning", "true", 0xB0},
      {"3", "media-needed-error", "true", 0xB0},
      {"3", "media-needed", "true", 0xB0},
      {"5", "media-empty-error,paused", "true", 0xA0},
      {"3", "media-low-warning", "true", 0x90},
      {"3", "toner-low-report,cover-open-error", "true", 0x98},
      {"3", "media-jam-error", "true", 0x98},
      {"", "", "", 0x90},
  };
  for (const CupsCase& c : cases) {
    EXPECT_EQ(cupsStatusToPc(c.state, c.reasons, c.accepting), c.pc)
        << c.state << " " << c.reasons << " " << c.accepting;
  }
}

struct SettingCase {
  int number;
  // Null stands for an unset variable, which falls back to a default; an empty string is a
  // variable set to nothing, which switches the printer off.
  const char* value;
  // Matters only where value is null: a device named outright is kept even if it does not exist
  // yet.
  bool deviceExists;
  PrinterSetting setting;
};

TEST(PrinterNames, EnvironmentValues) {
  const SettingCase cases[] = {
      {1, "/dev/usb/lp0", false, {Kind::Device, "/dev/usb/lp0"}},
      {2, "/dev/lp1", true, {Kind::Device, "/dev/lp1"}},
      {1, "cups:LabelWriter", true, {Kind::Cups, "LabelWriter"}},
      {3, "cups:", false, {Kind::Cups, ""}},
      {1, "file:/tmp/labels.prn", true, {Kind::File, "/tmp/labels.prn"}},
      {1,
       "ipp://printer.local:631/ipp/print",
       true,
       {Kind::Ipp, "ipp://printer.local:631/ipp/print"}},
      {2, "ipps://192.0.2.7/ipp/print", false, {Kind::Ipp, "ipps://192.0.2.7/ipp/print"}},
      {1, "pdf:/tmp/labels.pdf", true, {Kind::Pdf, "/tmp/labels.pdf"}},
      {1, "socket://zebra.local", true, {Kind::Socket, "zebra.local"}},
      {2, "socket://[::1]:9101", false, {Kind::Socket, "[::1]:9101"}},
      {3, "socket://", false, {Kind::Socket, ""}},
      {1, "pdf:", true, {}},
      {2, "file:", false, {}},
      {1, "", true, {}},
      {1, nullptr, true, {Kind::Device, "/dev/lp0"}},
      {3, nullptr, true, {Kind::Device, "/dev/lp2"}},
      {1, nullptr, false, {Kind::Cups, "", true}},
      {2, nullptr, false, {}},
      {3, nullptr, false, {}},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "LPT" << c.number << " = " << (c.value ? c.value : "(unset)")
                                    << ", device " << c.deviceExists);
    EXPECT_EQ(printerSettingFor(c.number, c.value, c.deviceExists), c.setting);
  }
}

// The same errno can map differently by target: ENOSPC is 159 from a device but 101 from a file.
// The flag of fileErrorCode changes ENOENT from 2 to 3, the code FileTargetOpenFailures expects
// when the directory of the path is missing.
TEST(PrinterNames, FailureCodes) {
  EXPECT_EQ(deviceErrorCode(ENOSPC), 159);
  EXPECT_EQ(deviceErrorCode(EIO), 160);
  EXPECT_EQ(deviceErrorCode(EAGAIN), 160);
  EXPECT_EQ(deviceErrorCode(ENODEV), 162);
  EXPECT_EQ(deviceErrorCode(ENXIO), 162);
  EXPECT_EQ(deviceErrorCode(EACCES), 5);
  EXPECT_EQ(fileErrorCode(ENOENT, false), 2);
  EXPECT_EQ(fileErrorCode(ENOENT, true), 3);
  EXPECT_EQ(fileErrorCode(EACCES, false), 5);
  EXPECT_EQ(fileErrorCode(EISDIR, false), 5);
  EXPECT_EQ(fileErrorCode(ENOSPC, false), 101);
  EXPECT_EQ(fileErrorCode(EROFS, false), 150);
  EXPECT_EQ(fileErrorCode(ENXIO, false), 162);
}

// ---- file and device targets ----

struct PrinterTargetTest : ::testing::Test {
  PrinterTargetTest() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vellotagger-printers.XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~PrinterTargetTest() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // Gives "" for a missing file as well as for an empty one; use sizeOf where the difference
  // matters.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // The -1 for a file that does not exist sets it apart from an empty file, which is 0.
  static off_t sizeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
  }

  std::string dir;
};

// The explicit length of 12 keeps the NUL after ACME from ending the string. With the NUL, 0xFF
// and an escape byte inside, a target that treats its data as text would be caught.
const std::string BinaryLine = std::string("ACME\0\xff\x1b@ LTD", 12) + "\r\n";

// A printer there, ready and with paper, as one waiting for a job answers.
bool readyForAJob(const PrinterProbe& probe) {
  return probe.present && probe.ready && !probe.outOfPaper;
}

TEST_F(PrinterTargetTest, FileTargetAppendsByteExact) {
  const std::string path = dir + "/labels.prn";
  std::ofstream(path) << "earlier\n";
  auto target = makeFilePrinter(path, DefaultStallLimit);
  EXPECT_TRUE(readyForAJob(target->probe()));
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(target->open(JobFormat{}), 0);
    EXPECT_EQ(target->write(BinaryLine), 0);
    EXPECT_EQ(target->write("X\n\r\n"), 0);
    EXPECT_EQ(target->close(), 0);
  }
  EXPECT_EQ(contents(path), "earlier\n" + BinaryLine + "X\n\r\n" + BinaryLine + "X\n\r\n");
}

TEST_F(PrinterTargetTest, FileTargetIsCreatedWithTheUmaskApplied) {
  const mode_t previous = umask(027);
  auto target = makeFilePrinter(dir + "/new.prn", DefaultStallLimit);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  EXPECT_EQ(target->close(), 0);
  umask(previous);
  struct stat info {};
  ASSERT_EQ(stat((dir + "/new.prn").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(PrinterTargetTest, FileTargetSendsBlocksAsTheRunGoes) {
  const std::string path = dir + "/long.prn";
  auto target = makeFilePrinter(path, DefaultStallLimit);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  const std::string line = std::string(324, 'L') + "\r\n";
  std::size_t sent = 0;
  while (sent < 3 * 64 * 1024) {
    ASSERT_EQ(target->write(line), 0);
    sent += line.size();
    EXPECT_GE(static_cast<std::size_t>(sizeOf(path)) + 64 * 1024, sent)
        << "at most 64 KiB is held back";
  }
  EXPECT_EQ(target->close(), 0);
  EXPECT_EQ(static_cast<std::size_t>(sizeOf(path)), sent);
}

TEST_F(PrinterTargetTest, AbandonedFileTargetSendsNothingMore) {
  const std::string path = dir + "/abandoned.prn";
  auto target = makeFilePrinter(path, DefaultStallLimit);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  ASSERT_EQ(target->write("held back\r\n"), 0);
  target->abandon();
  EXPECT_EQ(contents(path), "");
  target->abandon();  // nothing open: nothing happens
}

// A sheet of the same label in columns, and the bytes its printer gets.
struct SheetJob {
  SheetJob(int columns, int rows) {
    job.columnCount = columns;
    job.printAmount = rows;
    job.lines = {"ACME LTD", "12 MAIN ST", "", "SPRINGFIELD", "USA"};
    MemoryPrinter reference;
    MemoryPrinterPorts referencePorts;
    referencePorts.targets[0] = &reference;
    EXPECT_EQ(printSheet(referencePorts, job), JobEnd::done());
    bytes = reference.received;
    row = bytes.substr(0, bytes.size() / static_cast<std::size_t>(rows));
  }
  LabelJob job;
  std::string bytes;
  std::string row;  // one row's
};

// Esc in the middle of a long sheet: the file, or a FIFO's reader, has whole rows of labels, so
// that the next job's labels start at the top of a label. A row of three labels is 551 bytes,
// so a 64 KiB block holds no whole number of them.
TEST_F(PrinterTargetTest, ACancelledSheetLeavesWholeRows) {
  const SheetJob sheet(3, 1000);
  const std::size_t row = sheet.row.size();
  ASSERT_NE(64 * 1024 % row, 0u);

  const std::string path = dir + "/labels.prn";
  const struct {
    const char* name;
    bool fifo;
    bool device;
  } cases[] = {
      {"file: on a file", false, false},
      {"file: on a FIFO", true, false},
      {"device on a FIFO", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path.c_str());
    ASSERT_TRUE(!c.fifo || mkfifo(path.c_str(), 0666) == 0);
    // A FIFO's reader takes everything that arrives, until the job lets the FIFO go. The test
    // holds a writer of its own until the job has ended, so that the reader does not see the
    // FIFO's end before the job has opened it.
    std::string arrived;
    std::thread reader;
    int heldWriter = -1;
    if (c.fifo) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(fcntl(fd, F_SETFL, 0), 0);
      heldWriter = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(heldWriter, 0);
      reader = std::thread([fd, &arrived] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
          if (n > 0) arrived.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
      });
    }
    auto target = c.device ? makeDevicePrinter(path, DefaultStallLimit)
                           : makeFilePrinter(path, DefaultStallLimit);
    MemoryPrinterPorts ports;
    ports.targets[0] = target.get();
    EXPECT_EQ(printSheet(ports, sheet.job, [](Progress progress) { return progress.sent < 300; }),
              JobEnd::cancelled());
    if (heldWriter >= 0) ::close(heldWriter);
    if (reader.joinable()) reader.join();
    if (!c.fifo) arrived = contents(path);
    EXPECT_GT(arrived.size(), 64u * 1024) << "rows went out before the cancel";
    EXPECT_EQ(arrived.size() % row, 0u) << arrived.size() << " bytes";
    EXPECT_EQ(arrived, sheet.bytes.substr(0, arrived.size()));
  }
}

// The file a job would write into, asked of every target that writes a file of this machine,
// whatever name leads to it; none where what is written does not come back (a device) and
// where there is no file yet.
TEST_F(PrinterTargetTest, TargetsNameTheFileTheyWriteInto) {
  const std::string file = dir + "/labels.txt";
  std::ofstream(file) << "ACME\r\n";
  ASSERT_EQ(::symlink("labels.txt", (dir + "/link").c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0666), 0);
  const auto identity = [](const std::string& path) -> std::optional<FileIdentity> {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
  };
  const struct {
    std::string path;
    std::optional<FileIdentity> file;
  } places[] = {
      {file, identity(file)},
      {dir + "/link", identity(file)},
      {dir + "/fifo", identity(dir + "/fifo")},
      {dir + "/missing", std::nullopt},
      {"/dev/null", std::nullopt},
  };
  ASSERT_TRUE(places[0].file && places[2].file);
  for (const auto& place : places) {
    SCOPED_TRACE(place.path);
    EXPECT_EQ(makeFilePrinter(place.path, DefaultStallLimit)->probe().file, place.file) << "file:";
    EXPECT_EQ(makeDevicePrinter(place.path, DefaultStallLimit)->probe().file, place.file)
        << "a path written directly";
    EXPECT_EQ(testPagesModule().pdfFile(place.path)->probe().file, place.file) << "pdf:";
  }
}

TEST_F(PrinterTargetTest, FileTargetOpenFailures) {
  mkdir((dir + "/directory").c_str(), 0755);
  mkfifo((dir + "/fifo").c_str(), 0666);
  const struct {
    std::string path;
    int code;
  } cases[] = {
      {dir + "/missing/labels.prn", 3},
      {dir + "/directory", 5},
      {dir + "/fifo", 162},  // no reader: fails at once instead of hanging
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto target = makeFilePrinter(c.path, DefaultStallLimit);
    EXPECT_EQ(target->open(JobFormat{}), c.code);
    target->abandon();
  }
}

// file: in a shared folder such as /tmp, whatever the kernel's own protections: another user's
// file, FIFO or link there takes nothing of the job, which fails with error 5 and says why.
// The user's own file, the folder owner's, a new one, and another user's file in a folder
// that is not shared are printed into. Root owns the folders, the test user prints, and the
// other user is nobody.
TEST_F(PrinterTargetTest, AFileTargetInASharedFolderWritesNoOtherUsersName) {
  const std::optional<TestUser> user = secondUser();
  if (!user) GTEST_SKIP() << "needs root to print as a second user into a shared folder";
  const KernelProtectionsOff protectionsOff;
  if (!protectionsOff.problem().empty()) GTEST_SKIP() << protectionsOff.problem();
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const std::string shared = dir + "/shared", notShared = dir + "/not-shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::mkdir(notShared.c_str(), 0755), 0);
  const std::string own = dir + "/own.prn", ownFolder = dir + "/own";
  ASSERT_EQ(::mkdir(ownFolder.c_str(), 0755), 0);
  ASSERT_EQ(::chown(ownFolder.c_str(), user->uid, user->gid), 0);
  constexpr uid_t Nobody = 65534;
  const auto fileOf = [](const std::string& at, uid_t owner) {
    std::ofstream(at) << "earlier\n";
    return ::chmod(at.c_str(), 0666) == 0 && ::chown(at.c_str(), owner, owner) == 0;
  };
  const auto linkOfNobody = [](const std::string& at, const std::string& to) {
    return ::symlink(to.c_str(), at.c_str()) == 0 && ::lchown(at.c_str(), Nobody, Nobody) == 0;
  };
  ASSERT_TRUE(fileOf(own, user->uid));
  const std::string line = "ADDRESS\n\r\n";
  const struct {
    const char* name;
    std::string path;
    std::function<bool()> plant;
    std::string detail;  // empty: printed
  } cases[] = {
      {"another user's file", shared + "/labels.prn",
       [&] { return fileOf(shared + "/labels.prn", Nobody); },
       "another user's file in a shared folder is not written: " + shared + "/labels.prn"},
      {"another user's FIFO", shared + "/fifo.prn",
       [&] {
         return ::mkfifo((shared + "/fifo.prn").c_str(), 0666) == 0 &&
                ::chmod((shared + "/fifo.prn").c_str(), 0666) == 0 &&
                ::chown((shared + "/fifo.prn").c_str(), Nobody, Nobody) == 0;
       },
       "another user's FIFO in a shared folder is not written: " + shared + "/fifo.prn"},
      {"another user's link to the user's own file", shared + "/link.prn",
       [&] { return linkOfNobody(shared + "/link.prn", own); },
       "another user's link in a shared folder is not followed: " + shared + "/link.prn"},
      {"another user's link on the way", shared + "/folder/labels.prn",
       [&] { return linkOfNobody(shared + "/folder", ownFolder); },
       "another user's link in a shared folder is not followed: " + shared + "/folder"},
      {"the user's own file", shared + "/mine.prn",
       [&] { return fileOf(shared + "/mine.prn", user->uid); }, ""},
      {"the folder owner's file", shared + "/root.prn",
       [&] { return fileOf(shared + "/root.prn", 0); }, ""},
      {"a new file", shared + "/new.prn", [] { return true; }, ""},
      {"another user's file in a folder not shared", notShared + "/labels.prn",
       [&] { return fileOf(notShared + "/labels.prn", Nobody); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.plant());
    const bool fifo = std::string(c.name).find("FIFO") != std::string::npos;
    const int reader = fifo ? ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const std::string before = fifo ? "" : contents(c.path);
    auto target = makeFilePrinter(c.path, DefaultStallLimit);
    const ChildReport job = runReportingInChild(
        [&](std::string& detail) {
          Status done = target->open(JobFormat{});
          if (done.ok() && target->write(line).ok()) done = target->close();
          detail = done.detail;
          return done.code;
        },
        user);
    EXPECT_EQ(job.code, c.detail.empty() ? 0 : 5);
    EXPECT_EQ(job.words, c.detail);
    if (c.detail.empty()) {
      EXPECT_EQ(contents(c.path), before + line);
    } else if (!fifo) {
      EXPECT_EQ(contents(c.path), before);
    }
    if (fifo) {
      char received[64];
      EXPECT_LE(::read(reader, received, sizeof received), 0) << "the reader got nothing";
      ::close(reader);
    }
    EXPECT_EQ(contents(own), "earlier\n") << "the user's own file";
  }
}

// Another job that holds the file past the stall limit: the job fails as not ready rather
// than waiting for ever; once the file is free the next job goes.
TEST_F(PrinterTargetTest, AFileTargetLockedPastTheStallLimitIsNotReady) {
  const std::string path = dir + "/locked.prn";
  const int holder = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  auto target = makeFilePrinter(path, ShortLimit);
  constexpr unsigned HangSeconds = 5;  // far beyond the limit: the job waits for good
  const int code = test::runInChild([&target] { return target->open(JobFormat{}).code; },
                                    std::nullopt, HangSeconds);
  EXPECT_EQ(code, 152) << (code == 128 + SIGALRM ? "the job waited for ever" : "");
  EXPECT_EQ(contents(path), "");

  ::close(holder);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  ASSERT_EQ(target->write("next\r\n"), 0);
  EXPECT_EQ(target->close(), 0);
  EXPECT_EQ(contents(path), "next\r\n");
}

TEST_F(PrinterTargetTest, ReaderGoingAwayIsAWriteFaultNotTheEndOfTheProgram) {
  const std::string path = dir + "/pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "device" : "file");
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto target = device ? makeDevicePrinter(path, DefaultStallLimit)
                         : makeFilePrinter(path, DefaultStallLimit);
    ASSERT_EQ(target->open(JobFormat{}), 0);
    ::close(reader);
    Status failure;
    for (int n = 0; n < 1000 && failure.ok(); ++n) failure = target->write(std::string(400, 'P'));
    if (failure.ok()) failure = target->close();
    EXPECT_EQ(failure, 160);
    target->abandon();
  }
}

// What has reached the FIFO's reader so far; a FIFO has a writer's bytes as soon as the write
// returns.
std::string arrivedSoFar(int reader) {
  std::string arrived;
  char buffer[4096];
  // The reader is non-blocking: an empty FIFO ends the loop with -1 while a writer has it open,
  // and with 0 once the writer is gone.
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
    arrived.append(buffer, static_cast<std::size_t>(n));
  return arrived;
}

TEST_F(PrinterTargetTest, DeviceTargetSendsEachRowAsSoonAsItIsComplete) {
  const std::string path = dir + "/port";
  ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto target = makeDevicePrinter(path, DefaultStallLimit);
  EXPECT_TRUE(readyForAJob(target->probe()));
  ASSERT_EQ(target->open(JobFormat{}), 0);
  const std::string lastLine = std::string(34, 'X') + "\n\r\n";
  for (int row = 1; row <= 2; ++row) {
    SCOPED_TRACE(row);
    for (int line = 1; line <= 4; ++line) {
      ASSERT_EQ(target->write(BinaryLine), 0);
      EXPECT_EQ(arrivedSoFar(reader), "") << "held until the row is complete";
    }
    ASSERT_EQ(target->write(lastLine), 0);
    EXPECT_EQ(arrivedSoFar(reader), BinaryLine + BinaryLine + BinaryLine + BinaryLine + lastLine);
  }
  ASSERT_EQ(target->write(BinaryLine), 0);
  EXPECT_EQ(target->close(), 0);
  EXPECT_EQ(arrivedSoFar(reader), BinaryLine) << "what is left goes out at the close";
  ::close(reader);
}

// A printer that stops taking data in the middle of a sheet: the rows it took arrive whole,
// and nothing of the row it did not take. The FIFO holds 4 KiB, two rows of nine labels.
TEST_F(PrinterTargetTest, DeviceTargetStopsAtTheEndOfTheLastRowTaken) {
  const std::string path = dir + "/port";
  ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
  auto target = makeDevicePrinter(path, ShortLimit);
  MemoryPrinterPorts ports;
  ports.targets[0] = target.get();
  const SheetJob sheet(9, 3);

  EXPECT_EQ(printSheet(ports, sheet.job), JobEnd::after(160));
  EXPECT_EQ(arrivedSoFar(reader), sheet.row + sheet.row);
  ::close(reader);
}

TEST_F(PrinterTargetTest, DeviceTargetWithoutDeviceOrDriver) {
  auto missing = makeDevicePrinter(dir + "/lp0", DefaultStallLimit);
  EXPECT_FALSE(missing->probe().present);
  EXPECT_EQ(missing->open(JobFormat{}), 2);

  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a device node";
  // Minor 200 of the parallel driver's major has no port behind it, loaded or not.
  const std::string node = dir + "/lp-no-port";
  if (mknod(node.c_str(), S_IFCHR | 0600, makedev(6, 200)) != 0) {
    GTEST_SKIP() << "mknod refused here: " << std::strerror(errno);
  }
  auto target = makeDevicePrinter(node, DefaultStallLimit);
  const PrinterProbe probe = target->probe();
  EXPECT_TRUE(probe.present);
  EXPECT_FALSE(probe.ready);
  EXPECT_EQ(target->open(JobFormat{}), 162);
  target->abandon();
}

const std::string X34(34, 'X');
// Four lines of 36 bytes and a last one of 37 make 181 bytes. X34 has to be defined first, since
// globals in one source file are initialised in the order they appear.
const std::string TestLabel =
    X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\n\r\n";

// Compares the four flag words, where output processing is switched. The structures are not
// compared as raw memory, since padding and unused members could differ.
bool sameSettings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag;
}

// A serial label printer, here a pseudo-terminal: output processing would make the 181 bytes
// of the test label 187 ("XX\r\r\n").
TEST(DeviceTarget, ATerminalLineGetsEveryByteUnchangedAndItsSettingsBack) {
  PseudoTerminal line;
  ASSERT_TRUE(line.ready());
  const struct termios before = line.settings();
  ASSERT_TRUE(before.c_oflag & OPOST) << "a fresh line processes its output";
  auto target = makeDevicePrinter(line.path(), DefaultStallLimit);
  MemoryPrinterPorts ports;
  ports.targets[0] = target.get();
  for (int job = 1; job <= 2; ++job) {
    SCOPED_TRACE(job);
    ASSERT_EQ(printTestLabel(ports), JobEnd::done());
    EXPECT_EQ(line.drain(), TestLabel);
    EXPECT_TRUE(sameSettings(line.settings(), before)) << "the line's own settings after the job";
  }
  ASSERT_EQ(target->open(JobFormat{}), 0);
  ASSERT_EQ(target->write("given up\n"), 0);
  target->abandon();
  EXPECT_TRUE(sameSettings(line.settings(), before)) << "after an abandoned job too";
}

// The full screen, waiting for a key, takes an ending signal as an event and goes on to end
// the job itself: the line is put back for the handler and raw again for the rest of the job.
// Once the job is done, the handler that was there is there again.
volatile sig_atomic_t signalsTaken = 0;
struct termios settingsSeenByTheHandler {};
int lineOfTheHandler = -1;
void takeAsAnEvent(int) {
  ::tcgetattr(lineOfTheHandler, &settingsSeenByTheHandler);
  signalsTaken = signalsTaken + 1;
}

TEST(DeviceTarget, AnEndingSignalTakenAsAnEventLeavesTheJobItsLine) {
  PseudoTerminal line;
  ASSERT_TRUE(line.ready());
  const int fd = ::open(line.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  lineOfTheHandler = fd;
  struct sigaction event {
  }, before{};
  event.sa_handler = takeAsAnEvent;
  sigemptyset(&event.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &event, &before), 0);
  const struct termios found = line.settings();
  struct termios job = found;
  job.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  {
    const LineSettingsRestoredOnEnd restored(fd, found, job);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &job), 0);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(signalsTaken, 1);
    EXPECT_TRUE(sameSettings(settingsSeenByTheHandler, found)) << "put back for the handler";
    EXPECT_TRUE(sameSettings(line.settings(), job)) << "raw again for the job";
  }
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_EQ(signalsTaken, 2) << "the handler that was there";
  EXPECT_TRUE(sameSettings(settingsSeenByTheHandler, job)) << "nothing put back after the job";
  sigaction(SIGTERM, &before, nullptr);
  ::close(fd);
}

// The printer check and the test label as a user with only some rights to the device, a
// pseudo-terminal of root's: 0 printed, 5 access denied at the open, 101 "Print not ready.".
TEST(DeviceTarget, PermissionsDecideBetweenPrintingAndAccessDenied) {
  const std::optional<TestUser> user = secondUser();
  if (!user) GTEST_SKIP() << "needs root to run the check as a second user";
  constexpr int NotReady = 101;
  const struct {
    mode_t mode;
    int result;
  } cases[] = {
      {0222, 0},  // may write but not read: a printer like any other
      {0600, 5},  // may not open it at all: the open says so, not the check
      {0444, 5},  // may read but not write
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    PseudoTerminal line;
    ASSERT_TRUE(line.ready());
    ASSERT_EQ(::chown(line.path().c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(line.path().c_str(), c.mode), 0);
    const int result = runInChild(
        [&line] {
          auto target = makeDevicePrinter(line.path(), DefaultStallLimit);
          MemoryPrinterPorts ports;
          ports.targets[0] = target.get();
          vt::TestLabel label;
          RecordingObserver observer;
          runPrintJob(ports, {.labels = label}, observer);
          if (observer.checkFailure) return NotReady;
          return observer.end ? observer.end->status.code : -1;
        },
        user);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(line.drain(), c.result == 0 ? TestLabel : "");
  }
}

TEST_F(PrinterTargetTest, SystemPortsFollowTheEnvironment) {
  const std::string path = dir + "/lpt1.prn";
  SystemPrinterPorts ports(printerValues("file:" + path, "", "/dev/null"), DefaultStallLimit);
  EXPECT_EQ(ports.target(1), nullptr);
  EXPECT_TRUE(ports.target(0)->probe().present);
  EXPECT_TRUE(ports.target(2)->probe().present);

  TestProgram program;
  Context ctx{program.job, program.console, ports, program.files};
  printTestPattern(ctx);
  EXPECT_EQ(contents(path).size(), 181u);
}

TEST(DeviceTarget, DevNullIsAReadyPrinter) {
  auto target = makeDevicePrinter("/dev/null", DefaultStallLimit);
  EXPECT_TRUE(readyForAJob(target->probe()));
  ASSERT_EQ(target->open(JobFormat{}), 0);
  EXPECT_EQ(target->write(BinaryLine), 0);
  EXPECT_EQ(target->close(), 0);
}

// A module printer whose printer cannot be made is absent with its reason, and every step of
// a job fails with a code, even one the printer check would never let through.
TEST(ModulePrinter, WithoutItsPrinterEveryStepFails) {
  auto printer = makeModulePrinter(std::make_shared<PrinterModules>(ModuleSettings{}),
                                   {PrinterSetting::Kind::File, "/dev/null"});
  const PrinterProbe probe = printer->probe();
  EXPECT_FALSE(probe.present);
  EXPECT_FALSE(probe.ready);
  EXPECT_EQ(probe.reason, "this kind of printer is not available");
  EXPECT_EQ(printer->open(JobFormat{}), Status(162, probe.reason));
  EXPECT_EQ(printer->write("ACME LTD\r\n"), 103);
  EXPECT_EQ(printer->close(), 103);
  printer->abandon();
  EXPECT_EQ(printer->waitForCompletion({}), 0);
}

// ---- CUPS queues of the private scheduler that scripts/test.sh starts ----

int run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// A raw queue of its own for each test, so tests may run side by side.
struct CupsQueueTest : ::testing::Test {
  void SetUp() override {
    const char* cupsDir = std::getenv("VELLOTAGGER_TEST_CUPS_DIR");
    if (!std::getenv("CUPS_SERVER") || !cupsDir) {
      GTEST_SKIP() << "no private CUPS scheduler: run scripts/test.sh, or eval \"$(scripts/"
                      "cups-test-daemon.sh start)\" first";
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps queues apart when several copies of the test program run at once.
    queue = std::string("vt-") + info->name() + "-" + std::to_string(getpid());
    capture = std::string(cupsDir) + "/out/" + queue + ".prn";
    // A raw queue passes data on without filtering, which byte-for-byte comparisons need. -E
    // enables the queue and makes it accept jobs.
    ASSERT_EQ(run("lpadmin -p " + queue + " -v capture:" + capture + " -m raw -E"), 0);
  }
  void TearDown() override {
    // TearDown runs even when SetUp skipped the test, in which case no queue was named or made.
    if (!queue.empty()) run("lpadmin -x " + queue);
  }

  // The bytes of the capture file once it holds `size` bytes (or after a generous wait).
  std::string captured(std::size_t size) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The scheduler delivers after close() has returned, hence the polling. The cast to off_t
    // keeps the comparison signed: a file not yet there is -1, which as an unsigned number would
    // be huge and end the wait at once.
    while (PrinterTargetTest::sizeOf(capture) < static_cast<off_t>(size) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After the deadline this returns whatever has arrived, so a lost job shows up as a mismatch
    // and not as a hang.
    return PrinterTargetTest::contents(capture);
  }

  std::string queue;
  std::string capture;
};

TEST_F(CupsQueueTest, PrintCommandsLandByteIdentical) {
  auto target = makeCupsPrinter(queue, false, DefaultStallLimit);
  TestProgram program;
  program.printers.targets[0] = target.get();
  EXPECT_TRUE(readyForAJob(target->probe()));

  printTestPattern(program.ctx);
  MemoryPrinter reference;
  TestProgram expected;
  expected.printers.targets[0] = &reference;
  printTestPattern(expected.ctx);
  ASSERT_EQ(captured(reference.received.size()), reference.received);

  // More than one 64 KiB block, with bytes outside ASCII.
  for (TestProgram* p : {&program, &expected}) {
    p->job.columnCount = 9;
    p->job.printAmount = 120;
    p->job.lines = {"ACME LTD", std::string("\x8e\x99\xff tab\there", 12), "", "12 MAIN ST",
                    std::string(34, '#')};
    printLabels(p->ctx);
  }
  ASSERT_GT(reference.received.size(), 2u * 64 * 1024);
  EXPECT_EQ(captured(reference.received.size()), reference.received);
}

// The reason is the queue's state message, which the administrator's -r gives.
TEST_F(CupsQueueTest, StoppedQueueIsNotReady) {
  ASSERT_EQ(run("cupsdisable -r 'Out of labels (test)' " + queue), 0);
  auto target = makeCupsPrinter(queue, false, DefaultStallLimit);
  const PrinterProbe stopped = target->probe();
  EXPECT_TRUE(stopped.present);
  EXPECT_FALSE(stopped.ready);
  EXPECT_EQ(stopped.reason, "Out of labels (test)");
  ASSERT_EQ(run("cupsenable " + queue), 0);
  const PrinterProbe started = target->probe();
  EXPECT_TRUE(started.ready) << "every probe asks afresh";
  EXPECT_EQ(started.reason, "");
}

TEST_F(CupsQueueTest, RejectingQueueIsNotReadyAndRefusesAJob) {
  ASSERT_EQ(run("cupsreject " + queue), 0);
  auto target = makeCupsPrinter(queue, false, DefaultStallLimit);
  const PrinterProbe rejecting = target->probe();
  EXPECT_FALSE(rejecting.ready);
  EXPECT_EQ(rejecting.reason, "Rejecting Jobs") << "the scheduler's own message";
  EXPECT_EQ(target->open(JobFormat{}).code, 162);
  target->abandon();
}

TEST_F(CupsQueueTest, MediaEmptyIsOutOfPaper) {
  ASSERT_EQ(run("lpadmin -p " + queue + " -o printer-state-reasons=media-empty-error"), 0);
  auto target = makeCupsPrinter(queue, false, DefaultStallLimit);
  const PrinterProbe probe = target->probe();
  EXPECT_TRUE(probe.ready);
  EXPECT_TRUE(probe.outOfPaper);
}

TEST_F(CupsQueueTest, AbandonedJobIsCancelled) {
  auto target = makeCupsPrinter(queue, false, DefaultStallLimit);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  ASSERT_EQ(target->write("never printed\r\n"), 0);
  target->abandon();
  std::string pending;
  {
    FILE* jobs = popen(("lpstat -W not-completed -o " + queue).c_str(), "r");
    char buffer[256];
    while (fgets(buffer, sizeof buffer, jobs)) pending += buffer;
    pclose(jobs);
  }
  EXPECT_EQ(pending, "");
  EXPECT_EQ(PrinterTargetTest::sizeOf(capture), -1) << "nothing reached the printer";
}

TEST_F(CupsQueueTest, MissingQueueIsNoPrinter) {
  auto target = makeCupsPrinter(queue + "-missing", false, DefaultStallLimit);
  const PrinterProbe probe = target->probe();
  EXPECT_FALSE(probe.present);
  EXPECT_FALSE(probe.ready);
  EXPECT_EQ(target->open(JobFormat{}).code, 162);
}

TEST_F(CupsQueueTest, DefaultDestination) {
  // scripts/cups-test-daemon.sh makes vt-default the server's default.
  for (bool implicit : {false, true}) {
    auto target = makeCupsPrinter("", implicit, DefaultStallLimit);
    EXPECT_TRUE(readyForAJob(target->probe()));
  }
}

// A scheduler of its own that the test stops in the middle of a job.
TEST(CupsServerGoingAway, FailsTheJobInsteadOfHangingOrEndingTheProgram) {
  if (!std::getenv("CUPS_SERVER")) GTEST_SKIP() << "no private CUPS scheduler (scripts/test.sh)";
  OwnScheduler scheduler;
  ASSERT_TRUE(scheduler.started()) << "the second scheduler did not start";

  // libcups keeps its server per thread, so a new thread sees the second scheduler.
  Status failure;
  std::thread job([&] {
    cupsSetServer(scheduler.socket().c_str());
    auto target = makeCupsPrinter("vt-default", false, DefaultStallLimit);
    if (!target->open(JobFormat{}).ok()) return;
    const std::string line = std::string(324, 'G') + "\r\n";
    target->write(line);
    scheduler.stop();
    for (int n = 0; n < 10000 && failure.ok(); ++n) failure = target->write(line);
    if (failure.ok()) failure = target->close();
    target->abandon();
  });
  job.join();
  EXPECT_EQ(failure.code, 162);
}

}  // namespace
}  // namespace vt::test
