// SPDX-License-Identifier: MIT
// A CUPS queue, or the default destination: status from the queue's attributes; the plain
// text of a raw queue, or the PDF pages of a job with a label stock, or of a queue with a
// driver, which prints pages only.
#include <cups/cups.h>

#include "platform/printers/cups/cups_printers.h"
#include "platform/printers/cups/ipp_target.h"

namespace vt {

namespace {

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

// A queue on the server that the connection reaches, with its printer-uri as lp makes it.
PrinterPlace queuePlace(const std::string& name) {
  const std::string resource = "/printers/" + name;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "%s", resource.c_str());
  return {uri, resource};
}

class CupsPrinter : public IppTarget {
 public:
  CupsPrinter(std::string queue, bool implicit, StallLimit limit)
      : IppTarget(limit), queue_(std::move(queue)), implicit_(implicit) {}

  PrinterInput input(Look& queue) override {
    if (queue.answer != Answer::Given) return PrinterInput::TextOrPages;
    return isRaw(queue) ? PrinterInput::TextOrPages : PrinterInput::Pages;
  }

 protected:
  IppEndpoint endpoint() const override { return {cupsServer(), ippPort(), cupsEncryption()}; }

  // A named queue is asked for directly: cupsGetNamedDest looks for a name it does not find
  // on the network too, over a connection of its own without a time limit. The default
  // destination is looked up afresh each time: LPDEST, PRINTER, lpoptions, then the server's.
  Answer locate(IppConnection& connection, PrinterPlace& place) override {
    if (!queue_.empty()) {
      name_ = queue_.substr(0, queue_.find('/'));  // an lpoptions instance prints on its queue
    } else {
      DestPtr dest;
      {
        const IppConnection::Step step(connection);
        dest.reset(cupsGetNamedDest(connection.http(), nullptr, nullptr));
      }
      if (!dest) {
        const bool none = !connection.stalled() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        return none ? Answer::NotFound : Answer::NoAnswer;
      }
      name_ = dest->name;
    }
    place = queuePlace(name_);
    return Answer::Given;
  }

  // The user's own media for the queue or its instance: libcups merges ~/.cups/lpoptions
  // (and the system's lpoptions) into the destination's options. The queue has answered, so
  // it is found on the server without a look on the network.
  std::string userMedia(Look& queue) override {
    if (!queue.connection) return {};
    const std::size_t slash = queue_.find('/');
    const std::string instance = slash == std::string::npos ? "" : queue_.substr(slash + 1);
    DestPtr dest;
    {
      const IppConnection::Step step(*queue.connection);
      dest.reset(cupsGetNamedDest(queue.connection->http(), name_.c_str(),
                                  instance.empty() ? nullptr : instance.c_str()));
    }
    if (!dest) return {};
    const char* const media = cupsGetOption("media", dest->num_options, dest->options);
    return media ? media : "";
  }

  std::string displayName() const override { return name_; }

  // A queue named in the environment counts while the server cannot be reached, so the check
  // says "not ready" rather than "no printer".
  bool countsWithoutAnswer() const override { return !implicit_; }
  // Only a queue the environment names can be mistyped.
  std::string noSuchPrinter(const std::string&) const override {
    return queue_.empty() ? std::string() : std::string("no such CUPS queue on ") + cupsServer();
  }

  bool jobRequestFor(const JobFormat& format, Look& queue, JobRequest& request,
                     std::string& refusal) override {
    if (format.kind == JobFormat::Kind::Text) {
      // Raw text would pass the driver by and come out as nothing usable.
      if (!isRaw(queue)) {
        refusal = "the queue " + name_ +
                  " has a driver: it prints pages, not the plain text of "
                  "a raw printer";
        return false;
      }
      request.documentFormat = CUPS_FORMAT_RAW;
      return true;
    }
    request.documentFormat = CUPS_FORMAT_PDF;
    addPageOptions(format.page, request);
    // CUPS' own name for fitting the page to the paper, which a queue may have as its default.
    request.options.emplace_back("fit-to-page", "false");
    return true;
  }

 private:
  // A queue without a driver names no media: nothing in it knows a page. A class prints on
  // its members and is as raw as its first one.
  bool isRaw(Look& queue) {
    const std::string& member = queue.attributes.firstMember;
    if (member.empty()) return !queue.attributes.listsMedia;
    PrinterAttributes memberAttributes;
    if (askPrinter(*queue.connection, queuePlace(member), memberAttributes) != Answer::Given)
      return false;
    return !memberAttributes.listsMedia;
  }

  std::string queue_;
  bool implicit_;
  std::string name_;  // the queue found, also for the default destination
};

}  // namespace

std::unique_ptr<PrinterTarget> makeCupsPrinter(std::string queue, bool implicit, StallLimit limit,
                                               PaperSize noPaper) {
  auto printer = std::make_unique<CupsPrinter>(std::move(queue), implicit, limit);
  printer->setNoPaper(noPaper);
  return printer;
}

}  // namespace vt
