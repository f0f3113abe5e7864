// SHGetFolderPathA: where the user's configuration and data live, by the same rules as the game's own
// folders (platform/kernel/user_folders).
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel/file_errors.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/user_folders.h"
#include "platform/winapi.h"

// SHGetFolderPathA: CSIDL_APPDATA ($XDG_CONFIG_HOME, else ~/.config) and CSIDL_LOCAL_APPDATA
// ($XDG_DATA_HOME, else ~/.local/share), absolute values only; CSIDL_FLAG_CREATE makes the folder and its
// missing parents with mode 0700. owner, token and flags are ignored. Differences: a folder that does not
// exist is still named (S_OK), and E_FAIL (GetLastError says why) when no rule gives an absolute folder,
// the path does not fit MAX_PATH or the folder cannot be made.
HRESULT SHGetFolderPathA(HWND /*owner*/, int folder, HANDLE /*token*/, DWORD /*flags*/, LPSTR path) {
  using namespace brixel::kernel;
  UserFolder which{};
  switch (folder & ~CSIDL_FLAG_CREATE) {
    case CSIDL_APPDATA:
      which = UserFolder::kConfig;
      break;
    case CSIDL_LOCAL_APPDATA:
      which = UserFolder::kData;
      break;
    default:
      set_last_error(ERROR_INVALID_PARAMETER,
                     "SHGetFolderPathA: only CSIDL_APPDATA and CSIDL_LOCAL_APPDATA are known, not " +
                         std::to_string(folder));
      return E_INVALIDARG;
  }
  if (path == nullptr) {
    set_last_error(ERROR_INVALID_PARAMETER, "SHGetFolderPathA: no buffer for the path");
    return E_INVALIDARG;
  }
  path[0] = '\0';
  const std::string found = user_base_folder(which);
  const char* variable = which == UserFolder::kConfig ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME";
  if (found.empty()) {
    set_last_error(ERROR_PATH_NOT_FOUND, std::string("SHGetFolderPathA: neither ") + variable +
                                             " nor HOME names an absolute folder");
    return E_FAIL;
  }
  if (found.size() + 1 > static_cast<std::size_t>(MAX_PATH)) {
    fail_on_path(ERROR_FILENAME_EXCED_RANGE, "SHGetFolderPathA", "use", found,
                 "longer than MAX_PATH (" + std::to_string(MAX_PATH) + " bytes)");
    return E_FAIL;
  }
  if ((folder & CSIDL_FLAG_CREATE) != 0) {
    std::string reason;
    int error = 0;
    if (!make_folder(found, reason, &error)) {
      set_last_error(file_error_code(error, found, ExistingName::kAlreadyExists),
                     "SHGetFolderPathA: " + reason);
      return E_FAIL;
    }
  }
  std::memcpy(path, found.c_str(), found.size() + 1);
  return S_OK;
}
