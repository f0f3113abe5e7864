// The game's own menu bar on SDL's dummy driver: every item by keyboard and mouse, leaving it, the drawing.
#include "platform/user/menubar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/user/menu_paint.h"
#include "platform/user/present.h"
#include "platform/user/window.h"
#include "platform/winapi.h"
#include "testing/input/test_input.h"

namespace brixel::user {
namespace {

constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kFace = 0xD4D0C8;
constexpr int kBar = 20;

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool during_menu;   // arrived while a menu of this window was open
  bool popups_shown;  // some pop-up was on the window at that moment
};

std::vector<Seen> seen;
int menus_running = 0;  // DefWindowProcA calls in progress; an open menu runs inside one

bool is_input(UINT m) {
  return (m >= WM_KEYDOWN && m <= WM_SYSCHAR) || (m >= WM_MOUSEMOVE && m <= WM_RBUTTONUP) ||
         m == WM_NCLBUTTONDOWN;
}

// Paints its client area green, so anything else on it is a menu; the rest goes to DefWindowProcA, which
// runs the menu.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* w = find_window(window);
  seen.push_back({message, wParam, lParam, menus_running > 0, w != nullptr && !w->overlays.empty()});
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    const RECT all{0, 0, 865, 645};
    FillRect(dc, &all, green);
    DeleteObject(green);
    EndPaint(window, &paint);
    return 0;
  }
  ++menus_running;
  const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
  --menus_running;
  return result;
}

struct Key {
  unsigned vk;
  bool alt;
};

// "alt+o Down Down Down Down Right Return": Alt+letter chords, arrow and other key names, single letters and
// digits; "Alt" alone is Alt pressed and let go.
std::vector<Key> parse_keys(const std::string& text) {
  std::vector<Key> keys;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    bool alt = false;
    if (word.rfind("alt+", 0) == 0) {
      alt = true;
      word = word.substr(4);
    }
    unsigned vk = 0;
    if (word == "Alt") {
      vk = VK_MENU;
    } else if (word == "Down") {
      vk = VK_DOWN;
    } else if (word == "Up") {
      vk = VK_UP;
    } else if (word == "Left") {
      vk = VK_LEFT;
    } else if (word == "Right") {
      vk = VK_RIGHT;
    } else if (word == "Return") {
      vk = VK_RETURN;
    } else if (word == "Escape") {
      vk = VK_ESCAPE;
    } else if (word == "F10") {
      vk = VK_F10;
    } else if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) {
      vk = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    EXPECT_NE(vk, 0u) << "unknown key " << word;
    keys.push_back({vk, alt});
  }
  return keys;
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    static bool registered = false;
    if (!registered) {
      // Each class asks for its menu by a different name; the game's own class says "Menu".
      const std::pair<const char*, const char*> classes[] = {
          {"MenuTestGame", "Menu"}, {"MenuTestMixedCase", "mEnU"}, {"MenuTestUnknown", "NoSuchMenu"}};
      for (const auto& [class_name, menu_name] : classes) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszMenuName = menu_name;
        windowClass.lpszClassName = class_name;
        ASSERT_NE(RegisterClassA(&windowClass), 0);
      }
      registered = true;
    }
    seen.clear();
    menus_running = 0;
    window_ = open_window("MenuTestGame");
  }

  void TearDown() override {
    set_menu_idle_hook(nullptr);
    if (IsWindow(window_)) {
      DestroyWindow(window_);
    }
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // A window of the game's size, shown and painted once, with the record cleared.
  HWND open_window(const char* class_name) {
    HWND window = CreateWindowExA(0, class_name, "Brixel menu test", WS_SYSMENU, 0, 0, 873, 696, nullptr,
                                  nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    dispatch_all();
    seen.clear();
    return window;
  }

  // Dispatches everything waiting, as the game's loop would, until the queue is empty; remembers a quit.
  // With a table, shortcut keys become commands first, as in the game's loop.
  void dispatch_all(HACCEL shortcuts = nullptr) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        quit_code_ = static_cast<int>(m.wParam);
        continue;
      }
      if (shortcuts != nullptr && TranslateAcceleratorA(window_, shortcuts, &m) != 0) {
        continue;
      }
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }

  // Runs `steps` one at a time, each when the open menu next waits for input. A menu still open when the
  // steps run out is a failure, and a click in the far corner closes it so the test ends.
  void at_idle(std::deque<std::function<void()>> steps) {
    steps_ = std::move(steps);
    set_menu_idle_hook([this](HWND) {
      if (steps_.empty()) {
        ADD_FAILURE() << "the menu is still open with nothing left to do";
        sdl::inject_window_click(window_, 860, 660);
        return;
      }
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    });
  }

  // Types the keys: all before anything is dispatched (at_once), or each one only when the open menu waits
  // for it; keys left once a menu has closed go to the window through the ordinary loop.
  void type(const std::string& text, bool at_once) {
    const std::vector<Key> keys = parse_keys(text);
    size_t next = 0;
    set_menu_idle_hook([&](HWND) {
      if (at_once || next == keys.size()) {
        ADD_FAILURE() << "the menu is still open with nothing left to do";
        sdl::inject_window_click(window_, 860, 660);
        return;
      }
      sdl::inject_key(window_, keys[next].vk, keys[next].alt);
      ++next;
    });
    if (at_once) {
      for (const Key& k : keys) {
        sdl::inject_key(window_, k.vk, k.alt);
      }
      next = keys.size();
      dispatch_all();
    }
    while (next < keys.size()) {
      sdl::inject_key(window_, keys[next].vk, keys[next].alt);
      ++next;
      dispatch_all();
    }
    set_menu_idle_hook(nullptr);
  }

  std::vector<Seen> of_kind(UINT message) const {
    std::vector<Seen> out;
    for (const Seen& s : seen) {
      if (s.message == message) {
        out.push_back(s);
      }
    }
    return out;
  }

  // The window's input that arrived while a menu was open: there must be none.
  std::vector<UINT> input_during_menu() const {
    std::vector<UINT> out;
    for (const Seen& s : seen) {
      if (s.during_menu && is_input(s.message)) {
        out.push_back(s.message);
      }
    }
    return out;
  }

  const Window& window() const { return *find_window(window_); }
  static std::vector<BarSlot> slots() { return lay_out_bar(resources::find_menu("Menu")->items); }
  static MenuItems options_items() { return resources::find_menu("Menu")->items[0].children; }

  HWND window_ = nullptr;
  int quit_code_ = -1;
  std::deque<std::function<void()>> steps_;
};

