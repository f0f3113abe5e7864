// GetMenu, GetSubMenu, GetMenuState, CheckMenuItem, CheckMenuRadioItem, EnableMenuItem: reading and marking a
// window's menu.
#include <optional>

#include "platform/kernel/last_error.h"
#include "platform/user/menu_tree.h"
#include "platform/user/menubar.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

// The failure value of GetMenuState and CheckMenuItem: an unknown handle or item gives all bits
// set.
constexpr UINT kNoItem = static_cast<UINT>(-1);

// Where an item lives: the menu holding it, the top one or a pop-up, and its index there.
struct ItemPlace {
  MenuTree* menu;
  size_t position;
};

// An unknown handle sets the last error; each caller then returns its own failure value.
MenuTree* menu_or_fail(HMENU handle) {
  MenuTree* menu = find_menu_tree(handle);
  if (menu == nullptr) {
    kernel::set_last_error(ERROR_INVALID_MENU_HANDLE, "the handle names no menu");
  }
  return menu;
}

// Depth first, as a menu is read top to bottom: an item of this menu, or one inside a pop-up it opens.
std::optional<ItemPlace> find_command(MenuTree& menu, UINT id) {
  const auto items = menu.items();
  for (size_t i = 0; i < items.size(); ++i) {
    // An item that opens a pop-up is searched inside, never matched by its own id; the first match
    // wins, so an id inside an earlier pop-up hides the same id later on.
    if (MenuTree* sub = menu.submenu(i)) {
      if (std::optional<ItemPlace> inside = find_command(*sub, id)) {
        return inside;
      }
    } else if (items[i].id == id) {
      return ItemPlace{&menu, i};
    }
  }
  return std::nullopt;
}

std::optional<ItemPlace> find_item(MenuTree& menu, UINT item, UINT flags) {
  // By position only this menu's own items count, never those inside its pop-ups; a position past
  // the end finds nothing.
  if ((flags & MF_BYPOSITION) != 0) {
    return item < menu.items().size() ? std::optional<ItemPlace>(ItemPlace{&menu, item}) : std::nullopt;
  }
  return find_command(menu, item);
}

// The position of a plain item with this command among one menu's own items.
std::optional<size_t> position_of(const MenuTree& menu, UINT id) {
  const auto items = menu.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (menu.submenu(i) == nullptr && items[i].id == id) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace
}  // namespace brixel::user

using brixel::user::find_item;
using brixel::user::ItemPlace;
using brixel::user::MenuTree;

// GetMenu: see the header.
HMENU GetMenu(HWND window) {
  const brixel::user::Window* w = brixel::user::find_window(window);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Null when the window has no menu bar or its bar holds no tree.
  return w->menu_bar != nullptr && w->menu_bar->tree != nullptr ? w->menu_bar->tree->handle() : nullptr;
}

// GetSubMenu: see the header.
HMENU GetSubMenu(HMENU menu, int position) {
  MenuTree* tree = brixel::user::menu_or_fail(menu);
  // A negative position fails without setting an error; a position whose item opens no pop-up
  // gives null too.
  if (tree == nullptr || position < 0) {
    return nullptr;
  }
  const MenuTree* sub = tree->submenu(static_cast<size_t>(position));
  return sub != nullptr ? sub->handle() : nullptr;
}

// GetMenuState: see the header.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuTree* tree = brixel::user::menu_or_fail(menu);
  if (tree == nullptr) {
    return brixel::user::kNoItem;
  }
  const std::optional<ItemPlace> place = find_item(*tree, item, flags);
  if (!place) {
    return brixel::user::kNoItem;
  }
  const UINT state = place->menu->items()[place->position].flags;
  // For a pop-up the high byte holds its item count and the low byte its flags: 5 items and flags
  // 0x08 give 0x0508.
  if (const MenuTree* sub = place->menu->submenu(place->position)) {
    return (static_cast<UINT>(sub->items().size()) << 8) | (state & 0xFF);
  }
  return state;
}

// CheckMenuItem: see the header.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuTree* tree = brixel::user::menu_or_fail(menu);
  if (tree == nullptr) {
    return brixel::user::kNoItem;
  }
  const std::optional<ItemPlace> place = find_item(*tree, item, check);
  if (!place) {
    return brixel::user::kNoItem;
  }
  auto& flags = place->menu->items()[place->position].flags;
  // The previous check mark is returned, as MF_CHECKED or MF_UNCHECKED.
  const DWORD before = (flags & MF_CHECKED) != 0 ? MF_CHECKED : MF_UNCHECKED;
  // Only the MF_CHECKED bit of `check` is read here; its MF_BYPOSITION bit only chose how the item
  // was found.
  flags = static_cast<std::uint16_t>((check & MF_CHECKED) != 0 ? flags | MF_CHECKED : flags & ~MF_CHECKED);
  // The window holding the menu is told so the new mark is shown.
  brixel::user::menu_marks_changed(place->menu->window());
  return before;
}

// CheckMenuRadioItem: see the header.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuTree* tree = brixel::user::menu_or_fail(menu);
  if (tree == nullptr) {
    return FALSE;
  }
  // The group as positions in one menu.
  MenuTree* group = tree;
  std::optional<size_t> from;
  std::optional<size_t> to;
  std::optional<size_t> mark;
  if ((flags & MF_BYPOSITION) != 0) {
    const size_t count = tree->items().size();
    from = first < count ? std::optional<size_t>(first) : std::nullopt;
    to = last < count ? std::optional<size_t>(last) : std::nullopt;
    mark = check < count ? std::optional<size_t>(check) : std::nullopt;
  } else if (const std::optional<ItemPlace> place = brixel::user::find_command(*tree, first)) {
    // By command the group is the menu holding `first`, perhaps a pop-up; `last` and `check` must
    // be plain items of that same menu.
    group = place->menu;
    from = place->position;
    to = brixel::user::position_of(*group, last);
    mark = brixel::user::position_of(*group, check);
  }
  // Fails unless all three were found and from <= mark <= to: first 2, last 4, check 5 fails with
  // nothing changed.
  if (!from || !to || !mark || *from > *to || *mark < *from || *mark > *to) {
    return FALSE;
  }
  const auto items = group->items();
  // Every item in the range, whatever its kind, has both its check and radio bits cleared, except
  // the marked one, which gets both.
  for (size_t i = *from; i <= *to; ++i) {
    auto& item_flags = items[i].flags;
    item_flags = static_cast<std::uint16_t>(i == *mark ? item_flags | MF_CHECKED | MFT_RADIOCHECK
                                                       : item_flags & ~(MF_CHECKED | MFT_RADIOCHECK));
  }
  brixel::user::menu_marks_changed(group->window());
  return TRUE;
}

// EnableMenuItem: see the header.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuTree* tree = brixel::user::menu_or_fail(menu);
  if (tree == nullptr) {
    return -1;
  }
  const std::optional<ItemPlace> place = find_item(*tree, item, enable);
  if (!place) {
    return -1;
  }
  // The item's gray and disabled bits are replaced by those in `enable`, other bits kept;
  // MF_ENABLED, being 0, clears both.
  constexpr UINT kUse = MF_GRAYED | MF_DISABLED;
  auto& flags = place->menu->items()[place->position].flags;
  // The previous gray and disabled bits are returned; -1 means the menu or item was not found.
  const BOOL before = static_cast<BOOL>(flags & kUse);
  flags = static_cast<std::uint16_t>((flags & ~kUse) | (enable & kUse));
  brixel::user::menu_marks_changed(place->menu->window());
  return before;
}
