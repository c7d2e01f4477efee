// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

#include "support/file_contents.h"

namespace vt::test {

// The private CUPS scheduler that scripts/test.sh starts with scripts/cups-test-daemon.sh,
// as the variables it exports describe it.
struct PrivateCups {
  // Empty when it runs; else the reason to skip, for GTEST_SKIP.
  static std::string missing();
  static std::string directory();  // VELLOTAGGER_TEST_CUPS_DIR
  // A queue of it by its address over the loopback port, as a driverless printer is reached.
  static std::string ippUri(const std::string& queue);
};

// A scheduler of a test's own, started with scripts/cups-test-daemon.sh, for tests that stop
// it or take it away; stopped at the end. Its queue vt-default is raw.
class OwnScheduler {
 public:
  OwnScheduler();
  ~OwnScheduler() { stop(); }
  OwnScheduler(const OwnScheduler&) = delete;
  OwnScheduler& operator=(const OwnScheduler&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& socket() const { return socket_; }  // its CUPS_SERVER
  // Its VELLOTAGGER_TEST_CUPS_DIR: vt-default captures to out/vt-default.prn there.
  const std::string& directory() const { return directory_; }
  int pid() const { return pid_; }
  void stop();

 private:
  std::string exports_;
  std::string socket_;
  std::string directory_;
  std::string stopCommand_;
  int pid_ = 0;
};

// Whether a job of the queue waits or prints, on the server the calling thread's libcups
// talks to.
bool hasUnfinishedJob(const std::string& queue);

// The job attributes of a queue's last job, as text, on the server the calling thread's
// libcups talks to.
std::map<std::string, std::string> lastJobOf(const std::string& queue);

// The job-state of a queue's last job ("completed", "canceled", "pending" ...) on the server
// the calling thread's libcups talks to, once it has ended or the wait is up.
std::string lastJobEndState(const std::string& queue);

// A queue of its own for one test on the private scheduler, removed at the end. A raw queue
// captures each job's bytes unchanged; a driver queue (cups-filters' PDF printer) runs the
// filters and captures a PJL header followed by the PDF.
class TestQueue {
 public:
  enum class Kind { Raw, Driver };
  // The name is made unique with the process id; options go to lpadmin as they are.
  TestQueue(const std::string& name, Kind kind, const std::string& options = "");
  ~TestQueue();
  TestQueue(const TestQueue&) = delete;
  TestQueue& operator=(const TestQueue&) = delete;

  bool made() const { return made_; }
  const std::string& name() const { return name_; }
  const std::string& capture() const { return capture_; }
  std::string ippUri() const { return PrivateCups::ippUri(name_); }
  // Runs a CUPS command with the queue's name as its last word: cupsdisable, cupsreject ...
  int command(const std::string& tool) const;
  // lpadmin -p QUEUE with these options.
  int admin(const std::string& options) const;
  // The capture once it holds at least size bytes, or what it holds after a generous wait.
  std::string captured(std::size_t size) const;
  // The PDF a driver queue's capture holds once a whole one has come: from %PDF to %%EOF.
  std::string capturedPdf() const;
  // The job attributes of the queue's last job, as text ("media" = "iso_a4_210x297mm").
  std::map<std::string, std::string> lastJob() const;
  // Once the last job has ended: its job-state ("completed", "canceled", ...).
  std::string lastJobEndState() const;
  // Whether a job of the queue is still waiting or printing.
  bool hasUnfinishedJob() const;

 private:
  std::string name_;
  std::string capture_;
  bool made_ = false;
};

// A socket listening on a free loopback port: connections to it are taken (by the kernel)
// and never answered. -1 when none could be made.
int silentListener();
int portOf(int listener);

// Runs a command through the shell, its output thrown away; returns system()'s status.
int runQuietly(const std::string& command);
// What a command writes to standard output.
std::string commandOutput(const std::string& command);

// A point or a size on a PDF page, in points; 0, 0 when the PDF could not be read.
struct PdfPoint {
  double x = 0;
  double y = 0;
};
// The size of a PDF's first page (pdfinfo), and where its first word begins from the page's
// top left (pdftotext -bbox).
PdfPoint pdfPageSize(const std::string& pdf);
PdfPoint pdfFirstWord(const std::string& pdf);

// A PDF of one page of the given size (in points) with "ACME LTD" 36 points from the left
// and 50 from the top.
std::string smallPdf(double width, double height);

}  // namespace vt::test
