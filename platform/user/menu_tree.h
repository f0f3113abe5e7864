// A window's own copy of its compiled menu, which the program may mark, and the HMENU handles that name it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/winapi.h"

namespace brixel::user {

// The item type that draws a checked item's mark as a dot rather than a tick (the bit of MFT_RADIOCHECK).
inline constexpr std::uint16_t kMenuRadioCheck = 0x0200;

// One menu (the bar or a pop-up): its items, whose flags the program may change, and each pop-up item's own
// menu. The items' `children` spans point into those copies, never into the compiled tables, so an open menu
// and the drawing see the marks. A tree is built once and never reshaped: its spans stay valid while it
// lives.
class MenuTree {
 public:
  // `window` is the window whose menu bar holds the tree; it is asked to show itself again when a mark
  // changes. The items' texts are the player's language's, looked up under `context` (the menu's).
  MenuTree(HWND window, std::span<const resources::MenuItem> compiled, const std::string& context = {});
  ~MenuTree();
  MenuTree(const MenuTree&) = delete;
  MenuTree& operator=(const MenuTree&) = delete;

  HMENU handle() const { return handle_; }
  HWND window() const { return window_; }
  std::span<resources::MenuItem> items() { return items_; }
  std::span<const resources::MenuItem> items() const { return items_; }
  // The menu that item `position` opens, or null for a plain item or separator.
  MenuTree* submenu(size_t position) const;

 private:
  HWND window_;
  HMENU handle_;
  std::vector<resources::MenuItem> items_;
  std::vector<std::unique_ptr<MenuTree>> submenus_;  // one per item, null where the item opens none
};

// The menu a handle names, or null (a handle never issued, or one whose window has gone).
MenuTree* find_menu_tree(HMENU handle);

}  // namespace brixel::user
