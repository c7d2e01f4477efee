// SPDX-License-Identifier: MIT
// PDF label pages with cairo. The labels of a sheet are all alike, so a page of them is drawn
// once into a recording surface and placed whole on every page whose labels stand and look as
// that one's; cairo's PDF backend writes each recording surface once, as a form, so a thousand
// sheets cost little more than their page objects. No surface is painted twice on a page or in
// a form: cairo would list it in the resources once for every paint, a duplicated key that
// readers warn of (and some print filters drop the page for). A page of an address list,
// whose labels differ, has each label drawn where it goes.
#include "platform/printers/pdf/pdf_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "core/missing_characters.h"
#include "core/printer_port.h"
#include "platform/printers/pdf/label_text.h"

namespace vt {

namespace {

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

// What makes two labels look alike: the same lines in the same size, placed alike on the
// same area. The lines as set go with them, and are not compared.
struct LabelLook {
  LabelLines lines;
  double fontSize = 0;
  TextArea area;
  std::shared_ptr<const SetLabel> set;
  friend bool operator==(const LabelLook& a, const LabelLook& b) {
    return a.lines == b.lines && a.fontSize == b.fontSize && a.area.along == b.area.along &&
           a.area.across == b.area.across && a.area.align == b.area.align &&
           a.area.valign == b.area.valign;
  }
};

LabelLook lookOf(const PlacedLabel& label, const LabelLines& lines) {
  const bool turned = label.turned;
  return {lines,
          label.fontSize,
          {turned ? label.text.height : label.text.width,
           turned ? label.text.width : label.text.height, label.align, label.valign},
          nullptr};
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

void drawLabelAt(cairo_t* cr, const Placement& at, const LabelLook& look,
                 LabelTypesetter& typesetter) {
  cairo_save(cr);
  moveToLabel(cr, at);
  typesetter.draw(cr, *look.set, look.area);
  cairo_restore(cr);
}

// The test page's words on the font: small, and on one line however long the font's name.
constexpr double CaptionSize = 6;

class PdfDocument : public PageDocument {
 public:
  PdfDocument(std::unique_ptr<PageSurfaces> surfaces, PaperSize page, LabelTypesetter& typesetter,
              double outlineWidth)
      : surfaces_(std::move(surfaces)),
        page_(page),
        typesetter_(typesetter),
        outlineWidth_(outlineWidth) {}
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  Status beginPage() override {
    placements_.clear();
    looks_.clear();
    cr_ = surfaces_->beginPage();
    return result();
  }

  // The labels are placed when the page ends, once it is known whether they are alike; they
  // are set now, so that what they lack is known as they come. A label set as the one
  // before it is set once.
  Status drawLabel(const PlacedLabel& label, const LabelLines& lines,
                   MissingCharacters* missing) override {
    LabelLook look = lookOf(label, lines);
    if (!lastSet_ || lines != lastLines_ || label.fontSize != lastSize_) {
      lastSet_ = typesetter_.set(lines, label.fontSize);
      lastLines_ = lines;
      lastSize_ = label.fontSize;
    }
    look.set = lastSet_;
    if (missing) typesetter_.noteMissing(*lastSet_, *missing);
    looks_.push_back(std::move(look));
    placements_.push_back({label.text, label.turned});
    return result();
  }

  Status drawCaption(const Box& area, const std::string& text) override {
    cairo_t* cr = cr_;
    cairo_save(cr);
    cairo_translate(cr, area.x, area.y);
    typesetter_.drawCaption(cr, text, std::min(CaptionSize, area.height));
    cairo_restore(cr);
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
      drawLabelAt(cr_, placements_[at], looks_[at], typesetter_);
  }

  // The labels of this page as one form, each drawn where it goes; the previous page's when
  // its labels stood and looked alike.
  cairo_surface_t* sheetForm() {
    if (sheetForm_ && looks_.front() == sheetLook_ && placements_ == sheetPlacements_)
      return sheetForm_.get();
    const cairo_rectangle_t area{0, 0, page_.width, page_.height};
    sheetForm_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &area));
    Context cr(cairo_create(sheetForm_.get()));
    for (const Placement& at : placements_) drawLabelAt(cr.get(), at, looks_.front(), typesetter_);
    sheetLook_ = looks_.front();
    sheetPlacements_ = placements_;
    return sheetForm_.get();
  }

  Status result() { return surfaces_->result(); }

  std::unique_ptr<PageSurfaces> surfaces_;
  PaperSize page_;
  LabelTypesetter& typesetter_;
  double outlineWidth_;
  std::shared_ptr<const SetLabel> lastSet_;
  LabelLines lastLines_;
  double lastSize_ = 0;
  cairo_t* cr_ = nullptr;         // the page's, which the surfaces own
  std::vector<LabelLook> looks_;  // of this page's labels, as placed
  std::vector<Placement> placements_;
  Surface sheetForm_;
  LabelLook sheetLook_;
  std::vector<Placement> sheetPlacements_;
};

// The typesetter of each font asked for, found once and kept for the program's life: every
// print command of the full screen uses the same.
LabelTypesetter* typesetterFor(const std::string& font) {
  static auto* const typesetters = new std::map<std::string, std::unique_ptr<LabelTypesetter>>;
  auto found = typesetters->find(font);
  if (found == typesetters->end())
    found = typesetters->emplace(font, LabelTypesetter::open(font)).first;
  return found->second.get();
}

// The default font is one fontconfig must have itself: the sizes are measured in its
// metrics, and it has every code page 437 glyph.
LabelTypesetter* defaultTypesetter() {
  LabelTypesetter* typesetter = typesetterFor("");
  if (!typesetter || !typesetter->used().starts_with(DefaultFontName)) return nullptr;
  return typesetter;
}

// The font a style names, or the default for none.
LabelTypesetter* typesetterOf(const std::string& font) {
  return font.empty() ? defaultTypesetter() : typesetterFor(font);
}

class PdfRenderer : public TypesetRenderer {
 public:
  std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page,
                                              const TextStyle& style) override {
    return makePageDocument(documentSurfaces(PageFormat::Pdf, output, page), page, style);
  }
};

}  // namespace

TextMeasure TypesetRenderer::measure(const std::string& font, const LabelLines& lines) {
  LabelTypesetter* typesetter = typesetterOf(font);
  return typesetter ? typesetter->measure(lines) : monospacedMeasure(lines);
}

FontFound TypesetRenderer::findFont(const std::string& font) {
  LabelTypesetter* typesetter = typesetterOf(font);
  if (!typesetter) return {{}, false};
  return {typesetter->used(), typesetter->isAsked()};
}

std::unique_ptr<PageDocument> makePageDocument(std::unique_ptr<PageSurfaces> surfaces,
                                               PaperSize page, const TextStyle& style,
                                               double outlineWidth) {
  LabelTypesetter* typesetter = typesetterOf(style.font);
  if (!typesetter || !surfaces) return nullptr;
  return std::make_unique<PdfDocument>(std::move(surfaces), page, *typesetter,
                                       outlineWidth > 0 ? outlineWidth : OutlineWidth);
}

std::unique_ptr<PageRenderer> makePdfRenderer() {
  return std::make_unique<PdfRenderer>();
}

std::string pdfRendererProblem() {
  if (defaultTypesetter()) return {};
  return "the font " + std::string(DefaultFontName) + " is not installed (fonts-dejavu-core)";
}

}  // namespace vt
