// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/label_stock.h"
#include "platform/printers/cups/ipp_connection.h"

namespace vt {

// A printer on a connection: its printer-uri and the resource the requests go to.
struct PrinterPlace {
  std::string uri;
  std::string resource;
};

// What a check or a job needs to know of a printer or a queue.
struct PrinterAttributes {
  // As cupsStatusToPc takes them: the state's number, the reasons as a comma list, and
  // "true" or "false".
  std::string state;
  std::string reasons;
  std::string accepting;
  std::string stateMessage;
  std::string mediaDefault;                 // a PWG media name, empty when the printer names none
  bool listsMedia = false;                  // a queue without a driver knows no media at all
  std::vector<std::string> mediaSupported;  // media-supported, as the printer names them
  std::vector<std::string> formats;
  std::string firstMember;  // of a class of printers
};

// A request about the printer with its first operation attributes: printer-uri and
// requesting-user-name (and attributes-charset and -natural-language, which libcups adds).
ipp_t* printerRequest(ipp_op_t operation, const PrinterPlace& place);
void addRequestedAttributes(ipp_t* request, const std::vector<const char*>& names);
// An attribute of a response: all its values as a comma list, or its first value; empty when
// the response has none.
std::string valuesOf(ipp_t* response, const char* name);
std::string firstValueOf(ipp_t* response, const char* name);

// What a Get-Printer-Attributes response says of the printer.
void readAttributes(ipp_t* response, PrinterAttributes& attributes);

enum class Answer { Given, NotFound, NoAnswer };

// Get-Printer-Attributes: NotFound when the server says there is no such printer, NoAnswer
// when it could not be asked or refused to say.
Answer askPrinter(IppConnection& connection, const PrinterPlace& place,
                  PrinterAttributes& attributes);

// A media name's paper size (a PWG name, a PPD's or an older one: "iso_a4_210x297mm", "A4",
// "a4"), or a size of 0 by 0 when the name is not one.
PaperSize paperOfMedia(std::string_view media);
// The PWG self-describing media name of a page size: a standard name where the size is one.
std::string mediaOfPaper(PaperSize page);

}  // namespace vt
