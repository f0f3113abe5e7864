// The menu bar seam: the strip above a window's client area, and where its clicks and keys arrive.
//
// How the window side uses the menu bar (and what a full menu bar must keep doing):
// - CreateWindowExA calls create_menu_bar() with the class's menu name ("#<id>" for an integer resource) and
//   sizes the window for menu_bar_height() (20 px, or 0 for no bar) above the client area.
// - Every present paints the strip with paint_menu_bar() straight into the top rows of the window's
//   framebuffer. Something that changes the strip's look calls request_present(window) (present.h).
// - A left press on the strip arrives as WM_NCLBUTTONDOWN, wParam HTMENU, lParam the press in window
//   coordinates (x low word, y high word, y 0 at the strip's top; a deliberate difference from the screen
//   coordinates the system gives). Alt (VK_MENU), F10 and Alt+letter ('A'..'Z') arrive as WM_SYSKEYDOWN and
//   WM_SYSKEYUP. DefWindowProcA hands both to menu_bar_press() and menu_bar_key().
// - An open menu runs its own modal loop, inside menu_bar_press() or menu_bar_key(): the input already queued
//   is taken from the queue, what comes later straight from the desktop (ModalInput, message.h); every other
//   message, WM_PAINT included, is dispatched as usual. Pop-ups are Overlays (present.h). The chosen item's
//   id goes to the window as a posted WM_COMMAND once the menu has closed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/resources/resources.h"
#include "platform/user/menu_paint.h"
#include "platform/user/menu_tree.h"
#include "platform/winapi.h"

namespace brixel::user {

constexpr int kMenuBarHeight = 20;

class MenuSession;

struct MenuBar {
  HWND window = nullptr;
  std::string menu_name;
  const resources::Menu* menu = nullptr;  // null when no compiled menu has the name: the strip stays empty
  std::unique_ptr<MenuTree> tree;  // the window's own copy of `menu`, which GetMenu names; null with it
  std::vector<BarSlot> slots;
  bool alt_alone = false;          // Alt is down and no other key has come since
  MenuSession* session = nullptr;  // the open menu, while its loop runs
};

// The window's menu bar, built from the class's menu name; null when the class names none. The name is
// looked up among the compiled resources without regard to case; a name nobody compiled still gets its strip,
// empty, so the window keeps the size its program planned for, and one line on standard error says so.
std::unique_ptr<MenuBar> create_menu_bar(HWND window, const std::string& menu_name);

int menu_bar_height(const MenuBar* bar);

// Draws the strip; `strip` is the top menu_bar_height() rows of the window's framebuffer.
void paint_menu_bar(MenuBar& bar, gdi::Surface& strip);

// A left press on the strip at window coordinates (x, y).
LRESULT menu_bar_press(MenuBar& bar, int x, int y);

// WM_SYSKEYDOWN or WM_SYSKEYUP with its virtual-key code and key data.
LRESULT menu_bar_key(MenuBar& bar, UINT message, WPARAM vk, LPARAM key_data);

// A mark in the window's menu changed: the bar and any open pop-up show it at the next present.
void menu_marks_changed(HWND window);

// For tests: called each time an open menu has dealt with all the input there is and is about to wait for
// more, with the menu's window. A test looks at the window here and injects the next input. Empty to stop.
void set_menu_idle_hook(std::function<void(HWND)> hook);

}  // namespace brixel::user
