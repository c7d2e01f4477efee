// SPDX-License-Identifier: MIT
// The label sheet printing of the largest sheet (99999 rows of nine columns) through the real
// printer targets, against writing the same bytes in large blocks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "core/label_job.h"
#include "platform/printers/printer_targets.h"
#include "printing/label_source.h"
#include "printing/print_job.h"

namespace {

// Measures the cost of the print job's own work by sending one sheet two ways, each to a file and
// to /dev/null. printLabelsTo runs the whole job through a printer target, while writeBlocksTo
// builds its bytes beforehand and only opens, writes and closes. Both take their labels from
// fillJob and their byte count from sheetRow, so the reported throughputs compare directly.
constexpr int32_t Rows = 99999;

// A job that nobody watches.
class Unwatched : public vt::PrintObserver {
 public:
  void checkFailed(vt::CheckFailure, const vt::PrinterProbe&) override {}
  void refused(const vt::PlanProblem&) override {}
  void finished(const vt::JobEnd&) override {}
};

class OnePrinter : public vt::PrinterPorts {
 public:
  explicit OnePrinter(std::unique_ptr<vt::PrinterTarget> target) : target_(std::move(target)) {}
  // The pointer is only lent: the target lives as long as this object, and ports other than 0 have
  // no printer.
  vt::PrinterTarget* target(int port) override { return port == 0 ? target_.get() : nullptr; }

 private:
  std::unique_ptr<vt::PrinterTarget> target_;
};

void fillJob(vt::LabelJob& job) {
  job.columnCount = 9;
  job.printAmount = Rows;
  job.lines = {"ACME LABEL COMPANY LTD", "12 MAIN STREET", "SUITE 400", "SPRINGFIELD IL 62701",
               "UNITED STATES"};
}

// One row of the sheet as the printer receives it: five lines of nine cells.
std::string sheetRow(const vt::LabelJob& job) {
  std::string row;
  for (int n = 1; n <= vt::MessageLineCount; ++n) {
    std::string cell = job.line(n);
    // Pads or cuts to the fixed cell width; at 34, the 20 characters of "SPRINGFIELD IL 62701"
    // gain 14 blanks.
    cell.resize(vt::MessageWidth, ' ');
    for (int c = 0; c < job.columnCount; ++c) row += cell + "  ";
    row += n < vt::MessageLineCount ? "\r\n" : "\n\r\n";
  }
  return row;
}

const char* const FilePath = "/tmp/vellotagger-bench.prn";

void truncateOutput(const std::string& path) {
  // Without this the appending writer would grow the file by a whole sheet each iteration. A
  // device path is left alone, and a file not there yet is not created here.
  if (path == FilePath) truncate(FilePath, 0);
}

void printLabelsTo(benchmark::State& state, std::unique_ptr<vt::PrinterTarget> target,
                   const std::string& path) {
  // Made once, outside the loop, so all iterations share one target and its construction is not
  // timed.
  OnePrinter printers(std::move(target));
  vt::LabelJob job;
  fillJob(job);
  for (auto _ : state) {
    state.PauseTiming();
    truncateOutput(path);
    state.ResumeTiming();
    // The sheet and observer are built after timing resumes, so their setup counts as part of the
    // job.
    vt::SheetLabels sheet(job.lines, job.columnCount, job.printAmount);
    Unwatched observer;
    benchmark::DoNotOptimize(vt::runPrintJob(
        printers, {.labels = sheet, .layout = {job.columnCount, job.startColumn}}, observer));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sheetRow(job).size()) * Rows);
}

// The same bytes in blocks of about 1 MiB, whole rows each.
void writeBlocksTo(benchmark::State& state, const std::string& path) {
  vt::LabelJob job;
  fillJob(job);
  const std::string row = sheetRow(job);
  // Rounds down to whole rows: with 34-character cells a row is 4 * 326 + 327 = 1631 bytes, giving
  // 642 rows per block.
  const int32_t rowsPerBlock = static_cast<int32_t>((1 << 20) / row.size());
  std::string block;
  for (int32_t r = 0; r < rowsPerBlock; ++r) block += row;
  for (auto _ : state) {
    state.PauseTiming();
    truncateOutput(path);
    state.ResumeTiming();
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    for (int32_t done = 0; done < Rows; done += rowsPerBlock) {
      // The last block is usually short: at 642 rows, 155 full blocks cover 99510 rows and the
      // final write sends 489.
      const std::size_t rows = static_cast<std::size_t>(std::min(rowsPerBlock, Rows - done));
      benchmark::DoNotOptimize(write(fd, block.data(), rows * row.size()));
    }
    close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(row.size()) * Rows);
}

void PrintLabelsToFileTarget(benchmark::State& state) {
  printLabelsTo(state, vt::makeFilePrinter(FilePath, vt::DefaultStallLimit), FilePath);
}
void LargeBlocksToFile(benchmark::State& state) {
  writeBlocksTo(state, FilePath);
}
void PrintLabelsToDevNull(benchmark::State& state) {
  printLabelsTo(state, vt::makeDevicePrinter("/dev/null", vt::DefaultStallLimit), "/dev/null");
}
void LargeBlocksToDevNull(benchmark::State& state) {
  writeBlocksTo(state, "/dev/null");
}

BENCHMARK(PrintLabelsToFileTarget)->Unit(benchmark::kMillisecond);
BENCHMARK(LargeBlocksToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLabelsToDevNull)->Unit(benchmark::kMillisecond);
BENCHMARK(LargeBlocksToDevNull)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  unlink(FilePath);
  return 0;
}
