// SPDX-License-Identifier: MIT
// The text-file layer on the real file system, in a temporary directory of its own.
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commands/message_commands.h"
#include "core/result_codes.h"
#include "core/stall_limit.h"
#include "screen/main_screen.h"
#include "support/child_process.h"
#include "support/kernel_protections.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

struct PosixFilesTest : ::testing::Test {
  PosixFilesTest() : layer(makeSystemFileLayer(DefaultStallLimit)) {
    std::string pattern = (fs::temp_directory_path() / "vellotagger-files-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    fs::permissions(dir, fs::perms(0755));
  }
  ~PosixFilesTest() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ignored))
      if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry, fs::perms(0755));
    fs::remove_all(dir, ignored);
  }

  std::string path(const std::string& name) const { return dir + "/" + name; }
  void put(const std::string& name, const std::string& contents) const {
    std::ofstream(path(name), std::ios::binary) << contents;
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  std::vector<std::string> entries(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sub.empty() ? dir : path(sub)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The code of opening the file for reading.
  int openCode(const std::string& file) const {
    auto text = layer->newTextFile();
    text->bind(file);
    text->openForReading();
    return text->takeResult();
  }
  // The first failure of a whole save of contents, or 0.
  int save(const std::string& file, const std::string& contents) const {
    auto text = layer->newTextFile();
    text->bind(file);
    text->create();
    if (int code = text->takeResult()) return code;
    text->write(contents);
    text->close();
    return text->takeResult();
  }

  std::unique_ptr<FileLayer> layer;
  std::string dir;
};

mode_t modeOf(const std::string& file) {
  struct stat status {};
  ::stat(file.c_str(), &status);
  return status.st_mode & 07777;
}

TEST_F(PosixFilesTest, OpeningReportsWhatIsWrongWithTheName) {
  put("plain.txt", "x");
  fs::create_directory(path("folder"));
  const struct {
    std::string name;
    int code;
  } cases[] = {
      {path("missing.txt"), 2},
      {path("nowhere/missing.txt"), 3},
      {path("plain.txt/missing.txt"), 3},
      {path("folder"), 5},
      {"", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(openCode(c.name), c.code) << c.name;
}

TEST_F(PosixFilesTest, CreatingReportsWhatIsWrongWithTheName) {
  put("plain.txt", "x");
  fs::create_directory(path("folder"));
  const struct {
    std::string name;
    int code;
  } cases[] = {
      {path("nowhere/new.txt"), 3},
      {path("plain.txt/new.txt"), 3},
      {path("folder"), 5},
      {path("folder/"), 5},
      {path("new/"), 5},
  };
  for (const auto& c : cases) EXPECT_EQ(save(c.name, "data"), c.code) << c.name;
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "plain.txt"}));
  EXPECT_TRUE(entries("folder").empty());
}

