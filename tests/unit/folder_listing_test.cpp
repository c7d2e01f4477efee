// SPDX-License-Identifier: MIT
#include "platform/posix/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

// Lists a scratch folder holding one entry of each kind and checks which paths regularFilesIn
// returns. Plain files and a link to a plain file are kept; folders, a link to a folder, a
// dangling link and a FIFO are left out.
TEST(FolderListing, TheRegularFilesInByteOrderWithLinksFollowed) {
  // mkdtemp writes the unique suffix over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/vellotagger-folder.XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  for (const char* name : {"b.template", "a.template", "B.template"})
    std::ofstream(folder + "/" + name) << "x";
  fs::create_directory(folder + "/sub.template");
  fs::create_symlink(folder + "/a.template", folder + "/link.template");
  fs::create_symlink(folder + "/nowhere", folder + "/dangling.template");
  fs::create_directory_symlink(folder + "/sub.template", folder + "/folder-link.template");
  ASSERT_EQ(::mkfifo((folder + "/fifo.template").c_str(), 0600), 0);

  std::string problem;
  // B (0x42) sorts before a (0x61) in byte order, where a locale's order could put it between a
  // and b.
  EXPECT_EQ(regularFilesIn(folder, problem),
            (Strings{folder + "/B.template", folder + "/a.template", folder + "/b.template",
                     folder + "/link.template"}));
  EXPECT_EQ(problem, "");

  // A folder that is not there, or a file where a folder should be, has nothing to read.
  EXPECT_EQ(regularFilesIn(folder + "/missing", problem), Strings{});
  EXPECT_EQ(regularFilesIn(folder + "/a.template", problem), Strings{});
  EXPECT_EQ(problem, "");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vt::test
