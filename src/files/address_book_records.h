// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/address_list_bytes.h"
#include "files/address_list_lines.h"
#include "files/address_list_records.h"

namespace vt {

// Which of a contact's addresses its label gets.
enum class AddressChoice {
  Preferred,  // vCard: the one marked preferred, then the first; LDIF: work, then home
  Home,
  Work,
};

// The fields of an address book's contact, in the order of the header record its reader
// gives first.
enum class BookField { Fn, Given, Family, Org, Street, Locality, Region, Postcode, Country };
constexpr std::size_t BookFieldCount = 9;
constexpr std::array<std::string_view, BookFieldCount> BookFieldNames = {
    "fn", "given", "family", "org", "street", "locality", "region", "postcode", "country"};

// A value of a contact held as far as a label can show it (five lines of a label line's
// bytes), then only its first byte that is not blank, which tells that something was cut.
constexpr std::size_t MaxBookValueBytes = LabelLineBytes * MessageLineCount;
class BookValue {
 public:
  void clear() {
    text_.clear();
    marked_ = false;
  }
  void add(int byte);
  void append(std::string_view text) {
    for (char c : text) add(static_cast<unsigned char>(c));
  }
  const std::string& text() const { return text_; }
  std::string& text() { return text_; }

 private:
  std::string text_;
  bool marked_ = false;
};

using BookFields = std::array<BookValue, BookFieldCount>;

// The contacts of an address book as records: first a header record of BookFieldNames,
// then one record per contact that has an address. Those without one are passed over and
// noted by the line they begin on.
class BookRecords : public RecordReader {
 public:
  bool next(ListRecord& record) override;
  const RecordLines& withoutAddress() const { return withoutAddress_; }

 protected:
  BookRecords(ListInput& input, AddressChoice choice)
      : RecordReader(input, firstFields(MaxHeldFields, FieldUse::EachLine, true)),
        choice_(choice) {}
  // The next contact into fields and its line; false at the end or on a problem. `address`
  // tells whether it has one to print.
  virtual bool readContact(BookFields& fields, int64_t& line, bool& address) = 0;
  // The next byte with folded lines unfolded: a line end followed by one of `folds` (and
  // that byte) is passed over.
  int unfolded(std::string_view folds);
  std::string pastHeldFields() const override { return {}; }

  AddressChoice choice_;

 private:
  void give(ListRecord& record, const std::array<std::string_view, BookFieldCount>& values);

  bool headerGiven_ = false;
  BookFields fields_;
  RecordLines withoutAddress_;
};

// vCard 2.1, 3.0 and 4.0: cards between BEGIN:VCARD and END:VCARD, folded lines, escapes,
// 2.1's QUOTED-PRINTABLE and CHARSET; FN (or N), ORG and one ADR of the card.
class VcardRecords : public BookRecords {
 public:
  VcardRecords(ListInput& input, AddressChoice choice) : BookRecords(input, choice) {}

 private:
  bool readContact(BookFields& fields, int64_t& line, bool& address) override;
};

// LDIF as Thunderbird exports an address book: records apart by blank lines, folded lines,
// base64 values, comments; a work and a home address.
class LdifRecords : public BookRecords {
 public:
  LdifRecords(ListInput& input, AddressChoice choice) : BookRecords(input, choice) {}

 private:
  bool readContact(BookFields& fields, int64_t& line, bool& address) override;
};

}  // namespace vt
