// SPDX-License-Identifier: MIT
#include "platform/printers/cups/ipp_target.h"

#include "core/result_codes.h"
#include "platform/printers/printer_status.h"

namespace vt {

namespace {

// What a printer that cannot be asked reports: not ready.
constexpr uint8_t UnreachableStatus = PrinterStatus::IoError;

// The type of an answer that came but could not be read as IPP (a web page); empty for any
// other failure. libcups then leaves the status at HTTP_STATUS_ERROR and the type in place.
std::string typeOfAnswerNotIpp(const IppConnection& connection) {
  http_t* http = connection.http();
  if (connection.stalled() || connection.interrupted() || httpGetStatus(http) != HTTP_STATUS_ERROR)
    return {};
  const char* field = httpGetField(http, HTTP_FIELD_CONTENT_TYPE);
  const std::string type = field ? field : "";
  return type.starts_with("application/ipp") ? std::string() : type;
}

// Why a printer that answered is not ready: its state message, which the administrator's
// reason (cupsdisable -r, cupsreject -r) or the scheduler fills in; else its state.
std::string notReadyReason(const PrinterAttributes& printer) {
  if (!printer.stateMessage.empty()) return printer.stateMessage;
  std::string why = printer.state == std::to_string(IPP_PSTATE_STOPPED) ? "stopped" : "";
  if (printer.accepting == "false") why += why.empty() ? "rejecting jobs" : ", rejecting jobs";
  return why.empty() ? printer.reasons : why;
}

}  // namespace

IppTarget::Look IppTarget::look() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  if (start < silentUntil_) {
    Look silent;
    silent.failure = silence_;
    return silent;
  }
  Look printer = askNow();
  absence_ = absenceOf(printer);
  const auto limit = std::chrono::milliseconds(limit_.milliseconds);
  if (printer.answer == Answer::NoAnswer && Clock::now() - start >= limit) {
    silentUntil_ = Clock::now() + limit;
    silence_ = printer.failure;
  }
  return printer;
}

IppTarget::Look IppTarget::askNow() {
  Look printer;
  printer.connection = IppConnection::open(endpoint(), limit_, printer.failure, stop_);
  if (!printer.connection) return printer;
  printer.answer = locate(*printer.connection, printer.place);
  if (printer.answer == Answer::Given)
    printer.answer = askPrinter(*printer.connection, printer.place, printer.attributes);
  if (printer.answer != Answer::Given) printer.failure = printer.connection->failure();
  return printer;
}

std::string IppTarget::absenceOf(const Look& printer) const {
  if (printer.answer == Answer::NotFound) return noSuchPrinter(printer.failure);
  if (printer.answer != Answer::NoAnswer || !printer.connection) return {};
  const std::string type = typeOfAnswerNotIpp(*printer.connection);
  if (type.empty()) return {};
  return "the address answered, but not as a printer (a " + type + " answer)";
}

PrinterProbe IppTarget::probe() {
  Look printer = look();
  PrinterProbe probe;
  probe.present = present(printer);
  const PrinterAttributes& attributes = printer.attributes;
  probe.takeStatus(printer.answer == Answer::Given
                       ? cupsStatusToPc(attributes.state, attributes.reasons, attributes.accepting)
                       : UnreachableStatus);
  probe.input = input(printer);
  const PaperSize chosen =
      printer.answer == Answer::Given ? paperOfMedia(userMedia(printer)) : PaperSize{};
  const PaperSize paper = chosen.width > 0 ? chosen : paperOfMedia(attributes.mediaDefault);
  probe.paper = paper.width > 0 ? paper : noPaper_;
  for (const std::string& media : attributes.mediaSupported) {
    const PaperSize size = paperOfMedia(media);  // a size range, "custom_min_...", is none
    if (size.width > 0) probe.papers.push_back(size);
  }
  probe.name = displayName();
  probe.reason = absenceReason();
  probe.stateReason = probe.reason.empty() && probe.present && !probe.ready;
  if (probe.stateReason)
    probe.reason = printer.answer == Answer::Given ? notReadyReason(attributes) : printer.failure;
  probed_.reset();
  // Its connection is not held until the job: a descriptor left open may be the one that
  // standard output was, when that is closed.
  printer.connection.reset();
  if (printer.answer == Answer::Given) probed_ = std::move(printer);
  return probe;
}

bool IppTarget::present(const Look& printer) const {
  switch (printer.answer) {
    case Answer::Given:
      return true;
    case Answer::NotFound:
      return false;
    case Answer::NoAnswer:
      break;
  }
  return countsWithoutAnswer();
}

Status IppTarget::open(const JobFormat& format) {
  openFailure_.clear();
  // The job's printer was just probed: its answer holds for the job, which asks nothing more
  // of it.
  Look printer = probed_ ? std::move(*probed_) : look();
  probed_.reset();
  if (printer.answer == Answer::Given && !printer.connection) {
    printer.connection = IppConnection::open(endpoint(), limit_, printer.failure, stop_);
    if (!printer.connection) printer.answer = Answer::NoAnswer;
  }
  if (printer.answer != Answer::Given) {
    openFailure_ = printer.failure;
    return withDetail(Result::GeneralFailure);
  }
  JobRequest request;
  if (!jobRequestFor(format, printer, request, openFailure_))
    return withDetail(Result::GeneralFailure);
  printer.connection.reset();
  return withDetail(job_.start(endpoint(), printer.place, request));
}

std::string IppTarget::failureDetail() {
  return openFailure_.empty() ? job_.failureDetail() : openFailure_;
}

void IppTarget::addPageOptions(PaperSize page, JobRequest& request) {
  const std::string media = mediaOfPaper(page);
  if (!media.empty()) request.options.emplace_back("media", media);
  request.options.emplace_back("print-scaling", "none");
}

}  // namespace vt
