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
// - An open menu runs its own modal loop like a message box does (ModalInput + run_modal_loop, message.h),
//   draws its pop-ups as Overlays (present.h) and posts WM_COMMAND with the chosen item's id.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/winapi.h"

namespace brixel::user {

constexpr int kMenuBarHeight = 20;

struct MenuBar {
  HWND window = nullptr;
  std::string menu_name;
};

// The window's menu bar, built from the class's menu name; null when the class names none. For now no menu
// data is looked up: every named menu gives a plain strip.
std::unique_ptr<MenuBar> create_menu_bar(HWND window, const std::string& menu_name);

int menu_bar_height(const MenuBar* bar);

// Draws the strip; `strip` is the top menu_bar_height() rows of the window's framebuffer.
void paint_menu_bar(MenuBar& bar, gdi::Surface& strip);

// A left press on the strip at window coordinates (x, y).
LRESULT menu_bar_press(MenuBar& bar, int x, int y);

// WM_SYSKEYDOWN or WM_SYSKEYUP with its virtual-key code and key data.
LRESULT menu_bar_key(MenuBar& bar, UINT message, WPARAM vk, LPARAM key_data);

}  // namespace brixel::user
