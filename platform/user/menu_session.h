// An open menu: the lit bar item, the open pop-ups and their lit items, moved by keys and the mouse.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/user/menu_paint.h"
#include "platform/user/present.h"
#include "platform/winapi.h"

namespace brixel::user {

// A key or mouse event as an open menu sees it, whether it came from the queue or straight from the desktop.
struct MenuInput {
  enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove };
  Kind kind = Kind::KeyDown;
  unsigned vk = 0;        // keys: virtual-key code
  bool alt = false;       // keys: Alt held
  bool repeat = false;    // keys: auto-repeat of a held key
  bool left = false;      // mouse: the left button
  bool on_window = true;  // mouse: over the menu's own window; elsewhere counts as outside every menu
  int x = 0;              // mouse: window coordinates, y 0 at the top of the menu bar
  int y = 0;
};

class MenuSession {
 public:
  MenuSession(HWND window, MenuItems bar_items, const std::vector<BarSlot>& slots, int bar_height);
  ~MenuSession();
  MenuSession(const MenuSession&) = delete;
  MenuSession& operator=(const MenuSession&) = delete;

  // Opens the pop-up of a bar item, its first item lit when the keyboard opened it. A bar item with no
  // pop-up is chosen at once.
  void open_bar_item(int index, bool light_first);
  // Lights a bar item with no pop-up open: the keyboard's way into the bar (Alt alone, F10).
  void light_bar_item(int index);

  void take(const MenuInput& input);
  // Draws every open pop-up again, for marks the program changed while the menu is open.
  void repaint_popups();

  // Closed with or without a choice; every pop-up is gone by then.
  bool closed() const { return closed_; }
  std::optional<std::uint16_t> chosen() const { return chosen_; }
  int lit_bar_item() const { return closed_ ? -1 : bar_item_; }

 private:
  struct Level {
    MenuItems items;
    PopupLayout layout;
    int lit = -1;
    Overlay overlay;
  };

  void key_down(const MenuInput& input);
  void mouse_move(const MenuInput& input);
  void mouse_down(const MenuInput& input);
  void mouse_up(const MenuInput& input);

  void open_popup(MenuItems items, int x, int y, int light);
  // Opens the submenu of the lit item of pop-up `depth`, in place of anything deeper.
  void open_submenu(size_t depth, bool light_first);
  void close_levels_from(size_t depth);
  // Lights an item of pop-up `depth` (-1 for none); anything deeper belonged to the old one and goes.
  void light(size_t depth, int index);
  void move_light(size_t depth, int step);
  // Enter or a mnemonic on an item: a submenu opens, a plain item is chosen.
  void activate(size_t depth, int index);
  void step_bar(int step);
  void choose(const resources::MenuItem& item);
  void close();
  void bar_changed();

  // Where the mouse is: a pop-up level and item (item -1 on its border), a bar item, or nothing.
  struct Hit {
    int level = -1;
    int item = -1;
    int bar = -1;
    bool on_bar = false;
  };
  Hit hit(const MenuInput& input) const;

  HWND window_;
  MenuItems bar_items_;
  const std::vector<BarSlot>& slots_;
  int bar_height_;
  int bar_item_ = -1;
  std::vector<std::unique_ptr<Level>> levels_;  // held by pointer: a shown overlay must not move
  bool alt_alone_ = false;                      // Alt went down in the menu and nothing else since
  bool closed_ = false;
  std::optional<std::uint16_t> chosen_;
};

}  // namespace brixel::user
