// The process entry: main hands the program to WinMain as the desktop would start it.
#include <cstdint>
#include <string>

#include "platform/user/window.h"
#include "platform/winapi.h"

int main(int argc, char** argv) {
  // WinMain's command line holds the arguments after the program name, separated by single spaces.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      line += ' ';
    }
    line += argv[i];
  }
  // Any non-null value serves: the game only passes the instance back to the layer.
  const auto instance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x10000));
  const int result = WinMain(instance, nullptr, line.data(), SW_SHOWDEFAULT);
  brixel::user::shut_down();
  return result;
}
