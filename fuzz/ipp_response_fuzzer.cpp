// SPDX-License-Identifier: MIT
// Any IPP response, as libcups reads it off the wire (ippReadIO), read as the printers read
// a printer's and a job's attributes: the same answer every time; a stopped printer or one
// that takes no jobs is never ready; the paper of its default media is a size there is, and
// the default stock for it one that prints.
#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/printer_port.h"
#include "fuzz_input.h"
#include "platform/printers/cups/ipp_attributes.h"
#include "platform/printers/printer_status.h"
#include "printing/label_stocks.h"

namespace {

struct Bytes {
  const uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

ssize_t readBytes(void* context, ipp_uchar_t* buffer, std::size_t wanted) {
  Bytes& bytes = *static_cast<Bytes*>(context);
  const std::size_t count = std::min(wanted, bytes.size - bytes.at);
  std::memcpy(buffer, bytes.data + bytes.at, count);
  bytes.at += count;
  return static_cast<ssize_t>(count);
}

bool sameAttributes(const vt::PrinterAttributes& a, const vt::PrinterAttributes& b) {
  return a.state == b.state && a.reasons == b.reasons && a.accepting == b.accepting &&
         a.stateMessage == b.stateMessage && a.mediaDefault == b.mediaDefault &&
         a.listsMedia == b.listsMedia && a.formats == b.formats && a.firstMember == b.firstMember;
}

void checkPrinter(ipp_t* response) {
  vt::PrinterAttributes attributes;
  vt::readAttributes(response, attributes);
  vt::PrinterAttributes again;
  vt::readAttributes(response, again);
  FUZZ_CHECK(sameAttributes(attributes, again));
  FUZZ_CHECK(attributes.accepting.empty() || attributes.accepting == "true" ||
             attributes.accepting == "false");

  const uint8_t status =
      vt::cupsStatusToPc(attributes.state, attributes.reasons, attributes.accepting);
  if (attributes.state == "5" || attributes.accepting == "false")
    FUZZ_CHECK((status & vt::PrinterStatus::Selected) == 0);

  // As a probe takes the paper, and a job without a stock its stock.
  const vt::PaperSize paper = vt::paperOfMedia(attributes.mediaDefault);
  FUZZ_CHECK(std::isfinite(paper.width) && std::isfinite(paper.height));
  FUZZ_CHECK(paper.width >= 0 && paper.height >= 0);
  const vt::PaperSize probed = paper.width > 0 ? paper : vt::LetterPaper;
  FUZZ_CHECK(vt::stockProblem(vt::defaultStock(probed)).empty());
  if (paper.width > 0) vt::mediaOfPaper(paper);
}

// As a wait reads a job's state.
void checkJob(ipp_t* response) {
  const std::string reasons = vt::valuesOf(response, "job-state-reasons");
  FUZZ_CHECK(reasons == vt::valuesOf(response, "job-state-reasons"));
  const std::string message = vt::firstValueOf(response, "job-state-message");
  FUZZ_CHECK(message.find('\0') == std::string::npos);
  FUZZ_CHECK(message == vt::firstValueOf(response, "job-state-message"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Bytes bytes{data, size};
  ipp_t* response = ippNew();
  if (ippReadIO(&bytes, readBytes, 1, nullptr, response) == IPP_STATE_DATA) {
    checkPrinter(response);
    checkJob(response);
  }
  ippDelete(response);
  return 0;
}
