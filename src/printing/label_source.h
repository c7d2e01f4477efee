// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/file_identity.h"
#include "core/label_job.h"
#include "core/status.h"
#include "printing/label_sink.h"

namespace vt {

// What a job prints: a sheet of one label, the alignment test label, or a list's labels.
enum class JobKind { Sheet, TestLabel, List };

// How far a job has come: the rows of a sheet sent out of total, or the labels of a list sent
// (total 0: a list is not counted before its end).
struct Progress {
  int64_t sent = 0;
  int64_t total = 0;
};
// Told after each row or label has gone out; false stops the job.
using ProgressCheck = std::function<bool(Progress)>;

// How a source's sending ended: the output's end (everything sent, stopped by the progress,
// or the sink's failure), or the labels' own failure, a list that breaks off.
struct SendEnd {
  JobEnd output;
  bool labelsFailed = false;
};

// The labels of one job, emitted into a sink.
class LabelSource {
 public:
  virtual ~LabelSource() = default;
  virtual JobKind kind() const = 0;
  // The label whose lines size the font of every label on pages: the widest there is, unless
  // the source knows its labels before it sends them.
  virtual LabelLines sizingLabel() const;
  // The file the labels are read from (a message file, a list), which the job's printer must
  // not write into; none for labels the program holds (the full screen's, the test label).
  virtual std::optional<FileIdentity> inputFile() const { return std::nullopt; }
  // Readies the labels before the printer is opened (a message file or a list read as far as
  // its first label): false when there is nothing to send, which the source says itself.
  virtual bool start() { return true; }
  // Every label into the open sink, telling progress as it goes.
  virtual SendEnd send(LabelSink& sink, const ProgressCheck& progress) = 0;
};

// The lines of a label held in code page 437 (the full screen's, a message file's) in UTF-8,
// as sinks take them.
LabelLines utf8LabelOf(const LabelLines& cp437);

// A sheet: rows of copies of one label, as many across as the layout has columns. The label
// is given in code page 437, as the full screen and message files hold it.
class SheetLabels : public LabelSource {
 public:
  SheetLabels(const LabelLines& cp437Label, int columnCount, int rows)
      : label_(utf8LabelOf(cp437Label)), columnCount_(columnCount), rows_(rows) {}
  JobKind kind() const override { return JobKind::Sheet; }
  LabelLines sizingLabel() const override { return label_; }
  SendEnd send(LabelSink& sink, const ProgressCheck& progress) override;

 protected:
  void setLabel(const LabelLines& cp437Label) { label_ = utf8LabelOf(cp437Label); }

 private:
  LabelLines label_;
  int columnCount_;
  int rows_;
};

// The alignment test label: five lines of MessageWidth X's.
class TestLabel : public LabelSource {
 public:
  JobKind kind() const override { return JobKind::TestLabel; }
  SendEnd send(LabelSink& sink, const ProgressCheck& progress) override;
};

}  // namespace vt
