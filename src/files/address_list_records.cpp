/*
 * Splits the bytes of a list into records, CSV rows or blocks of text lines, one for each
 * successful next() call. Both readers pull bytes from the input, hold at most kept_ fields of
 * limited length, and store a failure in problem_. Once that is set, next() returns false without
 * reading, so after a false only problem() tells a failure from the end of the list.
 */
#include "files/address_list_records.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vt {

namespace {

constexpr int Quote = '"';
constexpr int LineEnd = '\n';

// Bytes past the limit are dropped but still consumed by the caller, which keeps the reader in
// step with separators and line ends.
void append(std::string& field, int byte) {
  if (field.size() < MaxHeldFieldBytes) field.push_back(static_cast<char>(byte));
}

}  // namespace

bool isBlankText(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// A failed read and the true end both arrive as End; only a nonzero failure code tells them apart.
bool RecordReader::readFailed() {
  if (const int code = input_.failure()) {
    problem_ = {ListProblem::Kind::ReadFailed, code, input_.line(), {}};
    return true;
  }
  return false;
}

void RecordReader::malformed(int64_t line, std::string reason) {
  problem_ = {ListProblem::Kind::Malformed, 0, line, std::move(reason)};
}

// ---- comma- and tab-separated values ----

bool CsvRecords::next(ListRecord& record) {
  if (problem_) return false;
  record.line = input_.line();
  record.textPastKept = false;
  int byte = input_.next();
  if (byte == ListInput::End) {
    readFailed();
    return false;
  }
  std::size_t count = 0;
  for (;; byte = input_.next()) {
    // count is already raised when the check below runs: with kept_ at 2, the third field makes it
    // 3 and goes to passedOver().
    std::string& field = fieldAt(record.fields, count++);
    field.clear();
    byte = byte == Quote ? readQuoted(field) : readUnquoted(byte, field);
    if (byte == Failed || (count > kept_ && !passedOver(record, field))) return false;
    if (byte != separator_) break;
  }
  // Drops fields left over from a longer record: after a row of five, a row of three leaves three.
  record.fields.resize(std::min(count, kept_));
  // A last row without a line end still counts, unless a failed read cut it short.
  return !(byte == ListInput::End && readFailed());
}

// The fields of the last record are emptied and used again, so a record of the usual length
// costs no allocation.
std::string& CsvRecords::fieldAt(std::vector<std::string>& fields, std::size_t count) {
  if (count >= kept_) return passed_;
  if (count == fields.size()) fields.emplace_back();
  return fields[count];
}

bool CsvRecords::passedOver(ListRecord& record, const std::string& field) {
  if (isBlankText(field)) return true;
  if (!refuseMore_) {
    record.textPastKept = true;
    return true;
  }
  malformed(record.line, "the record begun here has text past its first " + std::to_string(kept_) +
                             " fields; --lines picks the ones to print");
  return false;
}

// After the opening quote; returns the byte after the closing one.
int CsvRecords::readQuoted(std::string& field) {
  const int64_t opened = input_.line();
  for (;;) {
    int byte = input_.next();
    if (byte == ListInput::End) {
      if (!readFailed()) malformed(opened, "the list ends inside the quoted field begun here");
      return Failed;
    }
    if (byte == Quote) {
      // The byte after a quote decides: a second quote falls through and is kept once, so "a""b"
      // gives a"b.
      byte = input_.next();
      if (byte != Quote) {
        if (byte == separator_ || byte == LineEnd || byte == ListInput::End) return byte;
        malformed(input_.line(), "a quoted field goes on after its closing quote");
        return Failed;
      }
    }
    append(field, byte);
  }
}

int CsvRecords::readUnquoted(int byte, std::string& field) {
  for (; byte != separator_ && byte != LineEnd && byte != ListInput::End; byte = input_.next())
    append(field, byte);
  return byte;
}

// ---- blocks of plain text ----

bool TextRecords::readLine(std::string& line) {
  line.clear();
  int byte = input_.next();
  if (byte == ListInput::End) return false;
  for (; byte != LineEnd && byte != ListInput::End; byte = input_.next()) append(line, byte);
  return true;
}

bool TextRecords::next(ListRecord& record) {
  if (problem_) return false;
  record.fields.clear();
  do {
    record.line = input_.line();
    if (!readLine(line_)) {
      readFailed();
      return false;
    }
  } while (isBlankText(line_));
  std::size_t lines = 0;
  do {
    // Unless refused, lines past kept_ are still read, so the next call starts after this block
    // and not inside it.
    if (++lines <= kept_) {
      record.fields.push_back(line_);
    } else if (refuseMore_) {
      malformed(record.line, "the record begun here has more than " + std::to_string(kept_) +
                                 " lines; --lines picks the ones to print");
      return false;
    }
  } while (readLine(line_) && !isBlankText(line_));
  return !readFailed();
}

}  // namespace vt
