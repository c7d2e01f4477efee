#include "platform/pages/pdf_file_printer.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/result_codes.h"
#include "platform/file_errors.h"
#include "platform/printer_io.h"
#include "platform/printer_targets.h"
#include "platform/terminal_guard.h"
#include "platform/write_all.h"

namespace vt {

namespace {

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new PDF gets the permissions an ordinary new file gets; a replaced one keeps its own.
mode_t modeFor(const struct stat* existing) {
  if (existing) return existing->st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int resultOf(int error, const std::string& path) {
  return fileErrorCode(error, error == ENOENT && directoryOfPathMissing(path));
}

// The directory entry of the rename is on disk too; a file system that cannot sync a
// directory has the file in place all the same.
void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

class PdfFilePrinter : public PrinterTarget {
 public:
  explicit PdfFilePrinter(std::string path) : path_(std::move(path)) {}
  ~PdfFilePrinter() override { abandon(); }

  bool present() override { return true; }
  uint8_t status() override { return PrinterStatus::NotBusy | PrinterStatus::Selected; }
  PrinterInput input() override { return PrinterInput::Pages; }
  PaperSize defaultPaper() override { return localePaper(); }

  int open(const JobFormat& format) override {
    abandon();
    if (format.kind != JobFormat::Kind::Pdf) return Result::GeneralFailure;
    struct stat status {};
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    // The rename would also replace a file the user may not write to.
    if (exists && ::access(path_.c_str(), W_OK) != 0) return resultOf(errno, path_);
    // Until the temporary file is renamed or removed, a signal to end the program waits.
    held_.emplace();
    std::string pattern = directoryOf(path_) + "/." + baseNameOf(path_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      const int code = resultOf(errno, path_);
      held_.reset();
      return code;
    }
    temporary_ = name.data();
    ::fchmod(fd_, modeFor(exists ? &status : nullptr));
    return Result::Ok;
  }

  int write(std::string_view bytes) override {
    if (fd_ < 0) return Result::NotOpen;
    // Asked to end: the job is given up, so the caller removes what was written and the
    // program ends once the hold is let go.
    if (held_->signalWaiting()) return Result::WriteFault;
    return buffer_.add(bytes);
  }

  int close() override {
    if (fd_ < 0) return Result::NotOpen;
    int result = buffer_.flush();
    if (result == Result::Ok && ::fsync(fd_) != 0) result = resultOf(errno, temporary_);
    if (::close(fd_) != 0 && result == Result::Ok) result = resultOf(errno, temporary_);
    fd_ = -1;
    if (result == Result::Ok && ::rename(temporary_.c_str(), path_.c_str()) != 0)
      result = resultOf(errno, path_);
    if (result == Result::Ok) {
      syncDirectory(directoryOf(path_));
      temporary_.clear();
    }
    abandon();
    return result;
  }

  void abandon() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.discard();
    held_.reset();
  }

 private:
  int sendBlock(std::string_view block) {
    const int error = writeAll(fd_, block);
    return error ? resultOf(error, temporary_) : Result::Ok;
  }

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  BlockBuffer buffer_{[this](std::string_view block) { return sendBlock(block); }};
  std::optional<guard::EndingSignalsHeld> held_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makePdfFilePrinter(std::string path) {
  return std::make_unique<PdfFilePrinter>(std::move(path));
}

PaperSize localePaper() {
  const locale_t locale = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (!locale) return A4Paper;
  // The two items are numbers, in millimetres, handed out in the place of a pointer.
  const auto millimetres = [locale](nl_item item) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(::nl_langinfo_l(item, locale)));
  };
  const bool letter = millimetres(_NL_PAPER_WIDTH) == 216 && millimetres(_NL_PAPER_HEIGHT) == 279;
  ::freelocale(locale);
  return letter ? LetterPaper : A4Paper;
}

}  // namespace vt
