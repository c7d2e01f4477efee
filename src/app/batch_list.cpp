// SPDX-License-Identifier: MIT
#include "app/batch_list.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/batch_dry_run.h"
#include "app/batch_job.h"
#include "app/program.h"
#include "core/code_page.h"
#include "core/result_codes.h"
#include "files/address_formats.h"
#include "files/address_list.h"
#include "printing/label_sink.h"
#include "printing/label_source.h"
#include "printing/print_plan.h"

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
    ListReading reading = request_.list;
    reading.block = {homeCountry(), request_.keepEmptyLines};
    list_.emplace(file_.bytes(), reading);
    if (list_->nextLabel(label_)) return true;
    if (list_->problem()) return fail(Failure::List);
    if (const int closed = file_.close()) return fail(Failure::FileStep, closed);
    return fail(Failure::Empty);
  }

  SendEnd send(LabelSink& sink, const ProgressCheck& progress) override {
    Status added = addLabel(sink);
    for (int64_t sent = 1; added.ok(); ++sent) {
      if (progress && !progress({sent, 0})) return {JobEnd::cancelled()};
      if (!list_->nextLabel(label_)) break;
      added = addLabel(sink);
    }
    if (!added.ok()) return {JobEnd::after(std::move(added))};
    if (list_->problem()) return brokeOff(Failure::List);
    if (const int closed = file_.close()) return brokeOff(Failure::FileStep, closed);
    return {};
  }

  bool empty() const { return failure_ == Failure::Empty; }
  const std::string& shownName() const { return shownName_; }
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
        warnAboutSkippedContacts();
        break;
      case Failure::None:
        break;
    }
    return ExitSuccess;
  }

  void warnAboutChanges() {
    const ListCounts& counts = list_->counts();
    const std::string start = std::string(ProgramName) + ": " + shownName_ + ": ";
    const std::string& encoding = list_->encoding();
    if (counts.notUtf8Bytes > 0 && encoding.empty())
      parts_.errors << start << counted(counts.notUtf8Bytes, "byte")
                    << (counts.notUtf8Bytes == 1 ? " that is" : " that are")
                    << " not UTF-8 replaced by \"?\" (is the list in another encoding? "
                       "save it as UTF-8 or give --encoding), in "
                    << recordsNamed(counts.notUtf8In) << "\n";
    else if (counts.notUtf8Bytes > 0)
      parts_.errors << start << counted(counts.notUtf8Bytes, "byte")
                    << (counts.notUtf8Bytes == 1 ? " that is" : " that are") << " not valid "
                    << printableText(encoding) << " replaced by \"?\", in "
                    << recordsNamed(counts.notUtf8In) << "\n";
    if (counts.replacedCharacters > 0)
      parts_.errors << start << counted(counts.replacedCharacters, "control character")
                    << " replaced by \"?\", in " << recordsNamed(counts.replacedIn) << "\n";
    if (counts.cutLines > 0)
      warnCutLines(parts_.errors, shownName_, counts.cutLines, recordsNamed(counts.cutIn));
    if (counts.overfullIn.count > 0)
      parts_.errors << start << counted(counts.overfullIn.count, "record")
                    << " of more than five lines: " << counted(counts.joinedLines, "line")
                    << " joined onto the fifth, " << counted(counts.droppedLines, "line")
                    << " too long to join left out, in " << recordsNamed(counts.overfullIn) << "\n";
    warnAboutSkippedContacts();
  }

  // "3 cards without an address skipped: those on lines 1, 9 and 30".
  void warnAboutSkippedContacts() {
    const RecordLines& skipped = list_->withoutAddress();
    if (skipped.count == 0) return;
    const bool vcard = list_->reading().format == ListFormat::Vcard;
    const AddressChoice choice = list_->reading().address;
    parts_.errors << ProgramName << ": " << shownName_ << ": "
                  << counted(skipped.count, vcard ? "card" : "record") << " without "
                  << (choice == AddressChoice::Home   ? "a home address"
                      : choice == AddressChoice::Work ? "a work address"
                                                      : "an address")
                  << " skipped: " << (skipped.count == 1 ? "the one on line " : "those on lines ")
                  << numbersNamed(skipped.first, skipped.count) << "\n";
  }

 private:
  // A file step that failed (open, read or close, its code kept), a list that breaks its
  // format or does not fit --lines, or a list without a label.
  enum class Failure { None, FileStep, List, Empty };

  // The label of the record read last, noted against its record.
  Status addLabel(LabelSink& sink) {
    sink.setPlace(list_->labelLine());
    return sink.add(label_);
  }

  // --home-country, else the locale's country, else none.
  std::string homeCountry() const {
    return request_.homeCountry ? *request_.homeCountry : countryOfLocale(parts_.addressLocale);
  }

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

// The labels of the list on standard output, with where each would land.
int dryRun(const BatchRequest& request, ListLabels& list, BatchParts& parts) {
  const std::optional<PrintPlan> plan = planDryRun(request, list, parts);
  if (!plan) return ExitBadOption;
  if (!list.start() && !list.empty()) return list.reportFailure();
  LabelBlocks blocks(parts.out, *plan, printRequestOf(request, list, nullptr).layout,
                     [&list] { return list.addresses().labelLine(); });
  blocks.showIn(parts.textLocale);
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
  const ListCounts& counts = list.addresses().counts();
  const std::string summary =
      counted(counts.labels, "label") + ", " + counted(counts.emptyRecords, "empty record") +
      " skipped, " + counted(counts.cutLines, "line") + " cut, " +
      counted(counts.replacedCharacters + counts.notUtf8Bytes, "character") + " replaced";
  if (!blocks.finishWith(summary).ok()) return outputFailed();
  if (!list.empty()) list.warnAboutChanges();
  return ExitSuccess;
}

}  // namespace

int printAddressList(const BatchRequest& request, BatchParts& parts) {
  ListLabels list(request, parts);
  if (request.dryRun) return dryRun(request, list, parts);
  const int exitCode = runBatchJob(request,
                                   {list, [&list] { return list.reportFailure(); },
                                    [&list] { list.warnAboutChanges(); }, list.shownName()},
                                   parts);
  // A job that failed at the printer leaves the list open.
  list.close();
  return exitCode;
}

}  // namespace vt
