// A headless sway for one test, and the player's hands and eyes on it: a virtual pointer and grim.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"
#include "Process.h"

namespace e2e {

struct SwayOptions {
  int width = 1920;  // the one output's size
  int height = 1440;
  bool tileEverything = false;  // every window tiled, even one that asks for a fixed size
  std::string clickTool;        // the wayland_click program
};

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Sway {
 public:
  // Starts sway on the headless backend with a runtime folder of its own; as root, as the unprivileged user
  // "nobody" (sway refuses to run as root). Check ok(), else whyNot().
  explicit Sway(const SwayOptions& options);
  ~Sway();
  Sway(const Sway&) = delete;
  Sway& operator=(const Sway&) = delete;

  bool ok() const { return server_ != nullptr && server_->running() && !display_.empty(); }
  const std::string& whyNot() const { return whyNot_; }
  // What a client needs to reach this sway and no other desktop, SDL told to use Wayland.
  std::vector<std::string> environment() const;

  // Where sway shows the window of that app id, waiting up to the timeout; nothing when none appeared.
  std::optional<WindowRect> waitForWindow(const std::string& appId, int timeoutMs = 10000) const;
  // The whole output.
  Image screenshot() const;
  // Left clicks at output coordinates; false when the clicks could not be made.
  bool click(int x, int y) const;

 private:
  SwayOptions options_;
  std::string folder_;
  std::string display_;  // the socket's path
  std::string ipc_;
  std::string whyNot_;
  std::unique_ptr<Process> server_;
};

}  // namespace e2e
