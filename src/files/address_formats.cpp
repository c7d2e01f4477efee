// SPDX-License-Identifier: MIT
#include "files/address_formats.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/label_job.h"
#include "files/address_text.h"

namespace vt {

namespace {

// Names of common destinations in the languages whose headers are recognised, folded; their
// English names and codes come from the table itself.
struct CountryAlias {
  std::string_view code;
  std::string_view folded;
};
constexpr CountryAlias CountryAliases[] = {
    {"AT", "osterreich"},
    {"AT", "oesterreich"},
    {"AT", "autriche"},
    {"AT", "oostenrijk"},
    {"BE", "belgien"},
    {"BE", "belgique"},
    {"BE", "belgica"},
    {"BE", "belgio"},
    {"BE", "belgie"},
    {"CH", "schweiz"},
    {"CH", "suisse"},
    {"CH", "svizzera"},
    {"CH", "suiza"},
    {"CH", "zwitserland"},
    {"CN", "chine"},
    {"CN", "cina"},
    {"CZ", "tschechien"},
    {"CZ", "czechia"},
    {"CZ", "czechrepublic"},
    {"DE", "deutschland"},
    {"DE", "allemagne"},
    {"DE", "alemania"},
    {"DE", "germania"},
    {"DE", "duitsland"},
    {"DK", "danemark"},
    {"DK", "dinamarca"},
    {"DK", "danimarca"},
    {"DK", "denemarken"},
    {"DK", "danmark"},
    {"ES", "espana"},
    {"ES", "spanien"},
    {"ES", "espagne"},
    {"ES", "spagna"},
    {"ES", "spanje"},
    {"FR", "frankreich"},
    {"FR", "francia"},
    {"FR", "frankrijk"},
    {"GB", "uk"},
    {"GB", "greatbritain"},
    {"GB", "england"},
    {"GB", "scotland"},
    {"GB", "wales"},
    {"GB", "northernireland"},
    {"GB", "grossbritannien"},
    {"GB", "vereinigteskonigreich"},
    {"GB", "royaumeuni"},
    {"GB", "reinounido"},
    {"GB", "regnounito"},
    {"GB", "verenigdkoninkrijk"},
    {"GR", "griechenland"},
    {"GR", "grece"},
    {"GR", "grecia"},
    {"GR", "griekenland"},
    {"IE", "irland"},
    {"IE", "irlande"},
    {"IE", "irlanda"},
    {"IE", "ierland"},
    {"IT", "italia"},
    {"IT", "italien"},
    {"IT", "italie"},
    {"JP", "japon"},
    {"JP", "giappone"},
    {"LU", "luxemburg"},
    {"LU", "lussemburgo"},
    {"LU", "luxemburgo"},
    {"NL", "nederland"},
    {"NL", "niederlande"},
    {"NL", "paysbas"},
    {"NL", "paisesbajos"},
    {"NL", "paesibassi"},
    {"NL", "thenetherlands"},
    {"NL", "holland"},
    {"NO", "norwegen"},
    {"NO", "norvege"},
    {"NO", "noruega"},
    {"NO", "norvegia"},
    {"NO", "noorwegen"},
    {"NO", "norge"},
    {"PL", "polen"},
    {"PL", "pologne"},
    {"PL", "polonia"},
    {"PL", "polska"},
    {"PT", "portogallo"},
    {"SE", "schweden"},
    {"SE", "suede"},
    {"SE", "suecia"},
    {"SE", "svezia"},
    {"SE", "zweden"},
    {"SE", "sverige"},
    {"FI", "finnland"},
    {"FI", "finlande"},
    {"FI", "finlandia"},
    {"FI", "suomi"},
    {"US", "usa"},
    {"US", "unitedstatesofamerica"},
    {"US", "vereinigtestaaten"},
    {"US", "etatsunis"},
    {"US", "estadosunidos"},
    {"US", "statiuniti"},
    {"US", "verenigdestaten"},
    {"CA", "kanada"},
    {"AU", "australien"},
    {"AU", "australie"},
    {"BR", "brasilien"},
    {"BR", "bresil"},
    {"BR", "brasil"},
    {"BR", "brasile"},
    {"MX", "mexiko"},
    {"MX", "mexique"},
    {"MX", "messico"},
    {"RU", "russland"},
    {"RU", "russie"},
    {"RU", "rusia"},
    {"RU", "rusland"},
    {"TR", "turkei"},
    {"TR", "turquie"},
    {"TR", "turquia"},
    {"TR", "turchia"},
    {"TR", "turkije"},
};

// Where the family name comes first: in any script, or only in the country's own.
constexpr std::array<std::string_view, 2> FamilyFirstAlways = {"HU", "VN"};
constexpr std::array<std::string_view, 7> FamilyFirstInOwnScript = {"CN", "HK", "JP", "KP",
                                                                    "KR", "MO", "TW"};

std::vector<AddressFormat> parsedTable() {
  std::vector<AddressFormat> formats;
  for (std::string_view line : splitText(addressFormatTable(), "\n")) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = splitText(line, "\t");
    if (fields.size() == 5) formats.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  // The table is made so; a broken one still leaves a default to fall back on.
  if (formats.empty() || formats.back().code != "ZZ")
    formats.push_back({"ZZ", "", "%N%n%O%n%A%n%C", ""});
  return formats;
}

// Every name a country field may give, folded, to its country.
std::unordered_map<std::string, const AddressFormat*> namesOfCountries() {
  std::unordered_map<std::string, const AddressFormat*> names;
  for (const AddressFormat& format : addressFormats()) {
    if (format.code == "ZZ") continue;
    names.emplace(foldedName(format.code), &format);
    names.emplace(foldedName(format.name), &format);
  }
  for (const CountryAlias& alias : CountryAliases)
    if (const AddressFormat* format = countryOfCode(alias.code))
      names.emplace(std::string(alias.folded), format);
  return names;
}

}  // namespace

const std::vector<AddressFormat>& addressFormats() {
  static const std::vector<AddressFormat> formats = parsedTable();
  return formats;
}

const AddressFormat& defaultAddressFormat() {
  return addressFormats().back();
}

const AddressFormat* countryOfCode(std::string_view code) {
  if (code.size() != 2) return nullptr;
  const std::string wanted{upperCaseLetter(code[0]), upperCaseLetter(code[1])};
  const std::vector<AddressFormat>& formats = addressFormats();
  const auto found = std::find_if(formats.begin(), formats.end() - 1,
                                  [&wanted](const AddressFormat& f) { return f.code == wanted; });
  return found == formats.end() - 1 ? nullptr : &*found;
}

const AddressFormat* countryNamed(std::string_view text) {
  static const std::unordered_map<std::string, const AddressFormat*> names = namesOfCountries();
  const std::string folded = foldedName(text);
  if (folded.empty()) return nullptr;
  const auto found = names.find(folded);
  return found == names.end() ? nullptr : found->second;
}

std::string countryOfLocale(std::string_view locale) {
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  const std::string_view territory = locale.substr(underscore + 1, 2);
  const std::size_t after = underscore + 3;
  if (after < locale.size() && locale[after] != '.' && locale[after] != '@') return {};
  const AddressFormat* country = countryOfCode(territory);
  return country ? std::string(country->code) : std::string();
}

bool familyNameFirst(std::string_view code, bool latin) {
  return std::ranges::find(FamilyFirstAlways, code) != FamilyFirstAlways.end() ||
         (!latin &&
          std::ranges::find(FamilyFirstInOwnScript, code) != FamilyFirstInOwnScript.end());
}

}  // namespace vt
