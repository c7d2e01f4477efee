// SPDX-License-Identifier: MIT
// A driverless printer reached by its address, ipp://HOST[:PORT]/PATH or ipps://...: no queue
// in between, so its own state answers the check and it prints PDF pages only.
#include <algorithm>

#include "core/result_codes.h"
#include "platform/printers/cups/cups_printers.h"
#include "platform/printers/cups/ipp_target.h"

namespace vt {

namespace {

constexpr const char* Pdf = "application/pdf";
// A printer that tells formats apart by their first bytes takes a PDF as this as well.
constexpr const char* SensedFormat = "application/octet-stream";

bool lists(const std::vector<std::string>& formats, const char* format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

class IppPrinter : public IppTarget {
 public:
  IppPrinter(std::string uri, StallLimit limit) : IppTarget(limit), uri_(std::move(uri)) {
    // A bad address is read below as well: its parts are empty unless httpSeparateURI fills them.
    char scheme[32] = "", user[256] = "", host[256] = "", resource[1024] = "";
    int port = 0;
    valid_ = httpSeparateURI(HTTP_URI_CODING_ALL, uri_.c_str(), scheme, sizeof scheme, user,
                             sizeof user, host, sizeof host, &port, resource,
                             sizeof resource) >= HTTP_URI_STATUS_OK &&
             host[0] != '\0';
    const bool encrypted = std::string_view(scheme) == "ipps";
    endpoint_ = {host, port, encrypted ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED};
    place_ = {uri_, resource};
  }

  bool present(const Look& printer) const override { return valid_ && IppTarget::present(printer); }
  PrinterInput input(Look&) override { return PrinterInput::Pages; }
  Status open(const JobFormat& format) override {
    return valid_ ? IppTarget::open(format) : Status(Result::GeneralFailure, notAnAddress());
  }
  std::string failureDetail() override {
    return valid_ ? IppTarget::failureDetail() : notAnAddress();
  }
  std::string absenceReason() override {
    return valid_ ? IppTarget::absenceReason() : "not the address of a printer";
  }

 protected:
  IppEndpoint endpoint() const override { return endpoint_; }
  Answer locate(IppConnection&, PrinterPlace& place) override {
    place = place_;
    return Answer::Given;
  }
  // Named by its address, it is there even while it does not answer: the check then says
  // it is not ready.
  bool countsWithoutAnswer() const override { return true; }
  std::string noSuchPrinter(const std::string& serverWords) const override {
    return "no such printer there (" + serverWords + ")";
  }

  bool jobRequestFor(const JobFormat& format, Look& printer, JobRequest& request,
                     std::string& refusal) override {
    const std::vector<std::string>& formats = printer.attributes.formats;
    if (format.kind == JobFormat::Kind::Text) {
      refusal = uri_ + ": a printer without a queue prints pages, not plain text";
      return false;
    }
    if (formats.empty() || lists(formats, Pdf)) {
      request.documentFormat = Pdf;
    } else if (lists(formats, SensedFormat)) {
      request.documentFormat = SensedFormat;
    } else {
      refusal = uri_ + ": the printer does not take PDF";
      return false;
    }
    addPageOptions(format.page, request);
    return true;
  }

 private:
  std::string notAnAddress() const { return uri_ + ": not the address of a printer"; }

  std::string uri_;
  bool valid_ = false;
  IppEndpoint endpoint_;
  PrinterPlace place_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makeIppPrinter(std::string uri, StallLimit limit,
                                              PaperSize noPaper) {
  auto printer = std::make_unique<IppPrinter>(std::move(uri), limit);
  printer->setNoPaper(noPaper);
  return printer;
}

}  // namespace vt
