// SPDX-License-Identifier: MIT
#include "files/address_fields.h"

#include <algorithm>

#include "files/address_text.h"

namespace vt {

namespace {

struct FieldWord {
  std::string_view folded;  // as foldedName() gives it
  AddressField field;
};

// The words of headers, folded: without case, accents, blanks or punctuation, so "Straße"
// is "strasse", "Code postal" "codepostal" and "E-Mail" would be "email".
constexpr FieldWord FieldWords[] = {
    // The address-book readers' own names.
    {"fn", AddressField::Name},
    {"given", AddressField::GivenName},
    {"family", AddressField::FamilyName},
    {"org", AddressField::Organisation},
    {"street", AddressField::Street},
    {"locality", AddressField::Locality},
    {"region", AddressField::Region},
    {"postcode", AddressField::Postcode},
    {"country", AddressField::Country},
    // The whole name.
    {"name", AddressField::Name},
    {"fullname", AddressField::Name},
    {"displayname", AddressField::Name},
    {"contactname", AddressField::Name},
    {"recipient", AddressField::Name},
    {"addressee", AddressField::Name},
    {"vollstandigername", AddressField::Name},
    {"empfanger", AddressField::Name},
    {"nomcomplet", AddressField::Name},
    {"destinataire", AddressField::Name},
    {"nombrecompleto", AddressField::Name},
    {"destinatario", AddressField::Name},
    {"nomecompleto", AddressField::Name},
    {"naam", AddressField::Name},
    {"volledigenaam", AddressField::Name},
    // Given names.
    {"firstname", AddressField::GivenName},
    {"givenname", AddressField::GivenName},
    {"forename", AddressField::GivenName},
    {"first", AddressField::GivenName},
    {"vorname", AddressField::GivenName},
    {"prenom", AddressField::GivenName},
    {"nombre", AddressField::GivenName},
    {"nome", AddressField::GivenName},
    {"voornaam", AddressField::GivenName},
    // Family names.
    {"lastname", AddressField::FamilyName},
    {"surname", AddressField::FamilyName},
    {"familyname", AddressField::FamilyName},
    {"last", AddressField::FamilyName},
    {"nachname", AddressField::FamilyName},
    {"familienname", AddressField::FamilyName},
    {"nom", AddressField::FamilyName},
    {"nomdefamille", AddressField::FamilyName},
    {"apellido", AddressField::FamilyName},
    {"apellidos", AddressField::FamilyName},
    {"cognome", AddressField::FamilyName},
    {"achternaam", AddressField::FamilyName},
    // Organisations.
    {"company", AddressField::Organisation},
    {"companyname", AddressField::Organisation},
    {"organization", AddressField::Organisation},
    {"organisation", AddressField::Organisation},
    {"firma", AddressField::Organisation},
    {"firmenname", AddressField::Organisation},
    {"unternehmen", AddressField::Organisation},
    {"societe", AddressField::Organisation},
    {"entreprise", AddressField::Organisation},
    {"raisonsociale", AddressField::Organisation},
    {"empresa", AddressField::Organisation},
    {"organizacion", AddressField::Organisation},
    {"azienda", AddressField::Organisation},
    {"ditta", AddressField::Organisation},
    {"organizzazione", AddressField::Organisation},
    {"bedrijf", AddressField::Organisation},
    {"bedrijfsnaam", AddressField::Organisation},
    {"organisatie", AddressField::Organisation},
    // Street lines; a number after the word is the line's ("Address 2", "Straße 2").
    {"streetaddress", AddressField::Street},
    {"address", AddressField::Street},
    {"addressline", AddressField::Street},
    {"strasse", AddressField::Street},
    {"strasseundhausnummer", AddressField::Street},
    {"anschrift", AddressField::Street},
    {"adresszusatz", AddressField::Street},
    {"adresse", AddressField::Street},
    {"rue", AddressField::Street},
    {"calle", AddressField::Street},
    {"direccion", AddressField::Street},
    {"domicilio", AddressField::Street},
    {"via", AddressField::Street},
    {"indirizzo", AddressField::Street},
    {"straat", AddressField::Street},
    {"adres", AddressField::Street},
    // Localities.
    {"city", AddressField::Locality},
    {"town", AddressField::Locality},
    {"ort", AddressField::Locality},
    {"stadt", AddressField::Locality},
    {"wohnort", AddressField::Locality},
    {"ville", AddressField::Locality},
    {"commune", AddressField::Locality},
    {"localite", AddressField::Locality},
    {"ciudad", AddressField::Locality},
    {"localidad", AddressField::Locality},
    {"poblacion", AddressField::Locality},
    {"citta", AddressField::Locality},
    {"comune", AddressField::Locality},
    {"localita", AddressField::Locality},
    {"plaats", AddressField::Locality},
    {"woonplaats", AddressField::Locality},
    // Regions.
    {"state", AddressField::Region},
    {"province", AddressField::Region},
    {"county", AddressField::Region},
    {"stateprovince", AddressField::Region},
    {"stateorprovince", AddressField::Region},
    {"bundesland", AddressField::Region},
    {"kanton", AddressField::Region},
    {"departement", AddressField::Region},
    {"provincia", AddressField::Region},
    {"estado", AddressField::Region},
    {"regione", AddressField::Region},
    {"provincie", AddressField::Region},
    // Postcodes.
    {"zip", AddressField::Postcode},
    {"zipcode", AddressField::Postcode},
    {"postalcode", AddressField::Postcode},
    {"zippostalcode", AddressField::Postcode},
    {"plz", AddressField::Postcode},
    {"postleitzahl", AddressField::Postcode},
    {"codepostal", AddressField::Postcode},
    {"cp", AddressField::Postcode},
    {"codigopostal", AddressField::Postcode},
    {"cap", AddressField::Postcode},
    // Countries.
    {"countryregion", AddressField::Country},
    {"land", AddressField::Country},
    {"pays", AddressField::Country},
    {"pais", AddressField::Country},
    {"paese", AddressField::Country},
    {"nazione", AddressField::Country},
};

std::optional<AddressField> fieldOfWord(std::string_view folded) {
  for (const FieldWord& word : FieldWords)
    if (word.folded == folded) return word.field;
  return std::nullopt;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool has(const AddressColumns& columns, AddressField field) {
  return std::ranges::find(columns.fields, field) != columns.fields.end();
}

}  // namespace

std::optional<AddressField> addressFieldNamed(std::string_view name) {
  const std::string folded = foldedName(name);
  if (const std::optional<AddressField> field = fieldOfWord(folded)) return field;
  // "Address 1", "Street 2", "Address line 2": the lines of a street address.
  std::string_view word = folded;
  while (!word.empty() && isDigit(word.back())) word.remove_suffix(1);
  if (word.size() == folded.size() || word.empty()) return std::nullopt;
  const std::optional<AddressField> field = fieldOfWord(word);
  if (field == AddressField::Street) return field;
  return std::nullopt;
}

std::optional<AddressColumns> addressColumnsOf(const std::vector<std::string>& header) {
  AddressColumns columns;
  for (std::size_t at = 0; at < header.size(); ++at) {
    const std::optional<AddressField> field = addressFieldNamed(header[at]);
    if (!field || (*field != AddressField::Street && has(columns, *field))) continue;
    columns.columns.push_back(at);
    columns.fields.push_back(*field);
  }
  const bool named = has(columns, AddressField::Name) || has(columns, AddressField::GivenName) ||
                     has(columns, AddressField::FamilyName);
  if (!named || !(has(columns, AddressField::Street) || has(columns, AddressField::Locality)))
    return std::nullopt;
  return columns;
}

}  // namespace vt
