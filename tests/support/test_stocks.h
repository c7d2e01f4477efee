#pragma once

#include <string>

#include "core/label_stock.h"
#include "printing/label_stocks.h"

namespace vt::test {

constexpr double Mm = PointsPerMillimetre;

inline LabelStock namedStock(const std::string& name) {
  return chooseStock(name, {}).stock;
}

// A roll of 28 x 89 mm address labels fed narrow side first, as on a Dymo LabelWriter.
inline LabelStock narrowRoll() {
  return {.name = "narrow-roll",
          .description = "28 x 89 mm roll",
          .roll = true,
          .page = {28 * Mm, 89 * Mm},
          .labelWidth = 28 * Mm,
          .labelHeight = 89 * Mm,
          .cornerRadius = 2 * Mm,
          .pitchX = 28 * Mm,
          .pitchY = 89 * Mm,
          .margin = 2 * Mm};
}

// Two by four 99.1 x 67.7 mm labels on A4, a stock described by its own figures.
inline LabelStock customSheet() {
  return {.name = "custom",
          .description = "2 x 4 on A4",
          .page = A4Paper,
          .labelWidth = 99.1 * Mm,
          .labelHeight = 67.7 * Mm,
          .cornerRadius = 3 * Mm,
          .columns = 2,
          .rows = 4,
          .pitchX = 101.6 * Mm,
          .pitchY = 67.7 * Mm,
          .originX = 4.65 * Mm,
          .originY = 13.1 * Mm,
          .margin = 3 * Mm};
}

}  // namespace vt::test
