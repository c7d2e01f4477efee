// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/batch_options.h"
#include "app/command_line.h"
#include "core/page_files.h"
#include "core/page_preview.h"

namespace vt {

struct BatchParts;
struct BatchLabels;

// Makes the file or files of --output; makes a job's preview, or nothing with the reason.
using PageFileMaker = std::function<std::unique_ptr<PageFileOutput>(const PageFileRequest&)>;
using PreviewMaker =
    std::function<std::unique_ptr<PagePreview>(const PreviewRequest&, std::string& error)>;

// --output's kind by its extension, --dpi, --preview and --page put into the request; the
// reason they are refused, or empty. An extension that is not written is refused later, by
// outputProblem, once the file is known not to be the job's own.
std::string applyOutputOptions(const CommandLineOptions& options, BatchRequest& request);

// Why --output or --preview cannot go where they would: a kind of file that is not written,
// a PDF or a preview for a standard output that is (or is not) a terminal; empty when they can.
std::string outputProblem(const BatchRequest& request, const BatchParts& parts);

// The target of --output, with what draws its pages; nothing without --output.
std::unique_ptr<PageFileOutput> outputFiles(const BatchRequest& request, BatchParts& parts);

// The job's page drawn in the terminal in place of printing it, then a line that says what
// would be printed; the printer is asked its state but nothing is sent to it. Returns the exit
// code.
int runPreview(const BatchRequest& request, const BatchLabels& labels, BatchParts& parts);

}  // namespace vt
