// A home folder of its own for every program a test or benchmark starts, so none reads or writes the home
// folder of whoever runs it.
#include "PrivateHome.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <system_error>

namespace e2e {

PrivateHome::PrivateHome() {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") + "/brixel-home-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    return;
  }
  root_ = pattern;
  std::error_code ignored;
  std::filesystem::create_directories(root_ / ".cache", ignored);
  std::filesystem::create_directories(root_ / ".config", ignored);
  std::filesystem::create_directories(root_ / ".local/share", ignored);
  mkdir((root_ / "runtime").c_str(), 0700);
}

PrivateHome::~PrivateHome() {
  if (!root_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
}

std::vector<std::string> PrivateHome::environment() const {
  if (root_.empty()) {
    return {};
  }
  const std::string home = root_.string();
  return {"HOME=" + home, "XDG_CACHE_HOME=" + home + "/.cache", "XDG_CONFIG_HOME=" + home + "/.config",
          "XDG_DATA_HOME=" + home + "/.local/share", "XDG_RUNTIME_DIR=" + home + "/runtime"};
}

void PrivateHome::enter() const {
  for (const std::string& setting : environment()) {
    const auto equals = setting.find('=');
    setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
  }
}

}  // namespace e2e
