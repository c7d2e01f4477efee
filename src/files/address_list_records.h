// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/label_job.h"
#include "files/address_list_bytes.h"

namespace vt {

// One record of a list: the fields of a CSV row, or the lines of a plain-text block.
struct ListRecord {
  std::vector<std::string> fields;  // the held ones, in order (HeldFields)
  int64_t line = 0;                 // where the record begins, counting from 1
  bool textNotHeld = false;         // a field that is not held was not blank
};

// Why a list could not be read to its end.
struct ListProblem {
  enum class Kind {
    None,
    ReadFailed,  // code holds the result code of the failed read
    Malformed,   // the list breaks its format at line
    BadLines,    // --lines does not fit the list
  };
  Kind kind = Kind::None;
  int code = 0;
  int64_t line = 0;
  std::string reason;

  explicit operator bool() const { return kind != Kind::None; }
};

// What a field is held for, which says how much of it is held: what its label lines can
// show and what decides whether it is blank or was cut, so that a field of any length costs
// little memory and is read as the whole of it would be.
enum class FieldUse {
  ColumnName,  // a CSV header's name, compared without the blanks around it
  EachLine,    // each of its lines that is not blank a label line (no --lines)
  OnALine,     // placed on a label line by --lines, its line breaks as blanks
  Unused,      // only whether it is blank counts
};

// The most bytes the characters of a label line take in UTF-8: a label line's part of a
// field or of a line of one is held whole.
constexpr std::size_t LabelLineBytes = MessageWidth * 4;
// A column name is held this far, past its leading blanks.
constexpr std::size_t MaxHeldNameBytes = 4096;
// A record holds at most this many fields, so that a line of nothing but separators costs
// no memory; a label takes five at most.
constexpr std::size_t MaxHeldFields = 1024;

// Which fields of a record are held, and for what.
struct HeldFields {
  std::vector<std::size_t> fields;  // their numbers, counted from 0, rising
  FieldUse use = FieldUse::EachLine;
  // Text in a field past the last held one is a problem, not only noted in the record.
  bool refusePast = true;
};
// The first `count` fields.
HeldFields firstFields(std::size_t count, FieldUse use, bool refusePast);

// The records of a list one at a time; next() is false at the end of the list or on a
// problem, which then stays.
class RecordReader {
 public:
  virtual ~RecordReader() = default;
  virtual bool next(ListRecord& record) = 0;
  const ListProblem& problem() const { return problem_; }
  // From the next record on, only these fields are held.
  void holdFields(HeldFields held) { held_ = std::move(held); }

 protected:
  RecordReader(ListInput& input, HeldFields held) : input_(input), held_(std::move(held)) {}
  // At the end of the data: whether a read failed there, noted as the problem.
  bool readFailed();
  void malformed(int64_t line, std::string reason);
  // A record's fields one after the other: each started by its number, its bytes added, then
  // ended, unless it is a blank line that ends a plain-text record. A held field's text goes
  // to the record, reusing the last record's strings; another's is only looked at.
  void startRecord(ListRecord& record);
  void startField(ListRecord& record, std::size_t number);
  void add(int byte) { field_.add(byte); }
  bool fieldIsBlank() const;
  // Whether the record goes on: a field that is not held and not blank is noted in the
  // record, or refused past the last held one when refusePast says so.
  bool endField(ListRecord& record, std::size_t number);
  void endRecord(ListRecord& record) { record.fields.resize(heldCount_); }
  // Why a record with text past the held fields is refused.
  virtual std::string pastHeldFields() const = 0;

  // Takes a field's bytes one at a time and holds what its use needs of them.
  class FieldText {
   public:
    void start(std::string& text, FieldUse use);
    void add(int byte);
    const std::string& text() const { return *text_; }

   private:
    void push(int byte) { text_->push_back(static_cast<char>(byte)); }
    // The bytes of a line up to the limit, then only its first byte that is not blank.
    void addToLine(int byte, std::size_t limit);
    void addToEachLine(int byte);
    void addOnALine(int byte);
    void startLine();

    std::string* text_ = nullptr;
    FieldUse use_ = FieldUse::Unused;
    std::size_t lineStart_ = 0;  // where the line being read begins in the text
    bool lineBlank_ = true;
    bool lineMarked_ = false;  // the line's text past the limit is held
    int lines_ = 0;            // of label lines held
    bool breakPast_ = false;   // past a placed field's limit: a line break held
    bool textPast_ = false;    // and a byte that is not blank
  };

  ListInput& input_;
  ListProblem problem_;
  HeldFields held_;
  FieldText field_;
  std::string passed_;  // a field that is not held
  bool fieldHeld_ = false;
  std::size_t heldCount_ = 0;  // of the record's fields so far
};

// Rows of comma-, semicolon- or tab-separated values (RFC 4180): a field in double quotes may hold
// the separator, line breaks and doubled quotes; a quote inside a field without them is kept as it
// is. Every line, the header too, is a record; until holdFields() says otherwise, it holds its
// first MaxHeldFields fields as label lines and one with text past them is refused.
class CsvRecords : public RecordReader {
 public:
  // A separator of NoSeparator makes each line one field.
  CsvRecords(ListInput& input, int separator)
      : RecordReader(input, firstFields(MaxHeldFields, FieldUse::EachLine, true)),
        separator_(separator) {}
  bool next(ListRecord& record) override;

 private:
  static constexpr int Failed = -2;
  std::string pastHeldFields() const override;
  int readQuoted();
  int readUnquoted(int byte);

  int separator_;
};

// Blocks of lines separated by one or more blank lines (blanks and tabs only); each line of
// a block is a field. With refusePast, a block of more lines than are held is a problem.
class TextRecords : public RecordReader {
 public:
  TextRecords(ListInput& input, HeldFields held) : RecordReader(input, std::move(held)) {}
  bool next(ListRecord& record) override;

 private:
  // Line `number` of the record without its line end; false when the data had ended before
  // it.
  bool readLine(ListRecord& record, std::size_t number);
  std::string pastHeldFields() const override;
};

bool isBlankText(const std::string& text);

}  // namespace vt
