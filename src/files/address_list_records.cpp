// SPDX-License-Identifier: MIT
#include "files/address_list_records.h"

#include <numeric>
#include <string>
#include <utility>

namespace vt {

namespace {

// Reads a list record by record from a ListInput, as CSV rows or as blocks of text lines. Both
// next() methods drive the same steps of the base class: startRecord(), then startField(), add()
// and endField() for each field, then endRecord(). FieldText decides byte by byte how much of a
// field is held, by the field's use. A problem is kept in problem_, and from then on next()
// returns false without reading.
constexpr int Quote = '"';
constexpr int LineEnd = '\n';

bool isBlank(int byte) {
  return byte == ' ' || byte == '\t';
}

}  // namespace

// A line break counts as text here: "\n" is not blank.
bool isBlankText(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

HeldFields firstFields(std::size_t count, FieldUse use, bool refusePast) {
  HeldFields held{std::vector<std::size_t>(count), use, refusePast};
  std::iota(held.fields.begin(), held.fields.end(), std::size_t{0});
  return held;
}

// ---- what of a field is held ----

void RecordReader::FieldText::start(std::string& text, FieldUse use) {
  text.clear();
  text_ = &text;
  use_ = use;
  lines_ = 0;
  breakPast_ = textPast_ = false;
  startLine();
}

void RecordReader::FieldText::startLine() {
  lineStart_ = text_->size();
  lineBlank_ = true;
  lineMarked_ = false;
}

void RecordReader::FieldText::add(int byte) {
  switch (use_) {
    case FieldUse::ColumnName:
      // Names are compared without their blanks around them.
      if (!text_->empty() || !isBlank(byte)) addToLine(byte, MaxHeldNameBytes);
      return;
    case FieldUse::EachLine:
      return addToEachLine(byte);
    case FieldUse::OnALine:
      return addOnALine(byte);
    case FieldUse::Unused:
      // One byte is enough to tell that the field is not blank, so passed_ stays at one byte at
      // most.
      if (text_->empty() && !isBlank(byte)) push(byte);
      return;
  }
}

// What is past the limit counts only as a line cut.
void RecordReader::FieldText::addToLine(int byte, std::size_t limit) {
  // The byte kept past the limit makes the line longer than a label line can be, which is how
  // toLabelLine() later sees that something was cut. Blanks past the limit are passed over, as
  // losing them is no cut.
  if (text_->size() - lineStart_ < limit) return push(byte);
  if (lineMarked_ || isBlank(byte)) return;
  push(byte);
  lineMarked_ = true;
}

void RecordReader::FieldText::addToEachLine(int byte) {
  if (lines_ == MessageLineCount) return;  // a label has no more lines
  if (byte != LineEnd) {
    lineBlank_ = lineBlank_ && isBlank(byte);
    return addToLine(byte, LabelLineBytes);
  }
  // A blank line gives no label line, but a field of line breaks alone is not blank.
  if (lineBlank_) text_->resize(lineStart_);
  // "  \n\nabc" is held as "\nabc": the first blank line leaves its break because the text is
  // still empty, the second leaves nothing.
  if (!lineBlank_ || text_->empty()) push(byte);
  if (!lineBlank_) ++lines_;
  startLine();
}

// Past what the line can show, only what decides whether the field is blank or was cut: its
// first line break and its first other byte that is not blank.
void RecordReader::FieldText::addOnALine(int byte) {
  if (text_->size() < LabelLineBytes) return push(byte);
  // Each flag lets one byte through, so a placed field takes at most LabelLineBytes + 2 bytes.
  bool& held = byte == LineEnd ? breakPast_ : textPast_;
  if (held || isBlank(byte)) return;
  push(byte);
  held = true;
}

// ---- a record's fields ----

bool RecordReader::readFailed() {
  // ListInput gives End both for the end of the data and for a failed read; only its result code
  // tells them apart.
  if (const int code = input_.failure()) {
    problem_ = {ListProblem::Kind::ReadFailed, code, input_.line(), {}};
    return true;
  }
  return false;
}

void RecordReader::malformed(int64_t line, std::string reason) {
  problem_ = {ListProblem::Kind::Malformed, 0, line, std::move(reason)};
}

// The fields are not cleared, so that their strings can be reused; endRecord() drops the surplus.
// When next() returns false, the record can still hold text of the one before.
void RecordReader::startRecord(ListRecord& record) {
  record.textNotHeld = false;
  heldCount_ = 0;
}

void RecordReader::startField(ListRecord& record, std::size_t number) {
  // heldCount_ is also the place of the next held number, which works only because the numbers
  // rise. With {1, 4} held, field 1 goes to fields[0] and field 4 to fields[1].
  fieldHeld_ = heldCount_ < held_.fields.size() && held_.fields[heldCount_] == number;
  if (!fieldHeld_) return field_.start(passed_, FieldUse::Unused);
  // Done before field_ takes a pointer to the string, since growing the vector can move its
  // strings.
  if (heldCount_ == record.fields.size()) record.fields.emplace_back();
  field_.start(record.fields[heldCount_], held_.use);
}

bool RecordReader::fieldIsBlank() const {
  return isBlankText(field_.text());
}

bool RecordReader::endField(ListRecord& record, std::size_t number) {
  if (fieldHeld_) {
    ++heldCount_;
    return true;
  }
  if (fieldIsBlank()) return true;
  // With {1, 4} held and refusePast set, text in field 2 is only noted, while text in field 5 ends
  // the reading.
  if (held_.refusePast && (held_.fields.empty() || number > held_.fields.back())) {
    malformed(record.line, pastHeldFields());
    return false;
  }
  record.textNotHeld = true;
  return true;
}

// ---- comma- and tab-separated values ----

bool CsvRecords::next(ListRecord& record) {
  if (problem_) return false;
  record.line = input_.line();
  startRecord(record);
  // The end found here, before any byte, is the end of the list, so a line end after the last row
  // adds no record. An empty line in between is a record of one empty field.
  int byte = input_.next();
  if (byte == ListInput::End) {
    readFailed();
    return false;
  }
  // A separator leads to another field even when nothing follows it: "a," has two fields, the
  // second empty.
  for (std::size_t number = 0;; byte = input_.next(), ++number) {
    startField(record, number);
    byte = byte == Quote ? readQuoted() : readUnquoted(byte);
    if (byte == Failed || !endField(record, number)) return false;
    if (byte != separator_) break;
  }
  endRecord(record);
  // A record that runs into the end of the data may have been cut short by a failed read and is
  // then not given out.
  return !(byte == ListInput::End && readFailed());
}

std::string CsvRecords::pastHeldFields() const {
  return "the record begun here has text past its first " + std::to_string(held_.fields.size()) +
         " fields; --lines picks the ones to print";
}

// After the opening quote; returns the byte after the closing one.
int CsvRecords::readQuoted() {
  // Kept because the field may run over many lines, and the problem should name the one it begins
  // on.
  const int64_t opened = input_.line();
  for (;;) {
    int byte = input_.next();
    if (byte == ListInput::End) {
      if (!readFailed()) malformed(opened, "the list ends inside the quoted field begun here");
      return Failed;
    }
    if (byte == Quote) {
      // A second quote right after the first falls through to add() as a single one: "a ""b""" in
      // the list is held as a "b".
      byte = input_.next();
      if (byte != Quote) {
        if (byte == separator_ || byte == LineEnd || byte == ListInput::End) return byte;
        malformed(input_.line(), "a quoted field goes on after its closing quote");
        return Failed;
      }
    }
    add(byte);
  }
}

int CsvRecords::readUnquoted(int byte) {
  for (; byte != separator_ && byte != LineEnd && byte != ListInput::End; byte = input_.next())
    add(byte);
  return byte;
}

// ---- blocks of plain text ----

bool TextRecords::readLine(ListRecord& record, std::size_t number) {
  // The field is started afresh for each line, which also clears what a skipped blank line left. A
  // last line without a line end still counts; the call after it returns false.
  startField(record, number);
  int byte = input_.next();
  if (byte == ListInput::End) return false;
  for (; byte != LineEnd && byte != ListInput::End; byte = input_.next()) add(byte);
  return true;
}

bool TextRecords::next(ListRecord& record) {
  if (problem_) return false;
  startRecord(record);
  // The line number is taken again on each try, so the record begins at its first line that is not
  // blank.
  do {
    record.line = input_.line();
    if (!readLine(record, 0)) {
      readFailed();
      return false;
    }
  } while (fieldIsBlank());
  for (std::size_t number = 0;;) {
    if (!endField(record, number)) return false;
    // The blank line that ends the block never reaches endField(), so it is not counted and
    // endRecord() drops it.
    if (!readLine(record, ++number) || fieldIsBlank()) break;
  }
  endRecord(record);
  // After a failed read the block may lack lines, so it is not passed on as a whole one.
  return !readFailed();
}

std::string TextRecords::pastHeldFields() const {
  return "the record begun here has more than " + std::to_string(held_.fields.size()) +
         " lines; --lines picks the ones to print";
}

}  // namespace vt
