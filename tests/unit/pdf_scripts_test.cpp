// SPDX-License-Identifier: MIT
// Names in the world's scripts on label pages, in the PDF the pages module makes: each
// character as itself in the font that has it, what no font has counted, any font asked for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "core/missing_characters.h"
#include "printing/page_layout.h"
#include "support/label_block.h"
#include "support/pages_module.h"
#include "support/pdf_reading.h"
#include "support/test_stocks.h"

namespace vt::test {
namespace {

constexpr double Tolerance = 0.5;  // points: where pdftotext puts a word

struct ScriptPages : ::testing::Test {
  ScriptPages() {
    char pattern[] = "/tmp/vellotagger-scripts-pdf.XXXXXX";
    directory = ::mkdtemp(pattern);
    path = directory + "/labels.pdf";
  }
  ~ScriptPages() override { pdf::commandOutput("rm -rf " + pdf::quoted(directory)); }

  // One page of the labels, one to a label of Avery 5160, in the style given.
  void print(const std::vector<LabelLines>& labels, const TextStyle& style = {},
             MissingCharacters* missing = nullptr, double size = 10) {
    const std::unique_ptr<PrinterTarget> target = module.pdfFile(path);
    ASSERT_EQ(target->open({JobFormat::Kind::Pdf, stock.page}), 0);
    const std::unique_ptr<PageDocument> document =
        module.renderer().startDocument(*target, stock.page, style);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->beginPage(), 0);
    for (std::size_t n = 0; n < labels.size(); ++n) {
      if (missing) missing->setPlace(static_cast<int64_t>(n) + 2);
      ASSERT_EQ(document->drawLabel(placed(static_cast<int>(n), style, size), labels[n], missing),
                0);
    }
    ASSERT_EQ(document->endPage(), 0);
    ASSERT_EQ(document->finish(), 0);
    ASSERT_EQ(target->close(), 0);
  }

  PlacedLabel placed(int n, const TextStyle& style, double size) const {
    PlacedLabel label = placeLabel(stock, {}, n % 3, n / 3, size);
    label.align = style.align;
    label.valign = style.valign;
    return label;
  }

  std::string fonts() const { return pdf::commandOutput("pdffonts " + pdf::quoted(path)); }

  PagesModule& module = testPagesModule();
  const LabelStock stock = namedStock("avery-5160");
  std::string directory;
  std::string path;
};

struct Script {
  const char* name;
  LabelLines label;
  std::vector<std::string> words;  // as pdftotext reads them
  const char* font;                // a font pdffonts lists for it
};

TEST_F(ScriptPages, EveryScriptShowsItsCharactersInAFontThatHasThem) {
  const Script scripts[] = {
      {"Polish",
       {"Łukasz Żółć", "ul. Długa 5", "Kraków"},
       {"Łukasz", "Żółć", "Kraków"},
       "DejaVuSansMono"},
      {"Greek", {"Γιώργος Παπαδόπουλος", "Αθήνα"}, {"Γιώργος", "Αθήνα"}, "DejaVuSansMono"},
      {"Cyrillic", {"Иван Петров", "Москва"}, {"Иван", "Москва"}, "DejaVuSansMono"},
      {"Hebrew", {"דוד כהן", "תל אביב"}, {"כהן", "אביב"}, "DejaVuSans"},
      {"Arabic", {"محمد علي", "القاهرة"}, {"محمد", "علي"}, "DejaVuSansMono"},
      {"Devanagari", {"राम शर्मा", "दिल्ली"}, {"राम", "दिल्ली"}, "Lohit-Devanagari"},
      {"Japanese", {"山田太郎", "東京都"}, {"山田太郎", "東京都"}, "DroidSansFallback"},
  };
  std::vector<LabelLines> labels;
  for (const Script& script : scripts) labels.push_back(script.label);
  MissingCharacters missing;
  print(labels, {}, &missing);
  EXPECT_FALSE(missing.any());
  const std::string text = pdf::text(path, 1);
  const std::string used = fonts();
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    for (const std::string& word : script.words)
      EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    EXPECT_NE(used.find(script.font), std::string::npos) << used;
  }
}

TEST_F(ScriptPages, ACharacterNoFontHasIsNotedWithItsRecordAndDrawnAsABox) {
  MissingCharacters missing;
  // Private use characters, which no installed font has.
  print({{"Anna", "Main Street"}, {"X \U0010FFFD Y", "\U0010FFFD"}, {"Bob"}, {"Z\U000F0001"}}, {},
        &missing);
  EXPECT_EQ(missing.count(), 3);
  EXPECT_EQ(missing.characters(), (std::vector<char32_t>{0x10FFFD, 0xF0001}));
  EXPECT_EQ(missing.places(), (std::vector<int64_t>{3, 5}));
  // The box stands between the words, which keep their places.
  EXPECT_NE(pdf::text(path, 1).find("Anna"), std::string::npos);
  EXPECT_NE(pdf::text(path, 1).find("Y"), std::string::npos);
}

