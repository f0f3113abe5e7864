// sway on its headless backend for the end-to-end tests, read with grim and clicked through a virtual
// pointer.
#include "Sway.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace e2e {
namespace {

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The number after `"key":` from `from` on, or nothing.
std::optional<int> numberAfter(const std::string& json, const std::string& key, std::size_t& from) {
  const std::size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  // The cursor moves past the quotes and colon, key.size() + 3 characters, even when no number
  // follows. For "x" found at 10 it becomes 14. stoi skips spaces, stops at the comma, and throws
  // on text that is not a number.
  from = at + key.size() + 3;
  try {
    return std::stoi(json.substr(from, 16));
  } catch (...) {
    return std::nullopt;
  }
}

// The rectangle sway gives the view with that app id: the "rect" member of the same node comes before it.
std::optional<WindowRect> findWindow(const std::string& tree, const std::string& appId) {
  // Both spacings of the JSON are tried, with and without a space after the colon.
  std::size_t id = tree.find("\"app_id\": \"" + appId + "\"");
  if (id == std::string::npos) {
    id = tree.find("\"app_id\":\"" + appId + "\"");
  }
  if (id == std::string::npos) {
    return std::nullopt;
  }
  // The nearest "rect" before the app id is taken. x, y, width and height are then read in that
  // order, each search starting after the one before.
  std::size_t at = tree.rfind("\"rect\":", id);
  if (at == std::string::npos) {
    return std::nullopt;
  }
  WindowRect rect;
  const auto x = numberAfter(tree, "x", at);
  const auto y = numberAfter(tree, "y", at);
  const auto width = numberAfter(tree, "width", at);
  const auto height = numberAfter(tree, "height", at);
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) {
    return std::nullopt;
  }
  return WindowRect{*x, *y, *width, *height};
}

}  // namespace

Sway::Sway(const SwayOptions& options) : options_(options) {
  char pattern[] = "/tmp/brixel-sway-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    whyNot_ = "cannot make a runtime folder";
    return;
  }
  folder_ = pattern;
  std::vector<std::string> argv;
  // As root, the folder is handed to "nobody" and sway is run through setpriv with that user's ids
  // and no extra groups.
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
      whyNot_ = "sway will not run as root and there is no user \"nobody\" to run it as";
      return;
    }
    if (chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      whyNot_ = "cannot hand the runtime folder to \"nobody\"";
      return;
    }
    argv = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
            "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
  }
  const std::string config = folder_ + "/config";
  {
    std::ofstream out(config);
    out << "output HEADLESS-1 mode " << options.width << "x" << options.height << "\n"
        << "xwayland disable\n"
        << "default_border none\n"
        << "default_floating_border none\n";
    if (options.tileEverything) {
      out << "for_window [app_id=\".*\"] floating disable\n";
    }
  }
  // The config is written by this process, so it is made readable for a sway run as "nobody".
  chmod(config.c_str(), 0644);
  argv.insert(argv.end(), {"sway", "-c", config});
  // WAYLAND_DISPLAY and DISPLAY are emptied so sway does not attach to a desktop it may have
  // inherited.
  server_ = std::make_unique<Process>(
      SpawnOptions{argv,
                   {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                    "XDG_RUNTIME_DIR=" + folder_, "HOME=" + folder_, "WAYLAND_DISPLAY=", "DISPLAY="},
                   folder_,
                   folder_ + "/sway.log",
                   ""});
  // Polls every 50 ms, up to 200 times (10 s), while sway runs. The display socket is taken only
  // once the IPC socket was seen, and lock files are skipped. If the IPC socket comes later in a
  // listing, the display is picked up on the next round.
  for (int tries = 0; tries < 200 && display_.empty() && server_->running(); ++tries) {
    pause(50);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("sway-ipc.")) {
        ipc_ = entry.path().string();
      } else if (name.starts_with("wayland-") && !name.ends_with(".lock") && !ipc_.empty()) {
        display_ = entry.path().string();
      }
    }
  }
  if (!ok()) {
    std::ifstream log(folder_ + "/sway.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // Only the last 1500 characters of the log are kept. Resetting server_ keeps ok() false.
    whyNot_ =
        "sway would not start on its headless backend" +
        (text.empty() ? std::string() : ":\n" + text.substr(text.size() > 1500 ? text.size() - 1500 : 0));
    server_.reset();
  }
}

Sway::~Sway() {
  server_.reset();
  std::error_code ignored;
  if (!folder_.empty()) {
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::vector<std::string> Sway::environment() const {
  // DISPLAY is emptied so an SDL client cannot fall back to X.
  return {"XDG_RUNTIME_DIR=" + folder_, "WAYLAND_DISPLAY=" + display_, "SWAYSOCK=" + ipc_,
          "DISPLAY=", "SDL_VIDEODRIVER=wayland"};
}

std::optional<WindowRect> Sway::waitForWindow(const std::string& appId, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The do-while queries the tree at least once, even with a timeout of 0.
  do {
    const std::string tree = runCapture({"swaymsg", "-s", ipc_, "-t", "get_tree", "-r"}, environment());
    if (const auto rect = findWindow(tree, appId)) {
      return rect;
    }
    pause(100);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

Image Sway::screenshot() const {
  return parsePpm(runCapture({"grim", "-t", "ppm", "-"}, environment()));
}

bool Sway::click(int x, int y) const {
  // Status starts at 1, so a tool that reports no status counts as a failed click. The tool gets
  // the output size before the point.
  int status = 1;
  runCapture({options_.clickTool, std::to_string(options_.width), std::to_string(options_.height),
              std::to_string(x), std::to_string(y)},
             environment(), &status);
  return status == 0;
}

}  // namespace e2e
