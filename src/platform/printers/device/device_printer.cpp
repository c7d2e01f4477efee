// SPDX-License-Identifier: MIT
// A printer device: a parallel port (/dev/lpN), a USB printer (/dev/usb/lpN), a serial line or
// any other path written directly, one write per printer row.
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "core/result_codes.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/pipe_wait.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/write_all.h"
#include "platform/printers/printer_io.h"
#include "platform/printers/printer_status.h"
#include "platform/printers/printer_targets.h"

namespace vt {

namespace {

constexpr uint8_t UnreachableStatus = PrinterStatus::IoError;

DeviceDriver driverOf(int fd, const std::string& path) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return DeviceDriver::Other;
  return deviceDriverFor(major(info.st_rdev), path);
}

uint8_t queryStatus(int fd, DeviceDriver driver) {
  if (driver == DeviceDriver::Other) return ReadyStatus;
  int status = 0;
  if (ioctl(fd, LPGETSTATUS, &status) != 0) {
    return errno == ENOTTY || errno == EINVAL ? ReadyStatus : UnreachableStatus;
  }
  return driver == DeviceDriver::Parallel ? parallelStatusToPc(status) : usbStatusToPc(status);
}

// A terminal line (a serial port, a pseudo-terminal) used as a printer is raw for the job:
// output processing would turn every line feed into CR LF, and echo would send what the
// printer says back to it. The line's speed, framing and flow control belong to the printer
// and stay as they are set (stty). The settings are put back at once, not after the output
// has drained, which a stopped printer would never let happen; bytes already written keep
// the form they were written in. A signal that ends the program in the middle of a job puts
// them back too.
class RawLine {
 public:
  // 0, or the errno of a terminal line that could not be made raw.
  int enter(int fd) {
    struct termios modes {};
    if (::tcgetattr(fd, &modes) != 0) return 0;  // not a terminal line
    saved_ = modes;
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    restoredOnEnd_.emplace(fd, *saved_, modes);
    return ::tcsetattr(fd, TCSANOW, &modes) == 0 ? 0 : errno;
  }
  void leave(int fd) {
    if (saved_) ::tcsetattr(fd, TCSANOW, &*saved_);
    restoredOnEnd_.reset();
    saved_.reset();
  }

 private:
  std::optional<struct termios> saved_;
  std::optional<LineSettingsRestoredOnEnd> restoredOnEnd_;
};

class DevicePrinter : public PrinterTarget {
 public:
  DevicePrinter(std::string path, StallLimit limit, std::string label, PagesProblem pagesProblem)
      : path_(std::move(path)),
        limit_(limit),
        label_(std::move(label)),
        pagesProblem_(std::move(pagesProblem)) {}
  ~DevicePrinter() override { abandon(); }

  PrinterProbe probe() override {
    PrinterProbe probe;
    probe.present = present();
    probe.takeStatus(status());
    probe.reason = absenceReason();
    probe.file = fileIdentityOf(path_);
    return probe;
  }

  bool present() const {
    struct stat info {};
    return stat(path_.c_str(), &info) == 0;
  }

  std::string absenceReason() const {
    struct stat info {};
    if (stat(path_.c_str(), &info) == 0) return {};
    return labelledReason(label_, missingDeviceReason(path_, errno));
  }

  uint8_t status() const {
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0) return UnreachableStatus;
    // Only a device has a status to give. Opening a FIFO would also tell its reader that a
    // writer came and went.
    if (!S_ISCHR(info.st_mode)) return ReadyStatus;
    // Opened for writing, as the job opens it: a device the user may write but not read is
    // ready. One the user may not open cannot be asked; the check lets the print command go
    // on to its open, whose report names the cause (code 5, access denied), where "Print not
    // ready." would send the user to look at the printer.
    const int fd = openWithoutWaiting(path_.c_str(), O_WRONLY);
    if (fd < 0) return errno == EACCES || errno == EPERM ? ReadyStatus : UnreachableStatus;
    const uint8_t status = queryStatus(fd, driverOf(fd, path_));
    ::close(fd);
    return status;
  }

  Status open(const JobFormat& format) override {
    const bool pages = format.kind == JobFormat::Kind::Pdf;
    // Pages that cannot be drawn fail before the device is touched.
    if (std::string problem = pages && pagesProblem_ ? pagesProblem_() : std::string();
        !problem.empty())
      return {Result::GeneralFailure, std::move(problem)};
    output_.start(pages);
    // Opening without waiting also keeps a parallel port set to refuse opening while off line,
    // or a serial line without carrier, from hanging the program. Writes do not block: a
    // device that takes nothing for the stall limit fails the job, and paper out and off line
    // end it at once with ENOSPC and EIO.
    fd_ = openWithoutWaiting(path_.c_str(), O_WRONLY | O_APPEND);
    if (fd_ < 0) return deviceErrorCode(errno);
    sigpipe_.emplace();
    driver_ = driverOf(fd_, path_);
    if (const int error = rawLine_.enter(fd_)) {
      abandon();
      return deviceErrorCode(error);
    }
    setAbortOnError(1);
    return 0;
  }

  // A row at a time (RowBuffer), where the device takes a row whole or not at all, as a pipe
  // does.
  Status write(std::string_view bytes) override { return output_.add(bytes); }

  Status close() override {
    int result = output_.flush();
    setAbortOnError(0);
    rawLine_.leave(fd_);
    if (::close(fd_) != 0 && errno != EINTR && result == 0) result = deviceErrorCode(errno);
    release();
    return result;
  }

  void abandon() override {
    if (fd_ < 0) return;
    setAbortOnError(0);
    rawLine_.leave(fd_);
    ::close(fd_);
    release();
  }

 private:
  void setAbortOnError(int on) {
    if (driver_ != DeviceDriver::Other) ioctl(fd_, LPABORT, on);
  }
  int send(std::string_view bytes) const {
    const int error = writeAll(fd_, bytes, limit_);
    return error ? deviceErrorCode(error) : 0;
  }
  void release() {
    fd_ = -1;
    output_.discard();
    sigpipe_.reset();
  }

  std::string path_;
  StallLimit limit_;
  std::string label_;
  PagesProblem pagesProblem_;
  int fd_ = -1;
  DeviceDriver driver_ = DeviceDriver::Other;
  RowBuffer output_{[this](std::string_view bytes) { return send(bytes); }};
  RawLine rawLine_;
  std::optional<SigpipeIgnored> sigpipe_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makeDevicePrinter(std::string path, StallLimit limit,
                                                 std::string label, PagesProblem pagesProblem) {
  return std::make_unique<DevicePrinter>(std::move(path), limit, std::move(label),
                                         std::move(pagesProblem));
}

}  // namespace vt