// A save that cannot make its temporary file beside the file reports what the file itself
// gives, not the temporary file's code: /proc takes no new files (root may open
// /proc/version for writing, which then refuses the bytes), and a name near the longest
// allowed still takes a temporary name of its own.
TEST_F(PosixFilesTest, TheCodeIsTheFilesOwnNotTheTemporaryFiles) {
  const std::string longest(255, 'n'), nearly(250, 'n');
  put(longest, "old");
  put(nearly, "old");
  const struct {
    std::string name;
    int code;
  } cases[] = {
      {"/proc/version", ::geteuid() == 0 ? 162 : 5},
      {path(longest), 0},
      {path(nearly), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(save(c.name, "new"), c.code) << c.name;
  EXPECT_EQ(contents(longest), "new");
  EXPECT_EQ(contents(nearly), "new");
  EXPECT_EQ(entries(), (std::vector<std::string>{nearly, longest}));
}

TEST_F(PosixFilesTest, SaveReplacesTheFileAndLeavesNothingElse) {
  put("labels.txt", "an older and longer content\r\n");
  EXPECT_EQ(save(path("labels.txt"), "new\r\n"), 0);
  EXPECT_EQ(contents("labels.txt"), "new\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"labels.txt"});
}

volatile sig_atomic_t terminated = 0;

// A signal to end the program waits until the replacement is in place, so it can neither
// leave the temporary file behind nor cut the save short.
TEST_F(PosixFilesTest, ASignalToEndWaitsUntilTheSaveIsDone) {
  put("labels.txt", "old");
  struct sigaction recorder {
  }, previous{};
  recorder.sa_handler = [](int) { terminated = 1; };
  sigemptyset(&recorder.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &recorder, &previous), 0);
  terminated = 0;
  auto text = layer->newTextFile();
  text->bind(path("labels.txt"));
  text->create();
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_EQ(terminated, 0) << "arrived during the save";
  text->write("new");
  text->close();
  EXPECT_EQ(terminated, 1) << "still held after the save";
  EXPECT_EQ(text->takeResult(), 0);
  ::sigaction(SIGTERM, &previous, nullptr);
  EXPECT_EQ(contents("labels.txt"), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"labels.txt"});
}

// A save cut short by SIGKILL or a crash leaves its temporary file behind; the next save of
// the same file removes it. A save still under way keeps its own, and so does what only looks
// like one: another file's, or another program's (rsync names its own ".NAME.XXXXXX").
TEST_F(PosixFilesTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  put("labels.txt", "old");
  put("other.txt", "old");
  // A process that has begun a save of the file and waits; its temporary file's name.
  const auto startSave = [this](const std::string& file, pid_t& pid) {
    const std::vector<std::string> before = entries();
    int ready[2];
    if (::pipe(ready) != 0) return std::string();
    pid = ::fork();
    if (pid == 0) {
      auto text = layer->newTextFile();
      text->bind(path(file));
      text->create();
      text->write("half of the lines");
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    char byte = 0;
    ::close(ready[1]);
    const bool begun = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    std::vector<std::string> made;
    const std::vector<std::string> after = entries();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(made));
    return begun && made.size() == 1 ? made.front() : std::string();
  };
  const auto end = [](pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  };
  pid_t dead = 0, deadToo = 0, living = 0;
  const std::string killed = startSave("labels.txt", dead);
  end(dead);
  const std::string otherFiles = startSave("other.txt", deadToo);
  end(deadToo);
  const std::string underWay = startSave("labels.txt", living);
  put(".labels.txt.Ab12Cd", "rsync's");
  ASSERT_FALSE(killed.empty() || otherFiles.empty() || underWay.empty());

  EXPECT_EQ(save(path("labels.txt"), "new"), 0);
  std::vector<std::string> left = {".labels.txt.Ab12Cd", otherFiles, underWay, "labels.txt",
                                   "other.txt"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(entries(), left);
  EXPECT_EQ(contents("labels.txt"), "new");
  end(living);
}

TEST_F(PosixFilesTest, SaveAndLoadThroughTheCommands) {
  TestProgram program;
  Context ctx{program.job, program.console, program.printers, *layer};
  drawMainScreen(ctx.console, ctx.console.columns());
  program.job.fileName = path("labels.txt");
  program.job.lines = {"one", std::string(34, 'x'), "", "\ttab", "five"};
  program.device.press({ch(13), ch(13)});
  EXPECT_TRUE(saveMessages(ctx).succeeded());
  EXPECT_EQ(contents("labels.txt"), "one\r\n" + std::string(34, 'x') + "\r\n\r\n\ttab\r\nfive\r\n");
  const auto saved = program.job.lines;
  program.job.lines = {};
  EXPECT_TRUE(loadMessages(ctx).succeeded());
  EXPECT_EQ(program.job.lines, saved);
}

TEST_F(PosixFilesTest, ASymbolicLinkIsFollowedAndKept) {
  fs::create_directory(path("sub"));
  put("real.txt", "old\r\n");
  fs::create_symlink("../real.txt", path("sub/link"));
  fs::create_symlink("fresh.txt", path("dangling"));
  EXPECT_EQ(save(path("sub/link"), "new\r\n"), 0);
  EXPECT_EQ(save(path("dangling"), "fresh\r\n"), 0);
  EXPECT_TRUE(fs::is_symlink(path("sub/link")));
  EXPECT_EQ(fs::read_symlink(path("sub/link")), "../real.txt");
  EXPECT_EQ(contents("real.txt"), "new\r\n");
  EXPECT_TRUE(fs::is_symlink(path("dangling")));
  EXPECT_EQ(contents("fresh.txt"), "fresh\r\n");
  EXPECT_EQ(entries("sub"), std::vector<std::string>{"link"});
}

TEST_F(PosixFilesTest, SaveKeepsThePermissionsOfTheFile) {
  for (mode_t mode : {0640, 0600, 0755}) {
    put("labels.txt", "old");
    ::chmod(path("labels.txt").c_str(), mode);
    EXPECT_EQ(save(path("labels.txt"), "new"), 0);
    EXPECT_EQ(modeOf(path("labels.txt")), mode) << std::oct << mode;
  }
}

TEST_F(PosixFilesTest, ANewFileGetsTheUsualPermissions) {
  for (mode_t mask : {022, 027, 077}) {
    const mode_t saved = ::umask(mask);
    fs::remove(path("new.txt"));
    const int code = save(path("new.txt"), "new");
    ::umask(saved);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(modeOf(path("new.txt")), 0666 & ~mask) << std::oct << mask;
  }
}

// Runs the save as an unprivileged user, so that permissions apply to it.
void saveWithoutPrivileges(const PosixFilesTest& test, const std::string& file) {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
  ::_exit(test.save(file, "new"));
}

TEST_F(PosixFilesTest, AReadOnlyDirectoryOrFileDeniesTheSave) {
  fs::create_directory(path("locked"));
  put("locked/old.txt", "old");
  fs::permissions(path("locked/old.txt"), fs::perms(0666));
  fs::permissions(path("locked"), fs::perms(0555));
  fs::create_directory(path("open"));
  fs::permissions(path("open"), fs::perms(0777));
  put("open/read-only.txt", "old");
  fs::permissions(path("open/read-only.txt"), fs::perms(0444));
  for (const char* name : {"locked/new.txt", "open/read-only.txt"})
    EXPECT_EXIT(saveWithoutPrivileges(*this, path(name)), ::testing::ExitedWithCode(5), "") << name;
  EXPECT_EQ(entries("locked"), std::vector<std::string>{"old.txt"});
  EXPECT_EQ(contents("locked/old.txt"), "old");
  EXPECT_EQ(contents("open/read-only.txt"), "old");
  EXPECT_EQ(entries("open"), std::vector<std::string>{"read-only.txt"});
}

// Where the atomic replacement cannot be made, a file the user may write is written in
// place: the shared-labels folder of root's, a sticky folder like /tmp, another user's file,
// a file with a second name. The ordinary case stays atomic: a new file takes the name.
struct SharedSave {
  const char* name;
  mode_t directoryMode;
  bool mine;  // directory and file belong to the user who saves, else to root
  bool secondName;
  rlim_t sizeLimit;  // RLIM_INFINITY, or the file size limit of the saving process
  int code;
  bool sameFile;  // written in place
};

const SharedSave SharedSaves[] = {
    {"root's folder", 0755, false, false, RLIM_INFINITY, 0, true},
    {"sticky folder", 01777, false, false, RLIM_INFINITY, 0, true},
    {"another user's file", 0777, false, false, RLIM_INFINITY, 0, true},
    {"second name", 0755, true, true, RLIM_INFINITY, 0, true},
    {"ordinary", 0755, true, false, RLIM_INFINITY, 0, false},
    {"in place past the size limit", 0755, false, false, 4, 101, true},
};

TEST_F(PosixFilesTest, AFileThatCannotBeReplacedIsWrittenInPlace) {
  const std::optional<TestUser> user = secondUser();
  if (!user) GTEST_SKIP() << "needs root to save as a second user into root's folders";
  const std::string saved = "ACME LTD\r\n12 MAIN ST\r\n\r\n\r\n\r\n";
  int n = 0;
  for (const SharedSave& c : SharedSaves) {
    SCOPED_TRACE(c.name);
    const std::string folder = "case" + std::to_string(++n);
    fs::create_directory(path(folder));
    const std::string file = path(folder + "/labels.txt");
    put(folder + "/labels.txt", "old");
    fs::permissions(file, fs::perms(c.mine ? 0644 : 0666));
    if (c.secondName) fs::create_hard_link(file, path(folder + "/other.txt"));
    const uid_t owner = c.mine ? user->uid : 0;
    const gid_t group = c.mine ? user->gid : 0;
    for (const std::string& name : entries(folder))
      ASSERT_EQ(::chown(path(folder + "/" + name).c_str(), owner, group), 0);
    ASSERT_EQ(::chown(path(folder).c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path(folder).c_str(), c.directoryMode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    const int code = runInChild(
        [&] {
          const struct rlimit limit { c.sizeLimit, c.sizeLimit };
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
          return save(file, saved);
        },
        user);
    EXPECT_EQ(code, c.code);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
    EXPECT_EQ(after.st_uid, owner) << "the owner stays";
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    if (c.code == 0) {
      EXPECT_EQ(contents(folder + "/labels.txt"), saved);
    }
    if (c.secondName) {
      EXPECT_EQ(contents(folder + "/other.txt"), saved) << "the other name";
    }
    EXPECT_EQ(entries(folder).size(), c.secondName ? 2u : 1u) << "no temporary file left";
  }
}

// In a sticky folder that others may add to, such as /tmp, what someone else put there under
// the name (a file, a FIFO, a link) is neither written into nor followed, whatever the
// kernel's own protections say; the folder owner's and the user's own are. Root owns the
// folders, the test user saves, and the other user is nobody.
enum class Planted { File, Fifo, LinkToOwnFile, LinkToOwnFolder };
enum class Whose { Others, FolderOwner, Saver };

struct PlantedCase {
  const char* name;
  Planted kind;
  Whose owner;
  mode_t folderMode;
  int code;
};

const PlantedCase PlantedCases[] = {
    {"another's file", Planted::File, Whose::Others, 01777, 5},
    {"another's FIFO", Planted::Fifo, Whose::Others, 01777, 5},
    {"another's link to the user's file", Planted::LinkToOwnFile, Whose::Others, 01777, 5},
    {"another's link to the user's folder", Planted::LinkToOwnFolder, Whose::Others, 01777, 5},
    {"another's file, group-writable folder", Planted::File, Whose::Others, 01770, 5},
    {"the folder owner's file", Planted::File, Whose::FolderOwner, 01777, 0},
    {"the folder owner's link", Planted::LinkToOwnFile, Whose::FolderOwner, 01777, 0},
    {"the user's own FIFO", Planted::Fifo, Whose::Saver, 01777, 0},
    {"another's file, a folder the user may not add to", Planted::File, Whose::Others, 01755, 0},
};

TEST_F(PosixFilesTest, AnotherUsersFileInASharedFolderIsNeitherWrittenNorFollowed) {
  const std::optional<TestUser> user = secondUser();
  if (!user) GTEST_SKIP() << "needs root to save as a second user into a shared folder";
  const KernelProtectionsOff protectionsOff;
  if (!protectionsOff.problem().empty()) GTEST_SKIP() << protectionsOff.problem();
  constexpr uid_t Nobody = 65534;
  const std::string saved = "ACME LTD\r\n12 MAIN ST\r\n\r\n\r\n\r\n";
  int n = 0;
  for (const PlantedCase& c : PlantedCases) {
    SCOPED_TRACE(c.name);
    const std::string home = "home" + std::to_string(++n), folder = "shared" + std::to_string(n);
    fs::create_directory(path(home));
    put(home + "/own.txt", "old");
    for (const std::string& name : {home, home + "/own.txt"})
      ASSERT_EQ(::chown(path(name).c_str(), user->uid, user->gid), 0);
    fs::create_directory(path(folder));
    ASSERT_EQ(::chown(path(folder).c_str(), 0, user->gid), 0);  // the user's group: 01770
    ASSERT_EQ(::chmod(path(folder).c_str(), c.folderMode), 0);
    const std::string planted = path(folder + "/labels.txt");
    switch (c.kind) {
      case Planted::File:
        put(folder + "/labels.txt", "old");
        ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);  // anyone may write it
        break;
      case Planted::Fifo:
        ASSERT_EQ(::mkfifo(planted.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
        break;
      case Planted::LinkToOwnFile:
        ASSERT_EQ(::symlink(path(home + "/own.txt").c_str(), planted.c_str()), 0);
        break;
      case Planted::LinkToOwnFolder:
        ASSERT_EQ(::symlink(path(home).c_str(), planted.c_str()), 0);
        break;
    }
    const uid_t owner = c.owner == Whose::Others ? Nobody : c.owner == Whose::Saver ? user->uid : 0;
    ASSERT_EQ(::lchown(planted.c_str(), owner, owner == user->uid ? user->gid : owner), 0);
    const int reader =
        c.kind == Planted::Fifo ? ::open(planted.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const std::vector<std::string> folderBefore = entries(folder), homeBefore = entries(home);

    const std::string name = planted + (c.kind == Planted::LinkToOwnFolder ? "/labels.txt" : "");
    EXPECT_EQ(runInChild([&] { return save(name, saved); }, user), c.code);
    const std::string written = c.code == 0 ? saved : "old";
    switch (c.kind) {
      case Planted::File:
        EXPECT_EQ(contents(folder + "/labels.txt"), written);
        break;
      case Planted::Fifo: {
        std::string received(256, '\0');
        const ssize_t count = ::read(reader, received.data(), received.size());
        received.resize(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        EXPECT_EQ(received, c.code == 0 ? saved : "");
        ::close(reader);
        break;
      }
      case Planted::LinkToOwnFile:
        EXPECT_EQ(contents(home + "/own.txt"), written);
        break;
      case Planted::LinkToOwnFolder:
        EXPECT_EQ(fs::exists(path(home + "/labels.txt")), c.code == 0);
        break;
    }
    struct stat after {};
    ASSERT_EQ(::lstat(planted.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, owner) << "the planted name stays its owner's";
    EXPECT_EQ(entries(folder), folderBefore) << "no temporary file left";
    if (c.kind != Planted::LinkToOwnFolder) {
      EXPECT_EQ(entries(home), homeBefore);
    }
  }
}

// A folder the user may add to but not read (mode 333) cannot be opened to flush the rename
// to disk; the new file is in place all the same, and the save succeeded.
TEST_F(PosixFilesTest, ASaveIsDoneOnceTheRenameIsMade) {
  const std::optional<TestUser> user = secondUser();
  if (!user) GTEST_SKIP() << "needs root to save as a second user into a folder it cannot read";
  fs::create_directory(path("drop"));
  ASSERT_EQ(::chmod(path("drop").c_str(), 0333), 0);
  const int code = runInChild([this] { return save(path("drop/labels.txt"), "new\r\n"); }, user);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(contents("drop/labels.txt"), "new\r\n");
  EXPECT_EQ(entries("drop"), std::vector<std::string>{"labels.txt"});
}

// A file is read to its fifth line whatever its size; a device's data may never end, so it
// is read as far as the limit, and one that goes on past it was not read whole.
TEST_F(PosixFilesTest, ALongLineIsSkippedToTheNextButAnEndlessDeviceIsNotReadWhole) {
  put("long.txt", std::string(70000, 'a') + "\r\ntwo\r\nthree\r\n");
  struct Case {
    std::string file;
    int code;
    std::array<std::string, 5> lines;
  } const cases[] = {
      {path("long.txt"), 0, {std::string(34, 'a'), "two", "three", "", ""}},
      {"/dev/zero", Result::ReadFault, {std::string(34, '\0'), "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TestProgram program;
    Context ctx{program.job, program.console, program.printers, *layer};
    drawMainScreen(ctx.console, ctx.console.columns());
    program.job.fileName = c.file;
    EXPECT_EQ(loadMessages(ctx, NamePrompt::Skip).code, c.code);
    EXPECT_EQ(program.job.lines, c.lines);
  }
}

TEST_F(PosixFilesTest, ARegularFilesDataEndsAFifosOrADevicesMayNot) {
  put("labels.txt", "one\r\n");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  const int writer = ::open(path("fifo").c_str(), O_RDWR);  // so that the open does not wait
  ASSERT_GE(writer, 0);
  for (const auto& [file, mayNeverEnd] :
       {std::pair{path("labels.txt"), false}, {path("fifo"), true}, {"/dev/zero", true}}) {
    auto text = layer->newTextFile();
    text->bind(file);
    text->openForReading();
    ASSERT_EQ(text->takeResult(), 0) << file;
    EXPECT_EQ(text->mayNeverEnd(), mayNeverEnd) << file;
    text->close();
  }
  ::close(writer);
}

TEST_F(PosixFilesTest, AFifoNeverHangsTheProgram) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  // Given up as after the real limit, without the wait.
  const auto shortLimit = makeSystemFileLayer(StallLimit{100});
  auto text = shortLimit->newTextFile();
  text->bind(path("fifo"));
  text->openForReading();
  EXPECT_EQ(text->readByte(), -1) << "no writer";
  text->close();
  EXPECT_EQ(text->takeResult(), 152) << "no writer came: not ready, not an empty file";

  EXPECT_EQ(save(path("fifo"), "x"), 152) << "no reader";

  const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(save(path("fifo"), "to the reader\r\n"), 0);
  char received[64] = {};
  EXPECT_EQ(::read(reader, received, sizeof received), 15);
  EXPECT_EQ(std::string(received), "to the reader\r\n");

  text->bind(path("fifo"));
  text->create();
  EXPECT_EQ(text->takeResult(), 0);
  ::close(reader);
  text->write("nobody reads this");
  text->close();
  EXPECT_EQ(text->takeResult(), 160) << "the reader went away";
  EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

// What a FIFO's writer does once the file has been opened for reading, after a while.
using LateWriter = std::function<void(const std::string& fifo)>;

// The text read from a FIFO and the result of the load, with a writer that comes late.
std::pair<std::string, int> readFifo(FileLayer& layer, const std::string& fifo,
                                     const LateWriter& writer) {
  auto text = layer.newTextFile();
  text->bind(fifo);
  text->openForReading();
  std::thread partner([&] {
    ::poll(nullptr, 0, 200);
    writer(fifo);
  });
  std::string read;
  for (int byte = text->readByte(); byte >= 0; byte = text->readByte())
    read.push_back(static_cast<char>(byte));
  partner.join();
  text->close();
  return {read, text->takeResult()};
}

// A FIFO opened for reading has no writer yet: the read waits for one, as long as it waits
// for a writer that falls silent.
TEST_F(PosixFilesTest, AFifoIsReadOnceItsWriterComes) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  const auto opened = [](const std::string& fifo) {
    // Without waiting: no reader there is a failure of the test, not a hang.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_GE(fd, 0) << "the reader is gone";
    return fd;
  };
  const struct {
    const char* name;
    LateWriter writer;
    std::string text;
  } cases[] = {
      {"writes and goes",
       [&](const std::string& fifo) {
         const int fd = opened(fifo);
         EXPECT_EQ(::write(fd, "Hello\r\nWorld\r\n", 14), 14);
         ::close(fd);
       },
       "Hello\r\nWorld\r\n"},
      {"comes and goes without a word", [&](const std::string& fifo) { ::close(opened(fifo)); },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readFifo(*layer, path("fifo"), c.writer), (std::pair<std::string, int>{c.text, 0}));
  }
}

// Whether writing the second name would replace the first file: the output of a job must not
// be its input.
TEST_F(PosixFilesTest, NamesOfTheSameFileAreToldApart) {
  put("list.csv", "a\n");
  put("other.csv", "a\n");
  ASSERT_EQ(::link(path("list.csv").c_str(), path("hard.pdf").c_str()), 0);
  ASSERT_EQ(::symlink("list.csv", path("soft.pdf").c_str()), 0);
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
  const struct {
    std::string first;
    std::string second;
    bool same;
  } cases[] = {
      {path("list.csv"), path("list.csv"), true},
      {path("list.csv"), dir + "/./list.csv", true},
      {path("list.csv"), path("hard.pdf"), true},
      {path("list.csv"), path("soft.pdf"), true},
      {path("list.csv"), path("other.csv"), false},
      {path("list.csv"), path("new.pdf"), false},
      {path("new.txt"), dir + "/x/../new.txt", true},
      {path("new.txt"), path("new.pdf"), false},
      {path("fifo"), path("fifo"), false},  // written in place, never replaced
  };
  for (const auto& c : cases)
    EXPECT_EQ(namesSameFile(c.first, c.second), c.same) << c.first << " " << c.second;
}

// /dev/stdout of a program in a pipeline leads to the pipe through a link that names no file
// ("pipe:[1234]"): the save goes into the pipe.
TEST_F(PosixFilesTest, ASaveThroughTheLinkOfAPipeGoesIntoThePipe) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  EXPECT_EQ(save("/proc/self/fd/" + std::to_string(ends[1]), "to the pipe\r\n"), 0);
  char received[64] = {};
  EXPECT_EQ(::read(ends[0], received, sizeof received), 13);
  EXPECT_EQ(std::string(received), "to the pipe\r\n");
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace vt::test
