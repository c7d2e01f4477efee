// SPDX-License-Identifier: MIT
// --output by its extension (PDF, PostScript, SVG, PNG, a PDF on standard output) and
// --preview in the terminal, run as a user runs them and read back with other programs'
// readers: cairo's PNG reader, rsvg-convert, ps2pdf, qpdf and poppler's tools, tmux.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/file_contents.h"
#include "support/pdf_reading.h"

namespace vt::e2e {

namespace pdf = vt::test::pdf;
using vt::test::contents;
using vt::test::writeFile;

namespace {

// Avery 5160 as its maker gives it, in inches: 3 by 10 labels of 2-5/8 by 1 at a pitch of
// 2-3/4 by 1, the first one 3/16 from the left and 1/2 from the top of a Letter sheet.
constexpr double Dpi = 300;
constexpr double OriginX = 0.1875, OriginY = 0.5, PitchX = 2.75, PitchY = 1, LabelWidth = 2.625,
                 LabelHeight = 1;

struct Ran {
  int exitCode = -1;
  std::string errors;
};

struct PageKinds : ::testing::Test {
  PageKinds() {
    char pattern[] = "/tmp/vellotagger-e2e-kinds.XXXXXX";
    dir = ::mkdtemp(pattern);
    std::string list = "Name,Street,City\n";
    for (int n = 1; n <= 35; ++n)
      list += "Person " + std::to_string(n) + "," + std::to_string(n) + " Long Street,Town\n";
    writeFile(dir + "/list.csv", list);
  }
  ~PageKinds() override { pdf::commandOutput("rm -rf " + pdf::quoted(dir)); }

  // The program in the directory without a terminal, standard output to `out` (after the
  // command that `arguments` may pipe it into).
  Ran run(const std::string& arguments, const std::string& out = "/dev/null") const {
    const std::string command = "cd " + pdf::quoted(dir) +
                                " && env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "
                                "VELLOTAGGER_LPT1=/dev/null " +
                                pdf::quoted(VELLOTAGGER_BINARY) + " </dev/null " + arguments +
                                " >" + out + " 2>stderr";
    const int status = std::system(("sh -c " + pdf::quoted(command)).c_str());
    return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(dir + "/stderr")};
  }
  bool exists(const std::string& name) const {
    return ::access((dir + "/" + name).c_str(), F_OK) == 0;
  }

  std::string dir;
};

// A PNG read back with cairo: its grey at a pixel, 0 black to 255 white.
class Picture {
 public:
  explicit Picture(const std::string& path)
      : image_(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy) {}
  bool good() const { return cairo_surface_status(image_.get()) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(image_.get()); }
  int height() const { return cairo_image_surface_get_height(image_.get()); }
  int grey(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(image_.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image_.get());
    const unsigned char* pixel = row + 4 * x;
    return (pixel[0] + pixel[1] + pixel[2]) / 3;
  }
  // The darkest pixel from `from` to `to` along a row (or a column); its place.
  int darkestAcross(int y, int from, int to) const {
    int best = from;
    for (int x = from; x <= to; ++x)
      if (grey(x, y) < grey(best, y)) best = x;
    return best;
  }
  int darkestDown(int x, int from, int to) const {
    int best = from;
    for (int y = from; y <= to; ++y)
      if (grey(x, y) < grey(x, best)) best = y;
    return best;
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image_;
};

int pixels(double inches) {
  return static_cast<int>(std::lround(inches * Dpi));
}

}  // namespace

// The test label's sheet at 300 dpi: each label's outline stands where the stock puts its
// edges, within a pixel, on a white Letter page of 2550 by 3300 pixels.
TEST_F(PageKinds, APngPageHasTheOutlinesWhereTheStockPutsThem) {
  const Ran result = run("--test --stock avery-5160 --output Sheet.PNG");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_FALSE(exists("Sheet.PNG"));
  const Picture page(dir + "/Sheet-1.PNG");
  ASSERT_TRUE(page.good());
  EXPECT_EQ(page.width(), 2550);
  EXPECT_EQ(page.height(), 3300);
  EXPECT_EQ(page.grey(5, 5), 255);
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 3; ++column) {
      SCOPED_TRACE("label at column " + std::to_string(column) + ", row " + std::to_string(row));
      const double left = OriginX + column * PitchX, top = OriginY + row * PitchY;
      const int middleY = pixels(top + LabelHeight / 2), middleX = pixels(left + LabelWidth / 2);
      for (const auto& [found, want] :
           {std::pair{page.darkestAcross(middleY, pixels(left) - 6, pixels(left) + 6),
                      pixels(left)},
            {page.darkestAcross(middleY, pixels(left + LabelWidth) - 6,
                                pixels(left + LabelWidth) + 6),
             pixels(left + LabelWidth)},
            {page.darkestDown(middleX, pixels(top) - 6, pixels(top) + 6), pixels(top)},
            {page.darkestDown(middleX, pixels(top + LabelHeight) - 6,
                              pixels(top + LabelHeight) + 6),
             pixels(top + LabelHeight)}}) {
        EXPECT_NEAR(found, want, 1);
      }
      EXPECT_LT(page.grey(page.darkestAcross(middleY, pixels(left) - 6, pixels(left) + 6), middleY),
                128);
    }
  // The test label's text is inked inside the first label, well clear of its outline.
  int inked = 0;
  for (int y = pixels(OriginY) + 20; y < pixels(OriginY + LabelHeight) - 20; ++y)
    for (int x = pixels(OriginX) + 20; x < pixels(OriginX + LabelWidth) - 20; ++x)
      inked += page.grey(x, y) < 128;
  EXPECT_GT(inked, 500);
}

