// SPDX-License-Identifier: MIT
// The rules every text-file layer keeps, run against the system's file layer and the in-memory
// one the other tests use, so that the two cannot drift apart.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "core/text_file.h"
#include "platform/posix/posix_files.h"
#include "support/memory_files.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// One file layer with the means to look at its files from outside.
struct FilesUnderTest {
  // The fixture deletes the files through this base, and SystemFiles relies on its destructor to
  // put the process back as it was.
  virtual ~FilesUnderTest() = default;
  virtual FileLayer& layer() = 0;
  virtual std::string name(const std::string& file) const = 0;
  // Setting up and looking go round the TextFile being tested. contents gives no value for a
  // missing file and an empty string for an empty one.
  virtual void put(const std::string& file, const std::string& contents) = 0;
  virtual std::optional<std::string> contents(const std::string& file) const = 0;
  // Names of everything there is, to see that a failed save leaves nothing behind.
  virtual std::size_t fileCount() const = 0;
  // The next save's data cannot be stored: the disk is full or a size limit is reached.
  virtual void refuseWrites() = 0;
};

// Works in a new temporary directory, so that fileCount sees nothing but the test's files. The
// size limit belongs to the whole process: it is saved at the start and put back at the end.
class SystemFiles : public FilesUnderTest {
 public:
  SystemFiles() : layer_(makeSystemFileLayer(DefaultStallLimit)) {
    std::string pattern = (fs::temp_directory_path() / "vellotagger-contract-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs a string it may change.
    dir_ = ::mkdtemp(pattern.data());
    ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
  }
  ~SystemFiles() override {
    ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
    // With an error code to fill, remove_all reports a failure there and does not throw out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  FileLayer& layer() override { return *layer_; }
  std::string name(const std::string& file) const override { return dir_ + "/" + file; }
  void put(const std::string& file, const std::string& contents) override {
    std::ofstream(name(file), std::ios::binary) << contents;
  }
  std::optional<std::string> contents(const std::string& file) const override {
    std::ifstream in(name(file), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::size_t fileCount() const override {
    // Counts whatever lies in the directory, a temporary file under an unknown name included.
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  void refuseWrites() override {
    rlimit tiny = savedLimit_;
    // Lowering the soft limit alone lets the destructor raise it again without privileges. One
    // byte still fits, so a longer write may be cut short before one fails.
    tiny.rlim_cur = 1;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
  }

 private:
  std::unique_ptr<FileLayer> layer_;
  std::string dir_;
  rlimit savedLimit_{};
};

class MemoryFiles : public FilesUnderTest {
 public:
  FileLayer& layer() override { return layer_; }
  std::string name(const std::string& file) const override { return file; }
  void put(const std::string& file, const std::string& contents) override {
    layer_.files[file] = contents;
  }
  std::optional<std::string> contents(const std::string& file) const override {
    // A lookup with [] would add the missing file and spoil fileCount.
    const auto it = layer_.files.find(file);
    return it == layer_.files.end() ? std::nullopt : std::optional(it->second);
  }
  std::size_t fileCount() const override { return layer_.files.size(); }
  // 101 is the code the shared test expects of the system's layer too when its data cannot be
  // stored.
  void refuseWrites() override { layer_.failStep(FileStep::Write, 101); }

 private:
  MemoryFileLayer layer_;
};

using Maker = std::function<std::unique_ptr<FilesUnderTest>()>;

// The parameter is a function that makes the files, not the files themselves, so each test starts
// with a fresh, empty layer.
struct TextFileContract : ::testing::TestWithParam<Maker> {
  TextFileContract() : files(GetParam()()) {}
  // Binds the name and no more; opening or creating is left to the test, which wants to see the
  // code that gives.
  std::unique_ptr<TextFile> bound(const std::string& file) {
    auto text = files->layer().newTextFile();
    text->bind(files->name(file));
    return text;
  }
  std::string readAll(TextFile& text) {
    std::string read;
    // The byte stays an int until it is known not to be negative; as a char, 0xFF could pass for
    // the end. A failure ends the loop as well, so callers ask takeResult.
    for (int byte; (byte = text.readByte()) >= 0;) read.push_back(static_cast<char>(byte));
    return read;
  }
  std::unique_ptr<FilesUnderTest> files;
};

TEST_P(TextFileContract, WhatIsSavedIsReadBackByteForByte) {
  // The length 9 is given because the NUL among the bytes would end the literal early. 0x1A, the
  // end-of-text mark of DOS, and 0xFF must not end the reading either.
  const std::string bytes = std::string("line\r\n\x1A\x00\xFF", 9) + std::string(5000, 'x');
  auto text = bound("labels.txt");
  text->create();
  text->write(bytes);
  text->close();
  EXPECT_EQ(text->takeResult(), 0);
  // Looking from outside first keeps a fault in writing from being hidden by a matching one in
  // reading.
  EXPECT_EQ(files->contents("labels.txt"), bytes);

  text->openForReading();
  EXPECT_FALSE(text->mayNeverEnd()) << "a file's data ends";
  EXPECT_EQ(readAll(*text), bytes);
  text->close();
  EXPECT_EQ(text->takeResult(), 0);
}

TEST_P(TextFileContract, AMissingFileGivesCode2AndReadsNothing) {
  auto text = bound("missing.txt");
  text->openForReading();
  // Reading an unopened file has code 103, but the failed open is still pending, so the read does
  // nothing and leaves the 2 in place.
  EXPECT_EQ(text->readByte(), -1);
  EXPECT_EQ(text->takeResult(), 2);
  EXPECT_EQ(text->takeResult(), 0) << "fetching the code resets it";
}

// Fetching the code after each step clears it, so the next step is carried out and reports a code
// of its own.
TEST_P(TextFileContract, StepsOutOfOrderHaveTheirCodes) {
  files->put("labels.txt", "abc");
  auto text = files->layer().newTextFile();
  text->openForReading();
  EXPECT_EQ(text->takeResult(), 102) << "open before bind";
  text->create();
  EXPECT_EQ(text->takeResult(), 102) << "create before bind";
  text->bind(files->name("labels.txt"));
  EXPECT_EQ(text->readByte(), -1);
  EXPECT_EQ(text->takeResult(), 103) << "read before open";
  text->write("x");
  EXPECT_EQ(text->takeResult(), 103) << "write before open";
  text->close();
  EXPECT_EQ(text->takeResult(), 103) << "close of a file never opened";
  text->openForReading();
  text->write("x");
  EXPECT_EQ(text->takeResult(), 105) << "write to a file open for reading";
  text->close();
  EXPECT_EQ(text->takeResult(), 0);
  EXPECT_EQ(files->contents("labels.txt"), "abc");

  // A second file is used because create on labels.txt would start replacing the contents just
  // checked.
  auto other = bound("other.txt");
  other->create();
  EXPECT_EQ(other->readByte(), -1);
  EXPECT_EQ(other->takeResult(), 104) << "read from a file created for writing";
  other->close();
}

TEST_P(TextFileContract, WhileAFailureIsPendingReadsAndWritesDoNothingButCloseIsCarriedOut) {
  files->put("labels.txt", "abc");
  auto text = bound("labels.txt");
  text->openForReading();
  text->write("x");  // 105 pending from here on
  EXPECT_EQ(text->readByte(), -1);
  // Closes the file but leaves the pending 105 to be fetched. The second close then finds nothing
  // open, which shows that the first did its work.
  text->close();
  EXPECT_EQ(text->takeResult(), 105);
  text->close();
  EXPECT_EQ(text->takeResult(), 103) << "the first close was carried out";
}

// Unlike a read or a write, close does not stand back for a pending code: the file never opened,
// so its own 103 takes the place of the 2.
TEST_P(TextFileContract, TheLastFailureIsTheOnePending) {
  auto text = bound("missing.txt");
  text->openForReading();  // 2
  text->close();           // 103 replaces it
  EXPECT_EQ(text->takeResult(), 103);
}

TEST_P(TextFileContract, AFailedSaveLeavesTheOldFileAndNothingElse) {
  files->put("labels.txt", "old\r\n");
  auto text = bound("labels.txt");
  text->create();
  ASSERT_EQ(text->takeResult(), 0);
  // Comes after create has succeeded, so that the failure falls on storing the data. The code is
  // asked for after close, since a layer may hold data back until then.
  files->refuseWrites();
  text->write("the new label\r\n");
  text->write("\r\n\r\n\r\n\r\n");
  text->close();
  EXPECT_EQ(text->takeResult(), 101);
  EXPECT_EQ(files->contents("labels.txt"), "old\r\n");
  EXPECT_EQ(files->fileCount(), 1u) << "no new or temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Layers, TextFileContract,
                         ::testing::Values(Maker([] { return std::make_unique<SystemFiles>(); }),
                                           Maker([] { return std::make_unique<MemoryFiles>(); })),
                         [](const auto& p) {
                           // The names follow the order of the values above; a third layer would
                           // need a name of its own here, as gtest does not accept the same one
                           // twice.
                           return p.index == 0 ? std::string("System") : std::string("Memory");
                         });

}  // namespace
}  // namespace vt::test
