// SPDX-License-Identifier: MIT
#include "platform/printers/pdf/page_surfaces.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/printer_port.h"
#include "core/result_codes.h"
#include "core/version.h"
#include "platform/printers/printer_io.h"

namespace vt {

namespace {

using OwnedSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using OwnedContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// A unique_ptr whose deleter is a function pointer cannot be default-constructed, so empty holders
// are made with the deleter in place, and a later reset() needs only the new pointer.
OwnedSurface noSurface() {
  return {nullptr, &cairo_surface_destroy};
}
OwnedContext noContext() {
  return {nullptr, &cairo_destroy};
}

// Whether cairo drew everything asked of it on the context and its surface.
Status drawn(cairo_t* cr, cairo_surface_t* surface) {
  // An error stays on a cairo context or surface once it is set, so one look after a run of
  // drawing calls covers them all.
  const bool good = cr && surface && cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
                    cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  return good ? Status() : Status(Result::GeneralFailure);
}

// cairo's bytes, gathered into blocks for the target; after a failed write, or once stopped,
// cairo is told the write failed and nothing more reaches the target.
class SurfaceStream {
 public:
  explicit SurfaceStream(PrinterTarget& target) : target_(target) {}

  static cairo_status_t take(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<SurfaceStream*>(closure);
    // The first failure is remembered, so each later piece is refused without trying the target
    // again.
    if (stream->stopped_ || stream->written_ != Result::Ok) return CAIRO_STATUS_WRITE_ERROR;
    stream->written_ =
        stream->blocks_.add(std::string_view(reinterpret_cast<const char*>(data), length));
    return stream->written_ == Result::Ok ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  }
  Status result() const { return written_ == Result::Ok ? Status() : writeFailure_; }
  Status flush() {
    // A block that fails in this flush passes through keep() as well, so writeFailure_ already
    // holds the target's words when it is returned.
    if (written_ == Result::Ok && blocks_.flush() != Result::Ok) return writeFailure_;
    return result();
  }
  void stop() { stopped_ = true; }

 private:
  // BlockBuffer deals in plain codes while the target answers with a Status, so the words are set
  // aside here and only the code travels back through the buffer.
  int keep(Status written) {
    if (!written.ok()) writeFailure_ = written;
    return written.code;
  }

  PrinterTarget& target_;
  // cairo writes in small pieces; the target gets blocks.
  BlockBuffer blocks_{[this](std::string_view block) { return keep(target_.write(block)); }};
  int written_ = Result::Ok;
  Status writeFailure_;  // the target's, with its words
  bool stopped_ = false;
};

class DocumentSurfaces : public PageSurfaces {
 public:
  DocumentSurfaces(PageFormat format, PrinterTarget& target, PaperSize page) : stream_(target) {
    const std::string creator = "Vellotagger " + std::string(ProgramVersion);
    if (format == PageFormat::PostScript) {
      surface_.reset(cairo_ps_surface_create_for_stream(&SurfaceStream::take, &stream_, page.width,
                                                        page.height));
      // Given before anything is drawn, so that the comment lands in the document's header.
      cairo_ps_surface_dsc_comment(surface_.get(), ("%%Creator: " + creator).c_str());
    } else {
      surface_.reset(cairo_pdf_surface_create_for_stream(&SurfaceStream::take, &stream_, page.width,
                                                         page.height));
      cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, creator.c_str());
    }
    // No check is needed here: when cairo cannot make a surface it returns one in an error state,
    // the context made from it is in error too, and result() reports that.
    cr_.reset(cairo_create(surface_.get()));
  }
  ~DocumentSurfaces() override {
    // An unfinished surface finishes as it goes; nothing of it may reach the target now.
    stream_.stop();
    // The context holds its own reference to the surface, which is destroyed only when both are
    // gone. Both go here, while the stream they write to still exists.
    cr_.reset();
    surface_.reset();
  }
  // cairo holds the address of stream_, so a copy would share a surface that writes into the first
  // object.
  DocumentSurfaces(const DocumentSurfaces&) = delete;
  DocumentSurfaces& operator=(const DocumentSurfaces&) = delete;

  // The same context serves each page, and cairo_show_page() does not reset its state: a transform
  // or clip left by one page would still hold on the next.
  cairo_t* beginPage() override { return cr_.get(); }
  Status endPage() override {
    cairo_show_page(cr_.get());
    return result();
  }
  Status finish() override {
    // Finishing makes cairo write the end of the document through take(), so the blocks can be
    // flushed only afterwards; the other way round the tail would stay in the buffer.
    cairo_surface_finish(surface_.get());
    Status status = result();
    if (status.ok()) status = stream_.flush();
    stream_.stop();
    return status;
  }
  Status result() override {
    // Asked first because cairo knows only that a write failed, while the stream has the target's
    // own reason.
    if (Status written = stream_.result(); !written.ok()) return written;
    return drawn(cr_.get(), surface_.get());
  }

