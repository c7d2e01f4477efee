// SPDX-License-Identifier: MIT
#include "printing/stock_fields.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "printing/stock_text.h"

namespace vt {

namespace {

struct Grid {
  int columns = 0;
  int rows = 0;
};

// What the text gave, before any default: an empty optional is a field not given, which
// missingField() and stockOf() tell apart from a length of zero.
struct Fields {
  std::optional<PaperSize> page;
  std::optional<Grid> grid;
  std::optional<LengthPair> label;
  std::optional<LengthPair> pitch;
  std::optional<LengthPair> origin;
  std::optional<double> radius;
  std::optional<double> margin;
  bool roll = false;
};

// The whole text must be one number from 1 up: "3" is read, while "3a", " 3", "0" and a number too
// large for an int give nothing.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// How a field's value was read: into the fields, not at all, or as lengths beyond a stock's.
enum class Read { Done, Unreadable, TooLong, SideTooShort };

// Lengths read are bounded: none beyond any page, and a size's sides not below a label's.
Read bounded(std::initializer_list<double> lengths, bool sides = false) {
  // The test is negated so that a NaN, which compares false with everything, is refused too. The
  // absolute value bounds negative lengths as well. This loop runs first, so a size with one side
  // too long and the other too short reports TooLong.
  for (double length : lengths)
    if (!(std::abs(length) <= LongestLength)) return Read::TooLong;
  for (double length : lengths)
    if (sides && length < ShortestSide) return Read::SideTooShort;
  return Read::Done;
}

Read readPage(std::string_view value, Fields& fields) {
  const std::string name = lowerCase(value);
  if (name == "letter") fields.page = LetterPaper;
  if (name == "a4") fields.page = A4Paper;
  // The field was empty on entry, because readField() refuses a repeated key, so a value here
  // means one of the two names matched.
  if (fields.page) return Read::Done;
  const std::optional<LengthPair> size = parseLengthPair(value);
  if (!size) return Read::Unreadable;
  // Stored before its bounds are checked. A refused size does no harm, since the problem ends
  // parseStockFields() before stockOf() reads the fields.
  fields.page = PaperSize{size->first, size->second};
  return bounded({size->first, size->second}, true);
}

Read readGrid(std::string_view value, Fields& fields) {
  const std::size_t cross = value.find('x');
  if (cross == std::string_view::npos) return Read::Unreadable;
  // The split is at the first x, so "3x7" gives 3 columns and 7 rows, while "3x7x2" leaves "7x2"
  // for the rows, which wholeNumber() refuses.
  const std::optional<int> columns = wholeNumber(value.substr(0, cross));
  const std::optional<int> rows = wholeNumber(value.substr(cross + 1));
  if (columns && rows) fields.grid = Grid{*columns, *rows};
  return fields.grid ? Read::Done : Read::Unreadable;
}

// The member is a template argument, so each field gets its own function with the plain signature
// that FieldRule::read needs. Sides is set for the label alone; a pitch or an origin may be
// shorter than a label's side.
template <std::optional<LengthPair> Fields::*Member, bool Sides = false>
Read readPair(std::string_view value, Fields& fields) {
  const std::optional<LengthPair> pair = fields.*Member = parseLengthPair(value);
  return pair ? bounded({pair->first, pair->second}, Sides) : Read::Unreadable;
}

template <std::optional<double> Fields::*Member>
Read readLength(std::string_view value, Fields& fields) {
  const std::optional<double> length = fields.*Member = parseLength(value);
  return length ? bounded({*length}) : Read::Unreadable;
}

struct FieldRule {
  std::string_view key;
  std::string_view allowed;  // what the value may be, with an example
  Read (*read)(std::string_view value, Fields& fields);
};

// The table has no roll, which takes no value and is handled in readField() before the lookup. The
// keys are in lower case because the key read is lowered before it is compared.
const FieldRule Rules[] = {
    {"page", "letter, a4 or WIDTHxHEIGHT with a unit (mm, in or pt), as in page=210x297mm",
     readPage},
    {"grid", "COLUMNSxROWS, whole numbers from 1, as in grid=3x7", readGrid},
    {"label", "WIDTHxHEIGHT with a unit (mm, in or pt), as in label=63.5x38.1mm",
     readPair<&Fields::label, true>},
    {"pitch", "ACROSSxDOWN with a unit (mm, in or pt), as in pitch=66x38.1mm",
     readPair<&Fields::pitch>},
    {"origin", "LEFTxTOP with a unit (mm, in or pt), as in origin=7.25x15.15mm",
     readPair<&Fields::origin>},
    {"radius", "a length with a unit (mm, in or pt), as in radius=2mm",
     readLength<&Fields::radius>},
    {"margin", "a length with a unit (mm, in or pt), as in margin=1.5mm",
     readLength<&Fields::margin>},
};

constexpr std::string_view FieldNames = "page, grid, label, pitch, origin, radius, margin, roll";

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Reads one "key=value" or "roll" into fields; the problem, or empty.
std::string readField(std::string_view item, Fields& fields, std::vector<std::string>& seen) {
  const std::size_t equals = item.find('=');
  // Without an equals sign the position is npos and the whole item becomes the key.
  const std::string key = lowerCase(trimBlanks(item.substr(0, equals)));
  for (const std::string& earlier : seen)
    if (earlier == key) return "field " + quoted(key) + " is given twice";
  // Recorded in lower case, so "Grid=3x7, grid=2x5" is refused as given twice instead of the later
  // value winning.
  seen.push_back(key);
  if (key == "roll") {
    fields.roll = true;
    return equals == std::string_view::npos ? "" : quoted(item) + ": roll takes no value";
  }
  for (const FieldRule& rule : Rules) {
    if (rule.key != key) continue;
    // A bare key such as "grid" is read as an empty value, so its reader refuses it and the
    // message shows what the field allows.
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : trimBlanks(item.substr(equals + 1));
    switch (rule.read(value, fields)) {
      case Read::Done:
        return {};
      case Read::Unreadable:
        return quoted(item) + ": give " + std::string(rule.allowed);
      case Read::TooLong:
        return quoted(item) + ": a length is at most " + std::string(LongestLengthText) +
               " either way";
      case Read::SideTooShort:
        // Only readPage() and the label's reader check sides, so the key named here is page or
        // label.
        return quoted(item) + ": a " + key + " is at least 1 mm across and down";
    }
  }
  return "unknown field " + quoted(item) + "; the fields are " + std::string(FieldNames);
}

// Reads the items from left to right and returns the first problem. A trailing comma, as in
// "roll,", leaves an empty last item, which is refused.
std::string readFields(std::string_view text, Fields& fields) {
  std::vector<std::string> seen;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = trimBlanks(text.substr(0, comma));
    if (item.empty()) return "an empty field; the fields are " + std::string(FieldNames);
    if (std::string problem = readField(item, fields, seen); !problem.empty()) return problem;
    if (comma == std::string_view::npos) return {};
    text.remove_prefix(comma + 1);
  }
}

// stockOf() reads the label, and for a sheet the page, without testing them, so this check has to
// pass first.
std::string missingField(const Fields& fields) {
  if (!fields.label) return "it needs label=WIDTHxHEIGHT, as in label=63.5x38.1mm";
  if (fields.roll) {
    // Radius and margin are not listed: they describe the label itself and apply to a roll too.
    const std::pair<bool, const char*> sheetOnly[] = {{fields.page.has_value(), "page"},
                                                      {fields.grid.has_value(), "grid"},
                                                      {fields.pitch.has_value(), "pitch"},
                                                      {fields.origin.has_value(), "origin"}};
    for (const auto& [given, key] : sheetOnly)
      if (given) return std::string(key) + " does not apply to a roll, one label a page";
    return {};
  }
  if (!fields.page) return "a sheet needs page=letter, a4 or WIDTHxHEIGHT (or roll for a roll)";
  if (!fields.grid) return "a sheet needs grid=COLUMNSxROWS, as in grid=3x7";
  return {};
}

// The grid's first label where it leaves equal room on either side.
double centred(double page, int count, double pitch, double label) {
  // The labels span (count - 1) pitches plus one label, and half of what is left goes before the
  // first. With a page 210 wide, 3 columns, pitch 66 and label 63.5: (210 - 132 - 63.5) / 2 =
  // 7.25. Labels that span more than the page give a negative result.
  return (page - (count - 1) * pitch - label) / 2;
}

std::string descriptionOf(const LabelStock& stock) {
  return std::string(stock.roll ? "Custom roll, " : "Custom sheet, ") +
         formatSize(stock.labelWidth, stock.labelHeight, displayUnit(stock));
}

LabelStock stockOf(const Fields& fields) {
  LabelStock stock;
  stock.name = "custom";
  stock.roll = fields.roll;
  stock.labelWidth = fields.label->first;
  stock.labelHeight = fields.label->second;
  stock.cornerRadius = fields.radius.value_or(0);
  stock.margin = fields.margin.value_or(DefaultLabelMargin);
  stock.page = fields.roll ? PaperSize{stock.labelWidth, stock.labelHeight} : *fields.page;
  // A roll has no grid and becomes one label on a page of the label's own size, for which
  // centred() gives an origin of 0 both ways.
  const Grid grid = fields.grid.value_or(Grid{1, 1});
  stock.columns = grid.columns;
  stock.rows = grid.rows;
  // Without a pitch the labels touch: each starts where the one before it ends.
  const LengthPair pitch = fields.pitch.value_or(*fields.label);
  stock.pitchX = pitch.first;
  stock.pitchY = pitch.second;
  // The default needs the page, grid and pitch, so it is worked out after them.
  const LengthPair origin = fields.origin.value_or(
      LengthPair{centred(stock.page.width, stock.columns, stock.pitchX, stock.labelWidth),
                 centred(stock.page.height, stock.rows, stock.pitchY, stock.labelHeight)});
  stock.originX = origin.first;
  stock.originY = origin.second;
  // Set last, because the description is made from the stock's other values.
  stock.description = descriptionOf(stock);
  return stock;
}

}  // namespace

// The checks go from the text to the whole: each field's value, then which fields are given, then
// the finished stock with its defaults filled in. The first problem found is the one returned.
Parsed<LabelStock> parseStockFields(std::string_view text) {
  Fields fields;
  std::string problem = readFields(text, fields);
  if (problem.empty()) problem = missingField(fields);
  if (!problem.empty()) return Problem{problem};
  LabelStock stock = stockOf(fields);
  problem = stockProblem(stock);
  if (!problem.empty()) return Problem{problem};
  return stock;
}

}  // namespace vt
