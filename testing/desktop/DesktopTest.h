// The end-to-end tests' common fixture: the skips, a desktop under Xvfb, and the game started on it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "Game.h"

namespace e2e {

class DesktopTest : public ::testing::Test {
 protected:
  // `screen` is the desktop's size ("WIDTHxHEIGHTxDEPTH"); empty for the Desktop's own default.
  explicit DesktopTest(std::string screen = "") : screen_(std::move(screen)) {}

  // Skips unless Xvfb, xdotool and ImageMagick are installed and the run folder holds a game, then starts
  // the desktop.
  void SetUp() override;

  // Skips the test when one of `tools` is not on the PATH, naming it and saying what the test `needs`.
  static void skipWithoutTools(std::initializer_list<const char*> tools, const std::string& needs);
  // Starts Xvfb; the test fails when it would not start.
  void startDesktop();
  // Starts the game (without the run folder's files named in `omit`) and waits for its window.
  std::unique_ptr<Game> start(const std::set<std::string>& omit = {});

  std::unique_ptr<Desktop> desktop_;

 private:
  std::string screen_;
};

}  // namespace e2e
