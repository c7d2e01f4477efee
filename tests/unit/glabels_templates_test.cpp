// SPDX-License-Identifier: MIT
#include "printing/glabels_templates.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/xml/xml_reader.h"
#include "printing/label_stocks.h"
#include "printing/page_layout.h"
#include "support/stock_geometry.h"

namespace vt::test {
namespace {

// Runs template XML held in memory through readGlabelsTemplates and checks the label stocks and
// the warnings that come out. A case writes texts into a TemplateFiles, names the folders to read
// in order, and compares the results, with lengths converted to points by In and Mm. Some cases
// pass the stocks on to chooseStock or offsetProblem, to see that a stock is accepted or refused
// later in the same terms. The folder list itself is worked out from an Environment in the last
// two cases.
constexpr double In = PointsPerInch;
constexpr double Mm = PointsPerMillimetre;

using Strings = std::vector<std::string>;

// Folders of template files held in memory, whose files are read with the program's own XML
// parser.
struct TemplateFiles : XmlFiles {
  // Returns the path so that a case can keep it and build the expected warning from it. Writing to
  // a path a second time replaces its text.
  std::string write(const std::string& path, const std::string& text) {
    texts[path] = text;
    return path;
  }
  // A folder with no files under it gives an empty list and leaves problem untouched, which stands
  // for a folder that does not exist. A reason in unreadableFolders is reported along with
  // whatever files were written there, so a listing can fail and still return paths.
  std::vector<std::string> regularFiles(const std::string& folder, std::string& problem) override {
    if (const auto reason = unreadableFolders.find(folder); reason != unreadableFolders.end())
      problem = reason->second;
    std::vector<std::string> paths;
    // Only direct children count. For /user the search for a further slash starts at index 6, just
    // past "/user/", so /user/mine.template is kept and /user/missing/x.template is not. The slash
    // added to the folder keeps /username/x from matching /user. The paths come out sorted because
    // the map is walked in key order.
    for (const auto& [path, text] : texts)
      if (path.starts_with(folder + "/") && path.find('/', folder.size() + 1) == std::string::npos)
        paths.push_back(path);
    return paths;
  }
  XmlFile read(const std::string& path) override {
    const auto text = texts.find(path);
    // The reader puts this text after "skipped, " in its warning, so the wording here is part of
    // what the unreadable file case expects.
    if (text == texts.end()) return {std::nullopt, "cannot be read: No such file or directory"};
    return parseXml(text->second, path);
  }

