// The conformance program's entry: WinMain takes "<report file> <BMP test suite folder>" and runs each
// observer.
#include <cstdio>
#include <string>

#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const std::string line = commandLine != nullptr ? commandLine : "";
  const auto space = line.find(' ');
  const std::string reportPath = line.substr(0, space);
  const std::string suiteFolder = space == std::string::npos ? "" : line.substr(space + 1);
  // Binary mode: the Windows build must not turn "\n" into "\r\n", so the two reports compare byte for byte.
  std::FILE* file = std::fopen(reportPath.c_str(), "wb");
  if (file == nullptr) {
    return 2;
  }
  set_report(file);
  observe_windows();
  observe_dialogs();
  observe_gdi();
  observe_timers_menus();
  observe_keys();
  observe_files();
  observe_images(suiteFolder.c_str());
  std::fclose(file);
  return 0;
}
