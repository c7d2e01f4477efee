#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/address_list_bytes.h"

namespace vt {

// One record of a list: the fields of a CSV row, or the lines of a plain-text block.
struct ListRecord {
  std::vector<std::string> fields;
  int64_t line = 0;           // where the record begins, counting from 1
  bool textPastKept = false;  // a field past the held ones was not blank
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

// A field or line holds at most this many bytes; the rest could never reach a label, and
// a quote that is never closed would otherwise hold the rest of the file.
constexpr std::size_t MaxHeldFieldBytes = 4096;
// A record holds at most this many fields, so that a line of nothing but separators costs
// no memory; a label takes five at most.
constexpr std::size_t MaxHeldFields = 1024;

// The records of a list one at a time; next() is false at the end of the list or on a
// problem, which then stays.
class RecordReader {
 public:
  virtual ~RecordReader() = default;
  virtual bool next(ListRecord& record) = 0;
  const ListProblem& problem() const { return problem_; }
  // From the next record on, only the first `kept` fields are held. With refuseMore, one
  // past them that is not blank is a problem; without, it is only noted in the record.
  void keepFields(std::size_t kept, bool refuseMore) {
    kept_ = kept;
    refuseMore_ = refuseMore;
  }

 protected:
  explicit RecordReader(ListInput& input) : input_(input) {}
  // At the end of the data: whether a read failed there, noted as the problem.
  bool readFailed();
  void malformed(int64_t line, std::string reason);

  ListInput& input_;
  ListProblem problem_;
  std::size_t kept_ = MaxHeldFields;
  bool refuseMore_ = true;
};

// Rows of comma- or tab-separated values (RFC 4180): a field in double quotes may hold the
// separator, line breaks and doubled quotes; a quote inside a field without them is kept as
// it is. Every line, the header too, is a record; until keepFields() says otherwise, it
// holds MaxHeldFields fields and one with text past them is refused.
class CsvRecords : public RecordReader {
 public:
  CsvRecords(ListInput& input, char separator) : RecordReader(input), separator_(separator) {}
  bool next(ListRecord& record) override;

 private:
  static constexpr int Failed = -2;
  // Where the field counted from 0 is read: a held one, or one only looked at.
  std::string& fieldAt(std::vector<std::string>& fields, std::size_t count);
  // Whether the record goes on after a field past the held ones.
  bool passedOver(ListRecord& record, const std::string& field);
  int readQuoted(std::string& field);
  int readUnquoted(int byte, std::string& field);

  char separator_;
  std::string passed_;
};

// Blocks of lines separated by one or more blank lines (blanks and tabs only); each line of
// a block is a field. Only the first keptLines lines are held; with refuseMore a block of
// more lines is a problem instead.
class TextRecords : public RecordReader {
 public:
  TextRecords(ListInput& input, std::size_t keptLines, bool refuseMore) : RecordReader(input) {
    keepFields(keptLines, refuseMore);
  }
  bool next(ListRecord& record) override;

 private:
  // One line without its line end; false when the data had ended before it.
  bool readLine(std::string& line);

  std::string line_;
};

bool isBlankText(const std::string& text);

}  // namespace vt
