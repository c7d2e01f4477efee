#include "support/memory_files.h"

#include <utility>

namespace vt::test {

namespace {

class MemoryTextFile : public TextFile {
 public:
  explicit MemoryTextFile(MemoryFileLayer& layer) : layer_(layer) {}
  void bind(std::string_view name) override {
    if (const int code = layer_.injectedFault(FileStep::Bind)) fail(code);
    name_ = name;
  }
  void openForReading() override {
    if (failed(FileStep::Open)) return;
    auto it = layer_.files.find(name_);
    if (it == layer_.files.end()) return fail(2);
    data_ = it->second;
    position_ = 0;
    opened(false);
  }
  void create() override {
    if (failed(FileStep::Create)) return;
    data_.clear();
    opened(true);
  }
  int readByte() override {
    if (result_ != 0 || failed(FileStep::Read) || position_ >= data_.size()) return -1;
    return static_cast<unsigned char>(data_[position_++]);
  }
  void write(std::string_view bytes) override {
    if (result_ == 0 && !failed(FileStep::Write)) data_.append(bytes);
  }
  void close() override {
    if (!open_) return;
    open_ = false;
    --layer_.openFiles;
    if (const int code = layer_.injectedFault(FileStep::Close)) result_ = code;
    if (writing_ && result_ == 0) layer_.files[name_] = data_;
  }
  int takeResult() override { return std::exchange(result_, 0); }

 private:
  void opened(bool writing) {
    open_ = true;
    writing_ = writing;
    ++layer_.openFiles;
  }
  bool failed(FileStep step) {
    const int code = layer_.injectedFault(step);
    if (code != 0) fail(code);
    return code != 0;
  }
  void fail(int code) {
    if (result_ == 0) result_ = code;
  }
  MemoryFileLayer& layer_;
  std::string name_;
  std::string data_;
  std::size_t position_ = 0;
  bool open_ = false;
  bool writing_ = false;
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
  const int call = ++calls_[step];
  for (const Fault& fault : faults_)
    if (fault.step == step && fault.occurrence == call) return fault.code;
  return 0;
}

}  // namespace vt::test
