// SPDX-License-Identifier: MIT
#include "platform/printers/cups/ipp_job.h"

#include <time.h>

#include "core/result_codes.h"

namespace vt {

namespace {

constexpr const char* JobName = "Vellotagger labels";
constexpr const char* DocumentName = "labels";
constexpr long PollMilliseconds = 250;

bool refused() {
  return cupsLastError() > IPP_STATUS_OK_CONFLICTING;
}

bool readJobState(IppConnection& connection, const PrinterPlace& place, int jobId, JobState& job) {
  ipp_t* request = printerRequest(IPP_OP_GET_JOB_ATTRIBUTES, place);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  addRequestedAttributes(
      request, {"job-state", "job-state-reasons", "job-state-message", "time-at-processing"});
  const IppMessage response = connection.request(request, place.resource);
  if (!response || refused()) return false;
  ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
  if (!state) return false;
  job.state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
  job.reasons = valuesOf(response.get(), "job-state-reasons");
  job.message = firstValueOf(response.get(), "job-state-message");
  // A job not begun on has the value "no-value" there instead of a time.
  job.processed = ippFindAttribute(response.get(), "time-at-processing", IPP_TAG_INTEGER);
  return true;
}

const char* stateName(ipp_jstate_t state) {
  switch (state) {
    case IPP_JSTATE_HELD:
      return "held";
    case IPP_JSTATE_PROCESSING:
      return "processing";
    case IPP_JSTATE_STOPPED:
      return "stopped";
    case IPP_JSTATE_CANCELED:
      return "canceled";
    case IPP_JSTATE_ABORTED:
      return "aborted";
    case IPP_JSTATE_COMPLETED:
      return "completed";
    default:
      return "pending";
  }
}

// A job that waits on a stopped printer stays pending; for the one waiting it has stopped.
bool waitsOnAStoppedPrinter(const JobState& job) {
  return job.state == IPP_JSTATE_PENDING &&
         job.reasons.find("printer-stopped") != std::string::npos;
}

// A held job (job-hold-until, a password it waits for, a backend's failure) prints only once
// someone releases it: for the one waiting it has ended too.
bool hasEnded(const JobState& job) {
  return job.state == IPP_JSTATE_HELD || job.state >= IPP_JSTATE_STOPPED ||
         waitsOnAStoppedPrinter(job);
}

// A job that is not cancelled, aborted or completed may still print once someone releases it
// or starts the printer again.
bool mayStillPrint(const JobState& job) {
  return job.state < IPP_JSTATE_CANCELED;
}

// A job given up on that the printer kept.
std::string notCancelled(const std::string& job, const std::string& failure) {
  return job + " could not be cancelled (" + failure + ") and may still print";
}

void waitBeforeAskingAgain() {
  const timespec interval{0, PollMilliseconds * 1000000L};
  nanosleep(&interval, nullptr);
}

}  // namespace

int IppJob::start(const IppEndpoint& endpoint, const PrinterPlace& place,
                  const JobRequest& request) {
  abandon();
  failureDetail_.clear();
  leftBehind_.clear();
  finishedJobId_.reset();
  endpoint_ = endpoint;
  place_ = place;
  signalsHeld_.emplace();
  sigpipe_.emplace();
  connection_ = IppConnection::open(endpoint, limit_, failureDetail_, stop_);
  int result = connection_ ? createJob(request) : fail(failureDetail_);
  if (result == 0) result = startDocument(request);
  if (result != 0) abandon();
  return result;
}

int IppJob::createJob(const JobRequest& request) {
  ipp_t* create = printerRequest(IPP_OP_CREATE_JOB, place_);
  ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, JobName);
  cups_option_t* options = nullptr;
  int count = 0;
  for (const auto& [name, value] : request.options)
    count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
  cupsEncodeOptions2(create, count, options, IPP_TAG_JOB);
  cupsFreeOptions(count, options);
  const IppMessage response = connection_->request(create, place_.resource);
  if (!response || refused()) return connectionFailure();
  ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
  if (!id) return fail(place_.uri + ": the printer gave the job no number");
  jobId_ = ippGetInteger(id, 0);
  return 0;
}

int IppJob::startDocument(const JobRequest& request) {
  ipp_t* send = printerRequest(IPP_OP_SEND_DOCUMENT, place_);
  ippAddInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", *jobId_);
  ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, DocumentName);
  ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               request.documentFormat.c_str());
  ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
  http_status_t status;
  {
    const IppConnection::Step step(*connection_);
    status =
        cupsSendRequest(connection_->http(), send, place_.resource.c_str(), CUPS_LENGTH_VARIABLE);
  }
  ippDelete(send);
  return status == HTTP_STATUS_CONTINUE ? 0 : connectionFailure();
}

int IppJob::sendBlock(std::string_view block) {
  if (!connection_) return Result::GeneralFailure;
  if (const int stopped = failOnEndingSignal()) return stopped;
  http_status_t status;
  {
    // Each block within the limit: a document may take long as a whole.
    const IppConnection::Step step(*connection_);
    status = cupsWriteRequestData(connection_->http(), block.data(), block.size());
  }
  if (status == HTTP_STATUS_CONTINUE) return 0;
  // A server that refuses the document answers at once; its answer says why.
  if (!connection_->stalled() && !connection_->interrupted() && !connection_->stopped()) {
    const IppConnection::Step step(*connection_);
    IppMessage(cupsGetResponse(connection_->http(), place_.resource.c_str()));
  }
  return connectionFailure();
}

