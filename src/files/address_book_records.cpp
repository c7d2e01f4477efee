// SPDX-License-Identifier: MIT
#include "files/address_book_records.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "files/address_list_decoding.h"

namespace vt {

namespace {

// Turns the contacts of a vCard or LDIF address book into list records of nine fixed fields.
// BookRecords::next gives the header record once, then calls the format's readContact until it
// yields a contact with an address or returns false. Both readers take their bytes through
// unfolded, which joins folded lines, and hold what they keep in BookValue, which bounds its size.
// A contact is read to its end before its name and the address that suits choice_ are put into the
// fields, so the order of its lines does not decide where they go.
constexpr int End = ListInput::End;
constexpr int LineEnd = '\n';
// A property's or attribute's name is held this far: the ones read are short.
constexpr std::size_t MaxNameBytes = 64;
// Parameters past this length are dropped, but readHead still reads on to the ':' so that the
// value is found.
constexpr std::size_t MaxParameterBytes = 1024;
constexpr int NotPreferred = 101;  // past vCard 4.0's PREF=100
// Above any rank rankOf gives an address that fits (at most 102 + 101 = 203). It also stands for
// "none chosen yet", so an ineligible address never passes the test for a lower rank.
constexpr int Ineligible = 1 << 20;

// Only ASCII letters change, whatever the locale; the bytes of a UTF-8 character pass through as
// they are.
char upper(int byte) {
  return static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
}
char lower(int byte) {
  return static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
}
std::string upperCase(std::string_view text) {
  std::string out;
  for (char c : text) out += upper(static_cast<unsigned char>(c));
  return out;
}

bool isBlankValue(const BookValue& value) {
  return isBlankText(value.text());
}

// The values that are not blank, with `between` between them.
template <typename Values>
std::string joined(const Values& values, std::string_view between) {
  std::string out;
  for (const BookValue* value : values) {
    if (isBlankValue(*value)) continue;
    if (!out.empty()) out += between;
    out += value->text();
  }
  return out;
}

int hexDigit(int byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

// The padding '=' gives -1 like any other byte outside the alphabet, and the LDIF reader skips
// those.
int base64Digit(int byte) {
  if (byte >= 'A' && byte <= 'Z') return byte - 'A';
  if (byte >= 'a' && byte <= 'z') return byte - 'a' + 26;
  if (byte >= '0' && byte <= '9') return byte - '0' + 52;
  if (byte == '+') return 62;
  if (byte == '/') return 63;
  return -1;
}

// ---- vCard ----

struct Property {
  std::string name;  // in capitals, without its group ("item1.")
  std::string parameters;
};

// The defaults hold for a property without parameters; addParameter changes only what a parameter
// names.
struct Parameters {
  bool quotedPrintable = false;
  std::string charset;
  bool home = false;
  bool work = false;
  int preference = NotPreferred;  // 1 the most preferred
};

// One parameter, "TYPE=home,pref" or 2.1's bare "HOME".
void addParameter(std::string_view parameter, Parameters& into) {
  // Without '=' the whole text is taken as a TYPE value, which is why the TYPE branch also knows
  // QUOTED-PRINTABLE.
  const std::size_t equals = parameter.find('=');
  const std::string key = equals == std::string_view::npos ? std::string("TYPE")
                                                           : upperCase(parameter.substr(0, equals));
  std::string value(equals == std::string_view::npos ? parameter : parameter.substr(equals + 1));
  // Quotes go before the split at commas, so TYPE="home,work" gives both kinds.
  std::erase(value, '"');
  if (key == "CHARSET") {
    into.charset = value;
  } else if (key == "ENCODING") {
    into.quotedPrintable = upperCase(value) == "QUOTED-PRINTABLE";
  } else if (key == "PREF") {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The lowest number wins when several are given, and one past 101 counts as 101. Zero,
    // negative numbers and text that is no number leave the preference as it was.
    if (error == std::errc() && number > 0) into.preference = std::min(into.preference, number);
  } else if (key == "TYPE") {
    // The last entry ends at value.size(), which sets from one past it and stops the loop:
    // "home,pref" is read from 0, then from 5, and from = 10 ends it.
    for (std::size_t from = 0; from <= value.size();) {
      std::size_t comma = value.find(',', from);
      if (comma == std::string::npos) comma = value.size();
      const std::string type = upperCase(value.substr(from, comma - from));
      if (type == "HOME") into.home = true;
      if (type == "WORK") into.work = true;
      if (type == "PREF") into.preference = 1;
      if (type == "QUOTED-PRINTABLE") into.quotedPrintable = true;
      from = comma + 1;
    }
  }
}

Parameters parametersOf(std::string_view text) {
  Parameters parameters;
  bool quoted = false;
  std::size_t from = 0;
  // Runs one step past the text so that the last parameter is closed too, even inside a quote left
  // open. Empty parameters, as in ";;", are skipped.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] == '"') quoted = !quoted;
    if (at < text.size() && (quoted || text[at] != ';')) continue;
    if (at > from) addParameter(text.substr(from, at - from), parameters);
    from = at + 1;
  }
  return parameters;
}

// A property's name and parameters; returns the byte that ended them, ':' before a value.
template <typename Next>
int readHead(Next& next, Property& property) {
  property.name.clear();
  property.parameters.clear();
  int byte;
  while ((byte = next()) != End && byte != LineEnd && byte != ':' && byte != ';') {
    // What came before the dot was the group, so "item1.ADR" leaves "ADR".
    if (byte == '.')
      property.name.clear();
    else if (property.name.size() < MaxNameBytes)
      property.name += upper(byte);
  }
  // A line without ':' or ';' ends here with LineEnd or End, and the caller reads no value for it.
  if (byte != ';') return byte;
  // A quoted parameter value may hold ':' (vCard 4.0).
  bool quoted = false;
  while ((byte = next()) != End && byte != LineEnd && (quoted || byte != ':')) {
    if (byte == '"') quoted = !quoted;
    if (property.parameters.size() < MaxParameterBytes)
      property.parameters += static_cast<char>(byte);
  }
  return byte;
}

// The value after ':' into `count` components split at ';', with escapes and
// QUOTED-PRINTABLE undone; returns the byte that ended it. A component past `count` is
// passed over.
template <typename Next>
int readValue(Next& next, const Parameters& parameters, BookValue* components, std::size_t count) {
  // The index of the current component. With a count of 0 nothing is stored and components may be
  // null; the value is still read to its end, so the next head starts on a fresh line.
  std::size_t at = 0;
  const auto content = [&](int byte) {
    if (at < count) components[at].add(byte);
  };
  for (int byte = next();; byte = next()) {
    if (byte == End || byte == LineEnd) return byte;
    if (byte == '=' && parameters.quotedPrintable) {
      // Decoded bytes go straight to content, so "=3B" (3 * 16 + 11 = 59, a ';') is part of the
      // component and does not split it.
      const int high = next();
      if (high == LineEnd) continue;  // a soft line break
      if (high == End) return End;
      // When the first byte is no hex digit, no second one is read and low simply repeats high.
      const int low = hexDigit(high) < 0 ? high : next();
      if (hexDigit(high) >= 0 && hexDigit(low) >= 0) {
        content(hexDigit(high) * 16 + hexDigit(low));
        continue;
      }
      // Not an escape, so the '=' and what was read after it are kept as written: "=4G" stays
      // "=4G". Here low equals high only when no second byte was read, since a hex digit and a
      // byte that is not one always differ.
      content('=');
      if (low == End || low == LineEnd) return low;
      content(high);
      if (low != high) content(low);
    } else if (byte == '\\') {
      const int escaped = next();
      if (escaped == End || escaped == LineEnd) return escaped;
      // "\n" and "\N" are line breaks; any other escaped byte stands for itself, so "\;" gives a
      // ';' that does not split the value.
      content(escaped == 'n' || escaped == 'N' ? '\n' : escaped);
    } else if (byte == ';') {
      ++at;
    } else {
      content(byte);
    }
  }
}

// A value as UTF-8 with its line breaks as '\n': 2.1's CHARSET undone, and the CR LF that
// QUOTED-PRINTABLE keeps.
void finishValue(BookValue& value, const Parameters& parameters) {
  std::string& text = value.text();
  if (!parameters.charset.empty() && !isUtf8Name(parameters.charset))
    text = decodedText(text, parameters.charset);
  // "\r\n" becomes one '\n', and so does a '\r' alone. This comes after the charset is undone, so
  // it works on the converted text.
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r') {
      out += text[at];
      continue;
    }
    out += '\n';
    if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
  }
  text = std::move(out);
}

