// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/label_job.h"
#include "files/address_fields.h"
#include "files/address_list_bytes.h"
#include "files/address_list_lines.h"
#include "files/address_list_records.h"

namespace vt {

// An address list: one label per record, read as it is printed.

enum class ListFormat { Csv, Tsv, Text };

// What a --list value names. "csv:", "tsv:" or "text:" before the name sets the format;
// without one the name's ending does: ".csv" comma-separated, ".tsv" or ".tab"
// tab-separated (either in any case), anything else plain text. "-" is standard input.
struct ListName {
  ListFormat format = ListFormat::Text;
  std::string path;

  bool standardInput() const { return path == "-"; }
  // As messages name it.
  std::string shownName() const;
};
ListName parseListName(std::string_view value);

// Checks --lines for a list of this format as far as it can before the list is read: its
// form, and for plain text that it names lines by number. Empty when it is acceptable.
std::string lineTemplateProblem(std::string_view text, ListFormat format);

// What shapes the labels besides --lines: the home country of address blocks (a code, or
// empty for none) and --keep-empty-lines.
struct BlockOptions {
  std::string homeCountry;
  bool keepEmptyLines = false;
};

// The labels of a list, one at a time. A CSV list's first record that is not empty holds
// the column names; --lines is checked against them as it is read, and without it a header
// of address fields makes each label an address block.
class AddressList {
 public:
  AddressList(ListBytes& bytes, ListFormat format, const std::optional<std::string>& lines,
              BlockOptions block = {});

  // The next label; empty records are skipped. False at the end of the list or on a
  // problem, which then stays.
  bool nextLabel(LabelLines& label);
  const ListProblem& problem() const;
  const ListCounts& counts() const { return counts_; }
  // Where the record of the last label begins.
  int64_t labelLine() const { return record_.line; }

 private:
  bool readHeader();

  ListInput input_;
  ListFormat format_;
  std::optional<LineTemplate> template_;
  std::optional<AddressColumns> block_;
  BlockOptions blockOptions_;
  std::unique_ptr<RecordReader> records_;
  ListRecord record_;
  bool started_ = false;
  ListProblem problem_;
  ListCounts counts_;
};

}  // namespace vt
