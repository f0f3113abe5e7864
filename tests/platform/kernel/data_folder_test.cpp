// Finding the data folder: BRIXEL_DATA_DIR, the executable's own folder, the installed layouts, and none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/data_folder.h"

#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using brixel::kernel::executable_path;
using brixel::kernel::find_data_folder;
using brixel::kernel::program_path;

// The names every candidate folder is checked for; a folder counts as complete only when it holds
// all of them, and std::size passes the count along with the array.
const char* const kFiles[] = {"tile-a.bmp", "tile-b.bmp"};

class DataFolder : public ::testing::Test {
 protected:
  // An empty root_ would make every folder below land relative to the current directory, so the
  // test stops first.
  void SetUp() override { ASSERT_FALSE(root_.empty()); }
  // Creates the folder (relative to the test's root) and puts `file` in it, unless `file` is empty.
  std::string folder(const std::string& relative, const std::string& file) {
    const fs::path path = root_ / relative;
    // create_directories accepts a folder that already exists, so repeated calls can add several
    // files to one folder.
    fs::create_directories(path);
    if (!file.empty()) {
      std::ofstream(path / file) << "x";
    }
    return path.string();
  }
  // Creates the folder holding every file.
  std::string complete_folder(const std::string& relative) {
    // Calls folder once per name; the later calls reuse the folder the first call made.
    for (const char* file : kFiles) {
      folder(relative, file);
    }
    return at(relative);
  }
  // Builds the absolute path under root_ without touching the disk, so expected values and folders
  // never made can be named.
  std::string at(const std::string& relative) const { return (root_ / relative).string(); }

  // scratch_ is declared before root_, so it already exists when root_ is initialized from its
  // path.
  kernel_testing::ScratchFolder scratch_;
  fs::path root_ = scratch_.path();
};

TEST_F(DataFolder, TakesTheFirstCompleteCandidateElseTheFirstHoldingAny) {
  struct Case {
    const char* what;
    // Created: each holds every file, or none with a trailing slash, or only tile-b.bmp with a trailing '1'.
    std::vector<std::string> folders;
    const char* chosen;  // BRIXEL_DATA_DIR, relative to the root; null when unset
    const char* found;   // relative to the root; "" for none
    bool complete;
    // How many candidate folders the search reports looking at; a complete folder stops it, so 1
    // means the first candidate won.
    std::size_t tried;
  };
  const Case cases[] = {
      {"the variable wins over everything", {"mine", "bin", "share/brixel"}, "mine", "mine", true, 1},
      {"the executable's own folder (a build's run folder)",
       {"bin", "share/brixel"},
       nullptr,
       "bin",
       true,
       1},
      {"an empty variable counts as unset", {"bin"}, "", "bin", true, 1},
      {"a variable naming a folder without the files is passed over",
       {"empty/", "bin"},
       "empty",
       "bin",
       true,
       2},
      {"a variable naming a folder with one picture loses to a complete one",
       {"one1", "bin"},
       "one1",
       "bin",
       true,
       2},
      {"an installation: ../share/brixel",
       {"bin/", "share/brixel", "share/games/brixel"},
       nullptr,
       "share/brixel",
       true,
       2},
      {"the Debian layout: ../share/games/brixel",
       {"bin/", "share/games/brixel"},
       nullptr,
       "share/games/brixel",
       true,
       3},
      {"none complete: the first holding any, after looking at all",
       {"bin1", "share/brixel1"},
       nullptr,
       "bin",
       false,
       3},
      {"none", {"bin/", "share/brixel/"}, "missing", "", false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty root, so folders made by an earlier case cannot be found by a
    // later one.
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const std::string& name : c.folders) {
      // The suffix picks what to make: "bin/" makes an empty bin, "one1" makes a folder "one"
      // holding only tile-b.bmp, and any other name makes a complete folder.
      if (name.back() == '/') {
        folder(name, "");
      } else if (name.back() == '1') {
        folder(name.substr(0, name.size() - 1), "tile-b.bmp");
      } else {
        complete_folder(name);
      }
    }
    // Null and "" both leave chosen empty; otherwise the path is made absolute, and a trailing '1'
    // is dropped so "one1" names the folder made as "one".
    std::string chosen = c.chosen != nullptr && c.chosen[0] != '\0' ? at(c.chosen) : "";
    if (!chosen.empty() && chosen.back() == '1') {
      chosen.pop_back();
    }
    // An empty c.chosen passes an empty string rather than null; that is how the case checks that
    // an empty variable counts as unset.
    const char* variable = c.chosen == nullptr ? nullptr : chosen.c_str();
    // The executable is placed at bin/brixel under the root, so every candidate derived from it
    // stays inside the scratch folder.
    const auto search = find_data_folder(variable, at("bin/brixel"), kFiles, std::size(kFiles));
    EXPECT_EQ(search.found, c.found[0] != '\0' ? at(c.found) : "");
    EXPECT_EQ(search.complete, c.complete);
    EXPECT_EQ(search.tried.size(), c.tried);
    // Only the none-complete case gets here, and its folders hold only tile-b.bmp, so tile-a.bmp
    // is the one name missing.
    if (!c.complete && c.found[0] != '\0') {
      EXPECT_EQ(search.missing, "tile-a.bmp");
      EXPECT_EQ(search.missing_count, 1u);
    }
  }
}