// How well an ADR fits the choice, lower better; Ineligible when it does not.
int rankOf(const Parameters& parameters, AddressChoice choice) {
  int kind = 0;
  if (choice != AddressChoice::Preferred) {
    const bool wanted = choice == AddressChoice::Home ? parameters.home : parameters.work;
    const bool other = choice == AddressChoice::Home ? parameters.work : parameters.home;
    // An address of no kind may be either; one of the other kind only is not wanted.
    if (!wanted && other) return Ineligible;
    // An address marked both home and work is a full match for either choice.
    kind = wanted ? 0 : 1;
  }
  // A step of 102 per kind lets the kind outweigh any preference: for Home, a home address without
  // PREF ranks 0 + 101 = 101, ahead of an unmarked one with PREF=1 at 102 + 1 = 103.
  return kind * (NotPreferred + 1) + parameters.preference;
}

// The components of an ADR value in the order they are written. readValue fills the array by
// position, so this order must not change, and AdrParts must match the number of names.
enum AdrPart { PostBox, Extended, StreetPart, LocalityPart, RegionPart, PostcodePart, CountryPart };
constexpr std::size_t AdrParts = 7;
// The components of N by position, under the same rule as AdrPart.
enum NPart { FamilyPart, GivenPart, AdditionalPart, PrefixPart, SuffixPart };
constexpr std::size_t NParts = 5;

