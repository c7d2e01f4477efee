// SPDX-License-Identifier: MIT
#include "printing/stock_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/label_job.h"

namespace vt {

namespace {

struct Unit {
  std::string_view name;
  double points;
};
constexpr Unit Units[] = {{"mm", PointsPerMillimetre}, {"in", PointsPerInch}, {"pt", 1.0}};

// The name must match exactly, so "MM" finds nothing; text in capitals has to be put in lower case
// first.
std::optional<double> pointsPerUnit(std::string_view name) {
  for (const Unit& unit : Units)
    if (unit.name == name) return unit.points;
  return std::nullopt;
}

// The number at the start of text and the rest after it.
std::optional<double> leadingNumber(std::string_view text, std::string_view& rest) {
  // from_chars takes no leading plus, so it is removed here. "+-5" keeps its plus and is refused,
  // where removing it would give -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan" as numbers; neither is a length.
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  rest = text.substr(static_cast<std::size_t>(end - text.data()));
  return value;
}

// Accepts a hundredth of a sixteenth either way, for rounded figures: 90 points are 1.25 in or 20
// sixteenths and pass, 50 mm are about 31.5 and fail.
bool onSixteenthInch(double points) {
  const double sixteenths = points / PointsPerInch * 16;
  return std::abs(sixteenths - std::round(sixteenths)) < 0.01;
}

// Letter or Legal.
bool onUsPaper(PaperSize page) {
  return samePaper(page, LetterPaper) || samePaper(page, {LetterPaper.width, 14 * PointsPerInch});
}

}  // namespace

std::optional<double> parseLength(std::string_view text, std::string_view defaultUnit) {
  std::string_view unit;
  const std::optional<double> number = leadingNumber(text, unit);
  if (!number) return std::nullopt;
  // Zero is the same length in all units, so a bare 0 needs none.
  if (unit.empty()) unit = *number == 0 ? "pt" : defaultUnit;
  const std::optional<double> scale = pointsPerUnit(unit);
  if (!scale) return std::nullopt;
  return *number * *scale;
}

std::optional<LengthPair> parseLengthPair(std::string_view text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const std::string_view first = text.substr(0, cross), second = text.substr(cross + 1);
  // The unit after the second number is lent to the first: in "63.5x38.1mm" the 63.5 gets "mm". It
  // does not work the other way, so "2.5inx38" is refused.
  std::string_view secondUnit;
  if (!leadingNumber(second, secondUnit)) return std::nullopt;
  const std::optional<double> width = parseLength(first, secondUnit);
  const std::optional<double> height = parseLength(second);
  if (!width || !height) return std::nullopt;
  return LengthPair{*width, *height};
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerCaseLetter(c);
  return lower;
}

bool samePaper(PaperSize a, PaperSize b) {
  return std::abs(a.width - b.width) < 1 && std::abs(a.height - b.height) < 1;
}

std::string paperName(PaperSize paper) {
  const std::pair<const char*, PaperSize> known[] = {
      {"Letter", LetterPaper},
      {"Legal", {LetterPaper.width, 14 * PointsPerInch}},
      {"A4", A4Paper},
      {"A3", {A4Paper.height, A4Paper.width * 2}},
  };
  // Both orientations are tried, so a sheet on its side gets the same name. Other sizes are
  // rounded to whole millimetres: 288 by 432 points, 101.6 by 152.4 mm, becomes "102 x 152 mm".
  for (const auto& [name, size] : known)
    if (samePaper(paper, size) || samePaper(paper, {size.height, size.width})) return name;
  const auto millimetres = [](double points) {
    return std::to_string(std::lround(points * 25.4 / PointsPerInch));
  };
  return millimetres(paper.width) + " x " + millimetres(paper.height) + " mm";
}

std::string_view displayUnit(const LabelStock& stock) {
  if (onUsPaper(stock.page)) return "in";
  if (samePaper(stock.page, A4Paper)) return "mm";
  // One side off the sixteenths is enough to choose millimetres.
  for (double length : {stock.page.width, stock.page.height, stock.labelWidth, stock.labelHeight})
    if (!onSixteenthInch(length)) return "mm";
  return "in";
}

std::string formatLength(double points, std::string_view unit) {
  // An unknown unit leaves the value in points.
  const double value = points / pointsPerUnit(unit).value_or(1.0);
  // A hundredth of a millimetre is finer than any maker gives, and hides what converting a
  // template's points left over (69.9999 mm).
  char text[64];
  std::snprintf(text, sizeof text, unit == "in" ? "%.4f" : "%.2f", value);
  std::string formatted(text);
  // The decimal point stops the zeros from being stripped too far: "100.00" becomes "100." and
  // then "100", while "2.6250" becomes "2.625".
  formatted.erase(formatted.find_last_not_of('0') + 1);
  if (formatted.back() == '.') formatted.pop_back();
  // A tiny negative length such as -0.001 prints as "-0.00" and would be left as "-0".
  if (formatted == "-0") formatted = "0";
  return formatted;
}

std::string formatSize(double width, double height, std::string_view unit) {
  return formatLength(width, unit) + " x " + formatLength(height, unit) + " " + std::string(unit);
}

}  // namespace vt