// The variable names a folder that was never made, yet it still heads the tried list, ahead of the
// executable's folder and the two installed layouts.
TEST_F(DataFolder, NoneNamesEveryFolderTriedInOrder) {
  folder("bin", "");
  const std::string chosen = at("elsewhere");
  const auto search = find_data_folder(chosen.c_str(), at("bin/brixel"), kFiles, std::size(kFiles));
  EXPECT_EQ(search.found, "");
  EXPECT_EQ(search.tried,
            (std::vector<std::string>{chosen, at("bin"), at("share/brixel"), at("share/games/brixel")}));
}

// bin/tile-a.bmp exists but is a folder, and tile-b.bmp is absent, so bin holds nothing that
// counts and no folder is found.
TEST_F(DataFolder, AFolderOrAnythingElseNamedLikeAFileDoesNotCount) {
  folder("bin/tile-a.bmp", "");
  const auto search = find_data_folder(nullptr, at("bin/brixel"), kFiles, std::size(kFiles));
  EXPECT_EQ(search.found, "");
}

TEST_F(DataFolder, TheExecutableIsFoundThroughItsLinks) {
  // The test program itself stands in for the game: /proc/self/exe is its real path.
  const std::string self = executable_path(nullptr);
  ASSERT_FALSE(self.empty());
  // equivalent compares the files and the next check compares the text, so a path that still went
  // through a link would pass this check but fail the next.
  EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
  EXPECT_EQ(self, fs::canonical(self).string()) << "links must be resolved";
}

TEST_F(DataFolder, WithoutProcTheProgramIsFoundAsTheShellFoundIt) {
  // The real program in bin/, a link to it in links/; PATH and the current folder as a shell would use them.
  folder("bin", "brixel");
  folder("links", "");
  // Makes bin/brixel executable by its owner, as a program found on PATH would be.
  fs::permissions(root_ / "bin/brixel", fs::perms::owner_all);
  fs::create_symlink(root_ / "bin/brixel", root_ / "links/brixel");
  const std::string real = at("bin/brixel");
  const fs::path here = fs::current_path();
  const char* saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  // Working from the root makes "links/brixel" resolve against it; the first PATH entry names a
  // folder that does not exist, so the lookup has to go on to links.
  fs::current_path(root_);
  setenv("PATH", (at("nowhere") + ":" + at("links")).c_str(), 1);
  EXPECT_EQ(program_path("brixel"), real) << "a bare name is looked up on PATH";
  EXPECT_EQ(program_path("links/brixel"), real) << "a path is taken from the current folder";
  EXPECT_EQ(program_path(at("links/brixel").c_str()), real);
  EXPECT_EQ(program_path("missing"), "");
  EXPECT_EQ(program_path(""), "");
  // The checks above are EXPECTs and never end the test early, so PATH and the working folder are
  // put back for the tests that follow.
  setenv("PATH", path.c_str(), 1);
  fs::current_path(here);
}

}  // namespace