// What is kept of the card being read. clear leaves adr alone, because each ADR clears it before
// it is filled.
struct Card {
  BookValue fn;
  std::array<BookValue, NParts> n;
  BookValue org;
  std::array<BookValue, AdrParts> adr;  // the one being read
  std::array<BookValue, AdrParts> chosen;
  int chosenRank = Ineligible;
  // Set when the property is first seen, even if its value is blank; a later FN is then ignored
  // and the name comes from N.
  bool hasFn = false;
  bool hasN = false;
  bool hasOrg = false;

  void clear() {
    fn.clear();
    org.clear();
    for (BookValue& part : n) part.clear();
    for (BookValue& part : chosen) part.clear();
    chosenRank = Ineligible;
    hasFn = hasN = hasOrg = false;
  }
};

}  // namespace

// Through this method the text never grows past MaxBookValueBytes + 1, however long the value in
// the file is. Later bytes are dropped, and blanks past the limit do not count as something cut.
void BookValue::add(int byte) {
  if (text_.size() < MaxBookValueBytes) {
    text_ += static_cast<char>(byte);
  } else if (!marked_ && byte != ' ' && byte != '\t') {
    text_ += static_cast<char>(byte);
    marked_ = true;
  }
}

// ---- records of an address book ----

int BookRecords::unfolded(std::string_view folds) {
  // Loops because the byte after a fold may itself be a line end that is folded again. With a
  // blank among the folds, "Spring", a line end and " field" give "Springfield".
  for (;;) {
    const int byte = input_.next();
    if (byte != LineEnd) return byte;
    // Only looks at the byte: if it is no fold, it must still be there as the first of the next
    // line. End is tested before the cast to char, which it might not survive.
    const int after = input_.upcoming();
    if (after == End || folds.find(static_cast<char>(after)) == std::string_view::npos) return byte;
    input_.next();
  }
}

// Every field is started and ended even when blank, so each record has all nine and they line up
// with the header's names.
void BookRecords::give(ListRecord& record,
                       const std::array<std::string_view, BookFieldCount>& values) {
  startRecord(record);
  for (std::size_t number = 0; number < BookFieldCount; ++number) {
    startField(record, number);
    // The cast keeps the bytes of UTF-8 text at 128 to 255 instead of negative numbers.
    for (char c : values[number]) add(static_cast<unsigned char>(c));
    endField(record, number);
  }
  endRecord(record);
}

bool BookRecords::next(ListRecord& record) {
  if (problem_) return false;
  if (!headerGiven_) {
    headerGiven_ = true;
    record.line = 1;
    give(record, BookFieldNames);
    return true;
  }
  for (;;) {
    int64_t line = 0;
    bool address = false;
    if (!readContact(fields_, line, address)) return false;
    if (!address) {
      withoutAddress_.note(line);
      continue;
    }
    record.line = line;
    // These views point into fields_ and hold only until the next readContact, so the record is
    // given at once.
    std::array<std::string_view, BookFieldCount> values;
    for (std::size_t n = 0; n < BookFieldCount; ++n) values[n] = fields_[n].text();
    give(record, values);
    return true;
  }
}