// --dpi sets the PNG's size; SVG's pages are the same drawing, as rsvg-convert shows them.
TEST_F(PageKinds, SvgAndPngPagesAreOneFileEachAndTheSamePicture) {
  ASSERT_EQ(
      run("--list list.csv --stock avery-5160 --columns 3 --output labels.png --dpi 72").exitCode,
      0);
  const Picture small(dir + "/labels-1.png");
  ASSERT_TRUE(small.good());
  EXPECT_EQ(small.width(), 612);
  EXPECT_EQ(small.height(), 792);
  ASSERT_EQ(run("--list list.csv --stock avery-5160 --columns 3 --output labels.png").exitCode, 0);
  ASSERT_EQ(run("--list list.csv --stock avery-5160 --columns 3 --output labels.svg").exitCode, 0);
  for (const char* name : {"labels-1.png", "labels-2.png", "labels-1.svg", "labels-2.svg"})
    EXPECT_TRUE(exists(name)) << name;
  for (const char* name : {"labels.png", "labels-3.png", "labels.svg", "labels-3.svg"})
    EXPECT_FALSE(exists(name)) << name;
  for (const char* page : {"1", "2"}) {
    SCOPED_TRACE(std::string("page ") + page);
    const std::string svg = dir + "/labels-" + page + ".svg";
    const std::string drawn = dir + "/drawn-" + page + ".png";
    ASSERT_EQ(std::system(("rsvg-convert -d 300 -p 300 -b white -o " + pdf::quoted(drawn) + " " +
                           pdf::quoted(svg))
                              .c_str()),
              0);
    const Picture ours(dir + "/labels-" + page + ".png"), theirs(drawn);
    ASSERT_TRUE(theirs.good());
    ASSERT_EQ(theirs.width(), ours.width());
    ASSERT_EQ(theirs.height(), ours.height());
    // The ink of each label's place, theirs against ours: antialiasing may tip the glyphs'
    // edge pixels either way, but a label drawn elsewhere, or not at all, shows.
    long total = 0;
    for (int row = 0; row < 10; ++row)
      for (int column = 0; column < 3; ++column) {
        long inked = 0, theirInk = 0;
        for (int y = pixels(OriginY + row * PitchY); y < pixels(OriginY + (row + 1) * PitchY); ++y)
          for (int x = pixels(OriginX + column * PitchX);
               x < pixels(OriginX + column * PitchX + LabelWidth); ++x) {
            inked += ours.grey(x, y) < 128;
            theirInk += theirs.grey(x, y) < 128;
          }
        total += inked;
        EXPECT_NEAR(static_cast<double>(theirInk), static_cast<double>(inked),
                    static_cast<double>(inked) * 0.25 + 10)
            << "column " << column << ", row " << row;
      }
    EXPECT_GT(total, 1000);
  }
}

