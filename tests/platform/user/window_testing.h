// Shared by the window tests: a recording window procedure on SDL's dummy video driver.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/winapi.h"

namespace brixel::testing {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// What the recording procedure saw, in order, and an optional hook that may answer a message itself.
extern std::vector<Received> received;
extern std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> hook;

// The messages of `received` that are in `kinds`, in order.
std::vector<UINT> received_of(std::initializer_list<UINT> kinds);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window of the game's size (873 x 696, client 865 x 645 below a menu bar), created and not shown.
  HWND create_window();
  // Shown and painted once, with the record cleared: a window at rest.
  HWND create_shown_window();
  // Takes the next message without dispatching it; nullopt when the queue is empty.
  static std::optional<MSG> next_message();
  // Dispatches everything waiting, WM_PAINT included, until the queue is empty.
  static void dispatch_all();

  HWND window_ = nullptr;
};

}  // namespace brixel::testing
