// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/label_job.h"
#include "files/address_book_records.h"
#include "files/address_fields.h"
#include "files/address_list_bytes.h"
#include "files/address_list_decoding.h"
#include "files/address_list_lines.h"
#include "files/address_list_records.h"
#include "files/address_list_separator.h"

namespace vt {

// An address list: one label per record, read as it is printed.

enum class ListFormat { Csv, Tsv, Text, Vcard, Ldif };

// What a --list value names. "csv:", "tsv:", "text:", "vcard:" or "ldif:" before the name
// sets the format; without one the name's ending does: ".csv" comma-, semicolon- or
// tab-separated, ".tsv" or ".tab" tab-separated, ".vcf" or ".vcard" vCard, ".ldif" LDIF
// (each in any case), anything else plain text. "-" is standard input.
struct ListName {
  ListFormat format = ListFormat::Text;
  std::string path;
  bool formatNamed = true;  // false: plain text only for want of another ending

  bool standardInput() const { return path == "-"; }
  // As messages name it.
  std::string shownName() const;
};
ListName parseListName(std::string_view value);
// "csv", "tsv", "text", "vcard" or "ldif", as --format takes them.
std::optional<ListFormat> listFormatNamed(std::string_view name);

// What shapes the labels besides --lines: the home country of address blocks (a code, or
// empty for none) and --keep-empty-lines.
struct BlockOptions {
  std::string homeCountry;
  bool keepEmptyLines = false;
};

// How a list is read, beyond its name.
struct ListReading {
  ListFormat format = ListFormat::Text;
  // Plain text only for want of another ending: a UTF-16 list with tabs in its first line
  // is then tab-separated, as spreadsheets save "Unicode text".
  bool formatGuessed = false;
  std::optional<std::string> lines;  // --lines
  // A CSV's separator in place of the guess from its header: ',', ';', '\t' or '|'.
  std::optional<int> separator;
  bool header = true;    // a CSV's first record names its columns
  std::string encoding;  // of a list without a byte order mark; empty for UTF-8
  AddressChoice address = AddressChoice::Preferred;
  BlockOptions block;
};

// Checks --lines for a list read so as far as it can before the list is read: its form,
// and for plain text or a CSV without a header that it names fields by number. Empty when
// it is acceptable.
std::string lineTemplateProblem(std::string_view text, const ListReading& reading);
// A list of the format read with what else it takes left as they are by default.
ListReading readingOf(ListFormat format, const std::optional<std::string>& lines = {});
std::string lineTemplateProblem(std::string_view text, ListFormat format);

// The labels of a list, one at a time. A CSV list's first record that is not empty holds
// the column names (unless it has no header), as the header record of an address book
// does; --lines is checked against them as it is read.
class AddressList {
 public:
  AddressList(ListBytes& bytes, const ListReading& reading);
  AddressList(ListBytes& bytes, ListFormat format, const std::optional<std::string>& lines,
              BlockOptions block = {});

  // The next label; empty records are skipped. False at the end of the list or on a
  // problem, which then stays.
  bool nextLabel(LabelLines& label);
  const ListProblem& problem() const;
  const ListCounts& counts() const { return counts_; }
  // Where the record of the last label begins.
  int64_t labelLine() const { return record_.line; }
  // The encoding the list is read in, once a label has been asked for; empty for UTF-8.
  const std::string& encoding() const { return decoded_.encoding(); }
  // An address book's contacts passed over for want of an address (of the kind asked for).
  const RecordLines& withoutAddress() const;
  bool addressBook() const {
    return reading_.format == ListFormat::Vcard || reading_.format == ListFormat::Ldif;
  }
  const ListReading& reading() const { return reading_; }

 private:
  bool start();
  bool readHeader();

  ListReading reading_;
  DecodedListBytes decoded_;
  HeldStartBytes held_;
  ListInput input_;
  ListFormat format_;  // the reading's, or tab-separated for a UTF-16 table by its content
  std::optional<LineTemplate> template_;
  bool byNumber_ = false;  // the template names fields by number
  std::optional<AddressColumns> block_;
  std::unique_ptr<RecordReader> records_;
  ListRecord record_;
  bool started_ = false;
  ListProblem problem_;
  ListCounts counts_;
};

}  // namespace vt