  std::map<std::string, std::string> texts;  // by path, in byte order
  // Folder path to the reason its listing gives. Files written under such a folder are still
  // listed.
  std::map<std::string, std::string> unreadableFolders;
};

// The body goes in as it stands, without escaping, so it must be well-formed elements already.
// Files that are meant to be broken or to have another root are written without this helper.
std::string templates(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + body + "</Glabels-templates>\n";
}

// The six templates between them cover lengths in inches, millimetres and points, with and without
// a blank before the unit, and a bare number, which counts as points: size="5" becomes a margin of
// 5. They also leave things out: SL 7 has no margin, rounding or dx, and Full has no origin or
// pitch, so defaults have to fill in.
const std::string GoodTemplates = templates(R"(
  <Template brand="Avery" part="5160" size="US-Letter" _description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in">
      <Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="10" x0="0.15625in" y0="0.5in" dx="2.78125in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="5260" equiv="5160"/>
  <Template brand="Sheet Labels" part="SL 7" size="A4" description="Seven">
    <Label-rectangle id="0" width="190 mm" height="38mm">
      <Layout nx="1" ny="7" x0="10mm" y0="15.5mm" dy="38mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Dymo" part="99010" size="Other" width="28mm" height="89mm">
    <Label-rectangle id="0" width="28mm" height="89mm" round="0pt">
      <Markup-margin size="5"/>
      <Layout nx="1" ny="1" x0="0pt" y0="0pt" dx="28mm" dy="89mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="R40" size="A4" _description="Round">
    <Label-round id="0" radius="20mm">
      <Markup-margin size="1mm"/>
      <Layout nx="4" ny="6" x0="10mm" y0="10mm" dx="48mm" dy="46mm"/>
    </Label-round>
  </Template>
  <Template brand="Acme" part="Full" size="A4" _description="Full sheet">
    <Label-rectangle id="0" width="210mm" height="297mm">
      <Markup-margin size="0"/>
      <Layout nx="1" ny="1"/>
    </Label-rectangle>
  </Template>
)");

struct Expected {
  const char* name;
  const char* description;
  // The values run in this order: whether it is a roll, the page, label width and height, corner
  // radius, columns and rows, pitch across and down, left and top offset, and text margin. Lengths
  // are in points.
  Geometry geometry;
};

// Rows stand in the order of the templates in GoodTemplates, because the comparison goes by index.
// For the round label, a 20 mm radius gives a 40 mm square with 20 mm corners. The square inside
// the circle starts 0.2929 * 20 = 5.86 mm in from each side, and the 1 mm markup margin makes that
// 6.86 mm.
const Expected GoodStocks[] = {
    {"avery-5160",
     "Address Labels",
     {false, LetterPaper, 2.625 * In, 1 * In, 0.0625 * In, 3, 10, 2.78125 * In, 1 * In,
      0.15625 * In, 0.5 * In, 0.0625 * In}},
    // An equivalent takes the geometry and description of the template it names.
    {"avery-5260",
     "Address Labels",
     {false, LetterPaper, 2.625 * In, 1 * In, 0.0625 * In, 3, 10, 2.78125 * In, 1 * In,
      0.15625 * In, 0.5 * In, 0.0625 * In}},
    // Blanks in brand and part become hyphens; a lone column's pitch is the label's width.
    {"sheet-labels-sl-7",
     "Seven",
     {false, A4Paper, 190 * Mm, 38 * Mm, 0, 1, 7, 190 * Mm, 38 * Mm, 10 * Mm, 15.5 * Mm,
      DefaultLabelMargin}},
    {"dymo-99010",
     "gLabels template",
     {true, PaperSize{28 * Mm, 89 * Mm}, 28 * Mm, 89 * Mm, 0, 1, 1, 28 * Mm, 89 * Mm, 0, 0, 5}},
    // The text of a round label stays in the square inside the circle.
    {"acme-r40",
     "Round",
     {false, A4Paper, 40 * Mm, 40 * Mm, 20 * Mm, 4, 6, 48 * Mm, 46 * Mm, 10 * Mm, 10 * Mm,
      1 * Mm + (1 - 0.70710678) * 20 * Mm}},
    // One label the size of A4 is a sheet, not a roll.
    {"acme-full",
     "Full sheet",
     {false, A4Paper, 210 * Mm, 297 * Mm, 0, 1, 1, 210 * Mm, 297 * Mm, 0, 0, 0}},
};

void expectStock(const LabelStock& stock, const Expected& want) {
  // Names the stock in a failure message, since the same checks run for many stocks in a loop.
  SCOPED_TRACE(want.name);
  EXPECT_EQ(stock.name, want.name);
  EXPECT_EQ(stock.description, want.description);
  expectGeometry(stock, want.geometry);
  // Matching figures do not show that the program would accept the stock, so its own check is run
  // as well; an empty text means it found no problem.
  EXPECT_EQ(stockProblem(stock), "");
}

TEST(GlabelsTemplates, AGoodFileGivesItsRectangularAndRoundStocks) {
  TemplateFiles files;
  files.write("/templates/good-templates.xml", GoodTemplates);
  Strings warnings;
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/templates"}, files, warnings);
  EXPECT_EQ(warnings, Strings{});
  // This has to stop the test on a mismatch, as the loop below indexes GoodStocks by the position
  // in stocks.
  ASSERT_EQ(stocks.size(), std::size(GoodStocks));
  for (std::size_t i = 0; i < stocks.size(); ++i) expectStock(stocks[i], GoodStocks[i]);
}

// These templates are well-formed but do not fit one grid of rectangular or round labels: a disc,
// an ellipse, two layouts, two labels, and an equivalent naming a template that is not there. They
// are dropped in silence, unlike figures that cannot be read. The plain template at the end shows
// that reading goes on past them.
TEST(GlabelsTemplates, ShapesAndLayoutsNoStockHasAreLeftOutWithoutAWarning) {
  TemplateFiles files;
  files.write("/templates/shapes.template", templates(R"(
  <Template brand="Acme" part="CD" size="A4">
    <Label-cd id="0" radius="58.5mm" hole="18mm"><Layout nx="1" ny="2" x0="46mm" y0="20mm"
      dx="0" dy="140mm"/></Label-cd>
  </Template>
  <Template brand="Acme" part="Oval" size="A4">
    <Label-ellipse id="0" width="60mm" height="40mm"><Layout nx="3" ny="7"/></Label-ellipse>
  </Template>
  <Template brand="Acme" part="Two grids" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm">
      <Layout nx="3" ny="2" x0="5mm" y0="5mm" dx="65mm" dy="45mm"/>
      <Layout nx="3" ny="2" x0="5mm" y0="150mm" dx="65mm" dy="45mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Two labels" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
    <Label-rectangle id="1" width="30mm" height="20mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="Copy of nothing" equiv="nothing"/>
  <Template brand="Acme" part="Plain" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
)"));
  Strings warnings;
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/templates"}, files, warnings);
  EXPECT_EQ(warnings, Strings{});
  ASSERT_EQ(stocks.size(), 1u);
  EXPECT_EQ(stocks[0].name, "acme-plain");
}

TEST(GlabelsTemplates, AMalformedFileIsSkippedWithAWarningAndTheOthersAreRead) {
  TemplateFiles files;
  // The file names fix the order of the warnings: a-templates.xml is read before b.template, so it
  // gives warnings[0].
  const std::string broken =
      files.write("/templates/a-templates.xml", "<Glabels-templates>\n<Template brand=\"x\"\n");
  const std::string wrongRoot = files.write("/templates/b.template", "<Glabels-document/>\n");
  files.write("/templates/c.template", GoodTemplates);
  // This text is not well-formed XML either, so reading it would add a third warning. The count of
  // two below shows that a .txt name is passed over before any parsing.
  files.write("/templates/notes.txt", "<not a template file, not read/>");
  Strings warnings;
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/templates"}, files, warnings);
  EXPECT_EQ(stocks.size(), std::size(GoodStocks));
  ASSERT_EQ(warnings.size(), 2u);
  // rfind from position 0 tests for a prefix only. The parser's own wording follows it and is left
  // open, apart from the line number.
  EXPECT_EQ(warnings[0].rfind(broken + ": skipped, not well-formed XML: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("(line 3)"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[1], wrongRoot + ": skipped, its root element is not <Glabels-templates>");
}

TEST(GlabelsTemplates, ATemplateWhoseFiguresCannotBeReadIsSkippedWithAWarning) {
  TemplateFiles files;
  // Each of the first seven templates fails in its own way, and the last is good, which shows that
  // a fault costs one template and not the whole file. Template 7 lacks a brand, so its warning
  // cannot name it and says "a <Template>" instead.
  const std::string file = files.write("/templates/figures.template", templates(R"(
  <Template brand="Acme" part="1" size="A4">
    <Label-rectangle id="0" width="wide" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="2" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout ny="1"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="3" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="0" ny="1"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="4" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm">
      <Markup-margin size="2furlongs"/><Layout nx="1" ny="1"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="5" size="B-Nothing">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="6" size="Other" width="60mm">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
  <Template part="7" size="A4"/>
  <Template brand="Acme" part="8" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
)"));
  Strings warnings;
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/templates"}, files, warnings);
  ASSERT_EQ(stocks.size(), 1u);
  EXPECT_EQ(stocks[0].name, "acme-8");
  // One warning per faulty template, in file order. A missing attribute (no nx) and a bad value
  // (nx="0") are worded differently, and a bad value is quoted as written.
  EXPECT_EQ(
      warnings,
      (Strings{
          file + ": template acme-1: <Label-rectangle> width=\"wide\" is not a length, skipped",
          file + ": template acme-2: <Layout> has no nx, skipped",
          file + ": template acme-3: <Layout> nx=\"0\" is not a whole number from 1, skipped",
          file + ": template acme-4: <Markup-margin> size=\"2furlongs\" is not a length, "
                 "skipped",
          file + ": template acme-5: its paper size \"B-Nothing\" is unknown, skipped",
          file + ": template acme-6: <Template> has no height, skipped",
          file + ": a <Template> has no brand or part, skipped",
      }));
}

// A label under 1 mm takes no text, and no PDF reader takes a page over 200 in: a template
// beyond them is named with its figure as the file has it.
TEST(GlabelsTemplates, ATemplateOfSizesNoLabelHasIsSkippedWithItsFigureAsWritten) {
  const struct {
    const char* name;
    const char* page;   // the attributes of <Template> after brand and part
    // The element is left open here, because the loop adds the layout and the closing tag after
    // it. Where a margin is given, it stands inside the element.
    const char* label;  // the label's element
    // The part of the warning between the template's name and ", skipped". In the first case page
    // and label are both too small, and the label is the one reported. A round label is limited by
    // its radius, so its 0.5 mm is the same limit as 1 mm across. The 80 digits must come back
    // whole, not shortened or in exponent form.
    const char* problem;
  } cases[] = {
      {"a roll of 1e-300 points", R"(size="Other" width="1e-300" height="1e-300")",
       R"(<Label-rectangle id="0" width="1e-300" height="1e-300"><Markup-margin size="0"/>)",
       R"(<Label-rectangle> width="1e-300" is less than 1 mm)"},
      {"a label of 1e300 mm", R"(size="A4")",
       R"(<Label-rectangle id="0" width="1e300mm" height="40mm">)",
       R"(<Label-rectangle> width="1e300mm" is beyond 200 in (5080 mm) either way)"},
      {"a round label of 0.4 mm", R"(size="A4")", R"(<Label-round id="0" radius="0.2mm">)",
       R"(<Label-round> radius="0.2mm" is less than 0.5 mm)"},
      {"a page of 14400 in", R"(size="Other" width="14400in" height="6in")",
       R"(<Label-rectangle id="0" width="4in" height="6in">)",
       R"(<Template> width="14400in" is beyond 200 in (5080 mm) either way)"},
      {"a page under 1 mm", R"(size="Other" width="0.5mm" height="6in")",
       R"(<Label-rectangle id="0" width="4in" height="6in">)",
       R"(<Template> width="0.5mm" is less than 1 mm)"},
      {"a margin of 80 digits", R"(size="A4")",
       R"(<Label-rectangle id="0" width="60mm" height="40mm"><Markup-margin size=")"
       "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
       R"("/>)",
       R"(<Markup-margin> size="1234567890123456789012345678901234567890123456789012345678901)"
       R"(2345678901234567890" is beyond 200 in (5080 mm) either way)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string label = c.label;
    // The closing tag has to match the element in the case, or the file would be malformed and the
    // warning would be about the XML and not about the size.
    const std::string close =
        label.starts_with("<Label-round") ? "</Label-round>" : "</Label-rectangle>";
    TemplateFiles files;
    const std::string file =
        files.write("/templates/sizes.template",
                    templates("<Template brand=\"Acme\" part=\"1\" " + std::string(c.page) + ">" +
                              label + "<Layout nx=\"1\" ny=\"1\"/>" + close + "</Template>\n"));
    Strings warnings;
    // Such a template gives no stock at all, whereas one with readable figures but an impossible
    // layout stays in the list.
    EXPECT_EQ(readGlabelsTemplates({"/templates"}, files, warnings).size(), 0u);
    EXPECT_EQ(warnings, Strings{file + ": template acme-1: " + c.problem + ", skipped"});
  }
}

// A template whose figures are read but cannot be a sheet is named with its problem where
// the templates are listed, and stays among the stocks, so that a job naming it is told why
// it cannot have it rather than that there is no such stock.
TEST(GlabelsTemplates, ATemplateOfImpossibleGeometryIsNamedWithItsProblem) {
  TemplateFiles files;
  // The pitch across is 66 mm for a label 80 mm wide, so neighbours overlap by 14 mm. The row
  // would also end at 5 + 2 * 66 + 80 = 217 mm, past A4's 210 mm, but the overlap is what gets
  // reported.
  const std::string file = files.write("/templates/wide.template", templates(R"(
  <Template brand="Acme" part="Wide" size="A4" _description="Overlapping">
    <Label-rectangle id="0" width="80mm" height="40mm">
      <Layout nx="3" ny="7" x0="5mm" y0="5mm" dx="66mm" dy="40mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Wider" equiv="Wide"/>
  <Template brand="Acme" part="Plain" size="A4">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
)"));
  Strings warnings;
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/templates"}, files, warnings);
  // The same words are expected in the warning and in the refusal, so the user reads one
  // explanation in both places.
  const std::string overlap =
      "labels overlap: pitch across 66 mm is less than the label width 80 mm";
  // The equivalent copies the faulty geometry, so it gets a warning of its own, under its own
  // name.
  EXPECT_EQ(warnings, (Strings{file + ": template acme-wide: " + overlap + ", skipped",
                               file + ": template acme-wider: " + overlap + ", skipped"}));
  for (const char* name : {"acme-wide", "acme-wider"}) {
    const auto choice = chooseStock(name, stocks);
    // problem() is read only after this has shown that the choice failed.
    ASSERT_FALSE(choice) << name;
    EXPECT_EQ(std::get<Problem>(choice.problem()).text,
              "label stock '" + std::string(name) + "' of gLabels' templates: " + overlap);
  }
  // The faulty stocks in the list do not stand in the way of a good one from the same file.
  EXPECT_TRUE(chooseStock("acme-plain", stocks));
}

// Some of gLabels' own files write a length as nothing at all (x0=""), which gLabels reads
// as 0.
TEST(GlabelsTemplates, AnEmptyLengthIsZero) {
  TemplateFiles files;
  // Both forms of nothing are covered: round holds a single blank, while size and x0 are empty.
  // The sheet still fits, as 3 * 70 mm is exactly A4's 210 mm, so expectStock finds no problem in
  // it.
  files.write("/templates/empty-templates.xml", templates(R"(
  <Template brand="Zweckform" part="3475" size="A4" _description="Address labels">
    <Label-rectangle id="0" width="70mm" height="36mm" round=" ">
      <Markup-margin size=""/>
      <Layout nx="3" ny="8" x0="" y0="4.5mm" dx="70mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
)"));
  Strings warnings;
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/templates"}, files, warnings);
  EXPECT_EQ(warnings, Strings{});
  ASSERT_EQ(stocks.size(), 1u);
  expectStock(stocks[0],
              {"zweckform-3475",
               "Address labels",
               {false, A4Paper, 70 * Mm, 36 * Mm, 0, 3, 8, 70 * Mm, 36 * Mm, 0, 4.5 * Mm, 0}});
}

// gLabels' figures are the makers' millimetres rounded in points: three labels of 198.570 pt
// (70.05 mm) reach 0.43 pt past A4's 595.28. The stock check lets that pass as rounding, and
// the printer offset's check must let the same stock be printed as it is.
TEST(GlabelsTemplates, ATemplateThatOverrunsThePageByItsRoundingPrintsAtNoOffset) {
  TemplateFiles files;
  // The first stock overruns on the right. The second starts half a point above the top edge, so
  // that the allowance is tried on a negative origin too.
  files.write("/templates/zweckform-iso-templates.xml", templates(R"(
  <Template brand="Zweckform" part="3475" size="A4" _description="Address Labels">
    <Label-rectangle id="0" width="198.570" height="102.121" round="0">
      <Markup-margin size="0"/>
      <Layout nx="3" ny="8" x0="0" y0="12.566" dx="198.570" dy="102.121"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="high" size="A4" _description="A hair above the top">
    <Label-rectangle id="0" width="70mm" height="36mm">
      <Markup-margin size="0"/>
      <Layout nx="3" ny="8" x0="0" y0="-0.5pt" dx="70mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
)"));
  Strings warnings;
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/templates"}, files, warnings);
  EXPECT_EQ(warnings, Strings{});
  ASSERT_EQ(stocks.size(), 2u);
  for (const LabelStock& stock : stocks) {
    SCOPED_TRACE(stock.name);
    EXPECT_EQ(stockProblem(stock), "");
    // A zero offset has to pass although the labels already cross the page edge, or these stocks
    // could not be printed at all.
    EXPECT_FALSE(offsetProblem(stock, {}, 0, "").has_value());
  }
  // Further right than the rounding is refused, and the range says what is allowed.
  const std::optional<PlanProblem> right = offsetProblem(stocks[0], {0.5 * Mm, 0}, 0, "0.5,0");
  ASSERT_TRUE(right);
  // get_if gives null when the problem is of another kind, so the pointer is checked before the
  // range is read through it.
  const auto* off = std::get_if<OffsetOffPage>(&*right);
  ASSERT_TRUE(off);
  // The labels start at x = 0 and already pass the right edge by 0.43 pt, about 0.15 mm, so less
  // is left to the right than to the left. Down the page, 12.566 pt (4.43 mm) is free above and
  // 841.89 - 12.566 - 8 * 102.121 = 12.36 pt (4.36 mm) below. The allowance carries both limits a
  // little past those gaps.
  EXPECT_EQ(millimetreRangeText(off->lowest.x, off->highest.x), "-0.2 to 0.1 mm");
  EXPECT_EQ(millimetreRangeText(off->lowest.y, off->highest.y), "-4.6 to 4.6 mm");
}

TEST(GlabelsTemplates, PaperSizesComeFromTheDatabasesOwnFile) {
  TemplateFiles files;
  files.write("/user/mine.template", templates(R"(
  <Template brand="Acme" part="A5" size="A5">
    <Label-rectangle id="0" width="60mm" height="40mm">
      <Layout nx="2" ny="4" dx="70mm" dy="50mm"/>
    </Label-rectangle>
  </Template>
)"));
  // The sizes lie in the second folder while the template that needs A5 lies in the first, so the
  // sizes of every folder must be known before a template's page is looked up.
  files.write("/system/paper-sizes.xml", R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="A5" _name="A5" pwg_size="iso_a5" width="148mm" height="210mm"/>
  <Paper-size id="Broken" _name="Broken" pwg_size="x" width="wide" height="210mm"/>
</Glabels-paper-sizes>
)");
  Strings warnings;
  const std::vector<LabelStock> stocks =
      readGlabelsTemplates({"/user", "/system"}, files, warnings);
  // The entry with width="wide" draws no warning; it is just left out, as the count below shows.
  EXPECT_EQ(warnings, Strings{});
  ASSERT_EQ(stocks.size(), 1u);
  EXPECT_NEAR(stocks[0].page.width, 148 * Mm, 1e-6);
  EXPECT_NEAR(stocks[0].page.height, 210 * Mm, 1e-6);

  const PaperSizes papers = readGlabelsPaperSizes("/system/paper-sizes.xml", files, warnings);
  EXPECT_EQ(papers.count("Broken"), 0u);
  // US-Letter is not in the file above, so the sizes read from it are added to built-in ones and
  // do not replace them.
  EXPECT_EQ(papers.at("US-Letter"), LetterPaper);
}

TEST(GlabelsTemplates, TheUsersFolderComesFirstAndAMissingOneIsNoFault) {
  TemplateFiles files;
  // The brand and part are those of a template in GoodTemplates, so both folders offer avery-5160.
  // The description tells which one is met first.
  files.write("/user/mine.template", templates(R"(
  <Template brand="Avery" part="5160" size="A4" _description="My own">
    <Label-rectangle id="0" width="60mm" height="40mm"><Layout nx="1" ny="1"/></Label-rectangle>
  </Template>
)"));
  files.write("/system/avery-us-templates.xml", GoodTemplates);
  Strings warnings;
  // The first folder has no files and gives no reason, and that must not lead to a warning.
  const std::vector<LabelStock> stocks =
      readGlabelsTemplates({"/user/missing", "/user", "/system"}, files, warnings);
  EXPECT_EQ(warnings, Strings{});
  ASSERT_FALSE(stocks.empty());
  EXPECT_EQ(stocks[0].description, "My own");
  // A name found only in the system folder is still available behind the user's own.
  EXPECT_TRUE(chooseStock("acme-r40", stocks).ok());
}

TEST(GlabelsTemplates, AFileOrAFolderThatCannotBeReadIsNamedWithTheReason) {
  TemplateFiles files;
  files.write("/user/mine.template", GoodTemplates);
  files.unreadableFolders["/user"] = "Permission denied";
  Strings warnings;
  // Only the warning matters here, so the returned sizes are dropped. The same list goes into the
  // next call, which must add to it and not clear it.
  readGlabelsPaperSizes("/nonexistent/paper-sizes.xml", files, warnings);
  const std::vector<LabelStock> stocks = readGlabelsTemplates({"/user"}, files, warnings);
  EXPECT_EQ(stocks.size(), std::size(GoodStocks)) << "what could be listed is read";
  EXPECT_EQ(warnings,
            (Strings{"/nonexistent/paper-sizes.xml: skipped, cannot be read: No such file or "
                     "directory",
                     "/user: cannot be read: Permission denied"}));
}

TEST(GlabelsTemplates, TheFoldersFollowTheXdgVariables) {
  // The order is the newer user folder, ~/.glabels, then the data folders as listed. An empty
  // configHome falls back to .config under home, and an empty dataDirs to the two usual share
  // folders. The empty entry in "/opt/a::/opt/b" is skipped, and without a home ~/.glabels drops
  // out.
  const struct {
    const char* name;
    std::string home, configHome, dataDirs;
    Strings folders;
  } cases[] = {
      {"the defaults",
       "/home/ann",
       "",
       "",
       {"/home/ann/.config/libglabels/templates", "/home/ann/.glabels",
        "/usr/local/share/libglabels-3.0/templates", "/usr/share/libglabels-3.0/templates"}},
      {"the XDG variables",
       "/home/ann",
       "/cfg",
       "/opt/a::/opt/b",
       {"/cfg/libglabels/templates", "/home/ann/.glabels", "/opt/a/libglabels-3.0/templates",
        "/opt/b/libglabels-3.0/templates"}},
      {"no home folder",
       "",
       "/cfg",
       "/opt/a",
       {"/cfg/libglabels/templates", "/opt/a/libglabels-3.0/templates"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Environment environment;
    environment.home = c.home;
    environment.configHome = c.configHome;
    environment.dataDirs = c.dataDirs;
    EXPECT_EQ(glabelsTemplateFolders(environment), c.folders);
  }
}

// gLabels' older user folder, ~/.glabels, is read after the newer one and before the system's:
// of two templates of one name, the newer folder's wins, then the older's, then the system's.
TEST(GlabelsTemplates, TheOlderUserFolderIsReadBetweenTheNewerOneAndTheSystems) {
  // Builds a file with a single template named acme- plus the part. The description is the only
  // thing that differs between two files of one part, so it shows which was chosen.
  const auto one = [](const std::string& part, const std::string& description) {
    return templates("<Template brand=\"Acme\" part=\"" + part + "\" size=\"A4\" _description=\"" +
                     description +
                     "\"><Label-rectangle id=\"0\" width=\"60mm\" height=\"40mm\"><Layout "
                     "nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n");
  };
  TemplateFiles files;
  // acme-1 stands in both user folders and acme-2 in the older one and the system's, so each name
  // tests one step of the order.
  files.write("/home/ann/.config/libglabels/templates/new.template", one("1", "Newer folder"));
  files.write("/home/ann/.glabels/old.template", one("1", "Older folder"));
  files.write("/home/ann/.glabels/mine.template", one("2", "Older folder"));
  // Reading this would give a warning, since it is not XML, so the empty warnings below also show
  // that ~/.glabels is filtered by file name.
  files.write("/home/ann/.glabels/notes.txt", "not a template");
  files.write("/usr/share/libglabels-3.0/templates/acme-templates.xml", one("2", "System"));
  Environment environment;
  environment.home = "/home/ann";
  Strings warnings;
  const std::vector<LabelStock> stocks =
      readGlabelsTemplates(glabelsTemplateFolders(environment), files, warnings);
  EXPECT_EQ(warnings, Strings{});
  const struct {
    const char* name;
    const char* description;
  } wanted[] = {{"acme-1", "Newer folder"}, {"acme-2", "Older folder"}};
  for (const auto& want : wanted) {
    SCOPED_TRACE(want.name);
    const auto chosen = chooseStock(want.name, stocks);
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chosen->description, want.description);
  }
}

}  // namespace
}  // namespace vt::test