bool is_navy(std::uint32_t px) {
  return ((px >> 16) & 0xFF) < 0x40 && ((px >> 8) & 0xFF) < 0x60 && (px & 0xFF) >= 0x60;
}

int navy_pixels(const WindowPixels& p, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      n += is_navy(p.at(x, y)) ? 1 : 0;
    }
  }
  return n;
}

int dark_pixels(const WindowPixels& p, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint32_t px = p.at(x, y);
      n += ((px >> 16) & 0xFF) < 0x50 && ((px >> 8) & 0xFF) < 0x50 && (px & 0xFF) < 0x50 ? 1 : 0;
    }
  }
  return n;
}

struct Route {
  const char* keys;
  WPARAM id;
};

// Every item of the game's menu, and the other ways through the bar a keyboard user takes.
const Route kRoutes[] = {
    {"alt+o n", 40009},                                                 // Start Normal Game
    {"alt+o s", 40001},                                                 // Start Speed Game
    {"alt+o Down Down Down Down Right Right Return", 40016},            // Speed Game Settings > Level > 1
    {"alt+o Down Down Down Down Right Right Down Return", 40017},       // ... > 2
    {"alt+o Down Down Down Down Right Right Down Down Return", 40018},  // ... > 3
    {"alt+o Down Down Down Down Right Right Up Up Up Return", 40019},  // ... > 4, wrapping round from the top
    {"alt+o Down Down Down Down Right Right Up Up Return", 40020},     // ... > 5
    {"alt+o Down Down Down Down Right Right Up Return", 40021},        // ... > 6
    {"alt+o Down Down Down Down Right Down Right Return", 40012},      // Speed Game Settings > Time > 1 min
    {"alt+o Down Down Down Down Right Down Right Down Return", 40013},       // ... > 2 min
    {"alt+o Down Down Down Down Right Down Right Down Down Return", 40014},  // ... > 5 min
    {"alt+o Down Down Down Down Right Down Right Up Return", 40015},         // ... > 10 min, wrapping round
    {"alt+o Up Up Up Up Up Return", 40005},                       // View Highscores, wrapping from the top
    {"alt+o Down Down Down Down Down Down Right Return", 40010},  // Graphic Selection > Colored Spheres
    {"alt+o Down Down Down Down Down Down Right Down Return", 40011},       // ... > Apple Logos
    {"alt+o Down Down Down Down Down Down Right Down Down Return", 40022},  // ... > Original Brixel Graphics
    {"alt+o Up Up Up Right Return", 40008},                                 // Sound > On
    {"alt+o Up Up Up Right Down Return", 40007},                            // Sound > Off
    {"alt+o Up Up Return", 40050},                                          // Spoken Play
    {"alt+o x", 40002},                                                     // Exit
    {"alt+a Return", 40004},                                                // About > About Brixel
    // Alt alone and F10 light the bar; Enter, Down and letters open what is lit.
    {"Alt Return Return", 40009},
    {"Alt Right Down Return", 40004},
    {"F10 o n", 40009},
    {"F10 Left Return Return", 40004},
    // Right on a plain item, and Left in a top pop-up, go to the neighbouring bar menu.
    {"alt+o Right Return", 40004},
    {"alt+o Left Return", 40004},
    {"alt+o Down Down Down Down Right Right Right Return", 40004},
    // Left and Escape close one level; Escape from the top pop-up leaves its bar item lit.
    {"alt+o Down Down Down Down Right Left Down Return", 40005},
    {"alt+o Down Down Down Down Right Escape Down Return", 40005},
    {"alt+o Escape Down Return", 40009},
    // Enter opens a submenu with its first item lit; Alt+letter with a menu open goes to that bar menu.
    {"alt+o Down Down Down Down Return Return Return", 40016},
    {"alt+o alt+a Return", 40004},
};

