// The game's folders among the user's: the XDG rules, a refused relative HOME, and missing parents made.
#include "platform/kernel/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using brixel::kernel::make_folder;
using brixel::kernel::user_folder;
using brixel::kernel::UserFolder;

class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brixel-user-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      Set(name, value ? value->c_str() : nullptr);
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }

  static constexpr const char* kVariables[] = {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  fs::path root_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(UserFolders, TheXdgRulesWithARelativeHomeRefused) {
  const struct {
    const char* what;
    UserFolder which;
    const char* xdg;   // the folder's XDG variable; null when unset
    const char* home;  // null when unset
    const char* folder;
  } cases[] = {
      {"the variable when absolute", UserFolder::kCache, "/x/cache", "/home/p", "/x/cache/brixel"},
      {"home's default when the variable is unset", UserFolder::kCache, nullptr, "/home/p",
       "/home/p/.cache/brixel"},
      {"a relative variable is ignored", UserFolder::kCache, "cache", "/home/p", "/home/p/.cache/brixel"},
      {"an empty variable is ignored", UserFolder::kCache, "", "/home/p", "/home/p/.cache/brixel"},
      {"a relative home is refused", UserFolder::kCache, nullptr, ".", ""},
      {"a relative variable and a relative home", UserFolder::kCache, "cache", "home", ""},
      {"an empty home", UserFolder::kCache, nullptr, "", ""},
      {"both unset", UserFolder::kCache, nullptr, nullptr, ""},
      {"the variable needs no home", UserFolder::kCache, "/x/cache", nullptr, "/x/cache/brixel"},
      {"configuration: home's default", UserFolder::kConfig, nullptr, "/home/p", "/home/p/.config/brixel"},
      {"configuration: its variable", UserFolder::kConfig, "/x/config", "/home/p", "/x/config/brixel"},
      {"data: home's default", UserFolder::kData, nullptr, "/home/p", "/home/p/.local/share/brixel"},
      {"data: its variable", UserFolder::kData, "/x/data", "/home/p", "/x/data/brixel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set("XDG_CACHE_HOME", nullptr);
    Set("XDG_CONFIG_HOME", nullptr);
    Set("XDG_DATA_HOME", nullptr);
    const char* variable = c.which == UserFolder::kCache    ? "XDG_CACHE_HOME"
                           : c.which == UserFolder::kConfig ? "XDG_CONFIG_HOME"
                                                            : "XDG_DATA_HOME";
    Set(variable, c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(user_folder(c.which), c.folder);
  }
}

TEST_F(UserFolders, MissingParentsAreMadePrivate) {
  setenv("XDG_CACHE_HOME", (root_ / "not/yet/there").c_str(), 1);
  const std::string folder = user_folder(UserFolder::kCache);
  std::string reason;
  ASSERT_TRUE(make_folder(folder, reason)) << reason;
  for (const fs::path& made : {root_ / "not", root_ / "not/yet", root_ / "not/yet/there", fs::path(folder)}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  EXPECT_TRUE(make_folder(folder, reason)) << "a folder that exists is fine";
}

TEST_F(UserFolders, AFileInTheWayIsAReason) {
  std::ofstream(root_ / "file") << "x";
  std::string reason;
  EXPECT_FALSE(make_folder((root_ / "file/brixel").string(), reason));
  EXPECT_NE(reason.find("file/brixel"), std::string::npos) << reason;
}

}  // namespace
