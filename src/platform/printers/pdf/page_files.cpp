// SPDX-License-Identifier: MIT
#include "platform/printers/pdf/page_files.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "core/page_output.h"
#include "core/printer_port.h"
#include "core/result_codes.h"
#include "platform/posix/file_errors.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/write_all.h"
#include "platform/printers/pdf/default_paper.h"
#include "platform/printers/pdf/page_surfaces.h"
#include "platform/printers/pdf/pdf_renderer.h"
#include "platform/printers/printer_io.h"
#include "platform/printers/printer_status.h"

namespace vt {

namespace {

// Pages are drawn only with the labels' font; a job says so before it opens anything.
Status fontProblem() {
  // No text means no problem, and any text becomes the words of the failure, so an open() can
  // return this Status just as it is.
  std::string problem = pdfRendererProblem();
  return problem.empty() ? Status() : Status(Result::GeneralFailure, std::move(problem));
}

// Reports a target that is there and ready without looking at any file. Both printers that make
// their own pages or stream start from this.
PrinterProbe readyForPages(const PaperChoice& paper) {
  PrinterProbe probe;
  probe.present = true;
  probe.takeStatus(ReadyStatus);
  probe.input = PrinterInput::Pages;
  probe.paper = defaultPaper(paper.paperSize, paper.paperLocale);
  return probe;
}

// A file for each page, written whole when its page is drawn.
class PageFilesPrinter : public PrinterTarget {
 public:
  PageFilesPrinter(std::string path, PaperChoice paper, StallLimit limit)
      : path_(std::move(path)), paper_(std::move(paper)), limit_(limit) {}

  PrinterProbe probe() override {
    PrinterProbe probe = readyForPages(paper_);
    // How many pages a job will have is not known here, so the file of page 1 stands for the whole
    // set.
    probe.file = fileIdentityOf(pageFileName(path_, 1));
    return probe;
  }
  Status open(const JobFormat& format) override {
    if (format.kind != JobFormat::Kind::Pdf) return Result::GeneralFailure;
    if (Status problem = fontProblem(); !problem.ok()) return problem;
    // Only a flag is set: the first file is begun in writePage(), so a job that draws no page
    // leaves the folder as it was.
    open_ = true;
    return Result::Ok;
  }
  // The pages come whole, to writePage().
  Status write(std::string_view) override { return Result::GeneralFailure; }
  // There is nothing to flush, since each page was committed as it was drawn. A second close(), or
  // one after abandon(), answers NotOpen.
  Status close() override {
    if (!open_) return Result::NotOpen;
    open_ = false;
    return Result::Ok;
  }
  // Pages already committed stay where they are; only further calls of writePage() are refused.
  void abandon() override { open_ = false; }

  // The code passes from step to step, so the first failure skips the rest and commit() is reached
  // only by a page whose bytes were all written.
  Status writePage(int64_t page, std::string_view bytes) {
    if (!open_) return Result::NotOpen;
    FileReplacement file(limit_);
    const std::string name = pageFileName(path_, page);
    int code = file.begin(name);
    // A signal asking the program to end fails the page before its bytes are written, so a long
    // job stops at this page instead of drawing on.
    if (code == Result::Ok && file.endingSignalWaiting()) code = Result::WriteFault;
    if (code == Result::Ok) code = file.write(bytes);
    if (code == Result::Ok) code = file.commit();
    if (code == Result::Ok) return Result::Ok;
    const std::string detail = file.failureDetail();
    // A job can have many files, so the words name the one that failed, with the detail after a
    // colon where there is one. NotReady is told as a write fault.
    return Status(code == Result::NotReady ? Result::WriteFault : code,
                  detail.empty() ? name : name + ": " + detail);
  }

 private:
  std::string path_;
  PaperChoice paper_;
  StallLimit limit_;
  bool open_ = false;
};

// The PDF on standard output as it is made: a pipe to lp, or a file the shell opened.
class StandardOutputPrinter : public PrinterTarget {
 public:
  StandardOutputPrinter(PaperChoice paper, StallLimit limit)
      : paper_(std::move(paper)), limit_(limit) {}

  PrinterProbe probe() override { return readyForPages(paper_); }
  Status open(const JobFormat& format) override {
    if (format.kind != JobFormat::Kind::Pdf) return Result::GeneralFailure;
    if (Status problem = fontProblem(); !problem.ok()) return problem;
    // A reader that goes away fails the job rather than ending the program.
    sigpipe_.emplace();
    return Result::Ok;
  }
  Status write(std::string_view bytes) override {
    // The held SigpipeIgnored is also the open flag: it is there from open() until close() or
    // abandon().
    if (!sigpipe_) return Result::NotOpen;
    return buffer_.add(bytes);
  }
  Status close() override {
    if (!sigpipe_) return Result::NotOpen;
    // The last block is sent here, so the flush has to come before SIGPIPE is let go; otherwise a
    // reader that has left could still end the program.
    const int result = buffer_.flush();
    sigpipe_.reset();
    return result;
  }
  void abandon() override {
    // Drops only what is still gathered; blocks already sent to standard output cannot be taken
    // back.
    buffer_.discard();
    sigpipe_.reset();
  }

