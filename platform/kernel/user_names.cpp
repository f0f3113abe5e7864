// GetUserNameA and GetUserNameExA: the account's login name and real name, from the user database.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/last_error.h"
#include "platform/winapi.h"

namespace brixel::kernel {
namespace {

// The effective user's entry: its login name and the first field of its comment. False with the last error
// set when the user database has no entry (never a guess from $USER, which anyone can set).
bool read_account(const char* call, std::string& login, std::string& real_name) {
  std::vector<char> text(1024);
  passwd entry{};
  passwd* found = nullptr;
  int error = 0;
  while ((error = ::getpwuid_r(::geteuid(), &entry, text.data(), text.size(), &found)) == ERANGE &&
         text.size() < (1u << 20)) {
    text.resize(text.size() * 2);
  }
  if (found == nullptr) {
    set_last_error(ERROR_NONE_MAPPED,
                   std::string(call) + ": user " + std::to_string(::geteuid()) +
                       " is not in the user database" +
                       (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    return false;
  }
  login = entry.pw_name != nullptr ? entry.pw_name : "";
  const std::string comment = entry.pw_gecos != nullptr ? entry.pw_gecos : "";
  real_name = comment.substr(0, comment.find(','));
  return true;
}

}  // namespace
}  // namespace brixel::kernel

// GetUserNameA: the login name of the process's effective user, from the user database only. *size in: the
// buffer's size; out: the bytes written with the zero, or the size needed with ERROR_INSUFFICIENT_BUFFER.
BOOL GetUserNameA(LPSTR buffer, DWORD* size) {
  using namespace brixel::kernel;
  if (size == nullptr) {
    set_last_error(ERROR_INVALID_PARAMETER, "GetUserNameA: no size given");
    return FALSE;
  }
  std::string login;
  std::string real_name;
  if (!read_account("GetUserNameA", login, real_name)) {
    return FALSE;
  }
  const auto needed = static_cast<DWORD>(login.size() + 1);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    set_last_error(ERROR_INSUFFICIENT_BUFFER,
                   "GetUserNameA: the login name needs " + std::to_string(needed) + " bytes with its zero");
    return FALSE;
  }
  std::memcpy(buffer, login.c_str(), needed);
  *size = needed;
  return TRUE;
}

// GetUserNameExA: NameDisplay only (others: ERROR_INVALID_PARAMETER), the account's real name: the user
// database's comment up to its first comma; ERROR_NONE_MAPPED when that is empty. As on Windows, *size out
// is the length without the zero on success, and the size needed with it under ERROR_MORE_DATA.
BOOLEAN GetUserNameExA(EXTENDED_NAME_FORMAT format, LPSTR buffer, ULONG* size) {
  using namespace brixel::kernel;
  if (format != NameDisplay || size == nullptr) {
    set_last_error(ERROR_INVALID_PARAMETER, "GetUserNameExA: only NameDisplay, with a size, is given");
    return FALSE;
  }
  std::string login;
  std::string real_name;
  if (!read_account("GetUserNameExA", login, real_name)) {
    return FALSE;
  }
  if (real_name.empty()) {
    set_last_error(ERROR_NONE_MAPPED, "GetUserNameExA: the account " + login + " has no real name");
    return FALSE;
  }
  const auto needed = static_cast<ULONG>(real_name.size() + 1);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    set_last_error(ERROR_MORE_DATA,
                   "GetUserNameExA: the real name needs " + std::to_string(needed) + " bytes with its zero");
    return FALSE;
  }
  std::memcpy(buffer, real_name.c_str(), needed);
  *size = needed - 1;
  return TRUE;
}
