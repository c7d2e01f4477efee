// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/printer_port.h"
#include "platform/printers/cups/ipp_attributes.h"
#include "platform/printers/cups/ipp_connection.h"
#include "platform/printers/cups/ipp_job.h"

namespace vt {

// A printer reached over IPP, a CUPS queue or a printer by its address: every probe asks it
// afresh, with one request, and the job that follows a probe goes by its answer; a job is
// streamed to it as it is written.
class IppTarget : public PrinterTarget {
 public:
  explicit IppTarget(StallLimit limit) : limit_(limit), job_(limit) {}
  // The paper where the printer names none of its own.
  void setNoPaper(PaperSize paper) { noPaper_ = paper; }
  void setStopAsked(StopAsked stop) override {
    stop_ = stop;
    job_.setStopAsked(std::move(stop));
  }
  PrinterProbe probe() override;
  Status open(const JobFormat& format) override;
  Status write(std::string_view bytes) override { return withDetail(job_.write(bytes)); }
  Status close() override { return withDetail(job_.finish()); }
  void abandon() override { job_.abandon(); }
  std::string leftBehind() const override { return job_.leftBehind(); }
  virtual std::string failureDetail();
  // Why the last look found no printer, where the other side said so.
  virtual std::string absenceReason() { return absence_; }
  Status waitForCompletion(const JobProgress& progress) override {
    return withDetail(job_.waitForCompletion(progress));
  }

 protected:
  // One fresh look at the printer, on a connection kept open for more questions.
  struct Look {
    Answer answer = Answer::NoAnswer;
    std::unique_ptr<IppConnection> connection;
    PrinterPlace place;
    PrinterAttributes attributes;
    std::string failure;  // why it did not answer
  };
  Look look();
  Look askNow();

  // What a look says of the printer: whether it counts as installed, and what it takes.
  virtual bool present(const Look& printer) const;
  virtual PrinterInput input(Look& /*printer*/) { return PrinterInput::TextOrPages; }
  // The media the user chose for the printer (lpoptions), which comes before its default;
  // empty where there is none.
  virtual std::string userMedia(Look& /*printer*/) { return {}; }
  // The printer's own name in messages; empty for the LPTn it is.
  virtual std::string displayName() const { return {}; }

  virtual IppEndpoint endpoint() const = 0;
  // Finds the printer on the connection.
  virtual Answer locate(IppConnection& connection, PrinterPlace& place) = 0;
  // Whether a printer that cannot be asked counts as installed (the check then says it is
  // not ready) rather than as missing.
  virtual bool countsWithoutAnswer() const = 0;
  // What a server that has no such printer means, in its own words; empty when nothing is
  // amiss (a default destination the environment did not ask for).
  virtual std::string noSuchPrinter(const std::string& serverWords) const = 0;
  // What a job of that format is sent as; false, with the reason, when the printer cannot
  // take it.
  virtual bool jobRequestFor(const JobFormat& format, Look& printer, JobRequest& request,
                             std::string& refusal) = 0;

  // The job template attributes that print a page at its own size, unscaled.
  static void addPageOptions(PaperSize page, JobRequest& request);
  // A step's code with the other side's words about a failure.
  Status withDetail(int code) {
    return code == Result::Ok ? Status() : Status(code, failureDetail());
  }

 private:
  std::string absenceOf(const Look& printer) const;

  StallLimit limit_;
  PaperSize noPaper_ = LetterPaper;
  StopAsked stop_;
  IppJob job_;
  std::string openFailure_;
  std::string absence_;
  // The last probe's look at a printer that answered, for the job that follows it.
  std::optional<Look> probed_;
  // A printer that has just taken the whole stall limit not to answer is not asked again
  // within the limit: the next question of the same check would only wait as long again.
  std::chrono::steady_clock::time_point silentUntil_;
  std::string silence_;
};

}  // namespace vt
