// The calls the game's writer uses to find its way among links, leftovers and other processes: opening
// without following a link, what a name is, where an open file really is, searching a folder, and whether a
// process still runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/winapi.h"
#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh scratch folder holding a regular file, a folder, a link to the file, a
// link whose target "gone" does not exist, and two links that point at each other.
class LinksAndSearches : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    // canonical resolves any links in the scratch path itself, so At("file") matches the fully
    // resolved path that GetFinalPathNameByHandleA is compared against.
    root_ = fs::canonical(scratch_.path());
    std::ofstream(root_ / "file") << "text";
    fs::create_directory(root_ / "folder");
    fs::create_symlink(root_ / "file", root_ / "link");
    fs::create_symlink(root_ / "gone", root_ / "dangling");
    // loop-a points to loop-b and loop-b back to loop-a, so the pair forms a cycle that never
    // reaches a real file.
    fs::create_symlink(root_ / "loop-b", root_ / "loop-a");
    fs::create_symlink(root_ / "loop-a", root_ / "loop-b");
  }
  std::string At(const char* name) const { return (root_ / name).string(); }

  kernel_testing::ScratchFolder scratch_;
  fs::path root_;
};

TEST_F(LinksAndSearches, OpeningWithoutFollowingRefusesEveryLinkAndMakesNothing) {
  struct Case {
    const char* name;
    DWORD disposition;
    DWORD error;  // 0: opened
  };
  // With FILE_FLAG_OPEN_REPARSE_POINT, every case that names a link fails with
  // ERROR_CANT_RESOLVE_FILENAME. The one exception is CREATE_NEW on "dangling", which reports
  // ERROR_FILE_EXISTS because the link's own name already exists.
  const Case cases[] = {
      {"file", OPEN_EXISTING, 0},
      {"link", OPEN_EXISTING, ERROR_CANT_RESOLVE_FILENAME},
      {"dangling", OPEN_ALWAYS, ERROR_CANT_RESOLVE_FILENAME},
      {"dangling", CREATE_ALWAYS, ERROR_CANT_RESOLVE_FILENAME},
      {"dangling", CREATE_NEW, ERROR_FILE_EXISTS},
      {"loop-a", OPEN_EXISTING, ERROR_CANT_RESOLVE_FILENAME},
  };
  for (const Case& c : cases) {
    // The trace names both the entry and the disposition, because "dangling" appears three times
    // in the table.
    SCOPED_TRACE(std::string(c.name) + " disposition " + std::to_string(c.disposition));
    const HANDLE file =
        CreateFileA(At(c.name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (c.error == 0) {
      EXPECT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    } else {
      EXPECT_EQ(file, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  // OPEN_ALWAYS and CREATE_ALWAYS on "dangling" would have made "gone" if the link had been
  // followed, so its absence shows that no case created anything.
  EXPECT_FALSE(fs::exists(root_ / "gone"));
}

TEST_F(LinksAndSearches, AttributesSayWhatTheNameItselfIs) {
  EXPECT_EQ(GetFileAttributesA(At("file").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA(At("folder").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // A link reports only FILE_ATTRIBUTE_REPARSE_POINT, not its target's attributes. The dangling
  // link gives the same answer, which shows that the name itself is examined and never followed.
  EXPECT_EQ(GetFileAttributesA(At("link").c_str()), FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_EQ(GetFileAttributesA(At("dangling").c_str()), FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_EQ(GetFileAttributesA(At("missing").c_str()), INVALID_FILE_ATTRIBUTES);
  // GetLastError is read right after the failing call, before any other call can change it.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(LinksAndSearches, TheFinalPathOfAnOpenLinkIsItsTarget) {
  // This call omits FILE_FLAG_OPEN_REPARSE_POINT, so the link is followed and the handle refers to
  // "file".
  const HANDLE file = CreateFileA(At("link").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string target = At("file");
  char path[4096];
  // When the buffer fits, the call returns the path length without the terminating zero.
  EXPECT_EQ(GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED), target.size());
  EXPECT_EQ(std::string(path), target);
  char small[4];
  // When the buffer is too small, the call returns the size needed including the zero. For a
  // 30-character target, it returns 31.
  EXPECT_EQ(GetFinalPathNameByHandleA(file, small, sizeof small, FILE_NAME_NORMALIZED), target.size() + 1);
  CloseHandle(file);
}

TEST_F(LinksAndSearches, ASearchGivesEachMatchingNameOnce) {
  std::ofstream(root_ / ".scores.12.tmp") << "";
  std::ofstream(root_ / ".choices.34.tmp") << "";
  WIN32_FIND_DATAA found{};
  // Only the two dot-prefixed .tmp files match this pattern. The fixture's file, folder and links
  // do not end in .tmp.
  const HANDLE search = FindFirstFileA((root_ / ".*.tmp").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::vector<std::string> names;
  // A do-while loop is used because FindFirstFileA has already filled `found` with the first
  // match.
  do {
    names.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  // The loop ends when FindNextFileA fails, and that failure must be ERROR_NO_MORE_FILES rather
  // than some other error.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  // After the handle is closed once, a second FindClose on it fails.
  EXPECT_FALSE(FindClose(search));
  // The search gives no order, so the names are sorted before comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".choices.34.tmp", ".scores.12.tmp"}));

  // A pattern with no match in an existing folder gives ERROR_FILE_NOT_FOUND. A pattern inside a
  // missing folder gives ERROR_PATH_NOT_FOUND instead.
  EXPECT_EQ(FindFirstFileA((root_ / "*.none").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileA((root_ / "missing" / "*").c_str(), &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Processes, ARunningProcessIsStillActiveAndAnEndedOneIsNot) {
  const pid_t child = fork();
  // The child blocks in pause() until a signal arrives, so it is still running when first queried.
  if (child == 0) {
    pause();
    _exit(0);
  }
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(child));
  ASSERT_NE(process, nullptr);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  kill(child, SIGKILL);
  siginfo_t info{};
  // WNOWAIT leaves the killed child as a zombie, so its pid still names a process while the exit
  // code is read.
  waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);  // ended, not yet reaped
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_NE(code, STILL_ACTIVE);
  EXPECT_TRUE(CloseHandle(process));
  // Reaping the child frees its pid, which is what makes the OpenProcess call below fail.
  waitpid(child, nullptr, 0);
  // Reaped: the number names no process now.
  EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(child)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
