// SPDX-License-Identifier: MIT
#include "platform/xml/xml_reader.h"

#include <fcntl.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

namespace vt {

namespace {

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using XmlParser = std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)>;

std::string textOf(const xmlChar* text) {
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The text of a node's text and CDATA children. The entities of a document that is read are
// the predefined ones (&amp;), which the parser has already turned into text.
std::string directText(const xmlNode* first) {
  std::string text;
  for (const xmlNode* node = first; node; node = node->next)
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
      text += textOf(node->content);
  return text;
}

XmlElement elementOf(const xmlNode* node) {
  XmlElement element{textOf(node->name), {}, {}, directText(node->children)};
  for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
    element.attributes.emplace_back(textOf(attribute->name), directText(attribute->children));
  for (const xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) element.children.push_back(elementOf(child));
  return element;
}

// libxml2's message without the line end it comes with, and the line it is about.
std::string parserProblem(xmlParserCtxt* parser) {
  const xmlError* error = xmlCtxtGetLastError(parser);
  std::string reason = error && error->message ? error->message : "unknown error";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  if (error && error->line > 0) reason += " (line " + std::to_string(error->line) + ")";
  return reason;
}

// An entity the document declares itself could grow to any size where it is used, so its
// declaration refuses the document and the parse stops there, before anything refers to it.
// The reason goes where the parser's _private points.
void refuseEntity(void* context, const xmlChar* name, int /*type*/, const xmlChar* /*publicId*/,
                  const xmlChar* /*systemId*/, xmlChar* /*content*/) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  auto* refusal = static_cast<std::string*>(parser->_private);
  if (refusal->empty())
    *refusal = "it declares an entity of its own, '" + textOf(name) + "' (line " +
               std::to_string(xmlSAX2GetLineNumber(context)) +
               "); only XML's own, as &amp;, are read";
  xmlStopParser(parser);
}

XmlFile unreadable(const std::string& reason) {
  return {std::nullopt, "cannot be read: " + reason};
}

std::optional<std::string> regularFileBytes(int fd, std::string& reason) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  // The XML parser takes at most INT_MAX bytes; no template file comes near.
  if (!S_ISREG(info.st_mode) || info.st_size > INT_MAX) {
    reason = S_ISREG(info.st_mode) ? "too large" : "not a regular file";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
  }
}

}  // namespace

XmlFile parseXml(std::string_view text, const std::string& name) {
  if (text.size() > INT_MAX) return unreadable("too large");
  xmlInitParser();
  XmlParser parser(xmlNewParserCtxt(), xmlFreeParserCtxt);
  if (!parser) return unreadable("out of memory");
  std::string refusal;
  parser->_private = &refusal;
  parser->sax->entityDecl = refuseEntity;
  // Without XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE nothing is fetched and
  // libxml2 keeps its limits on what a document may grow to.
  const XmlDocument document(
      xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()), name.c_str(),
                        nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!refusal.empty()) return {std::nullopt, refusal};
  const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
  if (!root) return {std::nullopt, "not well-formed XML: " + parserProblem(parser.get())};
  return {elementOf(root), {}};
}

XmlFile readXmlFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return unreadable(std::strerror(errno));
  std::string reason;
  const std::optional<std::string> bytes = regularFileBytes(fd, reason);
  close(fd);
  if (!bytes) return unreadable(reason);
  return parseXml(*bytes, path);
}

}  // namespace vt
