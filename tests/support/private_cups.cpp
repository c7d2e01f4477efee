// SPDX-License-Identifier: MIT
#include "support/private_cups.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vt::test {

namespace {

// An unset variable reads as empty, so callers need only one test for both.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Polls every 20 ms for at most 20 seconds. The condition is tried before the clock, so one that
// already holds costs no sleep.
template <typename Condition>
bool waitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

struct IppDelete {
  void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

// The queue's jobs with the attributes asked for, through the private scheduler's socket.
IppMessage jobsOf(const std::string& queue, const char* whichJobs) {
  // lastJobIn() and hasUnfinishedJob() rely on job-id, and lastJobEndState() on job-state, so
  // those two must stay in the list.
  static const char* const wanted[] = {"job-id",        "job-state",   "job-state-reasons", "media",
                                       "print-scaling", "fit-to-page", "document-format"};
  // Server and port come from libcups's settings for the calling thread; connecting is given up
  // after 5000 ms.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
  if (!http) return nullptr;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, whichJobs);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(wanted)), nullptr, wanted);
  // cupsDoRequest() frees the request itself, so only the response needs an owner.
  IppMessage response(cupsDoRequest(http, request, "/"));
  httpClose(http);
  return response;
}

// Text that does not fit the 1024-byte buffer is cut short.
std::string valueText(ipp_attribute_t* attribute) {
  char text[1024];
  ippAttributeString(attribute, text, sizeof text);
  return text;
}

// The attributes of the job with the highest id, the last one made.
std::map<std::string, std::string> lastJobIn(ipp_t* jobs) {
  std::map<std::string, std::string> last;
  std::map<std::string, std::string> job;
  int lastId = 0;
  int id = 0;
  // Keeps the job gathered so far if its id beats the best one: ids 7, 9, 8 leave job 9, whatever
  // order the server lists them in. A group without a job-id has id 0 and is never kept.
  const auto keep = [&] {
    if (id > lastId) {
      lastId = id;
      last = job;
    }
  };
  for (ipp_attribute_t* a = ippFirstAttribute(jobs); a; a = ippNextAttribute(jobs)) {
    if (!ippGetName(a)) {  // the separator between two jobs
      keep();
      job.clear();
      id = 0;
      continue;
    }
    // The response opens with operation attributes such as its charset, which belong to no job.
    if (ippGetGroupTag(a) != IPP_TAG_JOB) continue;
    job[ippGetName(a)] = valueText(a);
    if (std::string(ippGetName(a)) == "job-id") id = ippGetInteger(a, 0);
  }
  // No separator follows the last job, so it has to be considered here.
  keep();
  return last;
}

// The caller removes the file. mkstemp() fills in the unique name and creates the file; the stream
// then reopens it by name, and as a temporary it is flushed and closed before the path is
// returned.
std::string temporaryFile(const std::string& bytes) {
  char pattern[] = "/tmp/vellotagger-pdf.XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  std::ofstream(pattern, std::ios::binary) << bytes;
  return pattern;
}

}  // namespace

std::string PrivateCups::missing() {
  if (variable("CUPS_SERVER").empty() || variable("VELLOTAGGER_TEST_CUPS_DIR").empty() ||
      variable("VELLOTAGGER_TEST_IPP_URI").empty())
    return "no private CUPS scheduler: run scripts/test.sh, or eval \"$(scripts/"
           "cups-test-daemon.sh start)\" first";
  return {};
}

std::string PrivateCups::directory() {
  return variable("VELLOTAGGER_TEST_CUPS_DIR");
}

std::string PrivateCups::ippUri(const std::string& queue) {
  const std::string standing = variable("VELLOTAGGER_TEST_IPP_URI");
  // Swaps the last path segment of the exported address for the queue: an address ending in
  // /printers/one becomes one ending in /printers/two.
  return standing.substr(0, standing.rfind('/') + 1) + queue;
}

