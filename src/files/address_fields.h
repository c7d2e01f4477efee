// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The fields of an address that a block is made of.
enum class AddressField {
  Name,  // the whole name
  GivenName,
  FamilyName,
  Organisation,
  Street,  // a line of the street address; a list may have several
  Locality,
  Region,
  Postcode,
  Country,
};

// The field a column's name in a header says, in English, German, French, Spanish, Italian or
// Dutch ("Vorname", "Code postal", "Address 2"), compared as foldedName() does; the fixed
// names of the address-book readers (fn, given, family, org, street, locality, region,
// postcode, country) are known too. None for a column that is no part of an address.
std::optional<AddressField> addressFieldNamed(std::string_view name);

// The columns of a header that make up an address block, and what each holds.
struct AddressColumns {
  std::vector<std::size_t> columns;  // counted from 0, rising
  std::vector<AddressField> fields;  // of each column
};
// A header's address columns, when it is an address header: one with a name (whole, or a
// given or family name) and a street or a locality. Of fields that come twice the first
// counts, but every street column does (Address 1, Address 2).
std::optional<AddressColumns> addressColumnsOf(const std::vector<std::string>& header);

}  // namespace vt
