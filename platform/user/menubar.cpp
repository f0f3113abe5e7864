// The menu bar: the compiled menu in the strip above the client area, and the modal loop of an open menu.
#include "platform/user/menubar.h"

#include "platform/resources/text_context.h"

#include <cstdio>
#include <optional>
#include <set>

#include "platform/kernel/trace.h"
#include "platform/user/menu_session.h"
#include "platform/user/message.h"
#include "platform/user/present.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

std::function<void(HWND)>& idle_hook() {
  static std::function<void(HWND)> hook;
  return hook;
}

constexpr LPARAM kAltHeld = LPARAM{1} << 29;
constexpr LPARAM kWasDown = LPARAM{1} << 30;

bool is_mnemonic_key(WPARAM vk) {
  return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
}

// Keyboard, mouse and non-client mouse messages: while a menu is open they are the menu's, never the
// window's.
bool is_input_message(UINT message) {
  return (message >= 0x00A0 && message <= 0x00AD) || (message >= WM_KEYDOWN && message <= 0x0108) ||
         (message >= WM_MOUSEMOVE && message <= 0x020E);
}

// An input message taken off the queue as the menu sees it; nothing for the characters TranslateMessage made
// of keys that were for the menu anyway, and for the buttons a menu has no use for.
std::optional<MenuInput> input_from_message(const MSG& m, HWND menu_window) {
  MenuInput in;
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      in.kind = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN ? MenuInput::Kind::KeyDown
                                                                      : MenuInput::Kind::KeyUp;
      in.vk = static_cast<unsigned>(m.wParam);
      in.alt = (m.lParam & kAltHeld) != 0;
      in.repeat = in.kind == MenuInput::Kind::KeyDown && (m.lParam & kWasDown) != 0;
      return in;
    case WM_NCLBUTTONDOWN:
      in.kind = MenuInput::Kind::MouseDown;
      in.left = true;
      in.on_window = m.hwnd == menu_window;
      in.x = static_cast<short>(LOWORD(m.lParam));
      in.y = static_cast<short>(HIWORD(m.lParam));
      return in;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      in.kind = m.message == WM_MOUSEMOVE                                    ? MenuInput::Kind::MouseMove
                : m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN ? MenuInput::Kind::MouseDown
                                                                             : MenuInput::Kind::MouseUp;
      in.left = m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP;
      in.on_window = m.hwnd == menu_window;
      // Client coordinates back to window coordinates, the menu's own.
      const Window* w = find_window(m.hwnd);
      in.x = static_cast<short>(LOWORD(m.lParam));
      in.y = static_cast<short>(HIWORD(m.lParam)) + (w != nullptr ? w->menu_height : 0);
      return in;
    }
    default:
      return std::nullopt;
  }
}

std::optional<MenuInput> input_from_event(const sdl::Event& event, HWND where, HWND menu_window) {
  MenuInput in;
  switch (event.kind) {
    case sdl::EventKind::KeyDown:
    case sdl::EventKind::KeyUp:
      in.kind = event.kind == sdl::EventKind::KeyDown ? MenuInput::Kind::KeyDown : MenuInput::Kind::KeyUp;
      in.vk = event.vk;
      in.alt = event.alt;
      in.repeat = event.repeat;
      return in;
    case sdl::EventKind::MouseDown:
    case sdl::EventKind::MouseUp:
    case sdl::EventKind::MouseMove:
      in.kind = event.kind == sdl::EventKind::MouseDown ? MenuInput::Kind::MouseDown
                : event.kind == sdl::EventKind::MouseUp ? MenuInput::Kind::MouseUp
                                                        : MenuInput::Kind::MouseMove;
      in.left = event.button == sdl::MouseButton::Left;
      in.on_window = where == menu_window;
      in.x = event.x;
      in.y = event.y;
      return in;
    default:
      return std::nullopt;
  }
}