// Reads property by property until the outermost END:VCARD, then fills the fields. Whatever stands
// outside a card is read and passed over, and depth keeps the properties of a card nested in
// another out of the contact.
bool VcardRecords::readContact(BookFields& fields, int64_t& line, bool& address) {
  auto next = [this] { return unfolded(" \t"); };
  Card card;
  Property property;
  BookValue word;
  int depth = 0;
  for (;;) {
    // Taken before the head is read, so a contact's line is that of its BEGIN.
    const int64_t at = input_.line();
    int end = readHead(next, property);
    if (end == ':') {
      const Parameters parameters = parametersOf(property.parameters);
      const std::string& name = property.name;
      BookValue* into = nullptr;
      std::size_t count = 0;
      // Read at every depth, since depth is counted from them.
      if (name == "BEGIN" || name == "END") {
        word.clear();
        into = &word;
        count = 1;
      } else if (depth == 1) {
        // The first FN, N and ORG count; every ADR is weighed.
        if (name == "FN" && !std::exchange(card.hasFn, true)) {
          into = &card.fn;
          count = 1;
        } else if (name == "N" && !std::exchange(card.hasN, true)) {
          into = card.n.data();
          count = NParts;
        } else if (name == "ORG" && !std::exchange(card.hasOrg, true)) {
          // Only the first component is asked for: "ORG:Town Hall;Parks" gives "Town Hall".
          into = &card.org;
          count = 1;
        } else if (name == "ADR") {
          // An ADR may have fewer than seven components; without this, the rest would keep the
          // previous address's text.
          for (BookValue& part : card.adr) part.clear();
          into = card.adr.data();
          count = AdrParts;
        }
      }
      end = readValue(next, parameters, into, count);
      for (std::size_t n = 0; n < count; ++n) finishValue(into[n], parameters);
      // word keeps the last BEGIN or END value through later properties, so each use below also
      // tests the name. Other words than VCARD leave depth unchanged.
      const bool cardWord = upperCase(word.text()) == "VCARD";
      if (name == "BEGIN" && cardWord) {
        // Only the outermost BEGIN starts a new contact; an inner one just counts.
        if (depth++ == 0) {
          line = at;
          card.clear();
        }
      } else if (name == "END" && cardWord && depth > 0 && --depth == 0) {
        // Leaves before the test for End below, so a card whose END:VCARD is the file's last line,
        // without a line end, is still given. An END outside any card is ignored.
        break;
      } else if (name == "ADR" && depth == 1) {
        const int rank = rankOf(parameters, choice_);
        const bool blank = std::all_of(card.adr.begin(), card.adr.end(), isBlankValue);
        // Strictly lower, so the first of equally ranked addresses stays. A blank ADR never
        // displaces a filled one.
        if (!blank && rank < card.chosenRank) {
          card.chosen = card.adr;
          card.chosenRank = rank;
        }
      }
    }
    if (end == End) {
      // A failed read is asked about first, so that it is not reported as a card cut short.
      if (!readFailed() && depth > 0)
        malformed(line, "the list ends inside the card begun here, before its END:VCARD");
      return false;
    }
  }
  // The caller passes the same fields for each contact, so the last one's values must go first.
  for (BookValue& field : fields) field.clear();
  if (!isBlankValue(card.fn)) {
    fields[static_cast<std::size_t>(BookField::Fn)] = card.fn;
  } else {
    // The order in which a name is read, not that of N: "N:Family;Given;;Dr;" gives "Dr Given
    // Family".
    const BookValue* parts[] = {&card.n[PrefixPart], &card.n[GivenPart], &card.n[AdditionalPart],
                                &card.n[FamilyPart], &card.n[SuffixPart]};
    fields[static_cast<std::size_t>(BookField::Fn)].append(joined(parts, " "));
  }
  fields[static_cast<std::size_t>(BookField::Given)] = card.n[GivenPart];
  fields[static_cast<std::size_t>(BookField::Family)] = card.n[FamilyPart];
  fields[static_cast<std::size_t>(BookField::Org)] = card.org;
  address = card.chosenRank != Ineligible;
  if (!address) return true;
  // Post box, extended address and street each make a line; joined leaves out the blank ones.
  const BookValue* street[] = {&card.chosen[PostBox], &card.chosen[Extended],
                               &card.chosen[StreetPart]};
  fields[static_cast<std::size_t>(BookField::Street)].append(joined(street, "\n"));
  fields[static_cast<std::size_t>(BookField::Locality)] = card.chosen[LocalityPart];
  fields[static_cast<std::size_t>(BookField::Region)] = card.chosen[RegionPart];
  fields[static_cast<std::size_t>(BookField::Postcode)] = card.chosen[PostcodePart];
  fields[static_cast<std::size_t>(BookField::Country)] = card.chosen[CountryPart];
  return true;
}

