// The user's folders and the game's among them: the XDG rules, a refused relative HOME, missing parents
// made, and SHGetFolderPathA on the same rules.
#include "platform/kernel/user_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/winapi.h"
#include "tests/platform/kernel/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using brixel::kernel::make_folder;
using brixel::kernel::user_folder;
using brixel::kernel::UserFolder;

// The tests change HOME and the three XDG variables. The fixture saves them in SetUp and restores
// them in TearDown.
class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.empty());
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // std::nullopt records an unset variable separately from an empty one, so each is restored
      // as it was.
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      Set(name, value ? value->c_str() : nullptr);
    }
  }
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }

  static constexpr const char* kVariables[] = {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  kernel_testing::ScratchFolder scratch_;
  // root_ is declared after scratch_, so it copies the path of a folder that already exists.
  fs::path root_ = scratch_.path();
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
    // All three XDG variables are cleared first, so a value from an earlier case or from the outer
    // environment cannot affect this case.
    Set("XDG_CACHE_HOME", nullptr);
    Set("XDG_CONFIG_HOME", nullptr);
    Set("XDG_DATA_HOME", nullptr);
    // This picks the XDG variable that belongs to the folder under test.
    const char* variable = c.which == UserFolder::kCache    ? "XDG_CACHE_HOME"
                           : c.which == UserFolder::kConfig ? "XDG_CONFIG_HOME"
                                                            : "XDG_DATA_HOME";
    Set(variable, c.xdg);
    Set("HOME", c.home);
    // An empty result means the folder was refused.
    EXPECT_EQ(user_folder(c.which), c.folder);
  }
}

TEST_F(UserFolders, MissingParentsAreMadePrivate) {
  // None of the three levels under root_ exists yet.
  setenv("XDG_CACHE_HOME", (root_ / "not/yet/there").c_str(), 1);
  const std::string folder = user_folder(UserFolder::kCache);
  std::string reason;
  ASSERT_TRUE(make_folder(folder, reason)) << reason;
  // Each missing parent, and the brixel folder itself, must be a directory with mode 0700.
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
  // "file" is a regular file, so nothing can be made beneath it. The reason must name the path
  // that failed.
  EXPECT_FALSE(make_folder((root_ / "file/brixel").string(), reason));
  EXPECT_NE(reason.find("file/brixel"), std::string::npos) << reason;
}

// SHGetFolderPathA returns the base folder without "brixel". CSIDL_APPDATA follows the
// configuration rules and CSIDL_LOCAL_APPDATA follows the data rules.
TEST_F(UserFolders, ShGetFolderPathNamesTheBaseFolders) {
  const struct {
    const char* what;
    int folder;
    const char* config;  // XDG_CONFIG_HOME; null when unset
    const char* data;    // XDG_DATA_HOME; null when unset
    const char* home;    // null when unset
    HRESULT result;
    const char* path;
  } cases[] = {
      {"configuration under home", CSIDL_APPDATA, nullptr, nullptr, "/home/p", S_OK, "/home/p/.config"},
      {"data under home", CSIDL_LOCAL_APPDATA, nullptr, nullptr, "/home/p", S_OK, "/home/p/.local/share"},
      {"configuration from its variable", CSIDL_APPDATA, "/x/config", "/x/data", "/home/p", S_OK,
       "/x/config"},
      {"data from its variable", CSIDL_LOCAL_APPDATA, "/x/config", "/x/data", "/home/p", S_OK, "/x/data"},
      {"a relative variable is ignored", CSIDL_APPDATA, "config", nullptr, "/home/p", S_OK,
       "/home/p/.config"},
      {"a relative home", CSIDL_APPDATA, nullptr, nullptr, "home", E_FAIL, ""},
      {"no home", CSIDL_LOCAL_APPDATA, nullptr, nullptr, nullptr, E_FAIL, ""},
      {"another folder", 0x0005 /* CSIDL_PERSONAL */, nullptr, nullptr, "/home/p", E_INVALIDARG, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set("XDG_CONFIG_HOME", c.config);
    Set("XDG_DATA_HOME", c.data);
    Set("HOME", c.home);
    // The buffer starts as "untouched". For the E_INVALIDARG case `path` is null and the buffer is
    // not checked. The E_FAIL cases expect an empty string.
    char path[MAX_PATH] = "untouched";
    EXPECT_EQ(SHGetFolderPathA(nullptr, c.folder, nullptr, SHGFP_TYPE_CURRENT, path), c.result);
    if (c.path != nullptr) {
      EXPECT_STREQ(path, c.path);
    }
    if (c.result == E_FAIL) {
      EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    }
  }
}

TEST_F(UserFolders, ShGetFolderPathMakesMissingFoldersPrivateWhenAsked) {
  Set("XDG_DATA_HOME", nullptr);
  Set("HOME", (root_ / "home").c_str());
  char path[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  // Without CSIDL_FLAG_CREATE, the folder is only named and not made.
  EXPECT_FALSE(fs::exists(path)) << "made without CSIDL_FLAG_CREATE";
  ASSERT_EQ(
      SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path),
      S_OK);
  EXPECT_EQ(fs::path(path), root_ / "home/.local/share");
  // HOME itself was missing too, so every level from home down must be made with mode 0700.
  for (const fs::path& made : {root_ / "home", root_ / "home/.local", root_ / "home/.local/share"}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }

  std::ofstream(root_ / "file") << "x";
  // "file" is a regular file, so the configuration folder cannot be made under it.
  Set("XDG_CONFIG_HOME", (root_ / "file/config").c_str());
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path),
            E_FAIL);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  char text[512] = {};
  ASSERT_GT(
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(), 0, text, sizeof text, nullptr), 0u);
  EXPECT_NE(std::string(text).find("file/config"), std::string::npos) << text;
}

}  // namespace
