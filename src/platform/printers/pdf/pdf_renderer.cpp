// SPDX-License-Identifier: MIT
// PDF label pages with cairo. The labels of a sheet are all alike, so a page of them is drawn
// once into a recording surface and placed whole on every page whose labels stand and look as
// that one's; cairo's PDF backend writes each recording surface once, as a form, so a thousand
// sheets cost little more than their page objects. No surface is painted twice on a page or in
// a form: cairo would list it in the resources once for every paint, a duplicated key that
// readers warn of (and some print filters drop the page for). A page of an address list,
// whose labels differ, has each label drawn where it goes.
#include "platform/printers/pdf/pdf_renderer.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_page.h"
#include "core/printer_port.h"

namespace vt {

namespace {

constexpr char FontFamily[] = "DejaVu Sans Mono";
// Thin enough to show where the sheet's own label edges fall beside it.
constexpr double OutlineWidth = 0.3;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// DejaVu Sans Mono as fontconfig finds it; no other font, since the layout is measured in
// its metrics and it has every code page 437 glyph.
cairo_font_face_t* findLabelFont() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FontFamily));
  if (!pattern) return nullptr;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult found = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &found);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  FcChar8* family = nullptr;
  const bool wanted = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                      std::string_view(reinterpret_cast<const char*>(family)) == FontFamily;
  cairo_font_face_t* face = wanted ? cairo_ft_font_face_create_for_pattern(match) : nullptr;
  FcPatternDestroy(match);
  return face;
}

// Found once and kept for the program's life: every print command uses it.
cairo_font_face_t* labelFont() {
  static cairo_font_face_t* const face = findLabelFont();
  return face;
}

void roundedRectangle(cairo_t* cr, const Box& box, double radius) {
  radius = std::min({radius, box.width / 2, box.height / 2});
  if (radius <= 0) {
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    return;
  }
  constexpr double Quarter = std::numbers::pi / 2;
  const double left = box.x + radius, right = box.x + box.width - radius;
  const double top = box.y + radius, bottom = box.y + box.height - radius;
  cairo_new_sub_path(cr);
  cairo_arc(cr, right, top, radius, -Quarter, 0);
  cairo_arc(cr, right, bottom, radius, 0, Quarter);
  cairo_arc(cr, left, bottom, radius, Quarter, 2 * Quarter);
  cairo_arc(cr, left, top, radius, 2 * Quarter, 3 * Quarter);
  cairo_close_path(cr);
}

// What makes two labels look alike: the same lines in the same size on the same area.
struct LabelLook {
  LabelLines lines;
  double fontSize = 0;
  double along = 0;   // the printable area along the lines
  double across = 0;  // and across them
  friend bool operator==(const LabelLook&, const LabelLook&) = default;
};

LabelLook lookOf(const PlacedLabel& label, const LabelLines& lines) {
  const bool turned = label.turned;
  return {lines, label.fontSize, turned ? label.text.height : label.text.width,
          turned ? label.text.width : label.text.height};
}

// The label's lines, left-aligned from the top of its printable area, which clips them.
void drawLabelText(cairo_t* cr, const LabelLook& look, cairo_font_face_t* font) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, look.along, look.across);
  cairo_clip(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_font_face(cr, font);
  cairo_set_font_size(cr, look.fontSize);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_font_extents_t extents{};
  cairo_font_extents(cr, &extents);
  for (std::size_t n = 0; n < look.lines.size(); ++n) {
    const std::string& line = look.lines[n];
    const std::size_t inked = line.find_last_not_of(' ');
    if (inked == std::string::npos) continue;
    const double baseline =
        (static_cast<double>(n) * FontLineHeight) * look.fontSize + extents.ascent;
    cairo_move_to(cr, 0, baseline);
    cairo_show_text(cr, cp437ToUtf8(std::string_view(line).substr(0, inked + 1)).c_str());
  }
  cairo_restore(cr);
}

