// SPDX-License-Identifier: MIT
#include "app/batch_preview.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/batch.h"
#include "app/batch_job.h"
#include "commands/print_messages.h"
#include "app/program.h"
#include "core/code_page.h"
#include "core/page_output.h"
#include "core/result_codes.h"
#include "printing/print_job.h"
#include "printing/stock_text.h"

namespace vt {

namespace {

// Turns --output, --dpi, --preview and --page into settings of a BatchRequest and later carries a
// preview out. applyOutputOptions fills the request, outputProblem then says whether the pages can
// go where they are meant to, and outputFiles or runPreview acts on it. A preview runs through the
// ordinary runPrintJob, with PreviewTarget in the printer's place and the preview's own renderer
// drawing the pages, while PreviewObserver words the warnings and keeps the plan. The picture and
// its summary line are written only after that job has ended as Printed.
std::string quoted(std::string_view text) {
  return "'" + printableText(text) + "'";
}

// A whole number from lowest to highest written in digits alone, or none.
std::optional<int64_t> wholeNumber(std::string_view text, int64_t lowest, int64_t highest) {
  int64_t number = 0;
  // from_chars skips no spaces, takes no plus sign and reports a number too large for 64 bits
  // through error. It stops at the first character that is not a digit, so for "12x" end falls
  // short of the end of the text and the value is refused below.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The minus sign needs its own test because from_chars accepts one. The test for empty text must
  // come before front().
  if (text.empty() || text.front() == '-' || error != std::errc() ||
      end != text.data() + text.size() || number < lowest || number > highest)
    return std::nullopt;
  return number;
}

// The format of a name by its extension, case-blind; a folder ("DIR/") or a name without one
// is a PDF, as --output has always written; none for another extension.
std::optional<PageFormat> formatOf(std::string_view path) {
  if (path == "-" || path.ends_with('/')) return PageFormat::Pdf;
  // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole path is the name.
  // Cutting the folder off first keeps a dot in it from counting: "out.d/labels" has no extension.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  // A dot in first place belongs to a hidden name, so ".png" is a PDF. A name that ends in its
  // dot, such as "labels.", has an empty extension, which matches none of those below.
  if (dot == std::string_view::npos || dot == 0) return PageFormat::Pdf;
  std::string extension;
  // tolower is defined only for values of unsigned char and EOF, so a byte above 127 must not
  // reach it as a negative char.
  for (char c : name.substr(dot + 1))
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "pdf") return PageFormat::Pdf;
  if (extension == "ps") return PageFormat::PostScript;
  if (extension == "svg") return PageFormat::Svg;
  if (extension == "png") return PageFormat::Png;
  return std::nullopt;
}

// Compares with previewKindName, which also words the summary, so both use the same spelling. The
// match is exact, capitals included.
std::optional<PreviewKind> previewKindNamed(std::string_view name) {
  for (PreviewKind kind :
       {PreviewKind::Symbols, PreviewKind::Sixel, PreviewKind::Kitty, PreviewKind::Iterm})
    if (name == previewKindName(kind)) return kind;
  return std::nullopt;
}

// Builds the PreviewRequest aside and stores it at the end, so a refused option leaves
// request.preview untouched. The conflicts are tested before the values, and --page without
// --preview is refused before anything else.
std::string applyPreview(const CommandLineOptions& options, BatchRequest& request) {
  if (!options.preview) return options.page ? "--page goes with --preview" : "";
  if (options.output) return "--preview and --output cannot be given together";
  if (options.wait) return "--wait does not apply to --preview, which prints nothing";
  if (options.dryRun) return "--preview and --dry-run cannot be given together";
  PreviewRequest preview;
  // An empty value comes from --preview alone and leaves the kind as PreviewRequest starts it,
  // with no kind asked for by name.
  if (!options.preview->empty()) {
    preview.kind = previewKindNamed(*options.preview);
    if (!preview.kind)
      return "--preview takes symbols, sixel, kitty or iterm, not " + quoted(*options.preview);
  }
  if (options.page) {
    const std::optional<int64_t> page = wholeNumber(*options.page, 1, INT32_MAX);
    if (!page) return "--page takes a page of the job, from 1, not " + quoted(*options.page);
    preview.page = *page;
  }
  request.preview = preview;
  return {};
}

// The printer a preview stands in for: asked once what it is and how it is, for the plan and
// the summary, but never opened. A printer that is missing or not ready does not stop the
// preview; the summary says so. Whatever the printer takes, the preview shows pages.
class PreviewTarget : public PrinterTarget {
 public:
  PreviewTarget(PrinterTarget* printer, PaperSize paper) : printer_(printer), paper_(paper) {}

