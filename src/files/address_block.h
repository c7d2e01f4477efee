// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/address_fields.h"

namespace vt {

// An address's parts in UTF-8, as a record gives them.
struct AddressParts {
  std::string name;  // the whole name; when blank, given and family make it
  std::string givenName;
  std::string familyName;
  std::string organisation;
  std::vector<std::string> street;  // its lines
  std::string locality;
  std::string region;
  std::string postcode;
  std::string country;  // as written: a code, a name, or blank for the home country
};

// The parts of a record whose fields are those of the columns (one each, in their order). A
// field of several lines gives a street line for each; in another field its line breaks
// are blanks.
AddressParts addressPartsOf(const std::vector<std::string>& fields, const AddressColumns& columns);

// The lines of the address block, in the destination country's format (in its Latin-script
// form when the address's letters are Latin), its fields in capitals where the country writes
// them so. Mail to another country than `homeCountry` (a code; empty for none) ends with the
// country's line in capitals: its English name, or the record's text for a country the table
// does not know, whose mail takes the home country's format. Lines whose fields are all blank
// stay as blank lines.
std::vector<std::string> addressBlock(const AddressParts& parts, std::string_view homeCountry);

}  // namespace vt
