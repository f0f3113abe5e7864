// Keys as the game's window gets them: key messages with virtual-key codes and key data, the characters
// TranslateMessage makes, and GetKeyState while the keys are read.
#include <optional>
#include <vector>

#include "platform/winapi.h"
#include "testing/input/test_input.h"
#include "tests/platform/user/window_testing.h"

namespace brixel::testing {
namespace {

constexpr LPARAM kExtended = LPARAM{1} << 24;
constexpr LPARAM kWasDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = LPARAM{1} << 31;

unsigned scan_code_of(LPARAM data) {
  return static_cast<unsigned>((data >> 16) & 0xFF);
}

TEST_F(WindowTest, KeysReachTheWindowWithTheirCodesKeyDataAndCharacters) {
  create_shown_window();
  struct Case {
    unsigned vk;
    bool shift;
    bool ctrl;
    unsigned scan;
    bool extended;
    WPARAM typed;  // the WM_CHAR, or 0 for none
  };
  const Case cases[] = {
      {VK_LEFT, false, false, 0x4B, true, 0},     {VK_UP, false, false, 0x48, true, 0},
      {VK_RIGHT, false, false, 0x4D, true, 0},    {VK_DOWN, false, false, 0x50, true, 0},
      {VK_SPACE, false, false, 0x39, false, ' '}, {VK_RETURN, false, false, 0x1C, false, '\r'},
      {'W', false, false, 0x11, false, 'w'},      {'D', false, false, 0x20, false, 'd'},
      {'7', false, false, 0x08, false, '7'},      {VK_F2, false, false, 0x3C, false, 0},
      {VK_F1, false, false, 0x3B, false, 0},      {VK_ESCAPE, false, false, 0x01, false, 0x1B},
      {'A', true, false, 0x1E, false, 'A'},       {'Z', false, true, 0x2C, false, 0x1A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "key " << c.vk << (c.shift ? " with Shift" : "") << (c.ctrl ? " with Ctrl" : ""));
    received.clear();
    sdl::inject_key_with(window_, c.vk, c.shift, c.ctrl);
    dispatch_all();
    std::optional<Received> down;
    std::optional<Received> up;
    std::vector<WPARAM> typed;
    for (const Received& r : received) {
      if (r.message == WM_KEYDOWN && r.wParam == c.vk) {
        down = r;
      } else if (r.message == WM_KEYUP && r.wParam == c.vk) {
        up = r;
      } else if (r.message == WM_CHAR) {
        typed.push_back(r.wParam);
      }
    }
    ASSERT_TRUE(down.has_value());
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(down->lParam & 0xFFFF, 1) << "repeat count";
    EXPECT_EQ(scan_code_of(down->lParam), c.scan);
    EXPECT_EQ((down->lParam & kExtended) != 0, c.extended);
    EXPECT_EQ(down->lParam & (kWasDown | kReleased), 0);
    EXPECT_EQ(scan_code_of(up->lParam), c.scan);
    EXPECT_EQ(up->lParam & (kWasDown | kReleased), kWasDown | kReleased);
    EXPECT_EQ(typed, c.typed != 0 ? std::vector<WPARAM>{c.typed} : std::vector<WPARAM>{});
  }

  // A held key's auto-repeat says the key was down before.
  received.clear();
  sdl::inject_key_down(window_, VK_RIGHT);
  sdl::inject_key_down(window_, VK_RIGHT, true);
  dispatch_all();
  ASSERT_EQ(received_of({WM_KEYDOWN}).size(), 2u);
  EXPECT_EQ(received[0].lParam & kWasDown, 0);
  EXPECT_EQ(received[1].lParam & kWasDown, kWasDown);
  EXPECT_EQ(received[1].lParam & kReleased, 0);
}

// GetKeyState follows the keys as they are read from the queue, not as they arrive: a Ctrl+Z pressed and
// released before the program reads anything still shows Ctrl down while its Z is handled.
TEST_F(WindowTest, KeyStateFollowsTheKeysAsTheyAreRead) {
  create_shown_window();
  std::vector<bool> ctrl_at_z;
  hook = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN && wParam == 'Z') {
      ctrl_at_z.push_back(GetKeyState(static_cast<int>(VK_CONTROL)) < 0);
      EXPECT_LT(GetKeyState('Z'), 0) << "Z itself counts as down";
    }
    return std::nullopt;
  };
  sdl::inject_key_with(window_, 'Z', false, true);
  sdl::inject_key(window_, 'Z');
  dispatch_all();
  hook = nullptr;
  EXPECT_EQ(ctrl_at_z, (std::vector<bool>{true, false}));
  EXPECT_GE(GetKeyState(static_cast<int>(VK_CONTROL)), 0) << "released once every key is read";
  EXPECT_EQ(GetKeyState('Q'), 0) << "a key never pressed";

  // Posted key messages are the program's own: they press nothing.
  PostMessageA(window_, WM_KEYDOWN, VK_SHIFT, 0);
  dispatch_all();
  EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);

  // A window that loses the keyboard forgets the keys held: their release goes elsewhere.
  sdl::inject_key_down(window_, VK_CONTROL);
  dispatch_all();
  EXPECT_LT(GetKeyState(static_cast<int>(VK_CONTROL)), 0);
  sdl::inject_window_change(window_, sdl::WindowChange::FocusLost);
  dispatch_all();
  EXPECT_GE(GetKeyState(static_cast<int>(VK_CONTROL)), 0);
}

}  // namespace
}  // namespace brixel::testing
