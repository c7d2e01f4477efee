// SPDX-License-Identifier: MIT
#include "files/address_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/label_job.h"

namespace vt {

namespace {

struct FormatPrefix {
  std::string_view prefix;
  ListFormat format;
};
constexpr FormatPrefix FormatPrefixes[] = {
    {"csv:", ListFormat::Csv},     {"tsv:", ListFormat::Tsv},   {"text:", ListFormat::Text},
    {"vcard:", ListFormat::Vcard}, {"ldif:", ListFormat::Ldif},
};

// The ending is written in lower case.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
  // The size test comes first, since the subtraction would wrap for a text shorter than the
  // ending.
  return text.size() >= ending.size() &&
         std::ranges::equal(text.substr(text.size() - ending.size()), ending, {}, lowerCaseLetter);
}

struct FormatEnding {
  std::string_view ending;
  ListFormat format;
};
constexpr FormatEnding FormatEndings[] = {
    {".csv", ListFormat::Csv},   {".tsv", ListFormat::Tsv},     {".tab", ListFormat::Tsv},
    {".vcf", ListFormat::Vcard}, {".vcard", ListFormat::Vcard}, {".ldif", ListFormat::Ldif},
};

std::optional<ListFormat> formatOfEnding(std::string_view path) {
  for (const FormatEnding& ending : FormatEndings)
    if (endsWithIgnoringCase(path, ending.ending)) return ending.format;
  return std::nullopt;
}

bool isEmptyRecord(const ListRecord& record) {
  return !record.textNotHeld &&
         std::all_of(record.fields.begin(), record.fields.end(), isBlankText);
}

ListProblem badLines(std::string reason) {
  return {ListProblem::Kind::BadLines, 0, 0, std::move(reason)};
}

// Fields named by number: plain text's lines, a CSV's fields without a header.
bool fieldsByNumber(ListFormat format, const ListReading& reading) {
  if (format == ListFormat::Text) return true;
  return !reading.header && (format == ListFormat::Csv || format == ListFormat::Tsv);
}

// The template for a list read so, resolved as far as it can be before the list is read:
// fields by number.
Parsed<LineTemplate> templateFor(std::string_view text, const ListReading& reading) {
  Parsed<LineTemplate> lines = parseLineTemplate(text);
  if (!lines || !fieldsByNumber(reading.format, reading)) return lines;
  if (std::string problem = resolveLineNumbers(*lines); !problem.empty()) return Problem{problem};
  return lines;
}

// With byNumber the template names fields by number, resolved already.
std::unique_ptr<RecordReader> recordReader(ListInput& input, ListFormat format, int separator,
                                           bool byNumber, const ListReading& reading,
                                           std::optional<LineTemplate>& lines) {
  if (format != ListFormat::Text) {
    std::unique_ptr<RecordReader> records;
    if (format == ListFormat::Vcard)
      records = std::make_unique<VcardRecords>(input, reading.address);
    else if (format == ListFormat::Ldif)
      records = std::make_unique<LdifRecords>(input, reading.address);
    else
      records = std::make_unique<CsvRecords>(input, separator);
    // A template names the header's columns, so they are held as names first; a record's
    // fields that it does not place are passed over. Without a header it names them by
    // number.
    if (lines && byNumber)
      records->holdFields({holdPlacedFields(*lines), FieldUse::OnALine, false});
    else if (lines)
      records->holdFields(firstFields(MaxHeldFields, FieldUse::ColumnName, false));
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
  const std::optional<ListFormat> format = formatOfEnding(value);
  return {format.value_or(ListFormat::Text), std::string(value), format.has_value()};
}

std::optional<ListFormat> listFormatNamed(std::string_view name) {
  // --format takes the prefixes' names.
  for (const FormatPrefix& prefix : FormatPrefixes)
    if (prefix.prefix.substr(0, prefix.prefix.size() - 1) == name) return prefix.format;
  return std::nullopt;
}

std::string lineTemplateProblem(std::string_view text, const ListReading& reading) {
  return templateFor(text, reading).problem().text;
}

std::string lineTemplateProblem(std::string_view text, ListFormat format) {
  return lineTemplateProblem(text, readingOf(format));
}

ListReading readingOf(ListFormat format, const std::optional<std::string>& lines) {
  ListReading reading;
  reading.format = format;
  reading.lines = lines;
  return reading;
}

AddressList::AddressList(ListBytes& bytes, ListFormat format,
                         const std::optional<std::string>& lines, BlockOptions block)
    : AddressList(bytes, [&] {
        ListReading reading = readingOf(format, lines);
        reading.block = std::move(block);
        return reading;
      }()) {}

AddressList::AddressList(ListBytes& bytes, const ListReading& reading)
    : reading_(reading),
      decoded_(bytes, reading.encoding),
      held_(decoded_),
      input_(held_),
      format_(reading.format) {
  if (reading.lines) {
    Parsed<LineTemplate> choice = templateFor(*reading.lines, reading);
    if (choice)
      template_ = std::move(*choice);
    else
      problem_ = badLines(choice.problem().text);
  }
}

const ListProblem& AddressList::problem() const {
  return problem_ || !records_ ? problem_ : records_->problem();
}

const RecordLines& AddressList::withoutAddress() const {
  static const RecordLines none;
  const auto* book = dynamic_cast<const BookRecords*>(records_.get());
  return book ? book->withoutAddress() : none;
}

// The reader of the list, once its start has shown what it needs: the separator of a CSV,
// whether plain text by its name alone is a table.
bool AddressList::start() {
  int separator = '\t';
  byNumber_ = fieldsByNumber(format_, reading_);
  // A table saved as "Unicode text": its --lines, by number as plain text takes them, name
  // its columns so, and its header is passed over.
  if (format_ == ListFormat::Text && reading_.formatGuessed) {
    const HeaderCount count = countSeparators(held_.start());
    if (decoded_.encoding().starts_with("UTF-16") && count.tabs > 0) format_ = ListFormat::Tsv;
  }
  if (reading_.separator) {
    separator = *reading_.separator;
  } else if (format_ == ListFormat::Csv) {
    const HeaderCount count = countSeparators(held_.start());
    const SeparatorGuess guess = guessSeparator(count);
    if (!guess.problem.empty()) {
      problem_ = {ListProblem::Kind::Malformed, 0, count.line, guess.problem};
      return false;
    }
    separator = guess.separator;
  }
  records_ = recordReader(input_, format_, separator, byNumber_, reading_, template_);
  return true;
}

bool AddressList::nextLabel(LabelLines& label) {
  if (problem_) return false;
  if (!started_) {
    started_ = true;
    if (!start() || !readHeader()) return false;
  }
  while (records_->next(record_)) {
    if (isEmptyRecord(record_)) {
      ++counts_.emptyRecords;
      continue;
    }
    const LabelRules rules{template_ ? &*template_ : nullptr, block_ ? &*block_ : nullptr,
                           reading_.block.homeCountry, reading_.block.keepEmptyLines};
    label = labelOf(record_.fields, rules, record_.line, counts_);
    return true;
  }
  return false;
}

bool AddressList::readHeader() {
  if (format_ == ListFormat::Text || !reading_.header) return true;
  while (records_->next(record_)) {
    if (isEmptyRecord(record_)) continue;
    if (!template_) {
      // The block is made of the address fields alone, so a record holds only those.
      block_ = addressColumnsOf(record_.fields);
      if (block_) records_->holdFields({block_->columns, FieldUse::EachLine, false});
      return true;
    }
    if (byNumber_) return true;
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
