#include "app/batch_list.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "app/program.h"
#include "app/progress_line.h"
#include "core/code_page.h"
#include "core/result_codes.h"
#include "files/address_list.h"
#include "printing/label_list.h"
#include "printing/page_printing.h"
#include "printing/print_commands.h"

namespace vt {

namespace {

std::string counted(int64_t count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// "the record on line 4", "the records on lines 4, 17 and 230", "... 11 and 3 more".
std::string recordsNamed(const RecordLines& records) {
  std::string text = records.count == 1 ? "the record on line " : "the records on lines ";
  const auto named = static_cast<int64_t>(records.first.size());
  for (std::size_t at = 0; at < records.first.size(); ++at) {
    const bool last = at + 1 == records.first.size() && named == records.count;
    text += at == 0 ? "" : last ? " and " : ", ";
    text += std::to_string(records.first[at]);
  }
  if (named < records.count) text += " and " + std::to_string(records.count - named) + " more";
  return text;
}

// The list's bytes: standard input, or a file of the file layer, open from start to end.
class ListSource {
 public:
  ListSource(const ListName& name, BatchParts& parts) : name_(name), parts_(parts) {}

  // 0, or the result code of the failed step.
  int open() {
    if (name_.standardInput()) {
      if (parts_.standardInput) bytes_ = parts_.standardInput();
      return bytes_ ? 0 : Result::NotOpenForReading;
    }
    file_ = parts_.files.newTextFile();
    file_->bind(name_.path);
    file_->openForReading();
    if (const int code = file_->takeResult()) return code;
    bytes_ = fileListBytes(*file_);
    return 0;
  }
  ListBytes& bytes() { return *bytes_; }
  // 0, or the result code of a failed close; closing again does nothing.
  int close() {
    if (!file_ || closed_) return 0;
    closed_ = true;
    file_->close();
    return file_->takeResult();
  }

 private:
  const ListName& name_;
  BatchParts& parts_;
  std::unique_ptr<TextFile> file_;
  std::unique_ptr<ListBytes> bytes_;
  bool closed_ = false;
};

// --dry-run: each label as a block of its five lines under a line that names it.
class LabelBlocks : public LabelSink {
 public:
  LabelBlocks(std::ostream& out, const AddressList& list) : out_(out), list_(list) {}

  Status add(const LabelLines& label) override {
    errno = 0;
    out_ << "--- label " << ++count_ << ", line " << list_.labelLine() << "\n";
    for (const std::string& line : label) out_ << cp437ToUtf8(line) << "\n";
    return written();
  }
  Status finish() override {
    const ListCounts& counts = list_.counts();
    errno = 0;
    out_ << "--- " << counted(counts.labels, "label") << ", "
         << counted(counts.emptyRecords, "empty record") << " skipped, "
         << counted(counts.cutLines, "line") << " cut, "
         << counted(counts.replacedCharacters + counts.notUtf8Bytes, "character") << " replaced\n"
         << std::flush;
    return written();
  }
  void abandon() override { out_ << std::flush; }
  // The system's reason for the failed write, where it gave one.
  int error() const { return error_; }

 private:
  // The first failure's reason is kept: later writes to a failed stream set none.
  Status written() {
    if (out_) return 0;
    if (error_ == 0) error_ = errno;
    return Result::WriteFault;
  }

  std::ostream& out_;
  const AddressList& list_;
  int64_t count_ = 0;
  int error_ = 0;
};

class ListRun {
 public:
  ListRun(const BatchRequest& request, PrinterPorts& printers, BatchParts& parts)
      : request_(request),
        printers_(printers),
        parts_(parts),
        name_(parseListName(request.listFile)),
        shownName_(printableText(name_.shownName())),
        source_(name_, parts) {}

  // The printer is checked first, as for every job, and the job planned with its answer; a
  // dry run checks nothing but plans all the same, so that it fails where the run would.
  int run() {
    std::optional<PrinterProbe> probe;
    if (request_.dryRun)
      probe = probePrinter(printers_, request_.job.printer);
    else
      probe = checkBatchPrinter(printers_, request_.job, SheetOutOfPaperText, parts_.errors);
    if (!probe) return ExitPrinterCheckFailed;
    const PrintPlan plan = planLabelSheet(printers_, *probe, request_.job, request_.pages);
    if (!plan.problem.empty()) {
      reportPlanProblem(parts_.errors, plan.problem);
      return ExitBadOption;
    }
    if (const int code = source_.open()) {
      reportIoError(parts_.errors, shownName_, code);
      return ExitFileError;
    }
    AddressList list(source_.bytes(), name_.format, request_.lines);
    LabelLines first;
    if (!list.nextLabel(first)) return list.problem() ? listFailed(list, nullptr) : noLabels(list);
    if (request_.dryRun) {
      LabelBlocks blocks(parts_.out, list);
      return send(list, first, blocks, [&](const Status&) { return blocksFailed(blocks); });
    }
    return plan.pages ? printOn<LabelPages>(list, first, printers_, request_.job.printer, plan)
                      : printOn<LabelRows>(list, first, printers_, request_.job);
  }

 private:
  // Reports a failure of the output, its code given, and returns the exit code.
  using OutputFailure = std::function<int(const Status& failure)>;

  // The labels on the printer, as its text or as pages.
  template <typename Output, typename... Layout>
  int printOn(AddressList& list, LabelLines& first, Layout&&... layout) {
    Output output(std::forward<Layout>(layout)...);
    const auto printFailed = [this](const Status& failure) {
      return reportPrintFailure(request_, parts_.errors, failure);
    };
    if (!output.open().ok()) return outputFailed(output, printFailed);
    const int sent = send(list, first, output, printFailed);
    if (sent != ExitSuccess || !request_.wait) return sent;
    const Status waited = waitForQueue(printers_, request_.job, parts_);
    return waited.ok() ? ExitSuccess : printFailed(waited);
  }

  // Every label after the first, then the end of the output.
  int send(AddressList& list, LabelLines& label, LabelSink& sink, const OutputFailure& failed) {
    std::unique_ptr<ProgressLine> progress;
    if (parts_.errorsOnTerminal && !request_.dryRun)
      progress = std::make_unique<ProgressLine>(parts_.errors, parts_.clock);
    Status added = sink.add(label);
    for (int64_t sent = 1; added.ok() && list.nextLabel(label);) {
      added = sink.add(label);
      if (progress && ++sent > ProgressMinimumRows)
        progress->show(std::string(ProgramName) + ": printed " + std::to_string(sent) + " labels");
    }
    if (progress) progress->remove();
    if (!added.ok()) return outputFailed(sink, failed);
    if (list.problem()) return listFailed(list, &sink);
    if (const int closed = source_.close()) {
      sink.abandon();
      reportIoError(parts_.errors, shownName_, closed);
      return ExitFileError;
    }
    if (const Status finished = sink.finish(); !finished.ok()) return failed(finished);
    warnAboutChanges(list.counts());
    return ExitSuccess;
  }

  int outputFailed(LabelSink& sink, const OutputFailure& failed) {
    const Status finished = sink.finish();
    source_.close();
    return failed(finished);
  }

  // A dry run whose standard output cannot be written fails as the other texts do.
  int blocksFailed(const LabelBlocks& blocks) {
    return reportOutputFailure(parts_.errors, blocks.error());
  }

  // The output of a list that broke off is abandoned, so that a queued job or a PDF does
  // not pass for the whole list.
  int listFailed(const AddressList& list, LabelSink* sink) {
    if (sink) sink->abandon();
    source_.close();
    const ListProblem& problem = list.problem();
    if (problem.kind == ListProblem::Kind::ReadFailed) {
      reportIoError(parts_.errors, shownName_, problem.code);
      return ExitFileError;
    }
    parts_.errors << ProgramName << ": " << shownName_ << ": ";
    if (problem.kind == ListProblem::Kind::Malformed)
      parts_.errors << "line " << problem.line << ": ";
    parts_.errors << problem.reason << "\n";
    return problem.kind == ListProblem::Kind::BadLines ? ExitBadOption : ExitFileError;
  }

  int noLabels(const AddressList& list) {
    if (const int closed = source_.close()) {
      reportIoError(parts_.errors, shownName_, closed);
      return ExitFileError;
    }
    if (request_.dryRun) {
      LabelBlocks blocks(parts_.out, list);
      return blocks.finish() == 0 ? ExitSuccess : blocksFailed(blocks);
    }
    parts_.errors << ProgramName << ": " << shownName_
                  << ": no labels in the list; nothing printed\n";
    return ExitSuccess;
  }

  void warnAboutChanges(const ListCounts& counts) {
    const std::string start = std::string(ProgramName) + ": " + shownName_ + ": ";
    if (counts.notUtf8Bytes > 0)
      parts_.errors << start << counted(counts.notUtf8Bytes, "byte")
                    << (counts.notUtf8Bytes == 1 ? " that is" : " that are")
                    << " not UTF-8 replaced by \"?\" (is the list in another encoding? "
                       "save it as UTF-8), in "
                    << recordsNamed(counts.notUtf8In) << "\n";
    if (counts.replacedCharacters > 0)
      parts_.errors << start << counted(counts.replacedCharacters, "character")
                    << " that code page 437 lacks replaced by \"?\", in "
                    << recordsNamed(counts.replacedIn) << "\n";
    if (counts.cutLines > 0)
      parts_.errors << start << counted(counts.cutLines, "line") << " longer than " << MessageWidth
                    << " characters cut, in " << recordsNamed(counts.cutIn) << "\n";
  }

  const BatchRequest& request_;
  PrinterPorts& printers_;
  BatchParts& parts_;
  ListName name_;
  std::string shownName_;
  ListSource source_;
};

}  // namespace

int printAddressList(const BatchRequest& request, PrinterPorts& printers, BatchParts& parts) {
  return ListRun(request, printers, parts).run();
}

}  // namespace vt
