// SPDX-License-Identifier: MIT
#include "platform/printers/cups/ipp_attributes.h"

#include <cctype>
#include <cmath>

namespace vt {

namespace {

// libcups gives media sizes in hundredths of a millimetre, 2540 to the inch. A4's width of 21000
// comes to about 595 points.
constexpr double HundredthsOfMmPerPoint = 2540.0 / PointsPerInch;

}  // namespace

// Expects a fresh PrinterAttributes: the media and format lists are added to, and the state and
// accepting fields keep their old value when the response lacks them.
void readAttributes(ipp_t* response, PrinterAttributes& attributes) {
  if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
    attributes.state = std::to_string(ippGetInteger(state, 0));
  attributes.reasons = valuesOf(response, "printer-state-reasons");
  if (ipp_attribute_t* accepting =
          ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
    attributes.accepting = ippGetBoolean(accepting, 0) ? "true" : "false";
  attributes.stateMessage = firstValueOf(response, "printer-state-message");
  attributes.mediaDefault = firstValueOf(response, "media-default");
  // IPP_TAG_ZERO accepts any value type, as media names may come as keywords or as names.
  ipp_attribute_t* const media = ippFindAttribute(response, "media-supported", IPP_TAG_ZERO);
  // Kept apart from the list itself, so that a response without the attribute can be told from one
  // whose list came out empty.
  attributes.listsMedia = media != nullptr;
  for (int i = 0; media && i < ippGetCount(media); ++i)
    if (const char* name = ippGetString(media, i, nullptr))
      attributes.mediaSupported.emplace_back(name);
  if (ipp_attribute_t* formats =
          ippFindAttribute(response, "document-format-supported", IPP_TAG_MIMETYPE)) {
    for (int i = 0; i < ippGetCount(formats); ++i)
      if (const char* format = ippGetString(formats, i, nullptr))
        attributes.formats.emplace_back(format);
  }
  attributes.firstMember = firstValueOf(response, "member-names");
}

// The comma depends on the position, so a value that is no string still leaves its empty place in
// the list.
std::string valuesOf(ipp_t* response, const char* name) {
  ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
  std::string text;
  for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
    if (i > 0) text += ',';
    if (const char* value = ippGetString(attribute, i, nullptr)) text += value;
  }
  return text;
}

// The value is copied, because libcups' string goes away with the response.
std::string firstValueOf(ipp_t* response, const char* name) {
  ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
  const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
  return value ? value : "";
}

// The caller owns the request until it is passed to IppConnection::request, which deletes it.
ipp_t* printerRequest(ipp_op_t operation, const PrinterPlace& place) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, place.uri.c_str());
  // The user as lp would name it.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

void addRequestedAttributes(ipp_t* request, const std::vector<const char*>& names) {
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(names.size()), nullptr, names.data());
}

// The attributes are touched only when the answer is Given.
Answer askPrinter(IppConnection& connection, const PrinterPlace& place,
                  PrinterAttributes& attributes) {
  ipp_t* request = printerRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, place);
  addRequestedAttributes(request,
                         {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs",
                          "printer-state-message", "media-default", "media-supported",
                          "document-format-supported", "member-names"});
  const IppMessage response = connection.request(request, place.resource);
  // After a stall the last error is not the server's word on the printer, so it must not count as
  // NotFound.
  if (!connection.stalled() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
    return Answer::NotFound;
  // The statuses up to this one are successes, some with remarks; those above it are refusals or
  // errors.
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return Answer::NoAnswer;
  readAttributes(response.get(), attributes);
  return Answer::Given;
}

// The name is copied first, since a view need not end in the null that libcups looks for.
PaperSize paperOfMedia(std::string_view media) {
  const std::string name(media);
  // A PWG name, else a PPD's or an older name as lpoptions may hold one ("A4", "Letter").
  pwg_media_t* known = pwgMediaForPWG(name.c_str());
  if (!known) known = pwgMediaForPPD(name.c_str());
  if (!known) known = pwgMediaForLegacy(name.c_str());
  if (!known && !name.empty()) {
    // lp takes "a4" and "letter" as well: a PPD's name as it is spelled.
    std::string spelled = name;
    // Only the first letter is raised: "a4" becomes "A4" and "letter" becomes "Letter". The cast
    // is needed because toupper is undefined for negative char values.
    spelled[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(spelled[0])));
    known = pwgMediaForPPD(spelled.c_str());
  }
  // A custom "WxH" name is read by libcups as written, so a size past an int comes back
  // negative: no paper.
  if (!known || known->width <= 0 || known->length <= 0) return {};
  return {known->width / HundredthsOfMmPerPoint, known->length / HundredthsOfMmPerPoint};
}

std::string mediaOfPaper(PaperSize page) {
  // pwgMediaForSize takes a size within a small tolerance of a standard one as that one.
  const auto hundredths = [](double points) {
    // Rounds to the nearest, so that a size worked out in points does not fall one short: 841.89
    // points gives 29700.
    return static_cast<int>(std::lround(points * HundredthsOfMmPerPoint));
  };
  pwg_media_t* media = pwgMediaForSize(hundredths(page.width), hundredths(page.height));
  // Empty when libcups has no name for the size, so the caller must allow for that.
  return media ? media->pwg : "";
}

}  // namespace vt