  PrinterProbe probe() override {
    // Without a printer behind the port, a default PrinterProbe stands for its answer.
    PrinterProbe probe = printer_ ? printer_->probe() : PrinterProbe{};
    // The first reason that fits wins, so a printer out of paper is called that even if it also
    // says it is ready. The state has to be taken here, before the fields it is read from are
    // overwritten below.
    state_ = !probe.present     ? "not installed"
             : probe.outOfPaper ? "out of paper"
             : probe.ready      ? ""
                                : "not ready";
    if (!state_.empty() && !probe.reason.empty()) state_ += ": " + probe.reason;
    // The paper of a printer that takes pages is kept, so the preview is laid out for the sheet it
    // would print on. In the other cases the preview's default paper is used.
    if (!probe.present || probe.input != PrinterInput::Pages) probe.paper = paper_;
    // From here on the probe describes a ready page printer, whatever was found; the true
    // condition survives only in state_.
    probe.present = probe.ready = true;
    probe.outOfPaper = false;
    probe.input = PrinterInput::Pages;
    probe.file.reset();  // nothing is written into it
    return probe;
  }
  // Each of these reports success and does nothing, so the job can run to its end without a byte
  // reaching the printer.
  Status open(const JobFormat&) override { return {}; }
  Status write(std::string_view) override { return {}; }
  Status close() override { return {}; }
  void abandon() override {}

  // Empty for a printer that is ready.
  const std::string& state() const { return state_; }

 private:
  // Not owned, and may be null; probe() is the only method that uses it.
  PrinterTarget* printer_;
  PaperSize paper_;
  std::string state_;
};

class PreviewObserver : public PrintObserver {
 public:
  PreviewObserver(BatchParts& parts, std::string input) : parts_(parts), input_(std::move(input)) {}

  void checkFailed(CheckFailure, const PrinterProbe&) override {}
  void refused(const PlanProblem& problem) override {
    say(printableText(planProblemText(problem)));
  }
  // Keeps a copy, because the summary needs the plan after runPrintJob has returned.
  void planned(const PrintPlan& plan) override { plan_ = plan; }
  // What prints differs from what is asked as it would on paper.
  void fontReplaced(std::string_view asked, std::string_view used) override {
    say(fontReplacedText(asked, used));
  }
  void charactersMissing(const MissingCharacters& missing, std::string_view codePage) override {
    say(missingWarningText(missing, codePage, input_));
  }
  void finished(const JobEnd& end) override {
    if (!end.isFailed()) return;
    reportIoError(parts_.errors, "--preview", end.status.code);
    if (!end.status.detail.empty())
      parts_.errors << ProgramName << ": --preview: " << printableText(end.status.detail) << "\n";
  }

  const std::optional<PrintPlan>& plan() const { return plan_; }

 private:
  void say(const std::string& text) { parts_.errors << ProgramName << ": " << text << "\n"; }

  BatchParts& parts_;
  std::string input_;
  std::optional<PrintPlan> plan_;
};

// "page 1 of 12, 356 labels, avery-5160 on Letter, to LPT1: cups:office".
std::string summary(const BatchRequest& request, const PagePreview& preview, const PrintPlan& plan,
                    const std::string& printer, const std::string& state) {
  std::string text = "page " + std::to_string(request.preview->page) + " of " +
                     std::to_string(preview.pages()) + ", " + counted(preview.labels(), "label") +
                     ", " + printableText(plan.stock.name) + " on " + paperName(plan.stock.page) +
                     ", to " + std::string(request.job.printerName());
  if (!printer.empty()) text += ": " + printableText(printer);
  if (!state.empty()) text += " (" + printableText(state) + ")";
  // The kind comes from the preview and not from the request, where it may have been left open.
  return text + "; shown as " + previewKindName(preview.kind());
}

}  // namespace

// The format has to be settled before --dpi is judged, since --dpi is accepted for PNG alone. An
// unknown extension is only noted in outputRefusal and does not end the checks, so a mistake in a
// later option is reported ahead of it.
std::string applyOutputOptions(const CommandLineOptions& options, BatchRequest& request) {
  if (options.output) {
    const std::optional<PageFormat> format = formatOf(*options.output);
    if (format)
      request.outputFormat = *format;
    else
      request.outputRefusal = "--output " + quoted(*options.output) +
                              ": the pages are written as .pdf, .ps, .svg or .png (a file for "
                              "each page), or as a PDF on standard output with -";
  }
  if (options.dpi) {
    // An unknown extension leaves outputFormat at its earlier value, so the format alone does not
    // prove that a PNG was asked for; the refusal must be empty too.
    if (!options.output || request.outputFormat != PageFormat::Png ||
        !request.outputRefusal.empty())
      return "--dpi goes with --output FILE.png";
    const std::optional<int64_t> dpi = wholeNumber(*options.dpi, SmallestDpi, LargestDpi);
    if (!dpi)
      return "--dpi takes " + std::to_string(SmallestDpi) + " to " + std::to_string(LargestDpi) +
             " dots per inch, not " + quoted(*options.dpi);
    request.dpi = static_cast<int>(*dpi);
  }
  return applyPreview(options, request);
}

