// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

// An element of an XML document as the platform's parser hands it over. Nothing outside the
// file is read, and a document that declares an entity of its own is refused.
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in the document's order
  std::vector<XmlElement> children;                             // the elements inside
  std::string text;  // the text directly inside, around the children

  // The attribute's value; nothing when the element has no attribute of that name.
  std::optional<std::string> attribute(std::string_view wanted) const {
    for (const auto& [key, value] : attributes)
      if (key == wanted) return value;
    return std::nullopt;
  }
};

// An XML file read: its root element, or why there is none ("cannot be read: REASON", "not
// well-formed XML: REASON (line N)", "it declares an entity of its own, ...").
struct XmlFile {
  std::optional<XmlElement> root;
  std::string problem;
};

// Folders and the XML files in them, as the platform reads them.
class XmlFiles {
 public:
  virtual ~XmlFiles() = default;
  // The paths of the regular files in the folder (a link counts as what it leads to), in
  // byte order. A folder that is not there has none; problem says why one cannot be read.
  virtual std::vector<std::string> regularFiles(const std::string& folder,
                                                std::string& problem) = 0;
  virtual XmlFile read(const std::string& path) = 0;
};

}  // namespace vt