 private:
  int send(std::string_view block) {
    const int error = writeAll(STDOUT_FILENO, block, limit_);
    return error == 0 ? Result::Ok : fileResultCode(error, false);
  }

  PaperChoice paper_;
  StallLimit limit_;
  // The lambda keeps this object's address, so the printer must not be moved or copied once made.
  BlockBuffer buffer_{[this](std::string_view block) { return send(block); }};
  std::optional<SigpipeIgnored> sigpipe_;
};

// A file target that opens only when pages can be drawn.
class FontCheckedPrinter : public PrinterTarget {
 public:
  explicit FontCheckedPrinter(std::unique_ptr<PrinterTarget> file) : file_(std::move(file)) {}
  PrinterProbe probe() override { return file_->probe(); }
  Status open(const JobFormat& format) override {
    // Asked before the wrapped target opens, because opening a PdfFilePrinter already begins a new
    // file that would then have to be cancelled.
    if (Status problem = fontProblem(); !problem.ok()) return problem;
    return file_->open(format);
  }
  Status write(std::string_view bytes) override { return file_->write(bytes); }
  Status close() override { return file_->close(); }
  void abandon() override { file_->abandon(); }

 private:
  std::unique_ptr<PrinterTarget> file_;
};

// PDF and PostScript: one document streamed into the target.
class DocumentRenderer : public TypesetRenderer {
 public:
  explicit DocumentRenderer(PageFormat format) : format_(format) {}
  std::unique_ptr<PageDocument> startDocument(PrinterTarget& output, PaperSize page,
                                              const TextStyle& style) override {
    // The surfaces keep a reference to output, so the target must outlive the document returned.
    return makePageDocument(documentSurfaces(format_, output, page), page, style);
  }

 private:
  PageFormat format_;
};

class DocumentOutput : public PageFileOutput {
 public:
  DocumentOutput(std::unique_ptr<PrinterTarget> target, PageFormat format)
      : target_(std::move(target)), renderer_(format) {}
  PrinterTarget& target() override { return *target_; }
  PageRenderer* renderer() override { return &renderer_; }

 private:
  std::unique_ptr<PrinterTarget> target_;
  DocumentRenderer renderer_;
};

// SVG and PNG: the renderer's pages go to the files of its own target.
class PageFilesOutput : public PageFileOutput, public TypesetRenderer {
 public:
  PageFilesOutput(const PageFileRequest& request, PaperChoice paper, StallLimit limit)
      : files_(request.path, std::move(paper), limit), format_(request.format), dpi_(request.dpi) {}
  PrinterTarget& target() override { return files_; }
  // The output is its own renderer because the pages it draws have to reach files_.
  PageRenderer* renderer() override { return this; }

  // The target passed in is not used: pages go to files_, which must be open by then or
  // writePage() answers NotOpen. The document's writer points back at this object, so the document
  // must not outlive it.
  std::unique_ptr<PageDocument> startDocument(PrinterTarget&, PaperSize page,
                                              const TextStyle& style) override {
    PageWriter write = [this](int64_t number, std::string_view bytes) {
      return files_.writePage(number, bytes);
    };
    // Only one branch runs, so write is moved from once. The resolution matters to PNG alone, as
    // SVG is sized in points.
    return makePageDocument(format_ == PageFormat::Svg ? svgSurfaces(page, std::move(write))
                                                       : pngSurfaces(page, dpi_, std::move(write)),
                            page, style);
  }

 private:
  PageFilesPrinter files_;
  PageFormat format_;
  int dpi_;
};

}  // namespace

std::unique_ptr<PageFileOutput> makePageFileOutput(const PageFileRequest& request,
                                                   PaperChoice paper, StallLimit limit) {
  // Tested before the format, so "-" gives a PDF even when SVG or PNG was asked for.
  if (request.path == "-")
    return std::make_unique<DocumentOutput>(
        std::make_unique<StandardOutputPrinter>(std::move(paper), limit), PageFormat::Pdf);
  if (request.format == PageFormat::Svg || request.format == PageFormat::Png)
    return std::make_unique<PageFilesOutput>(request, std::move(paper), limit);
  // PdfFilePrinter does not ask about the font itself, as the two other printers do in their
  // open(), hence the wrapper.
  return std::make_unique<DocumentOutput>(std::make_unique<FontCheckedPrinter>(makePdfFilePrinter(
                                              request.path, std::move(paper), limit)),
                                          request.format);
}

}  // namespace vt
