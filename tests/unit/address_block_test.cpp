// SPDX-License-Identifier: MIT
#include "files/address_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_encoding.h"
#include "files/address_fields.h"
#include "files/address_formats.h"
#include "files/address_text.h"

namespace vt::test {
namespace {

// The block's lines that are not blank, as a label shows them, between " | ".
std::string shown(const std::vector<std::string>& block) {
  // The separator goes in only once there is text before it, so the lines "A", "", "B" give "A |
  // B". A line that holds only spaces is not empty and would still show.
  std::string text;
  for (const std::string& line : block)
    if (!line.empty()) text += (text.empty() ? "" : " | ") + line;
  return text;
}

// Builds the parts by position, so the order here must follow the members of AddressParts; most
// arguments are strings, and two swapped ones would still compile. The two empty braces leave
// members unset, and tests that need a given or family name assign them by name afterwards.
AddressParts address(std::string name, std::string organisation, std::vector<std::string> street,
                     std::string locality, std::string region, std::string postcode,
                     std::string country) {
  return {std::move(name),
          {},
          {},
          std::move(organisation),
          std::move(street),
          std::move(locality),
          std::move(region),
          std::move(postcode),
          std::move(country)};
}

// Each row formats one record as posted from one home country and compares the whole block. The
// rows also cover how a country may be spelled ("U.S.A.", "usa", "Kanada", "ALLEMAGNE"), and the
// last four what happens when the record's country is unknown or missing, or no home country is
// given.
TEST(AddressBlocks, EachCountryInItsOwnOrderWithTheCountryLineOnForeignMail) {
  struct Case {
    const char* name;
    // Some literals are split after a hex escape because the next letter is itself a hex digit: in
    // "\xAD" followed by "a", one joined literal would read the a as part of the escape.
    AddressParts parts;
    // The country the mail is sent from, as a two-letter code, or empty for none. It is matched by
    // country and not by spelling: the record that says "UK" gets no country line when home is
    // "GB".
    const char* home;
    // The expected lines as shown() joins them, so an empty line in the block does not matter to a
    // row.
    const char* block;
  } const cases[] = {
      {"US at home: city, state and ZIP on one line, in capitals",
       address("John Smith", "ACME Inc", {"12 Main St"}, "Springfield", "IL", "62701", "US"), "US",
       "John Smith | ACME Inc | 12 Main St | SPRINGFIELD, IL 62701"},
      {"US from Germany",
       address("John Smith", "", {"12 Main St"}, "Springfield", "IL", "62701", "U.S.A."), "DE",
       "John Smith | 12 Main St | SPRINGFIELD, IL 62701 | UNITED STATES"},
      {"US without a state keeps the comma",
       address("John Smith", "", {"12 Main St"}, "Springfield", "", "62701", "usa"), "US",
       "John Smith | 12 Main St | SPRINGFIELD, 62701"},
      {"Canada: all in capitals",
       address("Jane Roe", "", {"100 Queen St W"}, "Toronto", "ON", "M5H 2N2", "Kanada"), "US",
       "JANE ROE | 100 QUEEN ST W | TORONTO ON M5H 2N2 | CANADA"},
      {"UK: the postcode on its own line",
       address("Mary O'Neil", "", {"Flat 2", "4 High St"}, "London", "", "SW1A 1AA", "UK"), "GB",
       "Mary O'Neil | Flat 2 | 4 High St | LONDON | SW1A 1AA"},
      {"Germany at home, the country named in German",
       address("Hans Meier", "", {"Hauptstr. 5"}, "Berlin", "Berlin", "10115", "Deutschland"), "DE",
       "Hans Meier | Hauptstr. 5 | 10115 Berlin"},
      {"Germany from France, named in French",
       address("Hans Meier", "", {"Hauptstr. 5"}, "Berlin", "", "10115", "ALLEMAGNE"), "FR",
       "Hans Meier | Hauptstr. 5 | 10115 Berlin | GERMANY"},
      {"France: the organisation first, the town in capitals",
       address("Marie Dupont", "ACME SA", {"3 rue de la Paix"}, "Paris", "", "75002", "France"),
       "DE", "ACME SA | Marie Dupont | 3 rue de la Paix | 75002 PARIS | FRANCE"},
      {"Italy: the province after the town",
       address("Anna Rossi", "", {"Via Roma 1"}, "Roma", "RM", "00184", "Italia"), "IT",
       "Anna Rossi | Via Roma 1 | 00184 ROMA RM"},
      {"Spain from the Netherlands",
       address("Ana Garc\xC3\xAD"
               "a",
               "", {"Calle Mayor 5"}, "Madrid", "Madrid", "28013",
               "Espa\xC3\xB1"
               "a"),
       "NL",
       "Ana Garc\xC3\xAD"
       "a | Calle Mayor 5 | 28013 MADRID MADRID | SPAIN"},
      {"the Netherlands at home",
       address("Jan de Vries", "", {"Damstraat 1"}, "Amsterdam", "", "1012 JS", "Nederland"), "NL",
       "Jan de Vries | Damstraat 1 | 1012 JS Amsterdam"},
      {"Switzerland: CH- before the postcode",
       address("Urs Keller", "", {"Bahnhofstrasse 1"}, "Z\xC3\xBCrich", "", "8001", "Schweiz"),
       "DE", "Urs Keller | Bahnhofstrasse 1 | CH-8001 Z\xC3\xBCrich | SWITZERLAND"},
      {"Austria, named with its umlaut",
       address("Eva Huber", "", {"Ring 1"}, "Wien", "", "1010", "\xC3\x96sterreich"), "DE",
       "Eva Huber | Ring 1 | 1010 Wien | AUSTRIA"},
      {"Brazil: town and state joined by a dash, the postcode below",
       address("Jo\xC3\xA3o Silva", "", {"Rua A, 10"}, "S\xC3\xA3o Paulo", "SP", "01000-000", "BR"),
       "BR", "Jo\xC3\xA3o Silva | Rua A, 10 | S\xC3\x83O PAULO-SP | 01000-000"},
      {"Australia", address("Bruce Lee", "", {"1 George St"}, "Sydney", "NSW", "2000", "Australia"),
       "GB", "Bruce Lee | 1 George St | SYDNEY NSW 2000 | AUSTRALIA"},
      {"Japan in Latin script: the Latin-script format, the town before the prefecture",
       address("Taro Yamada", "", {"1-2-3 Chiyoda"}, "Chiyoda-ku", "Tokyo", "100-0001", "Japan"),
       "DE", "Taro Yamada | 1-2-3 Chiyoda, CHIYODA-KU, TOKYO | 100-0001 | JAPAN"},
      {"Japan in its own script: postcode first, the name last",
       address("\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E", "", {"1-2-3"},
               "\xE5\x8D\x83\xE4\xBB\xA3\xE7\x94\xB0\xE5\x8C\xBA",
               "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD", "100-0001", "JP"),
       "JP",
       "\xE3\x80\x92"
       "100-0001 | \xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\x8D\x83\xE4\xBB\xA3\xE7\x94\xB0\xE5\x8C"
       "\xBA | 1-2-3 | \xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E"},
      {"China in Latin script",
       address("Li Wei", "", {"1 Chang'an Ave"}, "Dongcheng", "Beijing", "100000", "China"), "US",
       "Li Wei | 1 Chang'an Ave | Dongcheng | BEIJING, 100000 | CHINA"},
      {"a country the table does not know: as written, in capitals, in the home format",
       address("Kim Doe", "", {"1 Sea Rd"}, "Poseidonia", "", "12345", "Atlantis"), "DE",
       "Kim Doe | 1 Sea Rd | 12345 Poseidonia | ATLANTIS"},
      {"no country: home mail",
       address("Hans Meier", "", {"Hauptstr. 5"}, "Berlin", "", "10115", ""), "DE",
       "Hans Meier | Hauptstr. 5 | 10115 Berlin"},
      {"no home country: every country line is printed",
       address("Hans Meier", "", {"Hauptstr. 5"}, "Berlin", "", "10115", "DE"), "",
       "Hans Meier | Hauptstr. 5 | 10115 Berlin | GERMANY"},
      {"neither a home country nor one of the record's: the default format",
       address("Hans Meier", "", {"Hauptstr. 5"}, "Berlin", "", "10115", ""), "",
       "Hans Meier | Hauptstr. 5 | Berlin"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message; EXPECT_EQ does not stop the loop, so the remaining rows
    // still run.
    SCOPED_TRACE(c.name);
    // What a format leaves out counts as much as its order. The German row drops the region
    // "Berlin" and expects "10115 Berlin", while the Spanish one prints it although it equals the
    // town, "28013 MADRID MADRID". With neither country known, the default format has no place for
    // the postcode, and 10115 disappears.
    EXPECT_EQ(shown(addressBlock(c.parts, c.home)), c.block);
  }
}

// Only the name and the country are filled in, so the rows differ in nothing but name order,
// script and capitals. The two Japanese rows show that the script of the name decides the order,
// not the country alone.
TEST(AddressBlocks, GivenAndFamilyNamesInTheCountrysOrder) {
  struct Case {
    const char* given;
    const char* family;
    // Serves as the record's country and as the home country, so no row gets a country line.
    const char* country;
    // The name line expected in the block; it also labels the row in a failure.
    const char* name;
  } const cases[] = {
      {"John", "Smith", "US", "John Smith"},
      {"Istv\xC3\xA1n", "Nagy", "HU", "NAGY ISTV\xC3\x81N"},  // Hungary writes it in capitals too
      {"Taro", "Yamada", "JP", "Taro Yamada"},  // in Latin script, as the West writes it
      {"\xE5\xA4\xAA\xE9\x83\x8E", "\xE5\xB1\xB1\xE7\x94\xB0", "JP",
       "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E"},
      {"", "Smith", "US", "Smith"},
      {"John", "", "US", "John"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole name stays empty here, since it would be used instead of the given and family
    // names.
    AddressParts parts;
    parts.givenName = c.given;
    parts.familyName = c.family;
    parts.country = c.country;
    const std::vector<std::string> block = addressBlock(parts, c.country);
    // The name is looked for as a complete line at any place, because a format may put it last. As
    // the match is exact, a blank left over from a missing given or family name would fail the
    // row: "" and "Smith" must give "Smith", not " Smith".
    EXPECT_NE(std::find(block.begin(), block.end(), c.name), block.end()) << shown(block);
  }
}

TEST(AddressBlocks, TheWholeNameComesBeforeGivenAndFamily) {
  // The title shows which source was used: given and family name alone could only make "Jane Roe",
  // so "Dr. Jane Roe" must come from the whole name. Comparing the full block also proves that the
  // name is not printed twice.
  AddressParts parts = address("Dr. Jane Roe", "", {"1 Main St"}, "Boston", "MA", "02101", "US");
  parts.givenName = "Jane";
  parts.familyName = "Roe";
  EXPECT_EQ(shown(addressBlock(parts, "US")), "Dr. Jane Roe | 1 Main St | BOSTON, MA 02101");
}

TEST(AddressBlocks, ARecordsFieldsBecomeItsParts) {
  // The position of a heading decides which cell of a record it stands for, so the cells below
  // follow the same order. Two of these headings, the third and the fourth, both feed the street.
  const AddressColumns columns = *addressColumnsOf({"Vorname", "Nachname",
                                                    "Stra\xC3\x9F"
                                                    "e",
                                                    "Adresszusatz", "Ort", "Land"});
  // The cells carry what an imported record may bring: blanks around a name, an empty line inside
  // a street and a line break inside a town.
  const AddressParts parts = addressPartsOf(
      {" Hans ", "Meier", "Hauptstr. 5\n\nHof 2", "c/o Keller", "Berlin\nMitte", "DE"}, columns);
  EXPECT_EQ(parts.givenName, "Hans");
  EXPECT_EQ(parts.familyName, "Meier");
  // The empty line between "Hauptstr. 5" and "Hof 2" gives no entry of its own, and the second
  // street column follows the first.
  EXPECT_EQ(parts.street, (std::vector<std::string>{"Hauptstr. 5", "Hof 2", "c/o Keller"}))
      << "each line of each street column";
  EXPECT_EQ(parts.locality, "Berlin Mitte") << "line breaks elsewhere are blanks";
  // The country stays as the record has it; turning "DE" into a printed name such as GERMANY is
  // left to addressBlock.
  EXPECT_EQ(parts.country, "DE");
}

// Folding drops case, accents, blanks and punctuation but keeps digits, so "  Address 2 " becomes
// "address2" and stays distinct from a plain "address".
TEST(AddressText, NamesFoldedForComparingAndCapitals) {
  const struct {
    const char* text;
    const char* folded;
  } names[] = {
      {"Stra\xC3\x9F"
       "e",
       "strasse"},
      {"STRASSE", "strasse"},
      {"Pr\xC3\xA9nom", "prenom"},
      {"Code postal", "codepostal"},
      {"E-Mail", "email"},
      {"U.S.A.", "usa"},
      {"  Address 2 ", "address2"},
      {"C\xC3\xB3"
       "digo_postal",
       "codigopostal"},
  };
  for (const auto& name : names) EXPECT_EQ(foldedName(name.text), name.folded) << name.text;
  // Capitals reach beyond ASCII, and the sharp s becomes two letters, so the result can have more
  // characters than the text.
  EXPECT_EQ(inCapitals("Z\xC3\xBCrich stra\xC3\x9F"
                       "e"),
            "Z\xC3\x9CRICH STRASSE");
  // The byte FF cannot occur in UTF-8. The text then comes back whole, and even its plain ASCII
  // letters are not raised.
  EXPECT_EQ(inCapitals("\xFF not UTF-8"), "\xFF not UTF-8") << "left as it is";
  // Accented letters, digits, blanks and punctuation do not count against Latin text.
  EXPECT_TRUE(isLatinText("J\xC3\xBCrgen M\xC3\xBCller, 12-3"));
  EXPECT_FALSE(isLatinText("\xE5\xB1\xB1\xE7\x94\xB0"));
  // One word in another script is enough, even next to a Latin one.
  EXPECT_FALSE(isLatinText("Ivan \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"));
  // Six bytes and four code points: e with a combining accent, t, and an accented e in one code
  // point. The combining accent adds nothing to the count, which leaves 3.
  EXPECT_EQ(characterCount("e\xCC\x81t\xC3\xA9"), 3u) << "a decomposed accent is one character";
}

}  // namespace
}  // namespace vt::test