TEST_F(MenuBarTest, EveryRouteChoosesItsItemOnceTheMenuHasClosed) {
  for (bool at_once : {false, true}) {
    for (const Route& route : kRoutes) {
      SCOPED_TRACE(std::string(route.keys) + (at_once ? " (typed ahead)" : " (each key as the menu waits)"));
      seen.clear();
      type(route.keys, at_once);
      const std::vector<Seen> commands = of_kind(WM_COMMAND);
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].wParam, MAKEWPARAM(static_cast<WORD>(route.id), 0));
      EXPECT_EQ(commands[0].lParam, 0);
      EXPECT_FALSE(commands[0].during_menu);
      EXPECT_FALSE(commands[0].popups_shown) << "the command comes after the menu has closed";
      EXPECT_EQ(input_during_menu(), std::vector<UINT>{});
      EXPECT_TRUE(window().overlays.empty());
      EXPECT_EQ(navy_pixels(window_pixels(window_), 0, 0, 865, kBar), 0) << "the bar is lit no more";
    }
  }
}

// The window hears the menu open and close (so a game can pause), once each, and the command only after.
TEST_F(MenuBarTest, TheMenuLoopIsAnnouncedAroundTheCommand) {
  for (const char* keys : {"alt+o n", "alt+o Escape Escape"}) {
    SCOPED_TRACE(keys);
    seen.clear();
    type(keys, false);
    std::vector<UINT> order;
    for (const Seen& s : seen) {
      if (s.message == WM_ENTERMENULOOP || s.message == WM_EXITMENULOOP || s.message == WM_COMMAND) {
        order.push_back(s.message);
        EXPECT_EQ(s.wParam, s.message == WM_COMMAND ? 40009u : static_cast<WPARAM>(FALSE));
      }
    }
    std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_EXITMENULOOP};
    if (std::string(keys) == "alt+o n") {
      expected.push_back(WM_COMMAND);
    }
    EXPECT_EQ(order, expected);
  }
}

TEST_F(MenuBarTest, LeavingWithoutChoosingSendsNothingAndGivesTheKeysBack) {
  const char* const ways_out[] = {
      "alt+o Escape Escape",
      "alt+o Down Down Down Down Right Right Escape Escape Escape Escape",
      "alt+o F10",
      "alt+o Alt",  // Alt pressed and let go alone leaves the menu
      "Alt Alt",
      "Alt Escape",
      "F10 F10",
      "alt+q",  // no bar item has the letter: no menu at all
  };
  for (bool at_once : {false, true}) {
    for (const char* keys : ways_out) {
      SCOPED_TRACE(std::string(keys) + (at_once ? " (typed ahead)" : " (each key as the menu waits)"));
      seen.clear();
      type(keys, at_once);
      EXPECT_TRUE(of_kind(WM_COMMAND).empty());
      EXPECT_EQ(input_during_menu(), std::vector<UINT>{});
      EXPECT_TRUE(window().overlays.empty());

      // The next key is the window's own.
      seen.clear();
      sdl::inject_key(window_, 'N');
      dispatch_all();
      const std::vector<Seen> keys_down = of_kind(WM_KEYDOWN);
      ASSERT_EQ(keys_down.size(), 1u);
      EXPECT_EQ(keys_down[0].wParam, static_cast<WPARAM>('N'));
      EXPECT_FALSE(keys_down[0].during_menu);
    }
  }
}

