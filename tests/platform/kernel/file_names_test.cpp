// The file calls on names: renames with and without replacing, deletes and new folders, and the codes each
// failure leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/winapi.h"
#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, so the checks compare exact content.
std::string content_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileNames : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(root_.empty()); }
  kernel_testing::ScratchFolder scratch_;
  fs::path root_ = scratch_.path();
};

// Each row gives what sits at the target, the flags and the expected code; "new" marks the moved
// source and "old" the file already there, so the content afterwards tells which one the name
// holds.
TEST_F(FileNames, MoveReplacesOnlyWhenAsked) {
  enum class Target { kNothing, kFile, kFolder, kLinkToNothing, kInMissingFolder };
  const struct {
    const char* what;
    bool source_there;
    Target target;
    DWORD flags;
    DWORD error;                 // 0 when the move succeeds
    const char* target_content;  // afterwards; null when not a file
  } cases[] = {
      {"to a free name", true, Target::kNothing, 0, 0, "new"},
      {"onto a file, not replacing", true, Target::kFile, 0, ERROR_ALREADY_EXISTS, "old"},
      {"onto a file, replacing", true, Target::kFile, MOVEFILE_REPLACE_EXISTING, 0, "new"},
      {"onto a file, replacing, written through", true, Target::kFile,
       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, 0, "new"},
      {"to a free name, written through", true, Target::kNothing, MOVEFILE_WRITE_THROUGH, 0, "new"},
      {"onto a link to nothing, not replacing", true, Target::kLinkToNothing, 0, ERROR_ALREADY_EXISTS,
       nullptr},
      {"onto a folder, replacing", true, Target::kFolder, MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED,
       nullptr},
      {"onto a folder, not replacing", true, Target::kFolder, 0, ERROR_ALREADY_EXISTS, nullptr},
      {"into a missing folder", true, Target::kInMissingFolder, 0, ERROR_PATH_NOT_FOUND, nullptr},
      {"a missing source", false, Target::kNothing, 0, ERROR_FILE_NOT_FOUND, nullptr},
      {"a missing source, replacing", false, Target::kFile, MOVEFILE_REPLACE_EXISTING, ERROR_FILE_NOT_FOUND,
       "old"},
  };
  // Each case runs in its own numbered folder, so no case sees another's files.
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = root_ / std::to_string(row++);
    fs::create_directory(folder);
    const fs::path source = folder / "scores.tmp";
    fs::path target = folder / "scores";
    if (c.source_there) {
      std::ofstream(source) << "new";
    }
    switch (c.target) {
      case Target::kNothing:
        break;
      case Target::kFile:
        std::ofstream(target) << "old";
        break;
      case Target::kFolder:
        fs::create_directory(target);
        std::ofstream(target / "inside") << "x";
        break;
      case Target::kLinkToNothing:
        // The link points at a name that is never made; the dangling link still counts as
        // something at the name.
        fs::create_symlink(folder / "nothing", target);
        break;
      case Target::kInMissingFolder:
        // The target's folder is never made, so the parent is missing rather than just the name.
        target = folder / "missing" / "scores";
        break;
    }
    const BOOL moved = MoveFileExA(source.c_str(), target.c_str(), c.flags);
    // A success must leave no source behind; a failure must report the row's code and leave the
    // source as it was, present or absent.
    if (c.error == 0) {
      EXPECT_TRUE(moved);
      EXPECT_FALSE(fs::exists(source));
    } else {
      EXPECT_FALSE(moved);
      EXPECT_EQ(GetLastError(), c.error);
      EXPECT_EQ(fs::exists(source), c.source_there) << "a failed move lost its source";
    }
    // For a refused move onto a file, "old" shows that the existing file was not touched.
    if (c.target_content != nullptr) {
      EXPECT_EQ(content_of(target), c.target_content);
    }
  }
}

TEST_F(FileNames, MovingAFolder) {
  fs::create_directory(root_ / "from");
  std::ofstream(root_ / "from/inside") << "x";
  // With flags 0 and a free name, the folder moves along with what is inside it.
  ASSERT_TRUE(MoveFileExA((root_ / "from").c_str(), (root_ / "to").c_str(), 0));
  EXPECT_EQ(content_of(root_ / "to/inside"), "x");
}

// Deleting the link removes only the link, so the file it points at keeps its content; the folder
// is refused and left standing.
TEST_F(FileNames, DeleteRemovesFilesAndLinksOnly) {
  std::ofstream(root_ / "file") << "x";
  std::ofstream(root_ / "target") << "kept";
  fs::create_symlink(root_ / "target", root_ / "link");
  fs::create_directory(root_ / "folder");
  const struct {
    const char* what;
    fs::path name;
    DWORD error;
  } cases[] = {
      {"a file", root_ / "file", 0},
      {"a link, not its target", root_ / "link", 0},
      {"nothing", root_ / "missing", ERROR_FILE_NOT_FOUND},
      {"in a missing folder", root_ / "missing/file", ERROR_PATH_NOT_FOUND},
      {"a folder", root_ / "folder", ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BOOL deleted = DeleteFileA(c.name.c_str());
    EXPECT_EQ(deleted != FALSE, c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(GetLastError(), c.error);
    } else {
      // symlink_status looks at the name itself; exists on the bare path would follow a link to
      // its target, which is meant to survive.
      EXPECT_FALSE(fs::exists(fs::symlink_status(c.name)));
    }
  }
  EXPECT_EQ(content_of(root_ / "target"), "kept");
  EXPECT_TRUE(fs::is_directory(root_ / "folder"));
}

TEST_F(FileNames, NewFoldersArePrivateWhateverTheUmask) {
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    // The umask is put back right after the call, before the ASSERT below could end the test with
    // the process's mask still changed.
    const mode_t saved = umask(mask);
    const fs::path folder = root_ / ("made-" + std::to_string(mask));
    const BOOL made = CreateDirectoryA(folder.c_str(), nullptr);
    umask(saved);
    ASSERT_TRUE(made);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // With mask 0 nothing is masked out, so 0700 there shows that the private mode does not depend
    // on the caller's umask.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
}

TEST_F(FileNames, FoldersThatCannotBeMade) {
  fs::create_directory(root_ / "there");
  std::ofstream(root_ / "file") << "x";
  fs::create_directory(root_ / "locked");
  // The folder keeps read and search permission but loses write, so no user other than root can
  // make anything inside it.
  fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const struct {
    const char* what;
    fs::path name;
    DWORD error;
  } cases[] = {
      {"a folder is there", root_ / "there", ERROR_ALREADY_EXISTS},
      {"a file is there", root_ / "file", ERROR_ALREADY_EXISTS},
      {"the parent is missing", root_ / "missing/new", ERROR_PATH_NOT_FOUND},
      {"the parent is a file", root_ / "file/new", ERROR_PATH_NOT_FOUND},
      {"the parent is read-only", root_ / "locked/new", ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.error == ERROR_ACCESS_DENIED && geteuid() == 0) {
      continue;  // root writes into a read-only folder
    }
    // Each case must be refused with the row's code; a file at the name counts as existing just as
    // a folder does.
    EXPECT_FALSE(CreateDirectoryA(c.name.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // Gives the folder back its write permission before the scratch folder is cleared.
  fs::permissions(root_ / "locked", fs::perms::owner_all);
}

}  // namespace
