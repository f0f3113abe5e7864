// A virtual X screen (Xvfb) for one test, and the player's hands and eyes on it: xdotool and ImageMagick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Image.h"
#include "PrivateHome.h"
#include "Process.h"

namespace e2e {

class Desktop {
 public:
  // Starts Xvfb on a free display with a screen of the given size ("WIDTHxHEIGHTxDEPTH"); check ok() (false
  // when Xvfb is missing or would not start).
  explicit Desktop(const std::string& screen = "1024x768x24");
  ~Desktop();

  bool ok() const { return server_ != nullptr; }
  const std::string& display() const { return display_; }
  // For every program started on this desktop: the display, and a home folder of the desktop's own (made
  // with it, removed with it) with the XDG folders inside.
  std::vector<std::string> environment() const;

  // The id of the first visible window titled exactly so, waiting up to the timeout; empty when none.
  std::string waitForWindow(const std::string& title, int timeoutMs = 10000) const;
  bool windowExists(const std::string& title) const;
  // Waits until the window with this id is destroyed (true) or the time is up (false). The X server destroys
  // a killed program's windows only when it reads the closed connection, a moment after the process is gone;
  // until then a search by title still finds the old window.
  bool waitForWindowGone(const std::string& windowId, int timeoutMs = 5000) const;
  Image screenshot(const std::string& windowId) const;
  // Left click at window coordinates.
  void click(const std::string& windowId, int x, int y) const;
  // Keys in xdotool's words ("alt+o", "Return", "Down").
  void keys(const std::string& windowId, const std::string& sequence) const;
  // Text typed key by key as a person types it, into the window after giving it the focus.
  void type(const std::string& windowId, const std::string& text) const;

 private:
  std::string run(std::initializer_list<std::string> argv, int* status = nullptr) const;

  PrivateHome home_;
  std::string display_;
  std::unique_ptr<Process> server_;
};

// Whether a program is on the PATH.
bool haveProgram(const std::string& name);

}  // namespace e2e
