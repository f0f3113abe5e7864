// Xvfb, xdotool and import driven for the end-to-end tests.
#include "Desktop.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace e2e {

bool haveProgram(const std::string& name) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(path, folder, ':')) {
    if (access((folder + "/" + name).c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

Desktop::Desktop(const std::string& screen) {
  if (!haveProgram("Xvfb")) {
    return;
  }
  // Displays from :80 up, skipping those another server (or another test running beside us) holds.
  for (int number = 80 + getpid() % 50; number < 400; ++number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) {
      continue;
    }
    display_ = ':';  // appended rather than concatenated: g++ 12 warns falsely on ":" + string at -O2
    display_ += std::to_string(number);
    auto server = std::make_unique<Process>(
        SpawnOptions{{"Xvfb", display_, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                     home_.environment(),
                     "",
                     "",
                     ""});
    for (int waited = 0; waited < 100 && server->running(); ++waited) {
      if (std::filesystem::exists(socket)) {
        server_ = std::move(server);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  display_.clear();
}

Desktop::~Desktop() {
  if (server_) {
    server_->signal(SIGTERM);
    server_->waitFor(std::chrono::seconds(5));
  }
}

std::vector<std::string> Desktop::environment() const {
  std::vector<std::string> variables = home_.environment();
  variables.push_back("DISPLAY=" + display_);
  return variables;
}

std::string Desktop::run(std::initializer_list<std::string> argv, int* status) const {
  return runCapture(argv, environment(), status);
}

std::string Desktop::waitForWindow(const std::string& title, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    std::string found = run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    if (const size_t end = found.find('\n'); end != std::string::npos && end > 0) {
      return found.substr(0, end);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return "";
}

bool Desktop::windowExists(const std::string& title) const {
  return !run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).empty();
}

bool Desktop::waitForWindowGone(const std::string& windowId, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    run({"xdotool", "getwindowname", windowId}, &status);
    if (status != 0) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Image Desktop::screenshot(const std::string& windowId) const {
  return parsePpm(run({"import", "-silent", "-window", windowId, "-depth", "8", "ppm:-"}));
}

// Without --sync: it waits for the pointer to move, and when the pointer is already there (a second press on
// the same point) it waits some 15 s for a motion that never comes. The X server takes the fake motion and
// the press in the order they are sent, so the press lands where the pointer went.
void Desktop::click(const std::string& windowId, int x, int y) const {
  run({"xdotool", "mousemove", "--window", windowId, std::to_string(x), std::to_string(y), "click", "1"});
}

void Desktop::keys(const std::string& windowId, const std::string& sequence) const {
  run({"xdotool", "windowfocus", "--sync", windowId});
  std::istringstream words(sequence);
  std::string key;
  while (words >> key) {
    run({"xdotool", "key", "--delay", "30", key});
  }
}

void Desktop::type(const std::string& windowId, const std::string& text) const {
  run({"xdotool", "windowfocus", "--sync", windowId});
  // xdotool reads its text by the locale's character set: without a locale (as CI runs), a name beyond
  // ASCII would be typed as nothing at all.
  std::vector<std::string> settings = environment();
  settings.push_back("LC_ALL=C.UTF-8");
  runCapture({"xdotool", "type", "--delay", "30", text}, settings);
}

}  // namespace e2e