int IppJob::finish() {
  if (!connection_) return Result::GeneralFailure;
  if (int result = buffer_.flush()) return result;
  if (const int stopped = failOnEndingSignal()) return stopped;
  IppMessage response;
  {
    const IppConnection::Step step(*connection_);
    response.reset(cupsGetResponse(connection_->http(), place_.resource.c_str()));
  }
  if (!response || refused()) return connectionFailure();
  // One that came while the answer was awaited ends the program too: the job must not print
  // after it.
  if (const int stopped = failOnEndingSignal()) return stopped;
  finishedJobId_ = jobId_;
  jobId_.reset();
  release();
  return 0;
}

void IppJob::abandon() {
  if (!connection_ && !jobId_ && !signalsHeld_) return;
  // The document being streamed is broken off; the job is cancelled over a connection of its
  // own, before an ending signal that waits is let through.
  connection_.reset();
  std::string failure;
  if (jobId_ && !cancel(*jobId_, failure))
    leftBehind_ = notCancelled("job " + std::to_string(*jobId_), failure);
  jobId_.reset();
  release();
}

bool IppJob::cancel(int jobId, std::string& failure) {
  std::unique_ptr<IppConnection> connection =
      IppConnection::openForCancel(endpoint_, limit_, failure);
  if (!connection) return false;
  ipp_t* request = printerRequest(IPP_OP_CANCEL_JOB, place_);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  const IppMessage response = connection->request(request, place_.resource);
  if (response && !refused()) return true;
  failure = connection->failure();
  return false;
}

void IppJob::release() {
  connection_.reset();
  buffer_.discard();
  sigpipe_.reset();
  signalsHeld_.reset();
}

int IppJob::fail(const std::string& detail, int code) {
  if (failureDetail_.empty()) failureDetail_ = detail;
  return code;
}

int IppJob::failOnEndingSignal() {
  const int signal = heldEndingSignal();
  return signal ? fail(stoppedBySignal(signal)) : 0;
}

int IppJob::connectionFailure() {
  const bool stalled = connection_ && connection_->stalled();
  const std::string detail = connection_ ? connection_->failure() : cupsLastErrorString();
  return fail(detail, stalled ? Result::WriteFault : Result::GeneralFailure);
}

// The job's own message; else the printer's, where a failed backend leaves its words; else
// the job's reasons. CUPS gives a job that its backend cancelled without a word no reason of
// its own, only the keyword of any cancelled job (processing-to-stop-point): that one had
// been begun on (and so has one that someone cancelled while it printed).
std::string IppJob::endReason(IppConnection& connection, const JobState& job) const {
  if (!job.message.empty()) return job.message;
  PrinterAttributes printer;
  if (askPrinter(connection, place_, printer) == Answer::Given && !printer.stateMessage.empty())
    return printer.stateMessage;
  if (job.state == IPP_JSTATE_CANCELED && job.processed)
    return "the printer's backend stopped the job";
  return job.reasons;
}

int IppJob::waitForCompletion(const JobProgress& progress) {
  if (!finishedJobId_) return 0;
  failureDetail_.clear();
  // Job numbers start at 1: no question about a job can name one numbered otherwise.
  if (*finishedJobId_ < 1)
    return fail("job " + std::to_string(*finishedJobId_) +
                ": the printer gave the job no number to follow it by; it may still print");
  // An ending signal stops the wait, so that the job can be cancelled before it ends the
  // program.
  signalsHeld_.emplace();
  const int result = awaitCompletion(progress);
  // A signal that came waits on until the job is released (abandon(), the next start(), the
  // end), so that the caller can first clear its progress line and report.
  if (!heldEndingSignal()) signalsHeld_.reset();
  return result;
}

int IppJob::awaitCompletion(const JobProgress& progress) {
  const std::string job = "job " + std::to_string(*finishedJobId_);
  std::string failure;
  std::unique_ptr<IppConnection> connection =
      IppConnection::open(endpoint_, limit_, failure, stop_);
  if (!connection) return giveUp(job + ": " + failure, nullptr);
  JobState state;
  while (readJobState(*connection, place_, *finishedJobId_, state)) {
    if (state.state == IPP_JSTATE_COMPLETED) return 0;
    if (hasEnded(state)) {
      const char* name = waitsOnAStoppedPrinter(state) ? "stopped" : stateName(state.state);
      return giveUp(job + " " + name + ": " + endReason(*connection, state), &state);
    }
    if (const int signal = heldEndingSignal())
      return giveUp(job + " " + stateName(state.state) + ": " + stoppedBySignal(signal), &state);
    if (progress) progress(job + " " + stateName(state.state));
    waitBeforeAskingAgain();
  }
  return giveUp(job + ": " + connection->failure(), nullptr);
}

// A job the wait reports as not printed must not print later behind the caller's back: one
// that may still print is cancelled. Its last state is unknown when the server stopped
// answering.
int IppJob::giveUp(const std::string& why, const JobState* last) {
  if (last && !mayStillPrint(*last)) return fail(why);
  const std::string job = "job " + std::to_string(*finishedJobId_);
  std::string failure;
  if (cancel(*finishedJobId_, failure)) return fail(why + "; " + job + " cancelled");
  return fail(why + "; " + notCancelled(job, failure));
}

}  // namespace vt
