// SPDX-License-Identifier: MIT
#include "files/address_block.h"

#include <algorithm>

#include "files/address_formats.h"
#include "files/address_text.h"

namespace vt {

namespace {

std::string onOneLine(std::string_view field) {
  std::string text(field);
  std::replace(text.begin(), text.end(), '\n', ' ');
  return std::string(withoutBlanksAround(text));
}

void addStreetLines(std::vector<std::string>& street, std::string_view field) {
  for (std::string_view line : splitText(field, "\n"))
    if (line = withoutBlanksAround(line); !line.empty()) street.emplace_back(line);
}

// The parts a field of one line goes to, in the order of AddressField; the street is apart.
constexpr std::string AddressParts::*OneLineParts[] = {
    &AddressParts::name,
    &AddressParts::givenName,
    &AddressParts::familyName,
    &AddressParts::organisation,
    nullptr,
    &AddressParts::locality,
    &AddressParts::region,
    &AddressParts::postcode,
    &AddressParts::country,
};

// The values a format's codes stand for, in capitals where the country writes them so.
struct FormatValues {
  std::string name, organisation, street, locality, region, postcode;
  std::string_view upper;

  std::string valueOf(char code) const {
    const std::string* value = nullptr;
    switch (code) {
      case 'N':
        value = &name;
        break;
      case 'O':
        value = &organisation;
        break;
      case 'A':
        value = &street;
        break;
      case 'C':
        value = &locality;
        break;
      case 'S':
        value = &region;
        break;
      case 'Z':
        value = &postcode;
        break;
      default:
        return {};  // no list has a dependent locality or a sorting code of its own
    }
    return upper.find(code) == std::string_view::npos ? *value : inCapitals(*value);
  }
};

// One line of a format, "%C, %S %Z". Text between two fields goes between them only when
// both are there, so a missing region leaves "Springfield, 62701"; text before the first
// field ("CH-%Z") goes with it, and text after the last with that one.
std::string formatLine(std::string_view line, const FormatValues& values) {
  std::string out, prefix, between;
  bool fieldSeen = false, lastFieldThere = false;
  std::string_view trailing;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '%' && at + 1 < line.size()) {
      const std::string value = values.valueOf(line[at + 1]);
      at += 2;
      fieldSeen = true;
      trailing = {};
      lastFieldThere = !value.empty();
      if (value.empty()) {
        prefix.clear();
        continue;
      }
      if (!out.empty()) out += between;
      out += prefix + value;
      prefix.clear();
      between.clear();
      continue;
    }
    const std::size_t next = std::min(line.find('%', at + 1), line.size());
    const std::string_view text = line.substr(at, next - at);
    at = next;
    if (!fieldSeen)
      prefix = text;
    else if (between.empty() && lastFieldThere)
      between = text;
    trailing = text;
  }
  if (lastFieldThere) out += trailing;
  return out;
}

std::string nameOf(const AddressParts& parts, std::string_view country, bool latin) {
  if (!parts.name.empty()) return parts.name;
  if (parts.givenName.empty() || parts.familyName.empty())
    return parts.givenName.empty() ? parts.familyName : parts.givenName;
  return familyNameFirst(country, latin) ? parts.familyName + " " + parts.givenName
                                         : parts.givenName + " " + parts.familyName;
}

bool lettersAreLatin(const AddressParts& parts) {
  for (const std::string* text : {&parts.name, &parts.givenName, &parts.familyName,
                                  &parts.organisation, &parts.locality, &parts.region})
    if (!isLatinText(*text)) return false;
  return std::ranges::all_of(parts.street, isLatinText);
}

}  // namespace

AddressParts addressPartsOf(const std::vector<std::string>& fields, const AddressColumns& columns) {
  AddressParts parts;
  for (std::size_t at = 0; at < fields.size() && at < columns.fields.size(); ++at) {
    const AddressField field = columns.fields[at];
    if (field == AddressField::Street)
      addStreetLines(parts.street, fields[at]);
    else
      parts.*OneLineParts[static_cast<std::size_t>(field)] = onOneLine(fields[at]);
  }
  return parts;
}

std::vector<std::string> addressBlock(const AddressParts& parts, std::string_view homeCountry) {
  const AddressFormat* home = homeCountry.empty() ? nullptr : countryOfCode(homeCountry);
  const AddressFormat* destination = countryNamed(parts.country);
  const AddressFormat& format = destination ? *destination : home ? *home : defaultAddressFormat();
  const bool latin = lettersAreLatin(parts);
  const std::string_view fmt = latin && !format.lfmt.empty() ? format.lfmt : format.fmt;

  FormatValues values{nameOf(parts, format.code, latin),
                      parts.organisation,
                      {},
                      parts.locality,
                      parts.region,
                      parts.postcode,
                      format.upper};
  for (const std::string& line : parts.street)
    values.street += (values.street.empty() ? "" : "\n") + line;
  // A country whose format has no locality (Japan's prefecture and street say it) still gets
  // the record's beside the region, so that nothing the list gave is lost: after it in the
  // country's own script, as 東京都千代田区, before it in Latin, as "Chiyoda-ku, Tokyo".
  if (fmt.find("%C") == std::string_view::npos && fmt.find("%S") != std::string_view::npos &&
      !parts.locality.empty())
    values.region = parts.region.empty() ? parts.locality
                    : latin              ? parts.locality + ", " + parts.region
                                         : parts.region + parts.locality;

  std::vector<std::string> block;
  for (std::string_view line : splitText(fmt, "%n")) {
    // The street's lines each make a line of the block.
    const std::string text = formatLine(line, values);
    for (std::string_view piece : splitText(text, "\n")) block.emplace_back(piece);
  }
  if (destination && destination != home)
    block.emplace_back(destination->name);
  else if (!destination && !parts.country.empty())
    block.push_back(inCapitals(parts.country));
  return block;
}

}  // namespace vt