// The process id keeps test processes running side by side off each other's queues. capture_ is
// built from name_, so name_ must stay declared first.
TestQueue::TestQueue(const std::string& name, Kind kind, const std::string& options)
    : name_("vt-" + name + "-" + std::to_string(getpid())),
      capture_(PrivateCups::directory() + "/out/" + name_ + ".prn") {
  const std::string driver =
      kind == Kind::Raw ? std::string(" -m raw") : " -P " + variable("VELLOTAGGER_TEST_PPD");
  // After -p, -E enables the queue and makes it accept jobs. The options reach the shell unquoted,
  // so the caller quotes what needs it.
  made_ = runQuietly("lpadmin -p " + name_ + " -v capture:" + capture_ + driver + " -E " +
                     options) == 0;
}

TestQueue::~TestQueue() {
  if (made_) runQuietly("lpadmin -x " + name_);
  // Done even when the queue was not made; a file that does not exist is simply passed over.
  for (const char* suffix : {"", ".exit", ".stderr"}) std::remove((capture_ + suffix).c_str());
}

int TestQueue::command(const std::string& tool) const {
  return runQuietly(tool + " " + name_);
}

int TestQueue::admin(const std::string& options) const {
  return runQuietly("lpadmin -p " + name_ + " " + options);
}

std::string TestQueue::captured(std::size_t size) const {
  // The wait's outcome is ignored: after a timeout the caller gets the shorter contents and can
  // compare them.
  waitFor([&] { return contents(capture_).size() >= size; });
  return contents(capture_);
}

std::string TestQueue::capturedPdf() const {
  std::string bytes;
  waitFor([&] {
    bytes = contents(capture_);
    return bytes.find("%PDF") != std::string::npos && bytes.rfind("%%EOF") != std::string::npos;
  });
  const std::size_t start = bytes.find("%PDF");
  const std::size_t end = bytes.rfind("%%EOF");
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  // Runs from the first %PDF to the last %%EOF, as a PDF may hold several end marks. With %PDF at
  // 200 and %%EOF at 900 it takes 705 bytes, the 5 being the mark's own length.
  return bytes.substr(start, end + 5 - start);
}

std::map<std::string, std::string> TestQueue::lastJob() const {
  return lastJobOf(name_);
}

std::map<std::string, std::string> lastJobOf(const std::string& queue) {
  const IppMessage jobs = jobsOf(queue, "all");
  return jobs ? lastJobIn(jobs.get()) : std::map<std::string, std::string>{};
}

std::string TestQueue::lastJobEndState() const {
  return vt::test::lastJobEndState(name_);
}

// When the wait runs out, the result is the state last seen, such as "pending", or empty if there
// was no job or no answer.
std::string lastJobEndState(const std::string& queue) {
  std::string state;
  waitFor([&] {
    const IppMessage jobs = jobsOf(queue, "all");
    state = jobs ? lastJobIn(jobs.get())["job-state"] : "";
    return state == "canceled" || state == "aborted" || state == "completed";
  });
  return state;
}

OwnScheduler::OwnScheduler() {
  const std::string source = __FILE__;
  // The script is found from the path this source was compiled under, so the source tree must
  // still be there when the test runs.
  const std::string script =
      source.substr(0, source.rfind("/tests/")) + "/scripts/cups-test-daemon.sh";
  exports_ = commandOutput(script + " start 2>/dev/null");
  const auto value = [&](const std::string& name) {
    const std::size_t at = exports_.find("export " + name + "=");
    if (at == std::string::npos) return std::string();
    // The 8 covers "export " and "=": for CUPS_SERVER, 11 letters, found at 0, the value starts at
    // 19 and runs to the end of the line.
    const std::size_t start = at + name.size() + 8;
    return exports_.substr(start, exports_.find('\n', start) - start);
  };
  socket_ = value("CUPS_SERVER");
  directory_ = value("VELLOTAGGER_TEST_CUPS_DIR");
  const std::string pid = value("VELLOTAGGER_TEST_CUPSD_PID");
  // Without an exported pid, pid_ stays 0: started() is then false and stop() does nothing.
  pid_ = pid.empty() ? 0 : std::stoi(pid);
  // Names this scheduler's own pid and directory, overriding those the environment may hold for
  // the shared one.
  stopCommand_ = "VELLOTAGGER_TEST_CUPSD_PID=" + pid + " VELLOTAGGER_TEST_CUPS_DIR=" + directory_ +
                 " " + script + " stop";
}

