// SPDX-License-Identifier: MIT
#include "support/memory_files.h"

#include <utility>

#include "core/result_codes.h"

namespace vt::test {

namespace {

// Keeps to the same rules as the system's text files; the contract suite runs both.
class MemoryTextFile : public TextFile {
 public:
  explicit MemoryTextFile(MemoryFileLayer& layer) : layer_(layer) {}
  ~MemoryTextFile() override {
    // A file destroyed while open gives back its place in openFiles but saves nothing, since only
    // close() stores data in the layer.
    if (mode_ != Mode::Closed) --layer_.openFiles;
  }

  void bind(std::string_view name) override {
    // An injected failure is only recorded; the name is still taken, so a later open can go ahead
    // with the code pending.
    if (const int code = layer_.injectedFault(FileStep::Bind)) fail(code);
    name_ = name;
    bound_ = true;
  }
  void openForReading() override {
    if (!startStep(FileStep::Open)) return;
    auto it = layer_.files.find(name_);
    if (it == layer_.files.end()) return fail(Result::FileNotFound);
    // Reading works on a copy, so a change to the map entry shows only after the next open.
    data_ = it->second;
    position_ = 0;
    opened(Mode::Reading);
  }
  void create() override {
    if (!startStep(FileStep::Create)) return;
    data_.clear();
    opened(Mode::Writing);
  }
  int readByte() override {
    if (result_ != 0) return -1;
    if (mode_ != Mode::Reading) {
      fail(mode_ == Mode::Writing ? Result::NotOpenForReading : Result::NotOpen);
      return -1;
    }
    // The step is counted before the end is checked: in a two-byte file the read that finds the
    // end is the third call.
    if (failed(FileStep::Read) || position_ >= data_.size()) return -1;
    // Without the cast, byte 0xFF could come back as -1 and look like the end.
    return static_cast<unsigned char>(data_[position_++]);
  }
  bool mayNeverEnd() const override {
    return mode_ == Mode::Reading && layer_.streams.count(name_) > 0;
  }
  void write(std::string_view bytes) override {
    if (result_ != 0) return;
    if (mode_ != Mode::Writing)
      return fail(mode_ == Mode::Reading ? Result::NotOpenForWriting : Result::NotOpen);
    if (!failed(FileStep::Write)) data_.append(bytes);
  }
  void close() override {
    if (mode_ == Mode::Closed) return fail(Result::NotOpen);
    const bool writing = mode_ == Mode::Writing;
    // Closed before the fault is asked for, so a failed close still lowers openFiles and the
    // destructor does not lower it again.
    mode_ = Mode::Closed;
    --layer_.openFiles;
    if (const int code = layer_.injectedFault(FileStep::Close)) fail(code);
    // An untaken failure of an earlier write stops the save just as a failed close does.
    if (writing && result_ == 0) layer_.files[name_] = data_;
  }
  int takeResult() override { return std::exchange(result_, 0); }

 private:
  enum class Mode { Closed, Reading, Writing };

  // Every open and create starts from a closed file bound to a name.
  bool startStep(FileStep step) {
    // Opening a file that is still open drops its unsaved data without counting a Close step.
    if (mode_ != Mode::Closed) {
      mode_ = Mode::Closed;
      --layer_.openFiles;
    }
    if (!bound_) {
      fail(Result::NotAssigned);
      return false;
    }
    return !failed(step);
  }
  void opened(Mode mode) {
    mode_ = mode;
    ++layer_.openFiles;
  }
  bool failed(FileStep step) {
    const int code = layer_.injectedFault(step);
    if (code != 0) fail(code);
    return code != 0;
  }
  // A later failure replaces the pending one.
  void fail(int code) { result_ = code; }

  MemoryFileLayer& layer_;
  std::string name_;
  bool bound_ = false;
  std::string data_;
  std::size_t position_ = 0;
  Mode mode_ = Mode::Closed;
  int result_ = 0;
};

}  // namespace

std::unique_ptr<TextFile> MemoryFileLayer::newTextFile() {
  return std::make_unique<MemoryTextFile>(*this);
}

void MemoryFileLayer::failStep(FileStep step, int code, int occurrence) {
  faults_.push_back({step, code, occurrence});
}

int MemoryFileLayer::injectedFault(FileStep step) {
  if (beforeStep) beforeStep(step);
  // Counted across the layer's files together: after failStep(FileStep::Write, code, 3), two
  // writes pass, the third gets the code and the fourth passes.
  const int call = ++calls_[step];
  for (const Fault& fault : faults_)
    if (fault.step == step && fault.occurrence == call) return fault.code;
  return 0;
}

}  // namespace vt::test