TEST_F(MenuBarTest, ReleasingAltAfterAltLetterKeepsThePopupOpen) {
  // The desktop sends Alt down, O down, O up, Alt up: the last must not take the menu away.
  bool open_after_chord = false;
  at_idle({[&] {
    open_after_chord = window().overlays.size() == 1;
    sdl::inject_key(window_, 'N');
  }});
  sdl::inject_key(window_, 'O', true);
  dispatch_all();
  EXPECT_TRUE(open_after_chord);
  ASSERT_EQ(of_kind(WM_COMMAND).size(), 1u);
  EXPECT_EQ(of_kind(WM_COMMAND)[0].wParam, WPARAM{40009});
}

// Centre of item `index` of the deepest open pop-up, in window coordinates.
POINT item_centre(const Window& window, MenuItems items, int index) {
  const Overlay& popup = *window.overlays.back();
  const PopupLayout layout = lay_out_popup(items);
  return {popup.x + layout.width / 2, popup.y + (layout.tops[index] + layout.bottoms[index]) / 2};
}

// A mouse move as the queue carries it: client coordinates, negative above the client area (on the bar).
void post_move(HWND window, int x, int y) {
  PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y - kBar)));
}

TEST_F(MenuBarTest, ClickOnTheBarOpensAndClickOnAnItemChoosesIt) {
  const std::vector<BarSlot> bar = slots();
  bool opened_unlit = false;
  at_idle({[&] {
    const Window& w = window();
    ASSERT_EQ(w.overlays.size(), 1u);
    EXPECT_EQ(w.overlays[0]->x, bar[0].left) << "Options drops down under its bar item";
    EXPECT_EQ(w.overlays[0]->y, kBar);
    const WindowPixels p = window_pixels(window_);
    opened_unlit = navy_pixels(p, 0, kBar, 865, 665) == 0;  // a click lights no item yet
    const POINT exit = item_centre(w, options_items(), 11);
    sdl::inject_window_click(window_, exit.x, exit.y);
  }});
  sdl::inject_window_click(window_, (bar[0].left + bar[0].right) / 2, 10);
  dispatch_all();
  EXPECT_TRUE(opened_unlit);
  ASSERT_EQ(of_kind(WM_COMMAND).size(), 1u);
  EXPECT_EQ(of_kind(WM_COMMAND)[0].wParam, WPARAM{40002});
  EXPECT_EQ(input_during_menu(), std::vector<UINT>{});
}

TEST_F(MenuBarTest, MovingTheMouseSwitchesMenusAndOpensSubmenus) {
  const std::vector<BarSlot> bar = slots();
  const MenuItems options = options_items();
  const MenuItems graphics = options[8].children;
  std::vector<size_t> open_counts;
  std::vector<int> first_popup_left;
  auto note = [&] {
    open_counts.push_back(window().overlays.size());
    first_popup_left.push_back(window().overlays.empty() ? -1 : window().overlays[0]->x);
  };
  at_idle({
      [&] {
        note();  // Options, just clicked
        const POINT g = item_centre(window(), options, 8);
        post_move(window_, g.x, g.y);
      },
      [&] {
        note();  // resting on Graphic Selection opens it
        post_move(window_, (bar[1].left + bar[1].right) / 2, 10);
      },
      [&] {
        note();  // over About on the bar: its pop-up takes the place of Options
        post_move(window_, (bar[0].left + bar[0].right) / 2, 10);
      },
      [&] {
        note();  // back to Options
        const POINT g = item_centre(window(), options, 8);
        post_move(window_, g.x, g.y);
      },
      [&] {
        const POINT apples = item_centre(window(), graphics, 1);
        sdl::inject_window_click(window_, apples.x, apples.y);
      },
  });
  sdl::inject_window_click(window_, (bar[0].left + bar[0].right) / 2, 10);
  dispatch_all();
  EXPECT_EQ(open_counts, (std::vector<size_t>{1, 2, 1, 1}));
  EXPECT_EQ(first_popup_left, (std::vector<int>{bar[0].left, bar[0].left, bar[1].left, bar[0].left}));
  ASSERT_EQ(of_kind(WM_COMMAND).size(), 1u);
  EXPECT_EQ(of_kind(WM_COMMAND)[0].wParam, WPARAM{40011});
}