// Where a label's lines go on a page.
struct Placement {
  Box text;
  bool turned = false;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Moves the origin to a label's printable area, its lines running along x.
void moveToLabel(cairo_t* cr, const Placement& at) {
  if (at.turned) {
    // A quarter turn clockwise: the first line along the area's right edge, reading down.
    cairo_translate(cr, at.text.x + at.text.width, at.text.y);
    cairo_rotate(cr, std::numbers::pi / 2);
  } else {
    cairo_translate(cr, at.text.x, at.text.y);
  }
}

void drawLabelAt(cairo_t* cr, const Placement& at, const LabelLook& look, cairo_font_face_t* font) {
  cairo_save(cr);
  moveToLabel(cr, at);
  drawLabelText(cr, look, font);
  cairo_restore(cr);
}

class PdfDocument : public PageDocument {
 public:
  PdfDocument(std::unique_ptr<PageSurfaces> surfaces, PaperSize page, cairo_font_face_t* font,
              double outlineWidth)
      : surfaces_(std::move(surfaces)), page_(page), font_(font), outlineWidth_(outlineWidth) {}
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  Status beginPage() override {
    placements_.clear();
    looks_.clear();
    cr_ = surfaces_->beginPage();
    return result();
  }

  // The labels are placed when the page ends, once it is known whether they are alike.
  Status drawLabel(const PlacedLabel& label, const LabelLines& lines) override {
    looks_.push_back(lookOf(label, lines));
    placements_.push_back({label.text, label.turned});
    return result();
  }

  Status drawOutline(const PlacedLabel& label) override {
    cairo_t* cr = cr_;
    cairo_new_path(cr);
    roundedRectangle(cr, label.edge, label.cornerRadius);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, outlineWidth_);
    cairo_stroke(cr);
    return result();
  }

  Status endPage() override {
    if (labelsAlike()) {
      placeSheet();
    } else {
      drawEachLabel();
    }
    if (Status drawn = result(); !drawn.ok()) return drawn;
    return surfaces_->endPage();
  }

  Status finish() override { return surfaces_->finish(); }

 private:
  bool labelsAlike() const {
    return std::all_of(looks_.begin(), looks_.end(),
                       [this](const LabelLook& look) { return look == looks_.front(); });
  }

  // A page of one label: the sheet's form, painted once.
  void placeSheet() {
    if (looks_.empty()) return;
    cairo_set_source_surface(cr_, sheetForm(), 0, 0);
    cairo_paint(cr_);
  }

  // A page of a list's labels, which differ: each drawn where it goes. A form for each would
  // cost cairo's PDF backend memory for every one until the document ends.
  void drawEachLabel() {
    for (std::size_t at = 0; at < placements_.size(); ++at)
      drawLabelAt(cr_, placements_[at], looks_[at], font_);
  }

  // The labels of this page as one form, each drawn where it goes; the previous page's when
  // its labels stood and looked alike.
  cairo_surface_t* sheetForm() {
    if (sheetForm_ && looks_.front() == sheetLook_ && placements_ == sheetPlacements_)
      return sheetForm_.get();
    const cairo_rectangle_t area{0, 0, page_.width, page_.height};
    sheetForm_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &area));
    Context cr(cairo_create(sheetForm_.get()));
    for (const Placement& at : placements_) drawLabelAt(cr.get(), at, looks_.front(), font_);
    sheetLook_ = looks_.front();
    sheetPlacements_ = placements_;
    return sheetForm_.get();
  }

  Status result() { return surfaces_->result(); }

  std::unique_ptr<PageSurfaces> surfaces_;
  PaperSize page_;
  cairo_font_face_t* font_;
  double outlineWidth_;
  cairo_t* cr_ = nullptr;         // the page's, which the surfaces own
  std::vector<LabelLook> looks_;  // of this page's labels, as placed
  std::vector<Placement> placements_;
  Surface sheetForm_;
  LabelLook sheetLook_;
  std::vector<Placement> sheetPlacements_;
};

class PdfRenderer : public PageRenderer {
 public:
  std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page) override {
    return makePageDocument(documentSurfaces(PageFormat::Pdf, output, page), page);
  }
};

}  // namespace

std::unique_ptr<PageDocument> makePageDocument(std::unique_ptr<PageSurfaces> surfaces,
                                               PaperSize page, double outlineWidth) {
  cairo_font_face_t* font = labelFont();
  if (!font || !surfaces) return nullptr;
  return std::make_unique<PdfDocument>(std::move(surfaces), page, font,
                                       outlineWidth > 0 ? outlineWidth : OutlineWidth);
}

std::unique_ptr<PageRenderer> makePdfRenderer() {
  return std::make_unique<PdfRenderer>();
}

std::string pdfRendererProblem() {
  if (labelFont()) return {};
  return "the font " + std::string(FontFamily) + " is not installed (fonts-dejavu-core)";
}

}  // namespace vt