 private:
  // Declared before the surface so that it is destroyed after it: cairo may write to the stream
  // until the surface is gone.
  SurfaceStream stream_;
  OwnedSurface surface_ = noSurface();
  OwnedContext cr_ = noContext();
};

// A surface for each page, made when the page begins and handed on when it ends.
class EachPageSurfaces : public PageSurfaces {
 public:
  using Make = std::function<cairo_surface_t*()>;
  using Done = std::function<Status(int64_t page, cairo_surface_t* surface)>;
  EachPageSurfaces(PixelScale scale, Make make, Done done)
      : scale_(scale), make_(std::move(make)), done_(std::move(done)) {}

  cairo_t* beginPage() override {
    ++page_;
    surface_.reset(make_());
    cr_.reset(cairo_create(surface_.get()));
    // Lets callers draw in points whatever the pixels: at a scale of 2, the point (36, 72) falls
    // on pixel (72, 144).
    cairo_scale(cr_.get(), scale_.across, scale_.down);
    return cr_.get();
  }
  Status endPage() override {
    // A page that failed to draw is not handed on, nor is a page that follows a failed hand-over,
    // since result() keeps answering with that failure.
    if (Status status = result(); !status.ok()) return status;
    cr_.reset();
    // Completes any pending drawing, so that the taker can read the surface's contents directly.
    cairo_surface_flush(surface_.get());
    result_ = done_(page_, surface_.get());
    surface_.reset();
    return result_;
  }
  Status finish() override { return result_; }
  Status result() override {
    // Between pages there is no context, and the outcome of the last hand-over is the answer.
    if (!result_.ok() || !cr_) return result_;
    return drawn(cr_.get(), surface_.get());
  }

 private:
  PixelScale scale_;
  Make make_;
  Done done_;
  int64_t page_ = 0;
  OwnedSurface surface_ = noSurface();
  OwnedContext cr_ = noContext();
  Status result_;
};

// Shared by SVG and PNG, whose bytes gather in memory until the page is whole; a failure to store
// them shows later, in the PageWriter.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::unique_ptr<PageSurfaces> documentSurfaces(PageFormat format, PrinterTarget& target,
                                               PaperSize page) {
  return std::make_unique<DocumentSurfaces>(format, target, page);
}

std::unique_ptr<PageSurfaces> svgSurfaces(PaperSize page, PageWriter write) {
  // Shared by both lambdas: the first has cairo fill the string, the second reads it.
  // EachPageSurfaces declares its surface after them, so an unfinished surface that writes while
  // being destroyed still finds the string.
  auto bytes = std::make_shared<std::string>();
  return std::make_unique<EachPageSurfaces>(
      PixelScale{},
      [bytes, page] {
        bytes->clear();
        cairo_surface_t* surface =
            cairo_svg_surface_create_for_stream(&appendTo, bytes.get(), page.width, page.height);
        // Sizes in points, as the page is laid out, so that a reader shows it life size.
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
        return surface;
      },
      [bytes, write = std::move(write)](int64_t number, cairo_surface_t* surface) {
        // The SVG is complete only once the surface is finished, so this must come before the
        // status is checked and the bytes are read.
        cairo_surface_finish(surface);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
          return Status(Result::GeneralFailure);
        return write(number, *bytes);
      });
}

std::unique_ptr<PageSurfaces> imageSurfaces(PaperSize page, PixelScale scale, PageImageTaker take) {
  // Rounded to the nearest pixel and never below one. A page of 612 by 792 points at 300 dpi
  // becomes 2550 by 3300 pixels.
  const int width = std::max(1, static_cast<int>(std::lround(page.width * scale.across)));
  const int height = std::max(1, static_cast<int>(std::lround(page.height * scale.down)));
  return std::make_unique<EachPageSurfaces>(
      scale,
      [width, height] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        // The paper is white where nothing is printed.
        cairo_t* cr = cairo_create(surface);
        // A new image is all zeroes, which in this format without transparency is black.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        return surface;
      },
      std::move(take));
}

std::unique_ptr<PageSurfaces> pngSurfaces(PaperSize page, int dpi, PageWriter write) {
  // Points are 72 to the inch; the division must be in floating point, or 100 dpi would give a
  // scale of 1 instead of about 1.39.
  return imageSurfaces(
      page, {dpi / 72.0, dpi / 72.0},
      [write = std::move(write)](int64_t number, cairo_surface_t* image) {
        std::string bytes;
        if (cairo_surface_write_to_png_stream(image, &appendTo, &bytes) != CAIRO_STATUS_SUCCESS)
          return Status(Result::GeneralFailure);
        return write(number, bytes);
      });
}

}  // namespace vt
