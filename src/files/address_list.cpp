// SPDX-License-Identifier: MIT
#include "files/address_list.h"

#include <algorithm>
#include <utility>

#include "core/label_job.h"

namespace vt {

namespace {

struct FormatPrefix {
  std::string_view prefix;
  ListFormat format;
};
constexpr FormatPrefix FormatPrefixes[] = {
    {"csv:", ListFormat::Csv},
    {"tsv:", ListFormat::Tsv},
    {"text:", ListFormat::Text},
};

// The ending is written in lower case.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         std::ranges::equal(text.substr(text.size() - ending.size()), ending, {}, lowerCaseLetter);
}

ListFormat formatOfEnding(std::string_view path) {
  if (endsWithIgnoringCase(path, ".csv")) return ListFormat::Csv;
  if (endsWithIgnoringCase(path, ".tsv") || endsWithIgnoringCase(path, ".tab"))
    return ListFormat::Tsv;
  return ListFormat::Text;
}

bool isEmptyRecord(const ListRecord& record) {
  return !record.textNotHeld &&
         std::all_of(record.fields.begin(), record.fields.end(), isBlankText);
}

ListProblem badLines(std::string reason) {
  return {ListProblem::Kind::BadLines, 0, 0, std::move(reason)};
}

// The template for a list of the format, resolved as far as it can be before the list is
// read: plain-text lines by number.
Parsed<LineTemplate> templateFor(std::string_view text, ListFormat format) {
  Parsed<LineTemplate> lines = parseLineTemplate(text);
  if (!lines || format != ListFormat::Text) return lines;
  if (std::string problem = resolveLineNumbers(*lines); !problem.empty()) return Problem{problem};
  return lines;
}

std::unique_ptr<RecordReader> recordReader(ListInput& input, ListFormat format,
                                           std::optional<LineTemplate>& lines) {
  if (format != ListFormat::Text) {
    auto records = std::make_unique<CsvRecords>(input, format == ListFormat::Tsv ? '\t' : ',');
    // A template names the header's columns, so they are held as names first; a record's
    // fields that it does not place are passed over.
    if (lines) records->holdFields(firstFields(MaxHeldFields, FieldUse::ColumnName, false));
    return records;
  }
  if (!lines)
    return std::make_unique<TextRecords>(input,
                                         firstFields(MessageLineCount, FieldUse::EachLine, true));
  return std::make_unique<TextRecords>(
      input, HeldFields{holdPlacedFields(*lines), FieldUse::OnALine, false});
}

}  // namespace

std::string ListName::shownName() const {
  return standardInput() ? "standard input" : path;
}

ListName parseListName(std::string_view value) {
  for (const FormatPrefix& prefix : FormatPrefixes)
    if (value.starts_with(prefix.prefix))
      return {prefix.format, std::string(value.substr(prefix.prefix.size()))};
  return {formatOfEnding(value), std::string(value)};
}

std::string lineTemplateProblem(std::string_view text, ListFormat format) {
  return templateFor(text, format).problem().text;
}

AddressList::AddressList(ListBytes& bytes, ListFormat format,
                         const std::optional<std::string>& lines, BlockOptions block)
    : input_(bytes), format_(format), blockOptions_(std::move(block)) {
  if (lines) {
    Parsed<LineTemplate> choice = templateFor(*lines, format);
    if (choice)
      template_ = std::move(*choice);
    else
      problem_ = badLines(choice.problem().text);
  }
  records_ = recordReader(input_, format, template_);
}

const ListProblem& AddressList::problem() const {
  return problem_ ? problem_ : records_->problem();
}

bool AddressList::nextLabel(LabelLines& label) {
  if (problem_ || (!started_ && !readHeader())) return false;
  while (records_->next(record_)) {
    if (isEmptyRecord(record_)) {
      ++counts_.emptyRecords;
      continue;
    }
    const LabelRules rules{template_ ? &*template_ : nullptr, block_ ? &*block_ : nullptr,
                           blockOptions_.homeCountry, blockOptions_.keepEmptyLines};
    label = labelOf(record_.fields, rules, record_.line, counts_);
    return true;
  }
  return false;
}

bool AddressList::readHeader() {
  started_ = true;
  if (format_ == ListFormat::Text) return true;
  while (records_->next(record_)) {
    if (isEmptyRecord(record_)) continue;
    if (!template_) {
      // The block is made of the address fields alone, so a record holds only those.
      block_ = addressColumnsOf(record_.fields);
      if (block_) records_->holdFields({block_->columns, FieldUse::EachLine, false});
      return true;
    }
    std::string mismatch = resolveColumnNames(*template_, record_.fields);
    if (mismatch.empty()) {
      records_->holdFields({holdPlacedFields(*template_), FieldUse::OnALine, false});
      return true;
    }
    if (record_.textNotHeld)
      mismatch += "; a column past the first " + std::to_string(MaxHeldFields) + " cannot be named";
    problem_ = badLines(std::move(mismatch));
    return false;
  }
  return false;
}

}  // namespace vt