// ---- LDIF ----

namespace {

// Thunderbird's attributes of an address, work and home.
enum LdifSlot {
  CnSlot,
  GivenSlot,
  SnSlot,
  OSlot,
  WorkStreet,
  WorkStreet2,
  WorkLocality,
  WorkRegion,
  WorkPostcode,
  WorkCountry,
  WorkCountryName,
  HomeStreet,
  HomeStreet2,
  HomeLocality,
  HomeRegion,
  HomePostcode,
  HomeCountry,
  // The number of slots, and as NoSlot the answer for an unknown name. It is one past the last
  // index, so it must be tested before it is used on an array.
  LdifSlots,
  NoSlot = LdifSlots,
};

struct LdifAttribute {
  std::string_view name;  // in lower case
  LdifSlot slot;
};
// Several names may share a slot, as "sn" and "surname" do; the first one in a record fills it.
// Names must be in lower case here, as the reader lowers what it compares.
constexpr LdifAttribute LdifAttributes[] = {
    {"cn", CnSlot},
    {"givenname", GivenSlot},
    {"sn", SnSlot},
    {"surname", SnSlot},
    {"o", OSlot},
    {"street", WorkStreet},
    {"streetaddress", WorkStreet},
    {"mozillaworkstreet2", WorkStreet2},
    {"l", WorkLocality},
    {"st", WorkRegion},
    {"postalcode", WorkPostcode},
    {"c", WorkCountry},
    {"countryname", WorkCountryName},
    {"mozillahomestreet", HomeStreet},
    {"mozillahomestreet2", HomeStreet2},
    {"mozillahomelocalityname", HomeLocality},
    {"mozillahomestate", HomeRegion},
    {"mozillahomepostalcode", HomePostcode},
    {"mozillahomecountryname", HomeCountry},
};

LdifSlot slotOf(std::string_view name) {
  for (const LdifAttribute& attribute : LdifAttributes)
    if (attribute.name == name) return attribute.slot;
  return NoSlot;
}

// Slots rather than values, so that one piece of code serves the work and the home address.
struct LdifAddress {
  LdifSlot street, street2, locality, region, postcode, country, countryName;
};
constexpr LdifAddress WorkAddress = {WorkStreet,   WorkStreet2, WorkLocality,   WorkRegion,
                                     WorkPostcode, WorkCountry, WorkCountryName};
// Home has a single country attribute, so its slot stands in both places.
constexpr LdifAddress HomeAddress = {HomeStreet,   HomeStreet2, HomeLocality, HomeRegion,
                                     HomePostcode, HomeCountry, HomeCountry};

// One filled part is enough, even the country alone.
bool hasAddress(const std::array<BookValue, LdifSlots>& values, const LdifAddress& address) {
  for (LdifSlot slot : {address.street, address.street2, address.locality, address.region,
                        address.postcode, address.country, address.countryName})
    if (!isBlankValue(values[slot])) return true;
  return false;
}

}  // namespace