// The refused extension comes first, as it holds wherever standard output leads. Comparing
// request.output with "-" is simply false when no output was given.
std::string outputProblem(const BatchRequest& request, const BatchParts& parts) {
  if (!request.outputRefusal.empty()) return request.outputRefusal;
  if (request.output == "-" && parts.outputIsTerminal)
    return "--output -: standard output is a terminal, which cannot show a PDF; send it on "
           "(| lp) or into a file (> labels.pdf), or see the page with --preview";
  if (request.preview && !parts.outputIsTerminal)
    return "--preview draws the page on a terminal, and standard output is not one; write the "
           "page to a file with --output FILE.png";
  return {};
}

std::unique_ptr<PageFileOutput> outputFiles(const BatchRequest& request, BatchParts& parts) {
  if (!request.output) return nullptr;
  // A pageFile maker takes precedence and is given the format and resolution. The pdfFile maker
  // after it gets the path alone, and its target is wrapped so that both ways return a
  // PageFileOutput. The result is also null when neither maker is set or pdfFile makes nothing.
  if (parts.pageFile) return parts.pageFile({*request.output, request.outputFormat, request.dpi});
  std::unique_ptr<PrinterTarget> target = parts.pdfFile ? parts.pdfFile(*request.output) : nullptr;
  return target ? std::make_unique<PdfFileOutput>(std::move(target)) : nullptr;
}

// request.preview must be set, as it is used without a test. Returns early with an exit code on
// each failure, so nothing is drawn for a job that did not print.
int runPreview(const BatchRequest& request, const BatchLabels& labels, BatchParts& parts) {
  // This text stands when no preview maker is set; a maker can replace it with its own reason.
  std::string error = "previews cannot be drawn here";
  std::unique_ptr<PagePreview> preview =
      parts.preview ? parts.preview(*request.preview, error) : nullptr;
  if (!preview) {
    parts.errors << ProgramName << ": --preview: " << printableText(error) << "\n";
    return ExitPrintFailed;
  }
  // The job holds only a pointer to this target and to the preview's renderer, so both must live
  // until runPrintJob returns.
  PreviewTarget target(parts.printers.target(request.job.printer), preview->defaultPaper());
  PrintRequest job = printRequestOf(request, labels.labels, &target);
  // The job's pages are drawn by the preview itself, which is how it can later give the number of
  // pages and the picture.
  job.renderer = &preview->renderer();
  PreviewObserver observer(parts, labels.input);
  switch (runPrintJob(parts.printers, job, observer)) {
    case JobResult::Printed:
      break;
    case JobResult::Refused:
      return ExitBadOption;
    case JobResult::LabelsFailed:
      return labels.failed();
    default:
      return ExitPrintFailed;
  }
  // Called once the job has printed, and before the page number is checked, so it also runs when
  // --page turns out to be too high.
  if (labels.handedOver) labels.handedOver();
  // How many pages there are is known only after the job has run. Page 5 of a job with 3 pages is
  // refused here, while page 3 passes.
  if (request.preview->page > preview->pages()) {
    parts.errors << ProgramName << ": --page " << request.preview->page << ": the job has "
                 << counted(preview->pages(), "page") << "\n";
    return ExitBadOption;
  }
  // A printer value given in the request is shown as it is; otherwise parts.printerValue is asked,
  // if it is set.
  const std::string printer = request.printerValue.empty() && parts.printerValue
                                  ? parts.printerValue(request.job.printer)
                                  : request.printerValue;
  // Cleared so that a code found after the write belongs to the write and not to something
  // earlier. The flush below makes a failure show before the stream is tested.
  errno = 0;
  // The plan is used without a test, so a job that ends as Printed must have called planned()
  // before.
  parts.out << preview->picture()
            << summary(request, *preview, *observer.plan(), printer, target.state()) << "\n"
            << std::flush;
  if (!parts.out) return reportOutputFailure(parts.errors, errno);
  return ExitSuccess;
}

}  // namespace vt
