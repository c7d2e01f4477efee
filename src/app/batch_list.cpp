// SPDX-License-Identifier: MIT
#include "app/batch_list.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/batch_job.h"
#include "app/program.h"
#include "core/code_page.h"
#include "core/result_codes.h"
#include "files/address_list.h"
#include "printing/label_sink.h"
#include "printing/label_source.h"
#include "printing/print_plan.h"
#include "printing/printer_check.h"

namespace vt {

namespace {

// "the record on line 4", "the records on lines 4, 17 and 230", "... 11 and 3 more".
std::string recordsNamed(const RecordLines& records) {
  return (records.count == 1 ? "the record on line " : "the records on lines ") +
         numbersNamed(records.first, records.count);
}

// The list's bytes: standard input, or a file of the file layer, open from start to end.
class ListFile {
 public:
  ListFile(const ListName& name, BatchParts& parts) : name_(name), parts_(parts) {}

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

// The labels of an address list, one per record, read as they are sent: the list is opened
// and its first label read before the printer is opened, and closed before the output is
// finished, so that a list that breaks off leaves no job that passes for it. What went wrong
// with the list is kept for the report once the job has ended.
class ListLabels : public LabelSource {
 public:
  ListLabels(const BatchRequest& request, BatchParts& parts)
      : request_(request),
        parts_(parts),
        name_(parseListName(request.listFile)),
        shownName_(printableText(name_.shownName())),
        file_(name_, parts) {}

  JobKind kind() const override { return JobKind::List; }
  std::optional<FileIdentity> inputFile() const override {
    if (!parts_.fileIdentity) return std::nullopt;
    return parts_.fileIdentity(name_.standardInput() ? "/dev/stdin" : name_.path);
  }

  bool start() override {
    if (const int code = file_.open()) return fail(Failure::FileStep, code);
    list_.emplace(file_.bytes(), name_.format, request_.lines);
    if (list_->nextLabel(label_)) return true;
    if (list_->problem()) return fail(Failure::List);
    if (const int closed = file_.close()) return fail(Failure::FileStep, closed);
    return fail(Failure::Empty);
  }

  SendEnd send(LabelSink& sink, const ProgressCheck& progress) override {
    Status added = sink.add(label_);
    for (int64_t sent = 1; added.ok(); ++sent) {
      if (progress && !progress({sent, 0})) return {JobEnd::cancelled()};
      if (!list_->nextLabel(label_)) break;
      added = sink.add(label_);
    }
    if (!added.ok()) return {JobEnd::after(std::move(added))};
    if (list_->problem()) return brokeOff(Failure::List);
    if (const int closed = file_.close()) return brokeOff(Failure::FileStep, closed);
    return {};
  }

  bool empty() const { return failure_ == Failure::Empty; }
  const AddressList& addresses() const { return *list_; }
  // Closes what a job that ended elsewhere left open.
  void close() { file_.close(); }

  // After start() or send() failed: the message and the exit code; an empty list is no
  // failure, only nothing to print.
  int reportFailure() {
    close();
    switch (failure_) {
      case Failure::FileStep:
        reportIoError(parts_.errors, shownName_, code_);
        return ExitFileError;
      case Failure::List:
        return reportListProblem(list_->problem());
      case Failure::Empty:
        parts_.errors << ProgramName << ": " << shownName_
                      << ": no labels in the list; nothing printed\n";
        break;
      case Failure::None:
        break;
    }
    return ExitSuccess;
  }

  void warnAboutChanges() {
    const ListCounts& counts = list_->counts();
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
      warnCutLines(parts_.errors, shownName_, counts.cutLines, recordsNamed(counts.cutIn));
  }

 private:
  // A file step that failed (open, read or close, its code kept), a list that breaks its
  // format or does not fit --lines, or a list without a label.
  enum class Failure { None, FileStep, List, Empty };

  bool fail(Failure failure, int code = 0) {
    failure_ = failure;
    code_ = code;
    return false;
  }
  SendEnd brokeOff(Failure failure, int code = 0) {
    fail(failure, code);
    return {{}, true};
  }

  int reportListProblem(const ListProblem& problem) {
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

  const BatchRequest& request_;
  BatchParts& parts_;
  ListName name_;
  std::string shownName_;
  ListFile file_;
  std::optional<AddressList> list_;
  LabelLines label_;
  Failure failure_ = Failure::None;
  int code_ = 0;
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
    if (out_) return {};
    if (error_ == 0) error_ = errno;
    return Result::WriteFault;
  }

  std::ostream& out_;
  const AddressList& list_;
  int64_t count_ = 0;
  int error_ = 0;
};

// The labels of the list on standard output: no printer is checked or opened, but the job
// is planned with what the printer takes, so that a dry run fails where the run would.
int dryRun(const BatchRequest& request, ListLabels& list, BatchParts& parts) {
  const std::unique_ptr<PageFileOutput> output = outputFiles(request, parts);
  PrinterTarget* target = output ? &output->target() : parts.printers.target(request.job.printer);
  const PrintRequest job = printRequestOf(request, list, output ? target : nullptr);
  const Expected<PrintPlan, PlanProblem> plan = planJob(parts.printers, probeOf(target), job);
  if (!plan) {
    parts.errors << ProgramName << ": " << printableText(planProblemText(plan.problem())) << "\n";
    return ExitBadOption;
  }
  if (!list.start() && !list.empty()) return list.reportFailure();
  LabelBlocks blocks(parts.out, list.addresses());
  // A dry run whose standard output cannot be written fails as the other texts do.
  const auto outputFailed = [&] { return reportOutputFailure(parts.errors, blocks.error()); };
  if (!list.empty()) {
    const SendEnd sent = list.send(blocks, {});
    if (sent.labelsFailed) {
      blocks.abandon();
      return list.reportFailure();
    }
    if (!sent.output.isDone()) {
      list.close();
      return outputFailed();
    }
  }
  if (!blocks.finish().ok()) return outputFailed();
  if (!list.empty()) list.warnAboutChanges();
  return ExitSuccess;
}

}  // namespace

int printAddressList(const BatchRequest& request, BatchParts& parts) {
  ListLabels list(request, parts);
  if (request.dryRun) return dryRun(request, list, parts);
  const int exitCode = runBatchJob(
      request,
      {list, [&list] { return list.reportFailure(); }, [&list] { list.warnAboutChanges(); }},
      parts);
  // A job that failed at the printer leaves the list open.
  list.close();
  return exitCode;
}

}  // namespace vt