// Opens the menu as `start` says and runs it until it closes, the window goes or the program is told to quit.
LRESULT run_menu(MenuBar& bar, const std::function<void(MenuSession&)>& start) {
  if (bar.session != nullptr || bar.tree == nullptr || bar.slots.empty()) {
    return 0;
  }
  const HWND window = bar.window;
  bar.alt_alone = false;
  MenuSession session(window, bar.tree->items(), bar.slots, kMenuBarHeight);
  bar.session = &session;
  BRIXEL_TRACE(kMenu, "menu bar of %p opened", static_cast<void*>(window));
  SendMessageA(window, WM_ENTERMENULOOP, FALSE, 0);

  std::optional<ModalInput> direct;
  bool finished = false;
  auto finish = [&] {
    if (finished) {
      return;
    }
    finished = true;
    BRIXEL_TRACE(kMenu, "menu bar of %p closed, %s", static_cast<void*>(window),
                 session.chosen() ? "posting WM_COMMAND" : "nothing chosen");
    // Input after the menu's end is the window's again, in the order it comes.
    direct.reset();
    if (find_window(window) != nullptr) {
      SendMessageA(window, WM_EXITMENULOOP, FALSE, 0);
    }
    if (session.chosen()) {
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(*session.chosen(), 0), 0);
    }
  };
  auto feed = [&](const MenuInput& input) {
    session.take(input);
    if (session.closed()) {
      finish();
    }
  };

  start(session);
  if (session.closed()) {
    finish();
  }
  while (!session.closed() && find_window(window) != nullptr) {
    MSG m;
    // Input queued before the menu opened comes first and in order; only then does the desktop's input come
    // straight to the menu, which also brings the moves over the bar that the queue never carries.
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      if (is_input_message(m.message)) {
        if (std::optional<MenuInput> input = input_from_message(m, window)) {
          feed(*input);
        }
      } else {
        // The window below still paints and gets what was posted to it.
        DispatchMessageA(&m);
      }
      continue;
    }
    if (!direct) {
      direct.emplace([&](const sdl::Event& event, HWND where) {
        if (finished || find_window(window) == nullptr) {
          return;
        }
        if (std::optional<MenuInput> input = input_from_event(event, where, window)) {
          feed(*input);
        }
      });
    }
    if (session.closed()) {
      break;
    }
    if (idle_hook()) {
      idle_hook()(window);
      if (session.closed() || find_window(window) == nullptr) {
        break;
      }
    }
    WaitMessage();
  }
  direct.reset();
  // The window may have been destroyed while its menu was open, and its bar with it.
  if (find_window(window) != nullptr) {
    bar.session = nullptr;
    request_present(window);
  }
  return 0;
}

}  // namespace

std::unique_ptr<MenuBar> create_menu_bar(HWND window, const std::string& menu_name) {
  if (menu_name.empty()) {
    return nullptr;
  }
  auto bar = std::make_unique<MenuBar>();
  bar->window = window;
  bar->menu_name = menu_name;
  bar->menu = resources::find_menu(menu_name);
  if (bar->menu != nullptr) {
    bar->tree = std::make_unique<MenuTree>(
        window, bar->menu->items, resources::text_context("MENU", bar->menu->id.name, bar->menu->id.number));
    bar->slots = lay_out_bar(bar->tree->items());
  } else {
    static std::set<std::string> reported;
    if (reported.insert(menu_name).second) {
      std::fprintf(stderr, "brixel: no compiled menu is named \"%s\"; the menu bar stays empty\n",
                   menu_name.c_str());
    }
  }
  return bar;
}

int menu_bar_height(const MenuBar* bar) {
  return bar != nullptr ? kMenuBarHeight : 0;
}

void paint_menu_bar(MenuBar& bar, gdi::Surface& strip) {
  const MenuItems items = bar.tree != nullptr ? MenuItems(bar.tree->items()) : MenuItems{};
  paint_bar(strip, bar.slots, items, bar.session != nullptr ? bar.session->lit_bar_item() : -1);
}

LRESULT menu_bar_press(MenuBar& bar, int x, int y) {
  bar.alt_alone = false;
  const int slot = bar_slot_at(bar.slots, x);
  if (bar.session != nullptr || slot < 0 || y < 0 || y >= kMenuBarHeight) {
    return 0;
  }
  return run_menu(bar, [slot](MenuSession& session) { session.open_bar_item(slot, false); });
}

LRESULT menu_bar_key(MenuBar& bar, UINT message, WPARAM vk, LPARAM key_data) {
  // A key sent on to the window while its menu is open changes nothing: the menu reads its keys itself.
  if (bar.session != nullptr) {
    return 0;
  }
  if (message == WM_SYSKEYDOWN) {
    if (vk == VK_MENU) {
      if ((key_data & kWasDown) == 0) {
        bar.alt_alone = true;
      }
      return 0;
    }
    bar.alt_alone = false;
    if (vk == VK_F10) {
      return run_menu(bar, [](MenuSession& session) { session.light_bar_item(0); });
    }
    if ((key_data & kAltHeld) != 0 && is_mnemonic_key(vk)) {
      for (size_t i = 0; i < bar.slots.size(); ++i) {
        if (key_matches_mnemonic(static_cast<unsigned>(vk), bar.slots[i].label.mnemonic)) {
          const int slot = static_cast<int>(i);
          return run_menu(bar, [slot](MenuSession& session) { session.open_bar_item(slot, true); });
        }
      }
    }
    return 0;
  }
  if (message == WM_SYSKEYUP && vk == VK_MENU && bar.alt_alone) {
    // Alt pressed and let go alone: the bar's first item lights, ready for the arrow keys and letters.
    bar.alt_alone = false;
    return run_menu(bar, [](MenuSession& session) { session.light_bar_item(0); });
  }
  return 0;
}

void menu_marks_changed(HWND window) {
  Window* w = find_window(window);
  if (w == nullptr || w->menu_bar == nullptr) {
    return;
  }
  if (w->menu_bar->session != nullptr) {
    w->menu_bar->session->repaint_popups();
  }
  request_present(window);
}

void set_menu_idle_hook(std::function<void(HWND)> hook) {
  idle_hook() = std::move(hook);
}

}  // namespace brixel::user
