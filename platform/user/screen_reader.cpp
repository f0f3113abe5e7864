// SystemParametersInfoA's screen-reader question, asked of the desktop on a thread so that the game's start
// never waits for it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/winapi.h"

extern char** environ;

namespace brixel::user {
namespace {

// GNOME keeps the setting in GSettings. Reading it through GIO would make GLib's settings library part of
// the game (loaded, and its backend started, at every start); the desktop's own gsettings program answers
// the same question, and is only there, and only run, where GSettings is.
bool gsettings_installed() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/gsettings";
    if (end > start && access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool desktop_says_screen_reader_on() {
  if (!gsettings_installed()) {
    return false;
  }
  int out[2];
  if (pipe(out) != 0) {
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  // A missing schema is said on standard error, which is not the player's concern.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "gsettings";
  char get[] = "get";
  char schema[] = "org.gnome.desktop.a11y.applications";
  char key[] = "screen-reader-enabled";
  char* argv[] = {program, get, schema, key, nullptr};
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string answer;
  char buffer[64];
  for (ssize_t got; spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0 && answer.size() < 256) {
      answer.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  if (spawned == 0) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && answer.starts_with("true");
}

struct ScreenReader {
  std::once_flag asked;
  std::mutex mutex;
  bool on = false;
};

ScreenReader& screen_reader() {
  static ScreenReader* const instance = new ScreenReader;  // the asking thread may outlive static objects
  return *instance;
}

}  // namespace
}  // namespace brixel::user

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID param, UINT) {
  using brixel::user::screen_reader;
  if (action != SPI_GETSCREENREADER || param == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& reader = screen_reader();
  std::call_once(reader.asked, [] {
    std::thread([] {
      if (brixel::user::desktop_says_screen_reader_on()) {
        {
          std::lock_guard lock(screen_reader().mutex);
          screen_reader().on = true;
        }
        PostMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSCREENREADER, 0);
      }
    }).detach();
  });
  std::lock_guard lock(reader.mutex);
  *static_cast<BOOL*>(param) = reader.on ? TRUE : FALSE;
  return TRUE;
}