// Gathers a record's attributes into slots until a blank line or the end of the input, then picks
// the name and one address from them.
bool LdifRecords::readContact(BookFields& fields, int64_t& line, bool& address) {
  auto next = [this] { return unfolded(" "); };
  const auto ended = [this] {
    readFailed();
    return false;
  };
  std::array<BookValue, LdifSlots> values;
  // Marks a slot as taken by its first value, even a blank one; later values for it are read but
  // not kept.
  std::array<bool, LdifSlots> given{};
  bool inRecord = false;
  bool contact = false;  // an attribute but "version"
  std::string name;
  for (;;) {
    const int64_t at = input_.line();
    int byte = next();
    if (byte == End && !inRecord) return ended();
    if (byte == LineEnd || byte == End) {
      // Further blank lines between records are passed over.
      if (!inRecord) continue;
      if (contact) break;
      // "version: 1" alone, or comments: no contact.
      inRecord = false;
      if (byte == End) return ended();
      continue;
    }
    // A comment neither begins nor ends a record. It is read through next, so its folded lines go
    // with it.
    if (byte == '#') {
      while (byte != LineEnd && byte != End) byte = next();
      if (byte == End) {
        if (contact) break;
        return ended();
      }
      continue;
    }
    if (!inRecord) {
      inRecord = true;
      line = at;
      for (BookValue& value : values) value.clear();
      given.fill(false);
    }
    name.clear();
    bool options = false;  // "cn;lang-de": the options are passed over
    for (; byte != ':' && byte != LineEnd && byte != End; byte = next()) {
      options = options || byte == ';';
      if (!options && name.size() < MaxNameBytes) name += lower(byte);
    }
    if (byte == ':') {
      // Any attribute with a ':' makes the record a contact, even one that has no slot.
      contact = contact || name != "version";
      byte = next();
      const bool base64 = byte == ':';
      const bool reference = byte == '<';  // a URL, not a value
      if (base64 || reference) byte = next();
      while (byte == ' ') byte = next();
      // A reference gets no slot and does not mark one as taken, so a later plain value of the
      // same attribute still counts.
      const LdifSlot slot = reference ? NoSlot : slotOf(name);
      BookValue* into = slot != NoSlot && !given[slot] ? &values[slot] : nullptr;
      if (slot != NoSlot) given[slot] = true;
      unsigned bits = 0;
      int held = 0;
      for (; byte != LineEnd && byte != End; byte = next()) {
        if (!base64) {
          if (into) into->add(byte);
          continue;
        }
        const int digit = base64Digit(byte);
        if (digit < 0) continue;
        // Each digit adds 6 bits and a byte is given once 8 are held. "QQ==" is 16 and 16: 16 << 6
        // | 16 = 1040 with 12 bits held, and 1040 >> 4 = 65, an 'A'; the 4 bits left over are
        // never given. The mask drops bits already used, so the number cannot overflow.
        bits = (bits << 6 | static_cast<unsigned>(digit)) & 0xFFFFFF;
        held += 6;
        if (held < 8) continue;
        held -= 8;
        if (into) into->add(static_cast<int>((bits >> held) & 0xFF));
      }
    }
    // The last record needs no blank line after it; the next call then finds End at once.
    if (byte == End) {
      if (contact) break;
      return ended();
    }
  }
  for (BookValue& field : fields) field.clear();
  fields[static_cast<std::size_t>(BookField::Fn)] = values[CnSlot];
  fields[static_cast<std::size_t>(BookField::Given)] = values[GivenSlot];
  fields[static_cast<std::size_t>(BookField::Family)] = values[SnSlot];
  fields[static_cast<std::size_t>(BookField::Org)] = values[OSlot];
  if (isBlankValue(values[CnSlot])) {
    const BookValue* parts[] = {&values[GivenSlot], &values[SnSlot]};
    fields[static_cast<std::size_t>(BookField::Fn)].append(joined(parts, " "));
  }
  const bool work = hasAddress(values, WorkAddress);
  const bool home = hasAddress(values, HomeAddress);
  const LdifAddress* chosen = nullptr;
  // Preferred takes work when both are there. Unlike a vCard's unmarked ADR, an address here
  // always has a kind, so choosing Home for a contact with only a work address leaves it without
  // one.
  if (choice_ != AddressChoice::Home && work) chosen = &WorkAddress;
  if (choice_ != AddressChoice::Work && home && !chosen) chosen = &HomeAddress;
  address = chosen != nullptr;
  if (!address) return true;
  const BookValue* street[] = {&values[chosen->street], &values[chosen->street2]};
  fields[static_cast<std::size_t>(BookField::Street)].append(joined(street, "\n"));
  fields[static_cast<std::size_t>(BookField::Locality)] = values[chosen->locality];
  fields[static_cast<std::size_t>(BookField::Region)] = values[chosen->region];
  fields[static_cast<std::size_t>(BookField::Postcode)] = values[chosen->postcode];
  // The value of "c" comes first, and "countryname" serves when that is blank.
  fields[static_cast<std::size_t>(BookField::Country)] =
      isBlankValue(values[chosen->country]) ? values[chosen->countryName] : values[chosen->country];
  return true;
}

}  // namespace vt
