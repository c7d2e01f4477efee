// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/label_stock.h"
#include "printing/label_stocks.h"

namespace vt::test {

constexpr double Mm = PointsPerMillimetre;

inline LabelStock namedStock(const std::string& name) {
  return *chooseStock(name, {});
}

// A roll of 28 x 89 mm address labels, fed narrow side first.
inline LabelStock narrowRoll() {
  return namedStock("dymo-99010");
}

// Two by four 99.1 x 67.7 mm labels on A4, a stock described by its own figures.
inline LabelStock customSheet() {
  return namedStock(
      "custom:page=a4,grid=2x4,label=99.1x67.7mm,pitch=101.6x67.7mm,origin=4.65x13.1mm,"
      "radius=3mm,margin=3mm");
}

}  // namespace vt::test
