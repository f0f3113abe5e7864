// Replacing a file in one step: the content arrives whole, nothing is left beside it, and no planted link
// makes the game write outside its folder.
#include "platform/kernel/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using brixel::kernel::replace_file;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.empty());
    fs::create_directory(folder_);
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  kernel_testing::ScratchFolder scratch_;
  fs::path root_ = scratch_.path();
  fs::path folder_ = root_ / "folder";
};

TEST_F(AtomicFile, ReplacesTheWholeFileAndLeavesNothingBeside) {
  std::string reason;
  ASSERT_TRUE(replace_file(folder_, "scores", "first\n", reason)) << reason;
  ASSERT_TRUE(replace_file(folder_, "scores", "second, longer\n", reason)) << reason;
  EXPECT_EQ(Read(folder_ / "scores"), "second, longer\n");
  EXPECT_EQ(Entries(), 1u);
  struct stat info {};
  ASSERT_EQ(stat((folder_ / "scores").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Links planted where the writer puts its temporary file (.<name>.<pid>.tmp) and at the name itself,
// pointing at a file outside. The outside file keeps its bytes; the name becomes a file of ours.
TEST_F(AtomicFile, PlantedLinksNeverLeadTheWriteOutside) {
  const fs::path outside = root_ / "outside";
  std::ofstream(outside) << "precious";
  fs::create_symlink(outside, folder_ / (".music." + std::to_string(getpid()) + ".tmp"));
  fs::create_symlink(outside, folder_ / (".fonts." + std::to_string(getpid()) + ".tmp"));
  fs::create_symlink(outside, folder_ / "fonts");
  std::string reason;
  ASSERT_TRUE(replace_file(folder_, "music", "ours\n", reason)) << reason;
  ASSERT_TRUE(replace_file(folder_, "fonts", "ours\n", reason)) << reason;
  EXPECT_EQ(Read(outside), "precious");
  EXPECT_FALSE(fs::is_symlink(folder_ / "fonts"));
  EXPECT_EQ(Read(folder_ / "fonts"), "ours\n");
}

TEST_F(AtomicFile, AFolderThatCannotTakeItIsAReasonAndTheOldFileStays) {
  std::string reason;
  EXPECT_FALSE(replace_file(root_ / "missing", "scores", "x", reason));
  EXPECT_NE(reason.find("missing"), std::string::npos) << reason;

  ASSERT_TRUE(replace_file(folder_, "scores", "kept", reason)) << reason;
  // A folder under the name: the rename fails, and the temporary file goes.
  fs::create_directory(folder_ / "taken");
  std::ofstream(folder_ / "taken" / "inside") << "x";
  EXPECT_FALSE(replace_file(folder_, "taken", "x", reason));
  EXPECT_NE(reason.find("rename"), std::string::npos) << reason;
  EXPECT_EQ(Entries(), 2u);
  EXPECT_EQ(Read(folder_ / "scores"), "kept");
}

}  // namespace