// A font asked for by name sets the lines, and its measure sizes them.
TEST_F(ScriptPages, AFontAskedForSetsTheLines) {
  const struct {
    const char* font;
    const char* listed;  // by pdffonts
  } cases[] = {
      {"DejaVu Serif", "DejaVuSerif"},
      {"DejaVu Sans Bold", "DejaVuSans-Bold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    EXPECT_TRUE(module.renderer().findFont(c.font).asked);
    print({{"ACME Ltd", "Springfield"}}, {c.font});
    const std::string used = fonts();
    EXPECT_NE(used.find(c.listed), std::string::npos) << used;
    EXPECT_EQ(used.find("DejaVuSansMono"), std::string::npos) << used;
  }
  // A proportional font measures each letter as it is: i narrower than W, unlike the default.
  const LabelLines narrow = {"iiiiiiiiii"};
  const LabelLines wide = {"WWWWWWWWWW"};
  PageRenderer& renderer = module.renderer();
  EXPECT_LT(renderer.measure("DejaVu Serif", narrow).width,
            renderer.measure("DejaVu Serif", wide).width / 2);
  EXPECT_DOUBLE_EQ(renderer.measure("", narrow).width, renderer.measure("", wide).width);
}

TEST_F(ScriptPages, AFontNotInstalledIsReplacedByFontconfigsChoice) {
  const FontFound found = module.renderer().findFont("No Such Font Family");
  EXPECT_FALSE(found.asked);
  EXPECT_FALSE(found.used.empty());
  EXPECT_EQ(found.used.find("No Such"), std::string::npos);
  EXPECT_TRUE(module.renderer().findFont("").asked);
  EXPECT_EQ(module.renderer().findFont("").used, "DejaVu Sans Mono");
}

// The default font's monospaced figures are what Pango measures of the same lines.
TEST_F(ScriptPages, TheDefaultFontMeasuresAsItsMonospacedFigures) {
  const LabelLines samples[] = {
      widestLabel(),
      {"ACME Ltd", "12 Main Street", "Springfield IL 62701"},
      {"Łukasz Żółć", "Zoë Ørsted"},
  };
  for (const LabelLines& lines : samples) {
    SCOPED_TRACE(lines[0]);
    const TextMeasure measured = module.renderer().measure("", lines);
    EXPECT_NEAR(measured.width, monospacedMeasure(lines).width, 1e-6);
    EXPECT_NEAR(measured.lineHeight, FontLineHeight, 1e-6);
  }
  // Lines that take shaping are measured by it: Devanagari's marks take no advance of their own.
  const LabelLines devanagari = {"दिल्ली"};
  EXPECT_LT(module.renderer().measure("", devanagari).width, monospacedMeasure(devanagari).width);
}

// Where the block of lines and each line stand in the printable area, for each placement.
TEST_F(ScriptPages, AlignmentPlacesTheBlockAndItsLines) {
  const LabelLines label = {"ACME", "12 MAIN STREET"};
  const double size = 10;
  const double pitch = FontLineHeight * size;
  const struct {
    const char* name;
    TextStyle style;
    double firstX;  // of "ACME", from the printable area's left
    double firstY;  // of the block, from the area's top
  } cases[] = {
      {"left, middle", {"", LineAlign::Left, BlockAlign::Middle}, 0, (63 - 2 * pitch) / 2},
      {"left, top", {"", LineAlign::Left, BlockAlign::Top}, 0, 0},
      {"center, middle",
       {"", LineAlign::Center, BlockAlign::Middle},
       (180 - 4 * FontAdvance * size) / 2,
       (63 - 2 * pitch) / 2},
      {"center, top",
       {"", LineAlign::Center, BlockAlign::Top},
       (180 - 4 * FontAdvance * size) / 2,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    print({label, label}, c.style, nullptr, size);
    for (int n = 0; n < 2; ++n) {
      const Box area = placed(n, c.style, size).text;
      int found = 0;
      for (const pdf::Word& word : pdf::words(path, 1))
        if (word.text == "ACME" && std::abs(word.box.x - (area.x + c.firstX)) < Tolerance &&
            std::abs(word.box.y - (area.y + c.firstY)) < Tolerance)
          ++found;
      EXPECT_EQ(found, 1) << "label " << n;
    }
  }
}

}  // namespace
}  // namespace vt::test
