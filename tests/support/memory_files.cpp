#include "support/memory_files.h"

#include <utility>

namespace vt::test {

namespace {

class MemoryTextFile : public TextFile {
 public:
  explicit MemoryTextFile(MemoryFileLayer& layer) : layer_(layer) {}
  void bind(std::string_view name) override { name_ = name; }
  void openForReading() override {
    auto it = layer_.files.find(name_);
    if (it == layer_.files.end()) return fail(2);
    data_ = it->second;
    position_ = 0;
  }
  void create() override { data_.clear(); writing_ = true; }
  int readByte() override {
    if (result_ != 0 || position_ >= data_.size()) return -1;
    return static_cast<unsigned char>(data_[position_++]);
  }
  void write(std::string_view bytes) override {
    if (result_ == 0) data_.append(bytes);
  }
  void close() override {
    if (writing_ && result_ == 0) layer_.files[name_] = data_;
    writing_ = false;
  }
  int takeResult() override { return std::exchange(result_, 0); }

 private:
  void fail(int code) {
    if (result_ == 0) result_ = code;
  }
  MemoryFileLayer& layer_;
  std::string name_;
  std::string data_;
  std::size_t position_ = 0;
  bool writing_ = false;
  int result_ = 0;
};

}  // namespace

std::unique_ptr<TextFile> MemoryFileLayer::newTextFile() {
  return std::make_unique<MemoryTextFile>(*this);
}

}  // namespace vt::test
