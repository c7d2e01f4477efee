// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Text of addresses in UTF-8, as the address blocks need it.

// A name as it is compared with the names it may be: in lower case (ß as "ss"), without its
// accents, blanks and punctuation, so "Straße", "STRASSE" and "strasse" are one, and so are
// "Prénom" and "Prenom", "U.S.A." and "usa".
std::string foldedName(std::string_view utf8);

// The text in capitals (for the fields a country writes so); text that is not UTF-8 is left
// as it is.
std::string inCapitals(std::string_view utf8);

// Whether all the letters of the text are Latin, so the Latin-script format of a country that
// has one fits it; text without letters counts as Latin.
bool isLatinText(std::string_view utf8);

// The pieces of the text between the separators: "a\nb\n" is "a", "b" and "".
std::vector<std::string_view> splitText(std::string_view text, std::string_view separator);
// The text without the blanks and tabs around it.
std::string_view withoutBlanksAround(std::string_view text);

}  // namespace vt
