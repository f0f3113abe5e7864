// The account's names: the login name and the real name from the user database, and the sizes each call
// reports for a buffer that fits and one that does not.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/winapi.h"

namespace {

// GetUserNameA must report the database's login name even after USER is set to something else.
TEST(UserNames, TheLoginNameComesFromTheUserDatabaseNotTheEnvironment) {
  const passwd* entry = getpwuid(geteuid());
  if (entry == nullptr) {
    GTEST_SKIP() << "this user has no entry in the user database";
  }
  const std::string login = entry->pw_name;
  const char* saved = std::getenv("USER");
  const std::string saved_user = saved != nullptr ? saved : "";
  setenv("USER", "someone-else", 1);
  // `fits` is the login name's length plus one for the zero.
  const auto fits = static_cast<DWORD>(login.size() + 1);
  const struct {
    const char* what;
    DWORD size;
    BOOL result;
    DWORD size_after;
  } cases[] = {
      {"a roomy buffer", 256, TRUE, fits},
      {"exactly the name and its zero", fits, TRUE, fits},
      {"no room for the zero", fits - 1, FALSE, fits},
      {"no room at all", 0, FALSE, fits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    char buffer[256] = {};
    DWORD size = c.size;
    EXPECT_EQ(GetUserNameA(buffer, &size), c.result);
    EXPECT_EQ(size, c.size_after);
    if (c.result) {
      EXPECT_EQ(std::string(buffer), login);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    }
  }
  // USER is restored to its saved value, or unset if it had none.
  if (saved != nullptr) {
    setenv("USER", saved_user.c_str(), 1);
  } else {
    unsetenv("USER");
  }
}

TEST(UserNames, TheRealNameIsTheCommentUpToItsFirstComma) {
  const passwd* entry = getpwuid(geteuid());
  if (entry == nullptr) {
    GTEST_SKIP() << "this user has no entry in the user database";
  }
  const std::string comment = entry->pw_gecos != nullptr ? entry->pw_gecos : "";
  // find returns npos when there is no comma, so substr keeps the whole comment.
  const std::string real_name = comment.substr(0, comment.find(','));
  char buffer[256] = {};
  ULONG size = sizeof buffer;
  // An empty real name is reported as ERROR_NONE_MAPPED rather than as an empty success.
  if (real_name.empty()) {
    EXPECT_FALSE(GetUserNameExA(NameDisplay, buffer, &size));
    EXPECT_EQ(GetLastError(), ERROR_NONE_MAPPED);
    return;
  }
  ASSERT_TRUE(GetUserNameExA(NameDisplay, buffer, &size));
  EXPECT_EQ(std::string(buffer), real_name);
  EXPECT_EQ(size, real_name.size()) << "the length without the zero";
  // A size equal to the name's length leaves no room for the zero.
  size = static_cast<ULONG>(real_name.size());
  EXPECT_FALSE(GetUserNameExA(NameDisplay, buffer, &size)) << "no room for the zero";
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  EXPECT_EQ(size, real_name.size() + 1) << "the size needed, with the zero";
}

TEST(UserNames, OnlyTheDisplayNameIsGiven) {
  char buffer[256] = {};
  ULONG size = sizeof buffer;
  // Any format other than NameDisplay is refused with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(GetUserNameExA(static_cast<EXTENDED_NAME_FORMAT>(2), buffer, &size));  // NameSamCompatible
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