void OwnScheduler::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGCONT);  // a stopped scheduler cannot take the signal to end
  runQuietly(stopCommand_);
  // Makes a second call, such as the destructor's after a test has stopped it, do nothing.
  pid_ = 0;
}

bool TestQueue::hasUnfinishedJob() const {
  return vt::test::hasUnfinishedJob(name_);
}

bool hasUnfinishedJob(const std::string& queue) {
  const IppMessage jobs = jobsOf(queue, "not-completed");
  // The server has already left out finished jobs, so one job-id is proof enough. No answer counts
  // as no job.
  return jobs && ippFindAttribute(jobs.get(), "job-id", IPP_TAG_INTEGER) != nullptr;
}

// The port is left at 0 so that the kernel picks a free one, which portOf() reads back. The caller
// closes the socket.
int silentListener() {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(listener, 64) == 0)
    return listener;
  if (listener >= 0) close(listener);
  return -1;
}

int portOf(int listener) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

// The status is a wait status, not an exit code: on Linux a command that exits with 1 gives 256.
// Only 0 can be read directly, as success.
int runQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

namespace {

// The two numbers that follow `marker` in what a poppler tool says of the PDF (the command,
// with PDF where the file's path goes).
PdfPoint readFromPoppler(const std::string& command, const std::string& pdf,
                         const std::string& marker, const char* format) {
  const std::string path = temporaryFile(pdf);
  std::string said = command;
  // Replaces the first capital "PDF" only; the search is case-sensitive, so the tool's name
  // "pdfinfo" is left alone. A command without it would make replace() throw.
  said.replace(said.find("PDF"), 3, path);
  said = commandOutput(said + " 2>/dev/null");
  std::remove(path.c_str());
  PdfPoint point;
  const std::size_t at = said.find(marker);
  // The format repeats the marker because scanning starts at it, not after it. A missing marker
  // leaves the point at 0, 0.
  if (at != std::string::npos) std::sscanf(said.c_str() + at, format, &point.x, &point.y);
  return point;
}

}  // namespace

PdfPoint pdfPageSize(const std::string& pdf) {
  return readFromPoppler("pdfinfo PDF", pdf, "Page size:", "Page size: %lf x %lf");
}

PdfPoint pdfFirstWord(const std::string& pdf) {
  return readFromPoppler("pdftotext -bbox PDF -", pdf, "<word ", "<word xMin=\"%lf\" yMin=\"%lf\"");
}

std::string smallPdf(double width, double height) {
  // Helvetica is one of PDF's standard fonts: nothing is embedded and no font is looked up.
  const std::string text =
      "BT /F1 10 Tf 36 " + std::to_string(height - 50) + " Td (ACME LTD) Tj ET";
  // The order fixes the object numbers, 1 to 5, that references such as "2 0 R" use, so moving an
  // entry breaks them. PDF measures up from the bottom, so on a page 842 high the text's baseline
  // is at 792.
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
          std::to_string(height) + "] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  std::string pdf = "%PDF-1.4\n";
  // Six entries: the free entry 0 and the five objects. Adding an object means changing this count
  // and the trailer's /Size.
  std::string xref = "xref\n0 6\n0000000000 65535 f \n";
  char entry[32];
  int number = 0;
  for (const std::string& object : objects) {
    // The offset is taken before the object is appended. The first is 9, the length of the header
    // line. Each entry must be exactly 20 bytes, hence the space before the newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
    xref += entry;
    pdf += std::to_string(++number) + " 0 obj\n" + object + "\nendobj\n";
  }
  // startxref must give the place where the table begins, so the size is taken before the table is
  // added.
  const std::size_t xrefAt = pdf.size();
  return pdf + xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xrefAt) +
         "\n%%EOF\n";
}

}  // namespace vt::test
