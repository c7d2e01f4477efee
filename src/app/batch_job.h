// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/batch.h"
#include "app/batch_options.h"
#include "core/missing_characters.h"
#include "core/printer_port.h"
#include "printing/label_source.h"
#include "printing/plan_problems.h"
#include "printing/print_request.h"

namespace vt {

// How a script's job treats its labels beyond the pipeline.
struct BatchLabels {
  LabelSource& labels;
  // Once the job has ended at its labels: reports why (the source has kept it) and returns
  // the exit code.
  std::function<int()> failed;
  // Once everything went out, before any wait: warnings about the labels.
  std::function<void()> handedOver = {};
  // The file the labels are read from as warnings name it; empty for labels of no file.
  std::string input = {};
};

// A job from the command line on the print pipeline, with its messages on standard error
// and, when that is a terminal, a progress line for a long run and for the wait; returns the
// exit code.
int runBatchJob(const BatchRequest& request, const BatchLabels& labels, BatchParts& parts);

// The pipeline's request of a job from the command line.
PrintRequest printRequestOf(const BatchRequest& request, LabelSource& labels,
                            PrinterTarget* output);
std::string missingWarningText(const MissingCharacters& missing, std::string_view codePage,
                               const std::string& input);

// A refused job in one line, as a script is told: the two rows of the full screen, but for
// a start label, which only a script can give, with the options that lead to pages.
std::string planProblemText(const PlanProblem& problem);

}  // namespace vt
