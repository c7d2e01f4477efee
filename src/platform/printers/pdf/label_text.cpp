// SPDX-License-Identifier: MIT
// Label lines set with Pango. Pango is the text layout library of the GNOME desktop and of
// cairo's own users: fontconfig's fallback for each character, HarfBuzz's shaping (Arabic
// joining, Indic conjuncts), the bidirectional algorithm and a missing-glyph box for what no
// font has, all drawn through cairo into the PDF this module already makes.
#include "platform/printers/pdf/label_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/code_page.h"
#include "core/missing_characters.h"

namespace vt {

namespace {

// Lengths in the fonts' own design, which keeps them free of any rounding to a size.
constexpr double MeasureSize = 1000;

struct GObjectDeleter {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObject = std::unique_ptr<T, GObjectDeleter>;

struct DescriptionDeleter {
  void operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
  }
};
using Description = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

struct FaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FontFace = std::unique_ptr<cairo_font_face_t, FaceDeleter>;

// What a line shows: a control character as the PC's picture of it, a byte that is not
// UTF-8 as the replacement character, trailing blanks left off.
std::string shownText(std::string_view line) {
  std::string shown;
  shown.reserve(line.size());
  while (!line.empty()) {
    const Utf8Character next = decodeUtf8(line);
    char32_t c = next.valid ? next.character : U'\uFFFD';
    if (c < 0x20 || c == 0x7F) c = cp437ToUnicode(static_cast<uint8_t>(c));
    if (c < 0x80)
      shown += static_cast<char>(c);
    else
      appendUtf8(shown, c);
    line.remove_prefix(next.length);
  }
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

// Characters that no script shapes and that run left to right: Latin, Greek letters without
// marks, punctuation, symbols and the box drawing of code page 437. Marks, joiners and
// direction controls are not among them.
bool simpleCharacter(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return true;
  if (c >= 0xA0 && c < 0x300) return c != 0xAD;
  if (c >= 0x2010 && c < 0x2700)
    return !(c >= 0x2028 && c <= 0x202F) && !(c >= 0x2060 && c <= 0x206F);
  return false;
}
constexpr char32_t SimpleLimit = 0x2700;

}  // namespace

struct SetLine {
  std::string text;
  GObject<PangoLayout> layout;  // none for a line drawn straight from the default font
  double width = 0;             // in points
};

struct SetLabel {
  std::array<SetLine, MessageLineCount> lines;
  std::size_t count = 0;  // up to the last line that prints
  double size = 0;
  std::vector<char32_t> missing;  // drawn as the missing-glyph box
};

namespace {

// The simple lines of a label as one run of glyphs with their text, a glyph a character: one
// drawing operation a label where a line each would cost cairo's PDF surface its bookkeeping of
// every operation's extents, the most of a list's time.
struct GlyphRun {
  bool started = false;  // the face is set
  std::string text;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;

