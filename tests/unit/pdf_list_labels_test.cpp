// SPDX-License-Identifier: MIT
// Label pages whose labels differ, as an address list's do, in the PDF the pages module
// makes, read back with poppler's tools.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "printing/page_layout.h"
#include "support/label_block.h"
#include "support/pages_module.h"
#include "support/pdf_reading.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

constexpr double Tolerance = 0.5;  // points: where pdftotext puts a word

LabelLines customer(int number) {
  const std::string n = std::to_string(number);
  return {"Customer" + n, n + "-Main-Street", "", "", ""};
}

// A page whose labels all differ, as a list's are: each shows its own lines where it stands,
// the block of two lines in the middle of its printable area.
TEST(PdfRenderer, EachLabelOfAPageShowsItsOwnLines) {
  char pattern[] = "/tmp/vellotagger-list-pdf.XXXXXX";
  const std::string directory = ::mkdtemp(pattern);
  const std::string path = directory + "/labels.pdf";
  PagesModule& module = testPagesModule();
  const std::unique_ptr<PrinterTarget> target = module.pdfFile(path);
  const LabelStock stock = namedStock("avery-5160");
  ASSERT_EQ(target->open({JobFormat::Kind::Pdf, stock.page}), 0);
  const std::unique_ptr<PageDocument> document =
      module.renderer().startDocument(*target, stock.page);
  ASSERT_TRUE(document);
  ASSERT_EQ(document->beginPage(), 0);
  const auto placed = [&stock](int record) {
    return placeLabel(stock, {}, (record - 1) % 3, (record - 1) / 3, 10);
  };
  for (int record = 1; record <= 30; ++record)
    ASSERT_EQ(document->drawLabel(placed(record), customer(record)), 0);
  ASSERT_EQ(document->endPage(), 0);
  ASSERT_EQ(document->finish(), 0);
  ASSERT_EQ(target->close(), 0);

  const std::vector<pdf::Word> words = pdf::words(path, 1);
  for (int record = 1; record <= 30; ++record) {
    SCOPED_TRACE(record);
    const PlacedLabel label = placed(record);
    int found = 0;
    for (const pdf::Word& word : words)
      if (word.text == customer(record)[0] && std::abs(word.box.x - label.text.x) < Tolerance &&
          std::abs(word.box.y - (label.text.y + blockTop(label, 2))) < Tolerance)
        ++found;
    EXPECT_EQ(found, 1);
  }
  pdf::commandOutput("rm -rf " + pdf::quoted(directory));
}

}  // namespace
}  // namespace vt::test
