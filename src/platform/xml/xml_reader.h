// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "core/xml_tree.h"

namespace vt {

// XML read with libxml2 into plain element trees. The parser reads nothing but the bytes it
// is given: no network and no external DTD. A document that declares an entity of its own is
// refused at the declaration ("it declares an entity of its own, 'NAME' (line N); ..."), so a
// small file cannot grow into a large tree; XML's own entities (&amp;) are read as text.

// The file at path, which must be a regular file: reading a FIFO or a device could wait for
// ever.
XmlFile readXmlFile(const std::string& path);
// The document in text; name is what the parser's messages call it.
XmlFile parseXml(std::string_view text, const std::string& name);

}  // namespace vt