  void add(cairo_scaled_font_t* font, double x, double y, const std::string& line) {
    cairo_glyph_t* lineGlyphs = nullptr;
    int count = 0;
    cairo_text_cluster_t* lineClusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(font, x, y, line.data(), static_cast<int>(line.size()),
                                         &lineGlyphs, &count, &lineClusters, &clusterCount,
                                         &flags) == CAIRO_STATUS_SUCCESS) {
      text += line;
      glyphs.insert(glyphs.end(), lineGlyphs, lineGlyphs + count);
      clusters.insert(clusters.end(), lineClusters, lineClusters + clusterCount);
    }
    cairo_glyph_free(lineGlyphs);
    cairo_text_cluster_free(lineClusters);
  }
  void show(cairo_t* cr) {
    if (!glyphs.empty())
      cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                             static_cast<int>(glyphs.size()), clusters.data(),
                             static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
    text.clear();
    glyphs.clear();
    clusters.clear();
    started = false;
  }
};

class PangoTypesetter : public LabelTypesetter {
 public:
  bool open(const std::string& font) {
    map_.reset(pango_cairo_font_map_new());
    if (!map_) return false;
    context_.reset(pango_font_map_create_context(map_.get()));
    cairo_font_options_t* options = cairo_font_options_create();
    // Pages are scaled to any printer: outlines and advances as designed, never hinted.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_.get(), FALSE);

    description_.reset(
        pango_font_description_from_string(font.empty() ? DefaultFontName : font.c_str()));
    pango_font_description_set_absolute_size(description_.get(), MeasureSize * PANGO_SCALE);
    GObject<PangoFont> loaded(
        pango_font_map_load_font(map_.get(), context_.get(), description_.get()));
    if (!loaded) return false;
    Description found(pango_font_describe(loaded.get()));
    pango_font_description_unset_fields(found.get(), PANGO_FONT_MASK_SIZE);
    char* name = pango_font_description_to_string(found.get());
    used_ = name;
    g_free(name);
    const char* family = pango_font_description_get_family(found.get());
    const char* askedFamily = pango_font_description_get_family(description_.get());
    if (!family) return false;
    asked_ = askedFamily && g_ascii_strcasecmp(family, askedFamily) == 0;

    PangoFontMetrics* metrics =
        pango_context_get_metrics(context_.get(), description_.get(), nullptr);
    ascent_ = pango_font_metrics_get_ascent(metrics) / (MeasureSize * PANGO_SCALE);
    lineHeight_ =
        (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
        (MeasureSize * PANGO_SCALE);
    pango_font_metrics_unref(metrics);

    // The default font, where it is the font found, draws the lines of characters it has
    // that need no shaping straight from its glyphs.
    if (font.empty() && std::string_view(family) == DefaultFontName) {
      cairo_scaled_font_t* scaled =
          pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded.get()));
      if (scaled) {
        face_.reset(cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled)));
        PangoCoverage* coverage = pango_font_get_coverage(loaded.get(), nullptr);
        simple_.resize(SimpleLimit);
        for (char32_t c = 0; c < SimpleLimit; ++c)
          simple_[c] = simpleCharacter(c) &&
                       pango_coverage_get(coverage, static_cast<int>(c)) == PANGO_COVERAGE_EXACT;
        pango_coverage_unref(coverage);
      }
    }
    return true;
  }

  const std::string& used() const override { return used_; }
  bool isAsked() const override { return asked_; }

  TextMeasure measure(const LabelLines& lines) override {
    const std::shared_ptr<const SetLabel> label = set(lines, MeasureSize);
    double widest = 0;
    for (const SetLine& line : label->lines) widest = std::max(widest, line.width);
    return {widest / MeasureSize, lineHeight_};
  }

  std::shared_ptr<const SetLabel> set(const LabelLines& lines, double size) override {
    auto label = std::make_shared<SetLabel>();
    label->size = size;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      SetLine& line = label->lines[n];
      line.text = shownText(lines[n]);
      if (line.text.empty()) continue;
      label->count = n + 1;
      if (std::size_t characters = simpleLength(line.text); characters > 0) {
        line.width = static_cast<double>(characters) * FontAdvance * size;
        continue;
      }
      line.layout = layoutOf(line.text, size);
      PangoRectangle logical{};
      pango_layout_get_extents(line.layout.get(), nullptr, &logical);
      line.width = static_cast<double>(logical.width) / PANGO_SCALE;
      addUnknownGlyphs(line.layout.get(), label->missing);
    }
    return label;
  }

  void noteMissing(const SetLabel& label, MissingCharacters& missing) const override {
    for (char32_t character : label.missing) missing.note(character);
  }

  void draw(cairo_t* cr, const SetLabel& label, const TextArea& area) override {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, area.along, area.across);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double pitch = lineHeight_ * label.size;
    const double block = static_cast<double>(label.count) * pitch;
    const double top =
        area.valign == BlockAlign::Middle ? std::max(0.0, (area.across - block) / 2) : 0.0;
    GlyphRun run;
    for (std::size_t n = 0; n < label.count; ++n) {
      const SetLine& line = label.lines[n];
      if (line.text.empty()) continue;
      const double x =
          area.align == LineAlign::Center ? std::max(0.0, (area.along - line.width) / 2) : 0.0;
      const double baseline = top + static_cast<double>(n) * pitch + ascent_ * label.size;
      if (line.layout) {
        run.show(cr);
        cairo_move_to(cr, x, baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(line.layout.get(), 0));
        continue;
      }
      if (!run.started) {
        useFace(cr, label.size);
        run.started = true;
      }
      run.add(cairo_get_scaled_font(cr), x, baseline, line.text);
    }
    run.show(cr);
    cairo_restore(cr);
  }

  void drawCaption(cairo_t* cr, const std::string& text, double size) override {
    const GObject<PangoLayout> layout = layoutOf(shownText(text), size);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
  }

 private:
  // The characters of a line the default font draws straight from its glyphs, or 0 when it
  // takes Pango.
  std::size_t simpleLength(std::string_view text) const {
    if (!face_) return 0;
    std::size_t characters = 0;
    for (; !text.empty(); ++characters) {
      const Utf8Character next = decodeUtf8(text);
      if (next.character >= SimpleLimit || !simple_[next.character]) return 0;
      text.remove_prefix(next.length);
    }
    return characters;
  }

  GObject<PangoLayout> layoutOf(const std::string& text, double size) {
    GObject<PangoLayout> layout(pango_layout_new(context_.get()));
    pango_font_description_set_absolute_size(description_.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description_.get());
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
  }

  // Pango gives a character no font has the glyph of its code point with the unknown flag.
  static void addUnknownGlyphs(PangoLayout* layout, std::vector<char32_t>& missing) {
    if (pango_layout_get_unknown_glyphs_count(layout) == 0) return;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    for (GSList* run = line ? line->runs : nullptr; run; run = run->next) {
      const PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(run->data)->glyphs;
      for (int at = 0; at < glyphs->num_glyphs; ++at) {
        const PangoGlyph glyph = glyphs->glyphs[at].glyph;
        if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && glyph != PANGO_GLYPH_INVALID_INPUT)
          missing.push_back(static_cast<char32_t>(glyph & ~PANGO_GLYPH_UNKNOWN_FLAG));
      }
    }
  }

  void useFace(cairo_t* cr, double size) const {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, face_.get());
    cairo_set_font_size(cr, size);
  }

  GObject<PangoFontMap> map_;
  GObject<PangoContext> context_;
  Description description_;
  std::string used_;
  bool asked_ = false;
  double ascent_ = 0;
  double lineHeight_ = FontLineHeight;
  FontFace face_;
  std::vector<bool> simple_;  // by code point below SimpleLimit
};

}  // namespace

std::unique_ptr<LabelTypesetter> LabelTypesetter::open(const std::string& font) {
  auto typesetter = std::make_unique<PangoTypesetter>();
  if (!typesetter->open(font)) return nullptr;
  return typesetter;
}

}  // namespace vt