TEST_F(MenuBarTest, AClickOutsideClosesEverythingAndIsNotPassedOn) {
  const std::vector<BarSlot> bar = slots();
  struct Case {
    const char* what;
    int x;
    int y;  // window coordinates
  };
  const Case cases[] = {
      {"on the client area", 600, 400},
      {"on the bar right of every item", 700, 10},
      {"on the open menu's own bar item", (bar[0].left + bar[0].right) / 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    at_idle({
        [&] {
          // A submenu open as well: Speed Game Settings, past Undo and Redo.
          for (int down = 0; down < 4; ++down) {
            sdl::inject_key(window_, VK_DOWN);
          }
          sdl::inject_key(window_, VK_RIGHT);
        },
        [&] { sdl::inject_window_click(window_, c.x, c.y); },
    });
    sdl::inject_key(window_, 'O', true);
    dispatch_all();
    EXPECT_TRUE(of_kind(WM_COMMAND).empty());
    EXPECT_TRUE(of_kind(WM_LBUTTONDOWN).empty()) << "the click only closed the menu";
    EXPECT_EQ(input_during_menu(), std::vector<UINT>{});
    EXPECT_TRUE(window().overlays.empty());
  }
}

TEST_F(MenuBarTest, BarAndPopupsAreDrawnOverTheWindowStillPaintedBelow) {
  const std::vector<BarSlot> bar = slots();
  const WindowPixels closed = window_pixels(window_);
  // The bar at rest: the grey face, dark text on both items, nothing lit.
  EXPECT_EQ(closed.at(800, 10), kFace);
  EXPECT_GT(dark_pixels(closed, bar[0].left, 0, bar[0].right, kBar), 20);
  EXPECT_GT(dark_pixels(closed, bar[1].left, 0, bar[1].right, kBar), 20);
  EXPECT_EQ(navy_pixels(closed, 0, 0, 865, kBar), 0);

  WindowPixels open;
  WindowPixels repainted;
  bool painted_while_open = false;
  at_idle({
      [&] {
        open = window_pixels(window_);
        InvalidateRect(window_, nullptr, TRUE);
      },
      [&] {
        for (const Seen& s : seen) {
          painted_while_open |= s.message == WM_PAINT && s.during_menu;
        }
        repainted = window_pixels(window_);
        sdl::inject_key(window_, VK_ESCAPE);
        sdl::inject_key(window_, VK_ESCAPE);
      },
  });
  sdl::inject_key(window_, 'O', true);
  dispatch_all();

  ASSERT_EQ(open.width, 865);
  // Options is lit on the bar, About is not.
  EXPECT_GT(navy_pixels(open, bar[0].left, 0, bar[0].right, kBar), 100);
  EXPECT_EQ(navy_pixels(open, bar[1].left, 0, bar[1].right, kBar), 0);

  const PopupLayout layout = lay_out_popup(options_items());
  const int left = bar[0].left;
  const int top = kBar;
  const int right = left + layout.width;
  const int bottom = top + layout.height;
  // A raised 3D frame: white inside the top-left edge, dark grey on the outer bottom-right edge.
  EXPECT_EQ(open.at(left + layout.width / 2, top + 1), 0xFFFFFFu);
  EXPECT_EQ(open.at(left + 1, top + layout.height / 2), 0xFFFFFFu);
  EXPECT_EQ(open.at(left + layout.width / 2, bottom - 1), 0x404040u);
  EXPECT_EQ(open.at(right - 1, top + layout.height / 2), 0x404040u);
  EXPECT_EQ(open.at(right + 2, top + layout.height / 2), kGreen) << "the window shows beside the pop-up";
  // The first item is lit by the keyboard, the others are dark text on grey.
  const int item0_top = top + layout.tops[0];
  const int item0_bottom = top + layout.bottoms[0];
  EXPECT_GT(navy_pixels(open, left + 4, item0_top, right - 4, item0_bottom),
            (right - left - 8) * (item0_bottom - item0_top) / 2);
  for (size_t i = 1; i < layout.tops.size(); ++i) {
    SCOPED_TRACE(i);
    if (options_items()[i].is_separator()) {
      continue;
    }
    EXPECT_EQ(navy_pixels(open, left, top + layout.tops[i], right, top + layout.bottoms[i]), 0);
    EXPECT_GT(dark_pixels(open, left + 4, top + layout.tops[i], right - 4, top + layout.bottoms[i]), 10);
  }
  // Items with a submenu (6, 8 and 9) carry an arrow at the right; plain ones (7, 10, 11) do not.
  for (int i : {6, 7, 8, 9, 10, 11}) {
    SCOPED_TRACE(i);
    const int arrows =
        dark_pixels(open, right - 20, top + layout.tops[i], right - 4, top + layout.bottoms[i]);
    EXPECT_EQ(arrows > 6, i == 6 || i == 8 || i == 9);
  }
  // "E&xit": the lowest dark row of the text is one unbroken stroke, the underline under the x. Only the
  // left half, where the text is: its shortcut stands right-aligned.
  {
    const int item_top = top + layout.tops[11];
    const int item_bottom = top + layout.bottoms[11];
    const int text_right = left + layout.width / 2;
    int lowest = -1;
    for (int y = item_bottom - 1; y >= item_top && lowest < 0; --y) {
      if (dark_pixels(open, left + 4, y, text_right, y + 1) > 0) {
        lowest = y;
      }
    }
    ASSERT_GE(lowest, 0);
    int runs = 0;
    int run_length = 0;
    int longest = 0;
    for (int x = left + 4; x < text_right; ++x) {
      const bool dark = dark_pixels(open, x, lowest, x + 1, lowest + 1) > 0;
      run_length = dark ? run_length + 1 : 0;
      runs += dark && run_length == 1 ? 1 : 0;
      longest = std::max(longest, run_length);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_GE(longest, 5);
  }

  // The window repainted its client area while the menu was open; the pop-up still shows on top.
  EXPECT_TRUE(painted_while_open);
  EXPECT_EQ(repainted.pixels, open.pixels);

  // Closed: the window's own drawing where the pop-up was, and nothing lit.
  const WindowPixels after = window_pixels(window_);
  EXPECT_EQ(after.at(left + layout.width / 2, top + layout.height / 2), kGreen);
  EXPECT_EQ(navy_pixels(after, 0, 0, 865, 665), 0);
}

TEST_F(MenuBarTest, SubmenusOpenBesideTheirItem) {
  WindowPixels seen_open;
  std::vector<int> xs;
  std::vector<int> ys;
  at_idle({[&] {
    for (const Overlay* o : window().overlays) {
      xs.push_back(o->x);
      ys.push_back(o->y);
    }
    seen_open = window_pixels(window_);
    sdl::inject_window_click(window_, 860, 660);
  }});
  for (const Key& k : parse_keys("alt+o Down Down Down Down Right Right")) {
    sdl::inject_key(window_, k.vk, k.alt);
  }
  dispatch_all();
  const MenuItems options = options_items();
  const PopupLayout top = lay_out_popup(options);
  const PopupLayout settings = lay_out_popup(options[6].children);
  ASSERT_EQ(xs.size(), 3u);
  // Each submenu overlaps its parent's right border and lines its first item up with the item opening it.
  EXPECT_EQ(xs[1], xs[0] + top.width - kPopupBorder);
  EXPECT_EQ(ys[1], ys[0] + top.tops[6] - kPopupBorder);
  EXPECT_EQ(xs[2], xs[1] + settings.width - kPopupBorder);
  EXPECT_EQ(ys[2], ys[1] + settings.tops[0] - kPopupBorder);
  // The items that lead to the open submenus stay lit: Speed Game Settings, Level, and Level's "1".
  EXPECT_GT(navy_pixels(seen_open, xs[0], ys[0] + top.tops[6], xs[0] + top.width, ys[0] + top.bottoms[6]),
            100);
  EXPECT_GT(navy_pixels(seen_open, xs[1], ys[1] + settings.tops[0], xs[1] + settings.width,
                        ys[1] + settings.bottoms[0]),
            100);
  EXPECT_TRUE(of_kind(WM_COMMAND).empty());
}

TEST_F(MenuBarTest, TheWindowGoingAwayOrAQuitEndsAnOpenMenu) {
  // A quit asked for while the menu is open ends it and still reaches the program's own loop.
  at_idle({[&] { PostQuitMessage(3); }});
  sdl::inject_key(window_, 'O', true);
  dispatch_all();
  EXPECT_EQ(quit_code_, 3);
  EXPECT_TRUE(window().overlays.empty());
  EXPECT_TRUE(of_kind(WM_COMMAND).empty());

  // The window closed under its open menu: nothing of the menu is touched afterwards.
  at_idle({[&] { PostMessageA(window_, WM_CLOSE, 0, 0); }});
  sdl::inject_key(window_, 'O', true);
  dispatch_all();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(of_kind(WM_DESTROY).size(), 1u);
}

TEST_F(MenuBarTest, TheClassMenuNameIsFoundWithoutRegardToCase) {
  HWND lower = open_window("MenuTestMixedCase");
  const WindowPixels p = window_pixels(lower);
  EXPECT_GT(dark_pixels(p, 0, 0, 120, kBar), 40) << "the game's bar items are drawn";
  DestroyWindow(lower);

  // A name nobody compiled keeps its empty strip, so the client area has the size its program planned for.
  HWND unknown = open_window("MenuTestUnknown");
  const Window* w = find_window(unknown);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->menu_height, kBar);
  EXPECT_EQ(w->client_height, 645);
  EXPECT_EQ(dark_pixels(window_pixels(unknown), 0, 0, 865, kBar), 0);
  seen.clear();
  sdl::inject_key(unknown, 'O', true);
  sdl::inject_key(unknown, VK_MENU);
  dispatch_all();
  EXPECT_TRUE(find_window(unknown)->overlays.empty());
  DestroyWindow(unknown);
}

// The game's shortcut table through the game's loop: each key gives its command at once, marked as coming
// from an accelerator, and neither the key nor a character reaches the window; other keys pass untouched.
TEST_F(MenuBarTest, ShortcutKeysBecomeTheirCommands) {
  const HACCEL shortcuts = LoadAcceleratorsA(nullptr, "shortcuts");
  ASSERT_NE(shortcuts, nullptr);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, "Shortcuts"), shortcuts);
  SetLastError(0);
  EXPECT_EQ(LoadAcceleratorsA(nullptr, "NoSuchTable"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  struct Case {
    unsigned vk;
    bool shift;
    bool ctrl;
    WPARAM command;  // 0: no command, the key reaches the window
  };
  const Case cases[] = {
      {VK_F2, false, false, 40009}, {VK_F1, false, false, 40004}, {'Q', false, true, 40002},
      {'Q', false, false, 0},       {'Q', true, true, 0},         {VK_F2, true, false, 0},
      {VK_F2, false, true, 0},      {VK_F3, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "key " << c.vk << (c.shift ? " with Shift" : "") << (c.ctrl ? " with Ctrl" : ""));
    seen.clear();
    sdl::inject_key_with(window_, c.vk, c.shift, c.ctrl);
    dispatch_all(shortcuts);
    const std::vector<Seen> commands = of_kind(WM_COMMAND);
    bool key_seen = false;
    for (const Seen& s : of_kind(WM_KEYDOWN)) {
      key_seen |= s.wParam == c.vk;
    }
    if (c.command == 0) {
      EXPECT_TRUE(commands.empty());
      EXPECT_TRUE(key_seen);
    } else {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].wParam, MAKEWPARAM(static_cast<WORD>(c.command), 1));
      EXPECT_EQ(commands[0].lParam, 0);
      EXPECT_FALSE(key_seen);
      EXPECT_TRUE(of_kind(WM_CHAR).empty());
    }
  }

  // A table handle that names nothing is refused; only key presses are looked at.
  MSG f2{window_, WM_KEYDOWN, VK_F2, 0, 0, {0, 0}};
  SetLastError(0);
  EXPECT_EQ(TranslateAcceleratorA(window_, reinterpret_cast<HACCEL>(window_), &f2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A window that names nothing still takes the key, as on Windows; the command goes nowhere.
  EXPECT_EQ(TranslateAcceleratorA(reinterpret_cast<HWND>(shortcuts), shortcuts, &f2), 1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  MSG released = f2;
  released.message = WM_KEYUP;
  seen.clear();
  EXPECT_EQ(TranslateAcceleratorA(window_, shortcuts, &released), 0);
  EXPECT_EQ(TranslateAcceleratorA(window_, shortcuts, &f2), 1);
  EXPECT_EQ(of_kind(WM_COMMAND).size(), 1u) << "sent at once, not posted";
}

// The modifiers count exactly: Ctrl+Z and Ctrl+Shift+Z are two shortcuts, and a character entry ("^Z")
// answers the Ctrl+Z character whatever else is held.
TEST_F(MenuBarTest, ShortcutsTellTheirModifiersApart) {
  using resources::kAccelControl;
  using resources::kAccelShift;
  using resources::kAccelVirtKey;
  static constexpr resources::Accelerator kEntries[] = {
      {.flags = kAccelVirtKey | kAccelControl, .key = 'Z', .id = 101},
      {.flags = kAccelVirtKey | kAccelControl | kAccelShift, .key = 'Z', .id = 102},
      {.flags = kAccelVirtKey | kAccelControl, .key = 'Y', .id = 102},
      {.flags = 0, .key = 0x01, .id = 103},  // "^A"
  };
  static constexpr resources::AcceleratorTable kTables[] = {
      {.id = {.name = "EDITKEYS", .number = 0}, .language = 1033, .entries = kEntries}};
  static constexpr resources::ResourceSet kSet = {
      .source = "test", .menus = {}, .dialogs = {}, .accelerators = kTables};
  const resources::Registration registration(kSet);
  const HACCEL table = LoadAcceleratorsA(nullptr, "EditKeys");
  ASSERT_NE(table, nullptr);
  struct Case {
    unsigned vk;
    bool shift;
    bool ctrl;
    WPARAM command;
  };
  const Case cases[] = {
      {'Z', false, true, 101}, {'Z', true, true, 102}, {'Y', false, true, 102}, {'Y', true, true, 0},
      {'Z', true, false, 0},   {'Z', false, false, 0}, {'A', false, true, 103}, {'A', true, true, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "key " << c.vk << (c.shift ? " with Shift" : "") << (c.ctrl ? " with Ctrl" : ""));
    seen.clear();
    sdl::inject_key_with(window_, c.vk, c.shift, c.ctrl);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorA(window_, table, &m) == 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
    const std::vector<Seen> commands = of_kind(WM_COMMAND);
    if (c.command == 0) {
      EXPECT_TRUE(commands.empty());
    } else {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(LOWORD(commands[0].wParam), c.command);
    }
  }
}

// A greyed item is drawn engraved and cannot be chosen by mouse, mnemonic, Enter or its shortcut; the
// keyboard's light still stops on it, as on Windows. Enabled again, it works as before.
TEST_F(MenuBarTest, GreyedItemsAreDrawnGreyAndCannotBeChosen) {
  const HMENU menu = GetMenu(window_);
  const HACCEL shortcuts = LoadAcceleratorsA(nullptr, "Shortcuts");
  EXPECT_EQ(EnableMenuItem(menu, 40009, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, 40009, MF_BYCOMMAND | MF_GRAYED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 40009, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 40099, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(EnableMenuItem(GetSubMenu(menu, 0), 99, MF_BYPOSITION | MF_GRAYED), -1);

  for (const char* keys :
       {"alt+o n Escape Escape", "alt+o Return Escape Escape", "alt+o Down Up Return Escape Escape"}) {
    SCOPED_TRACE(keys);
    seen.clear();
    type(keys, true);
    EXPECT_TRUE(of_kind(WM_COMMAND).empty());
  }
  seen.clear();
  sdl::inject_key(window_, VK_F2);
  dispatch_all(shortcuts);
  EXPECT_TRUE(of_kind(WM_COMMAND).empty());
  EXPECT_TRUE(of_kind(WM_KEYDOWN).empty()) << "the shortcut is taken, and does nothing";

  // Drawn engraved: white one pixel below and right of grey text, and no black text on the item.
  const std::vector<BarSlot> bar = slots();
  const PopupLayout layout = lay_out_popup(options_items());
  WindowPixels open;
  bool clicked_greyed_stays_open = false;
  at_idle({[&] {
             open = window_pixels(window_);
             const POINT item = item_centre(window(), options_items(), 0);
             sdl::inject_window_click(window_, item.x, item.y);
           },
           [&] {
             clicked_greyed_stays_open = !window().overlays.empty();
             sdl::inject_key(window_, VK_ESCAPE);
             sdl::inject_key(window_, VK_ESCAPE);
           }});
  seen.clear();
  sdl::inject_window_click(window_, (bar[0].left + bar[0].right) / 2, 10);
  dispatch_all();
  EXPECT_TRUE(clicked_greyed_stays_open) << "a click on a greyed item does not close the menu";
  EXPECT_TRUE(of_kind(WM_COMMAND).empty());
  const int top = kBar + layout.tops[0];
  const int bottom = kBar + layout.bottoms[0];
  const int left = bar[0].left;
  EXPECT_EQ(dark_pixels(open, left + 4, top, left + layout.width - 4, bottom), 0);
  int white = 0;
  int grey = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left + 4; x < left + layout.width - 4; ++x) {
      white += open.at(x, y) == 0xFFFFFFu ? 1 : 0;
      grey += open.at(x, y) == 0x808080u ? 1 : 0;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(grey, 20);

  // A disabled item is refused the same way but drawn like any other.
  EXPECT_EQ(EnableMenuItem(GetSubMenu(menu, 0), 0, MF_BYPOSITION | MF_DISABLED), MF_GRAYED);
  seen.clear();
  type("alt+o n Escape Escape", true);
  EXPECT_TRUE(of_kind(WM_COMMAND).empty());

  EXPECT_EQ(EnableMenuItem(menu, 40009, MF_BYCOMMAND | MF_ENABLED), MF_DISABLED);
  seen.clear();
  type("alt+o n", true);
  ASSERT_EQ(of_kind(WM_COMMAND).size(), 1u);
  EXPECT_EQ(of_kind(WM_COMMAND)[0].wParam, WPARAM{40009});
}

}  // namespace
}  // namespace brixel::user
