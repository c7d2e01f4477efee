// SPDX-License-Identifier: MIT
// The readers of lists as spreadsheets and address books write them: the separator found
// from a CSV's header, the encodings turned into UTF-8, vCard and LDIF contacts as records of
// named fields. Each case is read in blocks of 1, 2 and many bytes, as a pipe may hand them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/address_list.h"
#include "support/string_list_bytes.h"

namespace vt::test {
namespace {

using Fields = std::vector<std::string>;

// Blocks of 1 and 2 bytes cut through multi-byte characters, CR LF pairs, doubled quotes and
// escapes, so a reader that looks at one block alone gives a different result. The large block
// holds a whole table case at once. The loops compare each size with the same expected values, so
// the result may not depend on how the bytes arrive.
constexpr std::size_t BlockSizes[] = {1, 2, 64 * 1024};

// Both address book readers give this as their first record, so the rest of the list code can
// treat a book like a CSV with a header. The expected contacts below hold their values in this
// order, with an empty string for what a contact lacks.
const Fields BookHeader = {"fn",       "given",  "family",   "org",    "street",
                           "locality", "region", "postcode", "country"};

// ---- the separator of a CSV ----

TEST(CsvSeparators, TheHeaderLineDecidesOrTheListIsRefused) {
  // A separator wins alone or with at least twice the count of the next: a;b;c,d has 2 semicolons
  // to 1 comma and is taken, while 2 to 2 is refused. NoSeparator is a result of its own, apart
  // from the 0 of a refusal, and makes the whole line one field.
  struct Case {
    const char* name;
    std::string start;
    int separator;             // 0: refused
    int64_t line = 1;          // of the header
    std::string problem = {};  // how the reason begins
  } const cases[] = {
      {"commas", "name,street,city\n", ','},
      {"semicolons, as a German spreadsheet saves",
       "Name;Stra\xC3\x9F"
       "e;PLZ;Ort\r\n",
       ';'},
      {"tabs", "name\tcity\n", '\t'},
      {"no separator: one column", "name\nAda, Lovelace\n", NoSeparator},
      {"a comma inside quotes does not count", "\"Name, full\";Street\n", ';'},
      {"a doubled quote stays inside", "\"say \"\"a,b\"\"\";x\n", ';'},
      {"a quoted line break stays inside the header", "\"a\nb,c\";d\n", ';'},
      {"clearly most", "a;b;c,d\n", ';'},
      {"blank and empty lines before the header", "\n  \r\n;;\nname,city\n", ',', 4},
      {"equal counts", "a,b;c\n", 0, 1, "the header line has 1 comma and 1 semicolon"},
      {"three kinds", "a,b,c;d;e\tf\n", 0, 1,
       "the header line has 2 commas, 2 semicolons and 1 tab"},
      {"not twice as many", "a,b,c;d;e\n", 0, 1, "the header line has 2 commas and 2"},
      {"the refused header's line", "\n\na,b;c\n", 0, 3, "the header line has"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counting and guessing are separate steps: the count tells whether the header's end was seen
    // at all, which the guess alone could not show.
    const HeaderCount count = countSeparators(c.start);
    EXPECT_TRUE(count.complete);
    EXPECT_EQ(count.line, c.line);
    const SeparatorGuess guess = guessSeparator(count);
    EXPECT_EQ(guess.separator, c.separator);
    EXPECT_TRUE(guess.problem.starts_with(c.problem)) << guess.problem;
    if (c.separator == 0) {
      EXPECT_TRUE(guess.problem.ends_with("--separator says it"));
    }
  }
}

// A header cut off before its end is not complete: more of it is needed.
TEST(CsvSeparators, AHeaderNotYetEndedIsNotComplete) {
  // Each start lacks the end of a header in another way: no line end yet, a line break that is
  // still inside quotes, a closing quote that the next byte could turn into a doubled one, and
  // empty lines with no header after them.
  for (const char* start : {"name,ci", "\"a\nb", "\"a\"", "\n\n"}) {
    SCOPED_TRACE(start);
    EXPECT_FALSE(countSeparators(start).complete);
  }
}

// Reads a list to its end through the same AddressList for CSV, text and address books. A false
// from nextLabel means either the end or a stop, and only the problem tells them apart, so it is
// taken after the loop.
std::vector<LabelLines> labelsOf(const std::string& bytes, const ListReading& reading,
                                 std::size_t blockSize, ListProblem* problem = nullptr) {
  StringListBytes source(bytes, blockSize);
  AddressList list(source, reading);
  std::vector<LabelLines> labels;
  for (LabelLines label; list.nextLabel(label);) labels.push_back(label);
  if (problem) *problem = list.problem();
  return labels;
}

// Without a template the label lines are the record's fields in order, as the cases with no
// template show.
ListReading csvReading(std::optional<std::string> lines = std::nullopt) {
  return readingOf(ListFormat::Csv, lines);
}

TEST(CsvSeparators, AListIsReadWithItsGuessedOrGivenSeparator) {
  // The bars in the template part the label's lines and have nothing to do with the list's
  // separator. Here both are a bar: the record 1,2|3;4 gives a = 1,2 and b = 3;4, which the
  // template puts out as b, then a.
  ListReading given = csvReading("{b}|{a}");
  given.separator = '|';
  // With no header the columns have no names, so the template counts them from 1. The separator is
  // still guessed from the first line, which then is read again as a record: Ada;Rome gives Rome,
  // then Ada.
  ListReading noHeader = csvReading("{2}|{1}");
  noHeader.header = false;
  ListReading noHeaderAtAll = csvReading();
  noHeaderAtAll.header = false;
  const struct {
    const char* name;
    std::string list;
    ListReading reading;
    std::vector<LabelLines> labels;
  } cases[] = {
      {"semicolons", "a;b\n\"x;1\";y,2\n", csvReading("{b}|{a}"), {{"y,2", "x;1", "", "", ""}}},
      {"one column keeps its commas",
       "name\nSmith, John\n",
       csvReading(),
       {{"Smith, John", "", "", "", ""}}},
      {"a separator given", "a|b\n1,2|3;4\n", given, {{"3;4", "1,2", "", "", ""}}},
      {"no header: the first line is a record",
       "Ada;Rome\nBob;Oslo\n",
       noHeader,
       {{"Rome", "Ada", "", "", ""}, {"Oslo", "Bob", "", "", ""}}},
      {"no header and no template: the fields in order",
       "Ada\tRome\n",
       noHeaderAtAll,
       {{"Ada", "Rome", "", "", ""}}},
  };
  for (const auto& c : cases) {
    for (std::size_t block : BlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
      ListProblem problem;
      EXPECT_EQ(labelsOf(c.list, c.reading, block, &problem), c.labels);
      EXPECT_FALSE(problem) << problem.reason;
    }
  }
}

TEST(CsvSeparators, AnUndecidableHeaderStopsTheListBeforeAnyLabel) {
  ListProblem problem;
  EXPECT_TRUE(
      labelsOf("\r\nname,street;city\r\nAda,1 Main;Rome\r\n", csvReading(), 2, &problem).empty());
  EXPECT_EQ(problem.kind, ListProblem::Kind::Malformed);
  EXPECT_EQ(problem.line, 2);
  EXPECT_EQ(problem.reason,
            "the header line has 1 comma and 1 semicolon outside quotes, so which one separates "
            "the fields cannot be told; --separator says it");
}

// A header line longer than what is held for the guess is decided by what was held, and the
// list is read whole as if nothing had been held.
TEST(CsvSeparators, AHeaderPastTheGuessedBytesIsDecidedByItsStart) {
  // The bytes held for the guess show one semicolon and then only x, as the comma and the second
  // semicolon lie past MaxGuessBytes. Split at semicolons the header has three columns, the last
  // named c, so 1;2;3 gives 3. That name stands at the very end of the header, so it is only found
  // if the bytes past the guess reach the reader too.
  const std::string header = "a;" + std::string(MaxGuessBytes, 'x') + ",b;c\n";
  const std::vector<LabelLines> labels = labelsOf(header + "1;2;3\n", csvReading("{c}"), 64 * 1024);
  EXPECT_EQ(labels, (std::vector<LabelLines>{{"3", "", "", "", ""}}));
}

// ---- encodings ----

std::string decoded(const std::string& bytes, const std::string& encoding, std::size_t block,
                    std::string* found = nullptr) {
  StringListBytes source(bytes, block);
  DecodedListBytes decoder(source, encoding);
  std::string text;
  // Seven bytes are fewer than several of the texts take, so the decoder has to keep what did not
  // fit and go on with it at the next read, even in the middle of a character.
  char buffer[7];
  for (std::size_t got; (got = decoder.read(buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  // Asked after the reading, because a byte order mark is only known once the first bytes have
  // come in.
  if (found) *found = decoder.encoding();
  return text;
}

TEST(ListEncodings, ByteOrderMarksAndNamedEncodingsComeOutAsUtf8) {
  // What cannot be decoded becomes one of these for each byte of input, not for each character: a
  // lone surrogate, two bytes long, gives two, and an odd byte at the end or one that cp1252 lacks
  // gives one.
  const std::string ff(1, UnreadableByte);
  const struct {
    const char* name;
    // Where the bytes include zeros the string is built with its length, since a plain literal
    // would end at the first zero. The surrogate pair is the units D83D and DE00, low byte first,
    // which make the one character U+1F600, four bytes in UTF-8.
    std::string bytes;
    std::string encoding;
    std::string text;
    // A byte order mark reports the encoding it stands for, even against a name given. A name that
    // is used comes back as it was written, and UTF-8 is reported as no name at all, whether it
    // was named or not.
    std::string found;
  } cases[] = {
      {"UTF-8 as it is", "M\xC3\xBCller\n", "", "M\xC3\xBCller\n", ""},
      {"UTF-8 named", "M\xC3\xBCller", "utf8", "M\xC3\xBCller", ""},
      {"UTF-8 byte order mark dropped", "\xEF\xBB\xBFname", "", "name", ""},
      {"bytes that are not UTF-8 pass on", "K\xF6ln", "", "K\xF6ln", ""},
      {"UTF-16 LE byte order mark", std::string("\xFF\xFEM\0\xFC\0\t\0\n\0", 10), "",
       "M\xC3\xBC\t\n", "UTF-16LE"},
      {"UTF-16 BE byte order mark", std::string("\xFE\xFF\0M\0\xFC", 6), "", "M\xC3\xBC",
       "UTF-16BE"},
      {"the byte order mark over the name given", std::string("\xFF\xFEK\0", 4), "cp1252", "K",
       "UTF-16LE"},
      {"a surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "", "\xF0\x9F\x98\x80",
       "UTF-16LE"},
      {"a lone surrogate is unreadable, the rest in step",
       std::string("\xFF\xFE\x00\xDC"
                   "A\0",
                   6),
       "", ff + ff + "A", "UTF-16LE"},
      {"an odd byte at the end",
       std::string("\xFF\xFE"
                   "A\0B",
                   5),
       "", "A" + ff, "UTF-16LE"},
      {"cp1252", "\x80 M\xFCller \x93quoted\x94", "cp1252",
       "\xE2\x82\xAC M\xC3\xBCller \xE2\x80\x9Cquoted\xE2\x80\x9D", "cp1252"},
      {"a byte cp1252 lacks",
       "a\x81"
       "b",
       "cp1252", "a" + ff + "b", "cp1252"},
      {"latin1", "K\xF6ln", "latin1", "K\xC3\xB6ln", "latin1"},
      {"utf-16le without a mark", std::string("A\0\xFC\0", 4), "utf-16le", "A\xC3\xBC", "utf-16le"},
      {"nothing", "", "", "", ""},
  };
  for (const auto& c : cases) {
    for (std::size_t block : BlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
      std::string found;
      EXPECT_EQ(decoded(c.bytes, c.encoding, block, &found), c.text);
      EXPECT_EQ(found, c.found);
    }
  }
}

TEST(ListEncodings, OnlyNamesIconvKnowsAreTaken) {
  for (const char* name : {"cp1252", "latin1", "UTF-16LE", "utf-8", "ISO-8859-2"})
    EXPECT_TRUE(knownEncoding(name)) << name;
  // The empty name is unknown here, although DecodedListBytes takes it to mean that none was
  // given.
  for (const char* name : {"", "no-such-encoding", "utf-9"})
    EXPECT_FALSE(knownEncoding(name)) << name;
}

// Excel's "Unicode text": UTF-16 with tabs, saved as .txt. Its bytes that cannot be read are
// counted as the label lines count bytes that are not UTF-8.
TEST(ListEncodings, UnicodeTextByItsNameAloneIsATable) {
  std::string list("\xFF\xFE", 2);
  // Writes each character low byte first with a zero after it, which is UTF-16LE only as long as
  // the text is ASCII.
  for (char c : std::string("Name\tCity\r\nAda\tRome\r\n")) list += std::string{c, '\0'};
  ListReading guessed = readingOf(ListFormat::Text, std::string("{2}|{1}"));
  // This flag alone makes the difference. The same bytes with the format named as text become one
  // label with the header on it, while here the first line names the columns and only Ada's record
  // gives a label.
  guessed.formatGuessed = true;
  for (std::size_t block : BlockSizes) {
    SCOPED_TRACE(block);
    EXPECT_EQ(labelsOf(list, guessed, block),
              (std::vector<LabelLines>{{"Rome", "Ada", "", "", ""}}));
  }
  // Named plain text stays plain text, lines and all (a tab on a label line is "?").
  EXPECT_EQ(labelsOf(list, readingOf(ListFormat::Text), 2),
            (std::vector<LabelLines>{{"Name?City", "Ada?Rome", "", "", ""}}));
}

// ---- address books ----

struct BookCase {
  const char* name;
  std::string book;
  std::vector<Fields> contacts;  // after the header
  // One entry for each contact, in the same order. For a vCard this is the line of its BEGIN, for
  // LDIF the first line of the entry itself, not of comments or blank lines before it.
  std::vector<int64_t> lines;    // where each begins
  std::vector<int64_t> skipped;  // contacts without an address, by line
  AddressChoice choice = AddressChoice::Preferred;
};

struct ReadBook {
  std::vector<Fields> records;
  std::vector<int64_t> lines;
  std::vector<int64_t> skipped;
  ListProblem problem;
};

// Passes the book through the chain a real list takes: bytes, decoder, line input, reader. Each
// stage is built on the one before, so they are declared in that order and go away in reverse. The
// skipped contacts and the problem are taken once next has returned false, when the whole book has
// been seen.
template <typename Reader>
ReadBook readBook(const std::string& book, AddressChoice choice, std::size_t block) {
  StringListBytes source(book, block);
  DecodedListBytes bytes(source, "");
  ListInput input(bytes);
  Reader reader(input, choice);
  ReadBook read;
  for (ListRecord record; reader.next(record);) {
    read.records.push_back(record.fields);
    read.lines.push_back(record.line);
  }
  read.skipped = reader.withoutAddress().first;
  read.problem = reader.problem();
  return read;
}

// The first record is the header even when no contact follows, so it is checked by itself and cut
// off before the contacts and their lines are compared. The check for an empty result has to come
// first, as front and begin() + 1 need at least one record.
template <typename Reader>
void checkBook(const BookCase& c) {
  for (std::size_t block : BlockSizes) {
    SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
    const ReadBook read = readBook<Reader>(c.book, c.choice, block);
    EXPECT_FALSE(read.problem) << read.problem.reason;
    ASSERT_FALSE(read.records.empty());
    EXPECT_EQ(read.records.front(), BookHeader);
    EXPECT_EQ(std::vector<Fields>(read.records.begin() + 1, read.records.end()), c.contacts);
    EXPECT_EQ(std::vector<int64_t>(read.lines.begin() + 1, read.lines.end()), c.lines);
    EXPECT_EQ(read.skipped, c.skipped);
  }
}

// Two addresses in each version's way of marking them, the home one preferred.
const std::string TwoAddresses21 =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann\r\n"
    "ADR;WORK:;;1 Work Rd;Worktown;;111;\r\n"
    "ADR;HOME;PREF:;;2 Home Rd;Hometown;;222;\r\nEND:VCARD\r\n";
// In 3.0 the preference is one more value of TYPE, while 2.1 writes both as bare words. The work
// address stands first in all three books, so a reader that just took the first one would fail the
// preferred cases.
const std::string TwoAddresses30 =
    "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n"
    "ADR;TYPE=work:;;1 Work Rd;Worktown;;111;\n"
    "ADR;TYPE=HOME,PREF:;;2 Home Rd;Hometown;;222;\nEND:VCARD\n";
// In 4.0 the preference is a rank where the lower number wins, so PREF=1 beats PREF=2 although it
// comes later. The quotes around home are not part of the type.
const std::string TwoAddresses40 =
    "BEGIN:VCARD\nVERSION:4.0\nFN:Ann\n"
    "ADR;TYPE=work;PREF=2:;;1 Work Rd;Worktown;;111;\n"
    "ADR;TYPE=\"home\";PREF=1:;;2 Home Rd;Hometown;;222;\nEND:VCARD\n";
const Fields AnnAtWork = {"Ann", "", "", "", "1 Work Rd", "Worktown", "", "111", ""};
const Fields AnnAtHome = {"Ann", "", "", "", "2 Home Rd", "Hometown", "", "222", ""};

// A folded line loses its line break and one blank or tab: Ada with a fold of two blanks gives Ada
// Lovelace, and Spring with a tab gives Springfield. An ADR has seven parts, of which the first
// three (box, extension, street) are joined into the street field, a line each. An escaped comma
// or semicolon is text and does not end a part, and of ORG only the first part is kept.
TEST(VcardRecords, EachVersionsQuirks) {
  // A card without FN gets its name from N, which holds the family name first: Müller;Jürgen
  // becomes Jürgen Müller. CHARSET holds for its own property only, so one card mixes ISO-8859-1
  // and UTF-8. In QUOTED-PRINTABLE an equals sign at the line end joins the next line, an encoded
  // CR LF becomes one line break, and an equals sign without two hex digits stays. An address
  // needs some text in it: Rome alone is enough, a single blank is not.
  const BookCase cases[] = {
      {"3.0, folded lines, escapes, a group",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;Lady;\r\nFN:Ada\r\n  Lovelace\r\n"
       "ORG:Analytical\\, Engines\\; Ltd;Research\r\n"
       "item1.ADR;type=WORK:PO Box 7;Suite 4;12 Main St\\nBack door;Spring\r\n\tfield;IL;62701;"
       "USA\r\nEND:VCARD\r\n",
       {{"Ada Lovelace", "Ada", "Lovelace", "Analytical, Engines; Ltd",
         "PO Box 7\nSuite 4\n12 Main St\nBack door", "Springfield", "IL", "62701", "USA"}},
       {1},
       {}},
      {"2.1 QUOTED-PRINTABLE with soft breaks, CHARSET",
       "BEGIN:VCARD\nVERSION:2.1\n"
       "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCr=\ngen\n"
       "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;Hauptstra=C3=9Fe 1=0D=0AHof;Berlin;;"
       "10115;=\nGermany\nEND:VCARD\n",
       {{"J\xC3\xBCrgen M\xC3\xBCller", "J\xC3\xBCrgen", "M\xC3\xBCller", "",
         "Hauptstra\xC3\x9F"
         "e 1\nHof",
         "Berlin", "", "10115", "Germany"}},
       {1},
       {}},
      {"2.1 bare QUOTED-PRINTABLE, a lone '=' kept",
       "BEGIN:VCARD\nFN;QUOTED-PRINTABLE:a=3Db =x\nADR:;;1=2;;;;\nEND:VCARD\n",
       {{"a=b =x", "", "", "", "1=2", "", "", "", ""}},
       {1},
       {}},
      {"4.0, several cards, one without an address, lower-case names",
       "begin:vcard\nversion:4.0\nfn:First\nadr:;;1 A St;;;;\nend:vcard\n"
       "BEGIN:VCARD\nVERSION:4.0\nFN:No Address\nTEL:123\nEND:VCARD\n"
       "BEGIN:VCARD\nVERSION:4.0\nFN:Third\nADR:;;;Rome;;;\nEND:VCARD\n",
       {{"First", "", "", "", "1 A St", "", "", "", ""},
        {"Third", "", "", "", "", "Rome", "", "", ""}},
       {1, 11},
       {6}},
      {"a blank ADR is no address",
       "BEGIN:VCARD\nFN:Blank\nADR;TYPE=home:;; ;;;;\nEND:VCARD\n",
       {},
       {},
       {1},
       {}},
      {"a nested card does not end the outer one, nor give its fields",
       "BEGIN:VCARD\nFN:Outer\nAGENT:\nBEGIN:VCARD\nFN:Inner\nADR:;;Inner St;;;;\nEND:VCARD\n"
       "ADR:;;Outer St;;;;\nEND:VCARD\n",
       {{"Outer", "", "", "", "Outer St", "", "", "", ""}},
       {1},
       {}},
      {"lines outside cards are passed over",
       "junk\nFN:Not a card\nBEGIN:VCARD\nFN:Card\nADR:;;1 St;;;;\nEND:VCARD\ntrailer\n",
       {{"Card", "", "", "", "1 St", "", "", "", ""}},
       {3},
       {}},
  };
  for (const BookCase& c : cases) checkBook<VcardRecords>(c);
}

// Preferred falls back to the first address when none is marked. Home and Work accept an address
// of that kind or of no kind, but never the other kind: the contact is skipped instead, and its
// line is noted.
TEST(VcardRecords, AddressChoiceAmongSeveral) {
  const std::string onlyWork =
      "BEGIN:VCARD\nFN:Ann\nADR;TYPE=work:;;1 Work Rd;Worktown;;111;\nEND:VCARD\n";
  const std::string untyped = "BEGIN:VCARD\nFN:Ann\nADR:;;2 Home Rd;Hometown;;222;\nEND:VCARD\n";
  const std::string noPreference =
      "BEGIN:VCARD\nFN:Ann\nADR;TYPE=work:;;1 Work Rd;Worktown;;111;\n"
      "ADR;TYPE=home:;;2 Home Rd;Hometown;;222;\nEND:VCARD\n";
  using enum AddressChoice;
  const BookCase cases[] = {
      {"2.1 preferred", TwoAddresses21, {AnnAtHome}, {1}, {}, Preferred},
      {"3.0 preferred", TwoAddresses30, {AnnAtHome}, {1}, {}, Preferred},
      {"4.0 preferred", TwoAddresses40, {AnnAtHome}, {1}, {}, Preferred},
      {"2.1 work", TwoAddresses21, {AnnAtWork}, {1}, {}, Work},
      {"3.0 work", TwoAddresses30, {AnnAtWork}, {1}, {}, Work},
      {"4.0 work", TwoAddresses40, {AnnAtWork}, {1}, {}, Work},
      {"4.0 home", TwoAddresses40, {AnnAtHome}, {1}, {}, Home},
      {"none preferred: the first", noPreference, {AnnAtWork}, {1}, {}, Preferred},
      {"home asked, only work there: skipped", onlyWork, {}, {}, {1}, Home},
      {"an address of no kind serves either", untyped, {AnnAtHome}, {1}, {}, Work},
  };
  for (const BookCase& c : cases) checkBook<VcardRecords>(c);
}

TEST(VcardRecords, AListThatEndsInsideACardIsRefused) {
  const ReadBook read = readBook<VcardRecords>(
      "BEGIN:VCARD\nFN:A\nADR:;;1;;;;\nEND:VCARD\n\nBEGIN:VCARD\nFN:B\nADR:;;2;;;;\n",
      AddressChoice::Preferred, 2);
  EXPECT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.problem.kind, ListProblem::Kind::Malformed);
  EXPECT_EQ(read.problem.line, 6);
  EXPECT_EQ(read.problem.reason, "the list ends inside the card begun here, before its END:VCARD");
}

const std::string ThunderbirdExport =
    "dn: cn=Ada Lovelace,mail=ada@example.org\n"
    "objectclass: top\nobjectclass: person\n"
    "givenName: Ada\nsn: Lovelace\ncn: Ada Lovelace\n"
    "mozillaHomeStreet: 2 Home Rd\nmozillaHomeLocalityName: Hometown\n"
    "mozillaHomePostalCode: 222\nmozillaHomeCountryName: UK\n"
    "o: Analytical\nstreet: 1 Work\n  Rd\nmozillaWorkStreet2: Floor 3\nl: Worktown\n"
    "st: MX\npostalCode: 111\nc: US\n"
    "\n"
    "# a comment\n"
    " folded on, still the comment\n"
    "dn: cn=J\n"
    "cn:: SsO8cmdlbiBNw7xs\n bGVy\n"
    "mozillaHomeStreet:: SGF1cHRzdHJhw59lIDE=\n"
    "mozillaHomeLocalityName: Berlin\n"
    "\n\n"
    "dn: cn=Friends\nobjectclass: groupOfNames\ncn: Friends\nmember: cn=Ada\n";

TEST(LdifRecords, ThunderbirdsExport) {
  // The street is folded with two blanks, of which one is kept, and mozillaWorkStreet2 adds a
  // second line to it.
  const Fields adaAtWork = {"Ada Lovelace", "Ada", "Lovelace", "Analytical", "1 Work Rd\nFloor 3",
                            "Worktown",     "MX",  "111",      "US"};
  const Fields adaAtHome = {"Ada Lovelace", "Ada", "Lovelace", "Analytical", "2 Home Rd",
                            "Hometown",     "",    "222",      "UK"};
  // The entry has no givenName or sn, and these stay empty: the name in cn is not taken apart to
  // fill them.
  const Fields jurgen = {"J\xC3\xBCrgen M\xC3\xBCller",
                         "",
                         "",
                         "",
                         "Hauptstra\xC3\x9F"
                         "e 1",
                         "Berlin",
                         "",
                         "",
                         ""};
  using enum AddressChoice;
  const BookCase cases[] = {
      {"work, then home", ThunderbirdExport, {adaAtWork, jurgen}, {1, 22}, {29}, Preferred},
      {"home", ThunderbirdExport, {adaAtHome, jurgen}, {1, 22}, {29}, Home},
      {"work", ThunderbirdExport, {adaAtWork}, {1}, {22, 29}, Work},
      {"version alone is no contact, CR LF, names in any case, options passed over",
       "version: 1\r\n\r\nDN: cn=x\r\nCN;lang-de: Name\r\nL: Town\r\ncountryName: DE\r\n",
       {{"Name", "", "", "", "", "Town", "", "", "DE"}},
       {3},
       {}},
      {"a URL is no value", "cn: A\nl:< file:///etc/passwd\n", {}, {}, {1}},
  };
  for (const BookCase& c : cases) checkBook<LdifRecords>(c);
}

// A value of any length costs what a label can show of it: a base64 value, a line folded
// without end, an address book value without a line end.
TEST(AddressBooks, AValueOfAnyLengthIsHeldAsFarAsALabelShowsIt) {
  const std::string longText(4 * 1024 * 1024, 'x');
  std::string base64;
  // Four base64 characters stand for three bytes, so a third of the length in groups decodes to
  // nearly the full 4 MiB.
  for (std::size_t n = 0; n < longText.size() / 3; ++n) base64 += "eHh4";
  std::string folded = "cn: A\nl: ";
  // Each turn ends a line and folds it on, so this is one value of a million characters although
  // no line is longer than a few.
  for (int n = 0; n < 100000; ++n) folded += "yyyyyyyyyy\n ";
  folded += "\n";
  const struct {
    const char* name;
    std::string book;
    bool vcard;
  } cases[] = {
      {"vCard value", "BEGIN:VCARD\nFN:" + longText + "\nADR:;;" + longText + ";;;;\nEND:VCARD\n",
       true},
      {"vCard folded",
       "BEGIN:VCARD\nFN:A\nADR:;;x\n " + std::string(1000000, 'z') + "\n " + longText +
           ";;;;\nEND:VCARD\n",
       true},
      {"vCard parameters and name",
       "BEGIN:VCARD\nADR;" + longText + ":;;1;;;;\n" + longText + ":v\nEND:VCARD\n", true},
      {"LDIF base64", "cn:: " + base64 + "\nl: Town\n", false},
      {"LDIF folded", folded, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadBook read = c.vcard
                              ? readBook<VcardRecords>(c.book, AddressChoice::Preferred, 1 << 16)
                              : readBook<LdifRecords>(c.book, AddressChoice::Preferred, 1 << 16);
    EXPECT_FALSE(read.problem) << read.problem.reason;
    ASSERT_EQ(read.records.size(), 2u);
    // The values are cut, not refused: the contact still comes out and the list has no problem.
    // Overlong parameters and property names must not cost the card its address either.
    for (const std::string& field : read.records[1]) EXPECT_LE(field.size(), MaxBookValueBytes + 1);
  }
}

// The named fields work through --lines as a CSV's columns do; a name the book does not have
// is refused, naming those it has.
TEST(AddressBooks, LinesNameTheirFields) {
  // Field names match in any case, so {COUNTRY} finds country. Text between the names is kept,
  // which puts locality, region and postcode on one line as Springfield, IL 62701.
  const std::string book =
      "BEGIN:VCARD\nFN:Ada\nADR:;;12 Main St;Springfield;IL;62701;USA\n"
      "END:VCARD\n";
  EXPECT_EQ(labelsOf(book,
                     readingOf(ListFormat::Vcard,
                               "{fn}|{street}|{locality}, {region} "
                               "{postcode}|{COUNTRY}"),
                     3),
            (std::vector<LabelLines>{{"Ada", "12 Main St", "Springfield, IL 62701", "USA", ""}}));
  ListProblem problem;
  // The template is checked against the header before any contact is used, so a wrong name gives
  // no labels at all. The message keeps the name as it was written.
  EXPECT_TRUE(labelsOf(book, readingOf(ListFormat::Vcard, "{Name}"), 3, &problem).empty());
  EXPECT_EQ(problem.kind, ListProblem::Kind::BadLines);
  EXPECT_EQ(problem.reason,
            "--lines names the column 'Name', which the list does not have; its columns are "
            "'fn', 'given', 'family', 'org', 'street', 'locality', 'region', 'postcode', "
            "'country'");
}

}  // namespace
}  // namespace vt::test
