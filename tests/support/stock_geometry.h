// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "core/label_stock.h"

namespace vt::test {

// The geometry of a stock in points, for tables of the stocks a test expects.
struct Geometry {
  bool roll;
  PaperSize page;
  double labelWidth, labelHeight, radius;
  int columns, rows;
  double pitchX, pitchY, originX, originY, margin;
};

inline Geometry geometryOf(const LabelStock& s) {
  return {s.roll, s.page,   s.labelWidth, s.labelHeight, s.cornerRadius, s.columns,
          s.rows, s.pitchX, s.pitchY,     s.originX,     s.originY,      s.margin};
}

// Every figure to a thousandth of a point.
inline void expectGeometry(const LabelStock& stock, const Geometry& want) {
  constexpr double Near = 1e-3;
  EXPECT_EQ(stock.roll, want.roll);
  EXPECT_NEAR(stock.page.width, want.page.width, Near);
  EXPECT_NEAR(stock.page.height, want.page.height, Near);
  EXPECT_NEAR(stock.labelWidth, want.labelWidth, Near);
  EXPECT_NEAR(stock.labelHeight, want.labelHeight, Near);
  EXPECT_NEAR(stock.cornerRadius, want.radius, Near);
  EXPECT_EQ(stock.columns, want.columns);
  EXPECT_EQ(stock.rows, want.rows);
  EXPECT_NEAR(stock.pitchX, want.pitchX, Near);
  EXPECT_NEAR(stock.pitchY, want.pitchY, Near);
  EXPECT_NEAR(stock.originX, want.originX, Near);
  EXPECT_NEAR(stock.originY, want.originY, Near);
  EXPECT_NEAR(stock.margin, want.margin, Near);
}

}  // namespace vt::test