// PostScript holds all the pages in one file; a PDF on standard output is whole, and goes
// through a pipe as well as into a file.
TEST_F(PageKinds, PostScriptAndAPdfOnStandardOutputHoldEveryPageAndItsText) {
  ASSERT_EQ(run("--list list.csv --stock avery-5160 --columns 3 --output labels.ps").exitCode, 0);
  ASSERT_EQ(std::system(("cd " + pdf::quoted(dir) + " && ps2pdf labels.ps from-ps.pdf").c_str()),
            0);
  ASSERT_EQ(run("--list list.csv --stock avery-5160 --columns 3 --output -", "stdout.pdf").exitCode,
            0);
  ASSERT_EQ(
      run("--list list.csv --stock avery-5160 --columns 3 --output - | cat", "piped.pdf").exitCode,
      0);
  for (const char* name : {"from-ps.pdf", "stdout.pdf", "piped.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = dir + "/" + name;
    EXPECT_EQ(pdf::info(path).pages, 2);
    const std::string text = pdf::commandOutput("pdftotext " + pdf::quoted(path) + " -");
    for (const char* words : {"Person 1", "1 Long Street", "Person 30", "Person 35"})
      EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  }
  for (const char* name : {"stdout.pdf", "piped.pdf"}) {
    const std::string check =
        pdf::commandOutput("qpdf --check " + pdf::quoted(dir + "/" + name) + " 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
  }
  EXPECT_EQ(contents(dir + "/stderr"), "");
}

// ---- the preview ----

// The program in a terminal of 80 by 30 cells that gives no pixel sizes, through script(1),
// so that every byte it writes is kept.
std::string terminalBytes(const std::string& arguments, const std::string& dir) {
  const std::string inner =
      "stty cols 80 rows 30; env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "
      "TERM=xterm VELLOTAGGER_LPT1=/dev/null " +
      pdf::quoted(VELLOTAGGER_BINARY) + " " + arguments;
  return pdf::commandOutput("cd " + pdf::quoted(dir) + " && script -qfec " + pdf::quoted(inner) +
                            " /dev/null");
}

// Letter in 80 by 30 cells of 10 by 20 pixels: 27 rows (a row kept for the line below, one
// that may wrap, and the prompt) and 42 columns, 420 by 540 pixels.
TEST_F(PageKinds, SixelAndKittyPicturesAreFramedAndSizedForTheWindow) {
  const std::string sixel =
      terminalBytes("--list list.csv --stock avery-5160 --columns 3 --preview=sixel", dir);
  const std::size_t begin = sixel.find("\x1bP");
  ASSERT_NE(begin, std::string::npos) << sixel.substr(0, 200);
  const std::size_t data = sixel.find('q', begin);
  ASSERT_NE(data, std::string::npos);
  EXPECT_EQ(sixel.substr(data + 1, 12), "\"1;1;420;540");
  const std::size_t end = sixel.find("\x1b\\", data);
  ASSERT_NE(end, std::string::npos);
  EXPECT_NE(sixel.find("page 1 of 2, 35 labels, avery-5160 on Letter, to LPT1: /dev/null", end),
            std::string::npos)
      << sixel.substr(end);
  EXPECT_NE(sixel.find("shown as sixel"), std::string::npos);

  const std::string kitty = terminalBytes("--test --stock avery-5160 --preview=kitty", dir);
  const std::size_t header = kitty.find("\x1b_Ga=T,f=32,s=420,v=540,");
  ASSERT_NE(header, std::string::npos) << kitty.substr(0, 200);
  std::vector<std::string> more;  // each chunk's m=
  for (std::size_t at = kitty.find("\x1b_G", header); at != std::string::npos;
       at = kitty.find("\x1b_G", at + 1)) {
    const std::size_t close = kitty.find("\x1b\\", at);
    ASSERT_NE(close, std::string::npos);
    const std::string chunk = kitty.substr(at, close - at);
    const std::size_t m = chunk.find("m=");
    ASSERT_NE(m, std::string::npos) << chunk.substr(0, 60);
    more.push_back(chunk.substr(m + 2, 1));
  }
  ASSERT_GT(more.size(), 2u);
  EXPECT_EQ(more.back(), "0");
  more.pop_back();
  for (const std::string& flag : more) EXPECT_EQ(flag, "1");
  EXPECT_NE(kitty.find("page 1 of 1, 1 label, avery-5160 on Letter"), std::string::npos);
}

// A page past the last is named with how many there are; nothing is drawn.
TEST_F(PageKinds, APreviewOfAPagePastTheLastSaysHowManyThereAre) {
  const std::string bytes = terminalBytes(
      "--list list.csv --stock avery-5160 --columns 3 --preview --page 3; echo "
      "\"[exit $?]\"",
      dir);
  EXPECT_NE(bytes.find("vellotagger: --page 3: the job has 2 pages"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("[exit 2]"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("page 3 of"), std::string::npos);
}

// Pages and a preview warn of what the pages lack, the preview as printing would: a font that
// is not installed, and a character that no font has, with its record.
TEST_F(PageKinds, PagesAndAPreviewWarnOfAReplacedFontAndAMissingCharacter) {
  // A private use character, which no installed font has.
  writeFile(dir + "/odd.csv", "Name,Street,City\nAnna,1 Main Street,Town\nBob \U0010FFFD,2,Town\n");
  const std::string job = "--list odd.csv --stock avery-5160 --font 'No Such Font Here'";
  const Ran pdf = run(job + " --output odd.pdf");
  EXPECT_EQ(pdf.exitCode, 0) << pdf.errors;
  const std::string preview = terminalBytes(job + " --preview=symbols", dir);
  EXPECT_NE(preview.find("page 1 of 1, 2 labels"), std::string::npos) << preview;
  for (const std::string& said : {pdf.errors, preview}) {
    EXPECT_NE(said.find("vellotagger: the font 'No Such Font Here' is not installed; the pages "
                        "use "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("vellotagger: odd.csv: 1 character that no installed font has drawn as "
                        "a box: U+10FFFD"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(", in the record on line 3"), std::string::npos) << said;
  }
}

// The test label's sheet in block symbols, as tmux shows it, against the stored picture. Run
// with VELLOTAGGER_REGENERATE=1 to write the picture anew from the screen (and look at it).
TEST_F(PageKinds, ASheetInSymbolsLooksAsItsStoredPicture) {
  const std::string stored =
      std::string(VELLOTAGGER_SOURCE_DIR) + "/tests/fixtures/preview/avery-5160-page-2.txt";
  writeFile(dir + "/sheet.txt", "ACME Ltd\r\n12 Main Street\r\nSpringfield\r\n\r\n\r\n");
  TmuxSession session(80, 30, {"VELLOTAGGER_LPT1=/dev/null"});
  session.typeCommand(
      "clear; cd " + shellQuote(dir) + " && " +
      session.programCommand("--print sheet.txt --columns 3 --rows 15 --stock avery-5160 "
                             "--start-label 4 --preview=symbols --page 2"));
  ASSERT_TRUE(session.waitFor("page 2 of 2"));
  const std::vector<std::string> screen = session.joinedScreen();
  std::string picture;
  for (const std::string& row : screen) {
    if (row.starts_with("page ")) {
      EXPECT_EQ(row,
                "page 2 of 2, 45 labels, avery-5160 on Letter, to LPT1: /dev/null; shown as "
                "symbols");
      break;
    }
    std::string trimmed = row.substr(0, row.find_last_not_of(' ') + 1);
    picture += trimmed + "\n";
  }
  if (std::getenv("VELLOTAGGER_REGENERATE")) {
    writeFile(stored, picture);
    GTEST_SKIP() << "wrote " << stored;
  }
  EXPECT_EQ(picture, contents(stored)) << session.screenDump();
}

}  // namespace vt::e2e
