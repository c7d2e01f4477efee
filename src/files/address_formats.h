// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The national address formats, from data/address-formats.tsv compiled in.

// How one country writes an address. The codes of a format: %N name, %O organisation, %A
// street lines, %D dependent locality, %C locality, %S region, %Z postcode, %X sorting code,
// %n a line break; anything else is written as it stands.
struct AddressFormat {
  std::string_view code;  // ISO 3166 alpha-2, in capitals; "ZZ" for the default
  std::string_view name;  // in English, in capitals
  std::string_view fmt;   // in the country's own script
  std::string_view lfmt;  // in Latin script where the country has one of its own, else empty
  // The table's fifth column, the fields the country's post prefers in capitals, is not read:
  // a town prints as the list writes it.
};

// The text of the table.
std::string_view addressFormatTable();
// Its countries, the default (ZZ) last.
const std::vector<AddressFormat>& addressFormats();
// The format of a country the table does not know.
const AddressFormat& defaultAddressFormat();
// The country of a two-letter code in either case; nullptr for one the table does not have.
const AddressFormat* countryOfCode(std::string_view code);
// The country a record's country field names: its code, its English name, or a name it has
// in German, French, Spanish, Italian or Dutch ("Deutschland", "Allemagne", "Duitsland"),
// compared as foldedName() does; nullptr when it names none of them.
const AddressFormat* countryNamed(std::string_view text);
// The country of a locale's name ("de_DE.UTF-8@euro" is DE); empty for a locale without
// one the table has ("C", "POSIX", "en").
std::string countryOfLocale(std::string_view locale);

// Whether a country puts the family name first (Japan, China, Korea, Hungary...): always, or
// only in its own script, where `latin` says the name is not.
bool familyNameFirst(std::string_view code, bool latin);

}  // namespace vt
