#include "printing/label_stocks.h"

#include <cmath>

namespace vt {

namespace {

constexpr double In = PointsPerInch;
constexpr double Mm = PointsPerMillimetre;

LabelStock sheet(const char* name, const char* description, PaperSize page, double width,
                 double height, double radius, int columns, int rows, double pitchX, double pitchY,
                 double originX, double originY, double margin) {
  return {name,    description, false,  page,   width,   height,  radius,
          columns, rows,        pitchX, pitchY, originX, originY, margin};
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool isA4(PaperSize paper) {
  return std::abs(paper.width - A4Paper.width) < 5 && std::abs(paper.height - A4Paper.height) < 5;
}

}  // namespace

const std::vector<LabelStock>& builtInStocks() {
  static const std::vector<LabelStock> stocks = {
      sheet("avery-5160", "Address labels, 1 x 2-5/8 in, 30 a sheet", LetterPaper, 2.625 * In,
            1 * In, 0.0625 * In, 3, 10, 2.75 * In, 1 * In, 0.1875 * In, 0.5 * In, 0.0625 * In),
      sheet("avery-l7160", "Address labels, 63.5 x 38.1 mm, 21 a sheet", A4Paper, 63.5 * Mm,
            38.1 * Mm, 1.5 * Mm, 3, 7, 66 * Mm, 38.1 * Mm, 7.25 * Mm, 15.15 * Mm, 1.5 * Mm),
  };
  return stocks;
}

StockChoice chooseStock(std::string_view name, const std::vector<LabelStock>& templateStocks) {
  const std::string wanted = lowerCase(name);
  for (const auto* list : {&builtInStocks(), &templateStocks})
    for (const LabelStock& stock : *list)
      if (stock.name == wanted) return {stock, {}};
  return {{}, "unknown label stock '" + std::string(name) + "'"};
}

LabelStock defaultStock(PaperSize paper) {
  return chooseStock(isA4(paper) ? "avery-l7160" : "avery-5160", {}).stock;
}

}  // namespace vt
