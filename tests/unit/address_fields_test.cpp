// SPDX-License-Identifier: MIT
#include "files/address_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/address_formats.h"

namespace vt::test {
namespace {

using F = AddressField;

// Each header word is looked up by itself, with no language given, so a word must mean the same
// field wherever it occurs: "Land" is the country in the German and the Dutch case, "Provincia"
// the region in the Spanish and the Italian one. Near neighbours must stay apart: "Name" is the
// full name, "Nom" the family name, "Nome" the given name. A word added for one language can
// therefore break the case of another.
TEST(HeaderFields, TheWordsOfEachLanguage) {
  struct Case {
    // Shown only in the trace of a failure; the lookup never receives it.
    const char* language;
    std::vector<std::string> header;
    // Runs parallel to header, one field for each word. The loop is bounded by header alone, so a
    // shorter list here would be read past its end.
    std::vector<F> fields;
  } const cases[] = {
      {"English",
       {"Full name", "First Name", "Last name", "Company", "Address 1", "Address 2", "City",
        "State", "ZIP", "Country"},
       {F::Name, F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Street, F::Locality,
        F::Region, F::Postcode, F::Country}},
      {"English, other words",
       {"Name", "Given name", "Surname", "Organization", "Street", "Town", "County", "Postcode",
        "Country/Region"},
       {F::Name, F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Locality, F::Region,
        F::Postcode, F::Country}},
      {"German",
       {"Vorname", "Nachname", "Firma",
        "Stra\xC3\x9F"
        "e",
        "Strasse 2", "PLZ", "Ort", "Bundesland", "Land"},
       {F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Street, F::Postcode,
        F::Locality, F::Region, F::Country}},
      {"German, other words",
       {"Name", "Adresse", "Postleitzahl", "Stadt"},
       {F::Name, F::Street, F::Postcode, F::Locality}},
      {"French",
       {"Pr\xC3\xA9nom", "Nom", "Soci\xC3\xA9t\xC3\xA9", "Rue", "Code postal", "Ville",
        "R\xC3\xA9gion", "Pays"},
       {F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Postcode, F::Locality,
        F::Region, F::Country}},
      {"French, other words",
       {"Entreprise", "Adresse", "CP", "Nom"},
       {F::Organisation, F::Street, F::Postcode, F::FamilyName}},
      {"Spanish",
       {"Nombre", "Apellidos", "Empresa", "Direcci\xC3\xB3n",
        "C\xC3\xB3"
        "digo postal",
        "Ciudad", "Provincia", "Pa\xC3\xADs"},
       {F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Postcode, F::Locality,
        F::Region, F::Country}},
      {"Spanish, without accents and in capitals",
       {"APELLIDO", "CALLE", "CODIGO POSTAL", "PAIS"},
       {F::FamilyName, F::Street, F::Postcode, F::Country}},
      {"Italian",
       {"Nome", "Cognome", "Azienda", "Indirizzo", "Via", "CAP", "Citt\xC3\xA0", "Provincia",
        "Paese"},
       {F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Street, F::Postcode,
        F::Locality, F::Region, F::Country}},
      {"Dutch",
       {"Voornaam", "Achternaam", "Bedrijf", "Straat", "Adres", "Postcode", "Plaats", "Provincie",
        "Land"},
       {F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Street, F::Postcode,
        F::Locality, F::Region, F::Country}},
      {"the address-book readers' names",
       {"fn", "given", "family", "org", "street", "locality", "region", "postcode", "country"},
       {F::Name, F::GivenName, F::FamilyName, F::Organisation, F::Street, F::Locality, F::Region,
        F::Postcode, F::Country}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    for (std::size_t at = 0; at < c.header.size(); ++at)
      EXPECT_EQ(addressFieldNamed(c.header[at]), c.fields[at]) << c.header[at];
  }
}

// The whole text has to match, not a word within it: "E-mail Address" is no street although
// "Address" is. A number after the word is accepted for "Address 2" and "Strasse 2" in the test
// above, but not for "City 2" or "Nom2".
TEST(HeaderFields, WordsThatAreNoPartOfAnAddress) {
  for (const char* name :
       {"E-mail Address", "Phone", "Notes", "Birthday", "Nom2", "City 2", "2", "",
        "Stra\xC3\x9F"
        "enname und mehr"})
    EXPECT_EQ(addressFieldNamed(name), std::nullopt) << name;
}

// A header counts as one of addresses only with a name and a street or locality. A company does
// not stand in for the name, nor a postcode and country for the street or locality.
TEST(HeaderFields, AnAddressHeaderHasANameAndAStreetOrLocality) {
  struct Case {
    const char* name;
    std::vector<std::string> header;
    // Indexes into header, ascending. A repeated field keeps its first column, except that street
    // lines are all kept: of Name, Address 1, Name, Address 2, City, Town, columns 0, 1, 3 and 4
    // remain, the second name and the second locality being dropped.
    std::optional<std::vector<std::size_t>> columns;  // none: not an address header
  } const cases[] = {
      {"name and street", {"Name", "Phone", "Street"}, std::vector<std::size_t>{0, 2}},
      {"family name and town", {"Nachname", "Ort"}, std::vector<std::size_t>{0, 1}},
      {"several street lines, the first of other fields",
       {"Name", "Address 1", "Name", "Address 2", "City", "Town"},
       std::vector<std::size_t>{0, 1, 3, 4}},
      {"no name", {"Company", "Street", "City"}, std::nullopt},
      {"a name alone", {"Name", "Email"}, std::nullopt},
      {"a name and a postcode", {"Name", "ZIP", "Country"}, std::nullopt},
      {"no words at all", {"a", "b", "c"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<AddressColumns> columns = addressColumnsOf(c.header);
    // This has to be an ASSERT: it leaves the test on a mismatch, so that c.columns is known to
    // hold a value when it is dereferenced below.
    ASSERT_EQ(columns.has_value(), c.columns.has_value());
    if (columns) {
      EXPECT_EQ(columns->columns, *c.columns);
    }
  }
}

// Codes and names match in either case, and dotted abbreviations such as "U.K." are found too.
// "ZZ" finds nothing, although the table's last row has that code, so the default format cannot be
// picked by naming it.
TEST(AddressFormats, CountriesByCodeNameOrANameInAnotherLanguage) {
  struct Case {
    const char* text;
    const char* code;  // empty: none
  } const cases[] = {
      {"de", "DE"},
      {"DE", "DE"},
      {"Germany", "DE"},
      {"deutschland", "DE"},
      {"Duitsland", "DE"},
      {"Alemania", "DE"},
      {"Germania", "DE"},
      {"Espa\xC3\xB1"
       "a",
       "ES"},
      {"Frankreich", "FR"},
      {"Italien", "IT"},
      {"Niederlande", "NL"},
      {"\xC3\x96sterreich", "AT"},
      {"Suisse", "CH"},
      {"Svizzera", "CH"},
      {"United Kingdom", "GB"},
      {"Great Britain", "GB"},
      {"U.K.", "GB"},
      {"U.S.A.", "US"},
      {"United States", "US"},
      {"Hungary", "HU"},
      {"Atlantis", ""},
      {"", ""},
      {"ZZ", ""},
  };
  for (const Case& c : cases) {
    // A null pointer means that no country was found; it is turned into the empty code, so that
    // both outcomes go through one comparison.
    const AddressFormat* country = countryNamed(c.text);
    EXPECT_EQ(country ? country->code : "", c.code) << c.text;
  }
}

// The country is the two letters after the underscore, ending at a "." or "@" or at the end of the
// text. "en_GBR" has three letters and "en_XY" names no country of the table, so both give an
// empty result.
TEST(AddressFormats, TheCountryOfALocale) {
  const struct {
    const char* locale;
    const char* country;
  } cases[] = {
      {"de_DE.UTF-8", "DE"}, {"en_GB.UTF-8", "GB"}, {"fr_CH", "CH"}, {"de_AT@euro", "AT"},
      {"sr_RS@latin", "RS"}, {"C.UTF-8", ""},       {"POSIX", ""},   {"en", ""},
      {"en_XY.UTF-8", ""},   {"en_GBR", ""},        {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(countryOfLocale(c.locale), c.country) << c.locale;
}

// The table compiled in is whole: every country has a format of codes the blocks know, and
// the default comes last.
TEST(AddressFormats, TheTableIsWhole) {
  // Bound by reference because addresses of its rows are compared below; rows of a copied vector
  // would have other addresses.
  const std::vector<AddressFormat>& formats = addressFormats();
  ASSERT_GT(formats.size(), 200u);
  EXPECT_EQ(formats.back().code, "ZZ");
  // Compares addresses, not contents: the default has to be the last row itself.
  EXPECT_EQ(&defaultAddressFormat(), &formats.back());
  for (const AddressFormat& format : formats) {
    SCOPED_TRACE(std::string(format.code));
    EXPECT_EQ(format.code.size(), 2u);
    // Asked of fmt alone. An lfmt without any "%" passes, since the inner loop below then makes no
    // round.
    EXPECT_NE(format.fmt.find("%A"), std::string_view::npos);
    // Steps from one "%" to the next, skipping two characters so that the letter after it is not
    // searched again. A "%" at the very end makes at() throw, which fails the test instead of
    // reading past the text.
    for (std::string_view fmt : {format.fmt, format.lfmt})
      for (std::size_t at = fmt.find('%'); at != std::string_view::npos; at = fmt.find('%', at + 2))
        EXPECT_NE(std::string_view("NOADCSZXn").find(fmt.at(at + 1)), std::string_view::npos)
            << fmt;
    // The lookup must return this very row. Two rows with one code would fail here, as the lookup
    // could return only one of them. The default row is left out because its code is not one to be
    // looked up.
    if (format.code != "ZZ") {
      EXPECT_EQ(countryOfCode(format.code), &format);
    }
  }
}

}  // namespace
}  // namespace vt::test
