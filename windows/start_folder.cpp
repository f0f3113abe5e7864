// The game opens its pictures and music by bare file names, which Windows looks for in the current folder.
// Explorer starts a program in its own folder; a shortcut or a command prompt may not, so before WinMain the
// current folder becomes the one that holds brixel.exe (on Linux the platform layer finds the data folder).
#include <windows.h>

namespace {

const bool kInExeFolder = [] {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return false;
  }
  for (DWORD i = length; i > 0; --i) {
    if (path[i - 1] == '\\' || path[i - 1] == '/') {
      path[i - 1] = '\0';
      return SetCurrentDirectoryA(path) != FALSE;
    }
  }
  return false;
}();

}  // namespace
