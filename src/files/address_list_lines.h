// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/label_job.h"
#include "core/status.h"
#include "files/address_fields.h"

namespace vt {

// ---- --lines ----

// A piece of one label line: text as written, or a placeholder naming a field.
struct LinePiece {
  std::string text;  // the text, or the placeholder's name without its braces and blanks
  bool placeholder = false;
  std::size_t field = 0;  // a placeholder's field, counted from 0, once resolved
};
using LinePattern = std::vector<LinePiece>;

// The label lines --lines gives, at most five: "{name}|{street}|{zip} {city}". "|" ends a
// line, "{x}" stands for field x, "{{" and "}}" are the braces themselves.
struct LineTemplate {
  std::vector<LinePattern> lines;
};
Parsed<LineTemplate> parseLineTemplate(std::string_view text);

// CSV columns by their names in the header, compared without leading and trailing blanks
// and with ASCII letters in either case; the first of equal names counts. The problem
// names the first column missing and lists the header.
std::string resolveColumnNames(LineTemplate& lines, const std::vector<std::string>& header);
// Lines of a plain-text record by number, {1} for its first line; a name is a problem.
std::string resolveLineNumbers(LineTemplate& lines);
// The fields the template places, by number, rising. A record holds only those, so the
// placeholders are numbered again by their field's place among them.
std::vector<std::size_t> holdPlacedFields(LineTemplate& lines);

// ---- label lines ----

// Which records something happened in: the first few by the line they begin on, and how
// many there were in all.
struct RecordLines {
  static constexpr std::size_t Named = 10;
  std::vector<int64_t> first;
  int64_t count = 0;
  void note(int64_t line);
};

struct ListCounts {
  int64_t labels = 0;
  int64_t emptyRecords = 0;
  int64_t cutLines = 0;            // lines longer than MessageWidth, cut to it
  int64_t replacedCharacters = 0;  // control characters, printed as "?"
  int64_t notUtf8Bytes = 0;        // bytes of another encoding, printed as "?" too
  RecordLines cutIn;
  RecordLines replacedIn;
  RecordLines notUtf8In;
  // Records of more than five lines: the lines joined onto the fifth, those left out.
  int64_t joinedLines = 0;
  int64_t droppedLines = 0;
  RecordLines overfullIn;
};

// A line of UTF-8 text as a label's: a control character or a byte that is not UTF-8 becomes
// "?"; past MessageWidth characters (as a reader counts them) the line is cut, and it counts
// as cut when anything but blanks was lost.
struct LabelLine {
  std::string text;
  int replaced = 0;  // control characters
  int notUtf8 = 0;   // bytes that are not UTF-8
  bool cut = false;
};
LabelLine toLabelLine(std::string_view utf8);

// How a record's fields make its label's lines.
struct LabelRules {
  const LineTemplate* lines = nullptr;    // --lines
  const AddressColumns* block = nullptr;  // else a header's address fields, as a block
  std::string_view homeCountry = {};      // of the block: a code, or empty for none
  bool keepEmptyLines = false;            // --keep-empty-lines
};

// The label of a record: by the template; else its address block when its header was
// recognised (addressBlock); else its non-blank fields in order, a field of several lines
// giving a label line for each. A line break inside a field that a template places becomes
// a blank. A line that comes out blank is left out, the lines below moving up, unless empty
// lines are kept; more than five are fitted as LabelLineFit does. The counts note what was
// cut, replaced, joined or left out.
LabelLines labelOf(const std::vector<std::string>& fields, const LabelRules& rules,
                   int64_t recordLine, ListCounts& counts);

}  // namespace vt
