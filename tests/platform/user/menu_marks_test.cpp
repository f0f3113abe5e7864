// Marks in the game's menu: GetMenu and GetSubMenu, GetMenuState after CheckMenuItem and CheckMenuRadioItem,
// the failures, and the tick and the radio dot read back from an open pop-up's pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user/menu_paint.h"
#include "platform/user/menubar.h"
#include "platform/user/present.h"
#include "platform/user/window.h"
#include "platform/winapi.h"
#include "testing/input/test_input.h"

namespace brixel::user {
namespace {

// The game's command ids (shell/resource.h).
constexpr UINT kLevel1 = 40016;
constexpr UINT kLevel3 = 40018;
constexpr UINT kLevel5 = 40020;
// levels() walks every id from kLevel1 through kLevel6 one by one, so the six Level commands must
// stay consecutive: 40016 to 40021 gives exactly six states.
constexpr UINT kLevel6 = 40021;
constexpr UINT kTime1 = 40012;
constexpr UINT kTime2 = 40013;
constexpr UINT kSoundOn = 40008;
// GetMenuState and CheckMenuItem give back this all-ones value when no item matches or the handle
// is not a menu.
constexpr UINT kNoItem = static_cast<UINT>(-1);

// The windows here only need a class that names a menu, so every message goes straight to
// DefWindowProcA.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class MenuMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's dummy video driver lets the windows and pop-ups be created and drawn without a
    // display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SetUp runs before every test, but the two classes are registered once per process through
    // this flag.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = procedure;
      windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      windowClass.lpszMenuName = "Menu";
      windowClass.lpszClassName = "MenuMarksTest";
      ASSERT_NE(RegisterClassA(&windowClass), 0);
      // The same struct is reused for a second class with no menu name, whose windows GetMenu
      // answers with null.
      windowClass.lpszMenuName = nullptr;
      windowClass.lpszClassName = "MenuMarksTestPlain";
      ASSERT_NE(RegisterClassA(&windowClass), 0);
      registered = true;
    }
    window_ = open("MenuMarksTest");
    bar_ = GetMenu(window_);
    ASSERT_NE(bar_, nullptr);
    options_ = GetSubMenu(bar_, 0);
    settings_ = GetSubMenu(options_, 6);  // past Undo, Redo and their separators
    // The Level pop-up is first in the settings pop-up and Time second; the first test reads
    // Level's six items from the state's high byte.
    level_ = GetSubMenu(settings_, 0);
    time_ = GetSubMenu(settings_, 1);
    ASSERT_NE(level_, nullptr);
    ASSERT_NE(time_, nullptr);
  }

  void TearDown() override {
    // The hook can capture locals of the test that set it, so it is cleared before they go;
    // draining the queue keeps messages for the destroyed window out of the next test.
    set_menu_idle_hook(nullptr);
    DestroyWindow(window_);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  static HWND open(const char* class_name) {
    HWND window = CreateWindowExA(0, class_name, "marks", WS_SYSMENU, 0, 0, 873, 696, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    return window;
  }

  // The states of every Level item, 1 to 6.
  std::vector<UINT> levels() const {
    std::vector<UINT> out;
    for (UINT id = kLevel1; id <= kLevel6; ++id) {
      // Asked by command on the bar, GetMenuState searches down through Options and Speed Game
      // Settings into the Level pop-up.
      out.push_back(GetMenuState(bar_, id, MF_BYCOMMAND));
    }
    return out;
  }

  HWND window_ = nullptr;
  HMENU bar_ = nullptr;
  HMENU options_ = nullptr;
  HMENU settings_ = nullptr;
  HMENU level_ = nullptr;
  HMENU time_ = nullptr;
};

TEST_F(MenuMarksTest, HandlesNameTheBarAndItsPopups) {
  EXPECT_EQ(GetMenu(window_), bar_) << "the same menu each time";
  EXPECT_NE(options_, bar_);
  // Pop-up items: flags in the low byte, the pop-up's item count above it.
  EXPECT_EQ(GetMenuState(bar_, 0, MF_BYPOSITION), (12u << 8) | MF_POPUP);
  // Position 6 of Options holds two items, Level and Time.
  EXPECT_EQ(GetMenuState(options_, 6, MF_BYPOSITION), (2u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(settings_, 0, MF_BYPOSITION), (6u << 8) | MF_POPUP);
  // A plain item with no mark, no greying and no pop-up reads as zero.
  EXPECT_EQ(GetMenuState(options_, 0, MF_BYPOSITION), 0u);
  EXPECT_EQ(GetSubMenu(options_, 0), nullptr) << "a plain item opens nothing";
  EXPECT_EQ(GetSubMenu(options_, 11), nullptr) << "past the end";
  EXPECT_EQ(GetSubMenu(options_, -1), nullptr);

  // Each window has its own copy: a mark in one is not in the other, and a window without a menu has none.
  const HWND other = open("MenuMarksTest");
  const HWND plain = open("MenuMarksTestPlain");
  EXPECT_NE(GetMenu(other), bar_);
  // MF_BYCOMMAND is zero, so flags without MF_BYPOSITION name the item by its command id.
  CheckMenuItem(bar_, kSoundOn, MF_CHECKED);
  EXPECT_EQ(GetMenuState(GetMenu(other), kSoundOn, MF_BYCOMMAND), 0u);
  EXPECT_EQ(GetMenu(plain), nullptr);
  // The handle is kept before its window is destroyed, to show it stops naming a menu afterwards.
  const HMENU gone = GetMenu(other);
  DestroyWindow(other);
  DestroyWindow(plain);
  // The error is cleared before each failing call, so the code read afterwards is the one that
  // call set.
  SetLastError(0);
  EXPECT_EQ(GetMenuState(gone, kSoundOn, MF_BYCOMMAND), kNoItem) << "a menu goes with its window";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  SetLastError(0);
  EXPECT_EQ(GetMenu(other), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(MenuMarksTest, ChecksAndRadioMarksReadBackAsTheyWereSet) {
  // A radio mark reads back as the check bit together with the radio type.
  const UINT radio = MF_CHECKED | MFT_RADIOCHECK;
  // By command from the bar (the search goes down into pop-ups) and by position in the pop-up itself.
  EXPECT_TRUE(CheckMenuRadioItem(bar_, kLevel1, kLevel6, kLevel3, MF_BYCOMMAND));
  EXPECT_EQ(levels(), (std::vector<UINT>{0, 0, radio, 0, 0, 0}));
  // By position inside the Level pop-up itself: positions 0 to 5 are levels 1 to 6, so position 4
  // marks Level 5.
  EXPECT_TRUE(CheckMenuRadioItem(level_, 0, 5, 4, MF_BYPOSITION));
  EXPECT_EQ(levels(), (std::vector<UINT>{0, 0, 0, 0, radio, 0}))
      << "the rest of the group lose mark and type";
  EXPECT_TRUE(CheckMenuRadioItem(time_, kTime1, kTime2, kTime2, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(time_, 1, MF_BYPOSITION), radio);
  EXPECT_EQ(levels(), (std::vector<UINT>{0, 0, 0, 0, radio, 0})) << "another group is left alone";

  // CheckMenuItem gives the mark it found and keeps the item's type.
  EXPECT_EQ(CheckMenuItem(bar_, kLevel5, MF_UNCHECKED), DWORD{MF_CHECKED});
  EXPECT_EQ(GetMenuState(bar_, kLevel5, MF_BYCOMMAND), MFT_RADIOCHECK);
  // Checking twice returns unchecked the first time and checked the second, and the item stays
  // checked.
  EXPECT_EQ(CheckMenuItem(bar_, kSoundOn, MF_BYCOMMAND | MF_CHECKED), DWORD{MF_UNCHECKED});
  EXPECT_EQ(CheckMenuItem(bar_, kSoundOn, MF_CHECKED), DWORD{MF_CHECKED});
  EXPECT_EQ(GetMenuState(bar_, kSoundOn, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(options_, 9, MF_BYPOSITION | MF_CHECKED), DWORD{MF_UNCHECKED}) << "a pop-up item";
  // On a pop-up item the mark sits beside MF_POPUP and the count of two items in the high byte.
  EXPECT_EQ(GetMenuState(options_, 9, MF_BYPOSITION), (2u << 8) | MF_POPUP | MF_CHECKED);
}

TEST_F(MenuMarksTest, BadItemsAndHandlesChangeNothing) {
  // A known radio state is set first, so every failing call below can be compared with it.
  ASSERT_TRUE(CheckMenuRadioItem(bar_, kLevel1, kLevel6, kLevel3, MF_BYCOMMAND));
  const std::vector<UINT> before = levels();
  struct Case {
    const char* what;
    HMENU menu;
    UINT first;
    UINT last;
    UINT check;
    UINT flags;
  };
  const Case radio_cases[] = {
      {"the check outside the group", bar_, kLevel1, kLevel3, kLevel5, MF_BYCOMMAND},
      {"the group in two menus", bar_, kLevel1, kTime2, kLevel1, MF_BYCOMMAND},
      {"first after last", bar_, kLevel5, kLevel1, kLevel3, MF_BYCOMMAND},
      {"no such command", bar_, 12345, kLevel6, kLevel3, MF_BYCOMMAND},
      {"a position past the end", level_, 0, 6, 1, MF_BYPOSITION},
      {"a menu handle of nothing", reinterpret_cast<HMENU>(0x1234), 0, 5, 1, MF_BYPOSITION},
  };
  for (const Case& c : radio_cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(CheckMenuRadioItem(c.menu, c.first, c.last, c.check, c.flags));
    // The levels are compared after each case, so a group cleared before the call failed shows up
    // at that case.
    EXPECT_EQ(levels(), before);
  }
  EXPECT_EQ(GetMenuState(bar_, 12345, MF_BYCOMMAND), kNoItem);
  EXPECT_EQ(GetMenuState(level_, 6, MF_BYPOSITION), kNoItem);
  EXPECT_EQ(CheckMenuItem(bar_, 12345, MF_CHECKED), DWORD{kNoItem});
  SetLastError(0);
  // A window handle cast to HMENU is refused with the menu-handle error.
  EXPECT_EQ(CheckMenuItem(reinterpret_cast<HMENU>(window_), kLevel1, MF_CHECKED), DWORD{kNoItem})
      << "a window handle is no menu";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  SetLastError(0);
  EXPECT_EQ(GetSubMenu(nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_EQ(levels(), before);
}

bool is_dark(std::uint32_t px) {
  // Dark means red, green and blue all below 0x50, with a pixel read as 0xRRGGBB: 0x404040 counts,
  // 0x808080 does not.
  return ((px >> 16) & 0xFF) < 0x50 && ((px >> 8) & 0xFF) < 0x50 && (px & 0xFF) < 0x50;
}

// The gutter left of an item's text as rows of '#' (dark) and '.', 8 x 8 around where a mark goes.
std::string gutter(const WindowPixels& p, const Overlay& popup, const PopupLayout& layout, int item) {
  const int left = popup.x + kPopupBorder + 5;
  // tops and bottoms are relative to the pop-up, so popup.y is added; rows run from middle - 4 to
  // middle + 3.
  const int middle = popup.y + (layout.tops[item] + layout.bottoms[item]) / 2;
  std::string rows;
  // Eight rows of eight characters, each ending in a newline, make 72 characters.
  rows.reserve(8 * 9);
  for (int y = middle - 4; y < middle + 4; ++y) {
    for (int x = left; x < left + 8; ++x) {
      rows += is_dark(p.at(x, y)) ? '#' : '.';
    }
    rows += '\n';
  }
  return rows;
}

TEST_F(MenuMarksTest, AnOpenPopupShowsATickAndARadioDot) {
  // A radio dot on Level 3, then a plain check on Level 5.
  CheckMenuRadioItem(bar_, kLevel1, kLevel6, kLevel3, MF_BYCOMMAND);
  CheckMenuItem(bar_, kLevel5, MF_CHECKED);  // outside the dot's type: a tick
  std::vector<std::string> gutters;          // levels 2 to 6 (level 1 is lit by the keyboard)
  // The hook runs when the open menu waits for input, so the pixels are read with the Level pop-up
  // on screen, the deepest overlay.
  set_menu_idle_hook([&](HWND) {
    const Window& w = *find_window(window_);
    const WindowPixels p = window_pixels(window_);
    const PopupLayout layout = lay_out_popup(find_menu_tree(level_)->items());
    // Items 1 to 5 are levels 2 to 6, so gutters[i] belongs to level i + 2.
    for (int item = 1; item < 6; ++item) {
      gutters.push_back(gutter(p, *w.overlays.back(), layout, item));
    }
    sdl::inject_window_click(window_, 860, 660);  // closes the menu
  });
  // Options > Speed Game Settings > Level.
  sdl::inject_key(window_, 'O', true);
  for (unsigned vk : {unsigned{VK_DOWN}, unsigned{VK_DOWN}, unsigned{VK_DOWN}, unsigned{VK_DOWN},
                      unsigned{VK_RIGHT}, unsigned{VK_RIGHT}}) {
    sdl::inject_key(window_, vk);
  }
  MSG m;
  // The open menu runs inside the dispatch of these keys, so the hook fires and the far-corner
  // click ends the menu before this loop empties.
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  std::string none;
  for (int row = 0; row < 8; ++row) {
    none += "........\n";
  }
  const std::string dot =
      "........\n"
      "..####..\n"
      ".######.\n"
      ".######.\n"
      ".######.\n"
      ".######.\n"
      "..####..\n"
      "........\n";
  const std::string tick =
      "........\n"
      ".......#\n"
      "......##\n"
      ".#...###\n"
      ".##.###.\n"
      ".#####..\n"
      "..###...\n"
      "...#....\n";
  // Level 3 shows the dot and Level 5 the tick; levels 2, 4 and 6 show nothing.
  const std::vector<std::string> expected = {none, dot, none, tick, none};
  // If the hook never ran, gutters is empty, and stopping here keeps the loop below from indexing
  // past it.
  ASSERT_EQ(gutters.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(gutters[i], expected[i]) << "level " << i + 2 << ":\n" << gutters[i];
  }
}

}  // namespace
}  // namespace brixel::user
