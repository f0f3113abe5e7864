// An open menu's state and its navigation by keyboard and mouse, as desktop menus behave.
#include "platform/user/menu_session.h"

#include <algorithm>

#include "platform/kernel/trace.h"
#include "platform/user/menu_label.h"
#include "platform/user/menu_speech.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

// Only letters and digits count as mnemonics; their virtual-key codes are the same as the
// uppercase ASCII characters, so 'A' to 'Z' and '0' to '9' compare directly.
bool is_mnemonic_key(unsigned vk) {
  return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
}

// The first (step +1) or last (step -1) item a highlight can rest on, or -1.
int first_item(MenuItems items, int step) {
  const int n = static_cast<int>(items.size());
  for (int k = 0; k < n; ++k) {
    // With step -1 the index runs backwards: for four items, k = 0..3 gives i = 3, 2, 1, 0. An
    // empty list or one with only separators gives -1.
    const int i = step > 0 ? k : n - 1 - k;
    if (!items[i].is_separator()) {
      return i;
    }
  }
  return -1;
}

}  // namespace

// The slots are held by reference, so the caller's vector must outlive the session.
MenuSession::MenuSession(HWND window, MenuItems bar_items, const std::vector<BarSlot>& slots, int bar_height)
    : window_(window), bar_items_(bar_items), slots_(slots), bar_height_(bar_height) {}

MenuSession::~MenuSession() {
  // Hides any overlay still on screen when the session ends without a close.
  close_levels_from(0);
}

void MenuSession::open_bar_item(int index, bool light_first) {
  if (index < 0 || index >= static_cast<int>(bar_items_.size())) {
    return;
  }
  // Any pop-up from the previous bar item goes first, so only one bar item's menu is ever open.
  close_levels_from(0);
  bar_item_ = index;
  bar_changed();
  const resources::MenuItem& item = bar_items_[index];
  if (!item.is_popup()) {
    if (item_enabled(item)) {
      choose(item);
    }
    return;
  }
  if (!item_enabled(item) || item.children.empty()) {
    return;
  }
  // The pop-up hangs under its bar item, its left edge at the slot's left and its top at the bar's
  // bottom; a mouse opening lights nothing.
  open_popup(item.children, slots_[index].left, bar_height_, light_first ? first_item(item.children, 1) : -1);
}

void MenuSession::light_bar_item(int index) {
  if (index < 0 || index >= static_cast<int>(bar_items_.size())) {
    return;
  }
  close_levels_from(0);
  bar_item_ = index;
  speak_menu_item(bar_items_[static_cast<size_t>(index)]);
  bar_changed();
}

void MenuSession::take(const MenuInput& input) {
  if (closed_) {
    return;
  }
  switch (input.kind) {
    case MenuInput::Kind::KeyDown:
      key_down(input);
      break;
    case MenuInput::Kind::KeyUp:
      // Alt pressed and let go with nothing between leaves the menu, as it entered it.
      if (input.vk == VK_MENU && alt_alone_) {
        close();
      }
      break;
    case MenuInput::Kind::MouseMove:
      mouse_move(input);
      break;
    case MenuInput::Kind::MouseDown:
      mouse_down(input);
      break;
    case MenuInput::Kind::MouseUp:
      mouse_up(input);
      break;
  }
}

void MenuSession::key_down(const MenuInput& input) {
  const unsigned vk = input.vk;
  if (vk == VK_MENU) {
    // Auto-repeat of a held Alt leaves alt_alone_ as it is, so only a fresh press arms it.
    if (!input.repeat) {
      alt_alone_ = true;
    }
    return;
  }
  alt_alone_ = false;
  if (vk == VK_F10) {
    close();
    return;
  }
  const int bar_count = static_cast<int>(bar_items_.size());
  auto bar_mnemonic = [&]() {
    for (int i = 0; i < bar_count; ++i) {
      if (key_matches_mnemonic(vk, slots_[i].label.mnemonic)) {
        return i;
      }
    }
    return -1;
  };

  if (levels_.empty()) {
    // Only the bar is lit.
    switch (vk) {
      case VK_LEFT:
        step_bar(-1);
        return;
      case VK_RIGHT:
        step_bar(1);
        return;
      case VK_DOWN:
      case VK_UP:
      case VK_RETURN:
        // Up, Down and Enter on a lit bar item all drop its pop-up with the first choosable item
        // lit.
        open_bar_item(bar_item_, true);
        return;
      case VK_ESCAPE:
        close();
        return;
      default:
        if (is_mnemonic_key(vk)) {
          // No matching bar mnemonic gives -1, which open_bar_item ignores.
          open_bar_item(bar_mnemonic(), true);
        }
        return;
    }
  }

  const size_t depth = levels_.size() - 1;
  Level& level = *levels_.back();
  switch (vk) {
    case VK_UP:
      move_light(depth, -1);
      return;
    case VK_DOWN:
      move_light(depth, 1);
      return;
    case VK_HOME:
      light(depth, first_item(level.items, 1));
      return;
    case VK_END:
      light(depth, first_item(level.items, -1));
      return;
    case VK_RIGHT:
      // Right on an enabled submenu item goes deeper; on anything else it moves to the next bar
      // item, whose pop-up opens in place of the whole stack.
      if (level.lit >= 0 && level.items[level.lit].is_popup() && item_enabled(level.items[level.lit])) {
        open_submenu(depth, true);
      } else {
        step_bar(1);
      }
      return;
    case VK_LEFT:
      if (depth > 0) {
        close_levels_from(depth);
      } else {
        step_bar(-1);
      }
      return;
    case VK_RETURN:
      if (level.lit >= 0) {
        activate(depth, level.lit);
      }
      return;
    case VK_ESCAPE:
      // One level at a time: the last pop-up closing leaves its bar item lit.
      close_levels_from(depth);
      return;
    default:
      break;
  }
  if (!is_mnemonic_key(vk)) {
    return;
  }
  if (input.alt) {
    // With Alt held, a bar mnemonic wins over a letter in the open pop-up.
    if (const int on_bar = bar_mnemonic(); on_bar >= 0) {
      open_bar_item(on_bar, true);
      return;
    }
  }
  std::vector<int> matches;
  for (size_t i = 0; i < level.items.size(); ++i) {
    if (!level.items[i].is_separator() && key_matches_mnemonic(vk, level.layout.labels[i].mnemonic)) {
      matches.push_back(static_cast<int>(i));
    }
  }
  if (matches.size() == 1) {
    activate(depth, matches.front());
  } else if (matches.size() > 1) {
    // Several items share the letter: it walks among them and chooses nothing.
    auto next = std::upper_bound(matches.begin(), matches.end(), level.lit);
    // upper_bound finds the first match after the lit item; with nothing lit (-1) that is the
    // first match. After the last match it wraps to the first.
    light(depth, next != matches.end() ? *next : matches.front());
  }
}

MenuSession::Hit MenuSession::hit(const MenuInput& input) const {
  Hit result;
  if (!input.on_window) {
    return result;
  }
  // Deepest level first: a submenu overlaps its parent's border and is shown over it, so the point
  // belongs to the submenu.
  for (size_t d = levels_.size(); d-- > 0;) {
    const Level& level = *levels_[d];
    const int x = input.x - level.overlay.x;
    const int y = input.y - level.overlay.y;
    if (x >= 0 && y >= 0 && x < level.layout.width && y < level.layout.height) {
      result.level = static_cast<int>(d);
      result.item = popup_item_at(level.layout, x, y);
      return result;
    }
  }
  // Below every pop-up and inside the bar's height counts as the bar even between slots, where bar
  // is -1.
  if (input.y >= 0 && input.y < bar_height_ && input.x >= 0) {
    result.on_bar = true;
    result.bar = bar_slot_at(slots_, input.x);
  }
  return result;
}

void MenuSession::mouse_move(const MenuInput& input) {
  const Hit h = hit(input);
  if (h.level >= 0) {
    if (h.item < 0) {
      return;
    }
    const size_t depth = static_cast<size_t>(h.level);
    const Level& level = *levels_[depth];
    const resources::MenuItem& item = level.items[h.item];
    if (item.is_separator()) {
      light(depth, -1);
      return;
    }
    light(depth, h.item);
    // Resting on an item with a submenu opens it; one already open stays as it is.
    if (item.is_popup() && item_enabled(item) && levels_.size() == depth + 1) {
      open_submenu(depth, false);
    }
    return;
  }
  if (h.bar >= 0) {
    // Staying on the already lit bar item changes nothing, so moves inside one slot don't reopen
    // its pop-up.
    if (h.bar == bar_item_) {
      return;
    }
    if (levels_.empty()) {
      light_bar_item(h.bar);
    } else {
      // With a pop-up open, sliding along the bar switches menus directly, without lighting the
      // first item.
      open_bar_item(h.bar, false);
    }
    return;
  }
  // Off every menu: the deepest pop-up lights nothing; the items that lead to it stay lit.
  if (!levels_.empty()) {
    light(levels_.size() - 1, -1);
  }
}

void MenuSession::mouse_down(const MenuInput& input) {
  const Hit h = hit(input);
  if (h.level >= 0) {
    // A left press on a pop-up only lights and opens like a move; choosing waits for the release.
    if (input.left) {
      mouse_move(input);
    }
    return;
  }
  if (h.bar >= 0 && input.left) {
    if (h.bar == bar_item_ && !levels_.empty()) {
      // A second click on the open bar item folds the menu away.
      close();
    } else {
      open_bar_item(h.bar, false);
    }
    return;
  }
  // A click anywhere else ends the menu; the click itself does nothing more.
  close();
}

void MenuSession::mouse_up(const MenuInput& input) {
  if (!input.left) {
    return;
  }
  const Hit h = hit(input);
  // A release on a border, the bar or outside every pop-up does nothing, so the menu stays open.
  if (h.level < 0 || h.item < 0) {
    return;
  }
  const resources::MenuItem& item = levels_[static_cast<size_t>(h.level)]->items[h.item];
  // Letting go on a plain item chooses it, whether the press started there or on the bar (a drag).
  if (!item.is_popup() && item_enabled(item)) {
    choose(item);
  }
}

void MenuSession::open_popup(MenuItems items, int x, int y, int light_index) {
  auto level = std::make_unique<Level>();
  level->items = items;
  level->layout = lay_out_popup(items);
  level->lit = light_index;
  const int width = level->layout.width;
  const int height = level->layout.height;
  // Kept inside the window, the only place overlays can show.
  if (const Window* w = find_window(window_)) {
    const int window_width = w->client_width;
    // y is measured from the top of the menu bar, so the usable height is the client area plus the
    // bar. For a 300-wide window and a 120-wide pop-up, x = 250 becomes min(250, 180) = 180.
    const int window_height = w->client_height + w->menu_height;
    x = std::max(0, std::min(x, window_width - width));
    y = std::max(0, std::min(y, window_height - height));
  }
  level->overlay.x = x;
  level->overlay.y = y;
  // The surface is sized and painted before the overlay is shown; the Level is pushed afterwards,
  // and its heap address keeps the shown overlay in place.
  level->overlay.resize(width, height, kMenuFace);
  paint_popup(level->overlay.surface, level->layout, items, level->lit);
  show_overlay(window_, level->overlay);
  BRIXEL_TRACE(kMenu, "pop-up of %zu items shown at (%d, %d)", items.size(), x, y);
  if (light_index >= 0) {
    speak_menu_item(items[static_cast<size_t>(light_index)]);
  }
  levels_.push_back(std::move(level));
}

void MenuSession::open_submenu(size_t depth, bool light_first) {
  close_levels_from(depth + 1);
  const Level& parent = *levels_[depth];
  if (parent.lit < 0) {
    return;
  }
  const resources::MenuItem& item = parent.items[parent.lit];
  if (!item.is_popup() || !item_enabled(item) || item.children.empty()) {
    return;
  }
  const PopupLayout layout = lay_out_popup(item.children);
  // Beside the parent, overlapping its border, the first item level with the item that opened it; on the
  // left when the right has no room.
  int x = parent.overlay.x + parent.layout.width - kPopupBorder;
  if (const Window* w = find_window(window_); w != nullptr && x + layout.width > w->client_width) {
    x = std::max(0, parent.overlay.x - layout.width + kPopupBorder);
  }
  // Subtracting the border puts the submenu's first item top, which lies kPopupBorder below its
  // own top, level with the parent's lit item.
  const int y = parent.overlay.y + parent.layout.tops[parent.lit] - kPopupBorder;
  open_popup(item.children, x, y, light_first ? first_item(item.children, 1) : -1);
}

void MenuSession::close_levels_from(size_t depth) {
  while (levels_.size() > depth) {
    hide_overlay(window_, levels_.back()->overlay);
    levels_.pop_back();
  }
}

void MenuSession::light(size_t depth, int index) {
  Level& level = *levels_[depth];
  // Relighting the same item returns here, which keeps a submenu already open under it.
  if (level.lit == index) {
    return;
  }
  // Any deeper pop-up hung from the old lit item, so it closes before the change.
  close_levels_from(depth + 1);
  level.lit = index;
  // Only this level is repainted; levels above it keep their surfaces.
  paint_popup(level.overlay.surface, level.layout, level.items, level.lit);
  if (index >= 0) {
    speak_menu_item(level.items[static_cast<size_t>(index)]);
  }
}

void MenuSession::repaint_popups() {
  for (const auto& level : levels_) {
    paint_popup(level->overlay.surface, level->layout, level->items, level->lit);
  }
}

void MenuSession::move_light(size_t depth, int step) {
  const Level& level = *levels_[depth];
  const int n = static_cast<int>(level.items.size());
  if (n == 0) {
    return;
  }
  if (level.lit < 0) {
    light(depth, first_item(level.items, step));
    return;
  }
  // Round and round: past the last item comes the first again.
  int i = level.lit;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the left operand of % non-negative: with five items, lit 0 and step -1 gives
    // (0 - 1 + 5) % 5 = 4; lit 4 and step +1 gives 0. After n steps the walk is back at the lit
    // item, which light() leaves alone.
    i = (i + step + n) % n;
    if (!level.items[i].is_separator()) {
      light(depth, i);
      return;
    }
  }
}

void MenuSession::activate(size_t depth, int index) {
  // The highlight and speech move to the item even when it cannot be chosen.
  light(depth, index);
  const resources::MenuItem& item = levels_[depth]->items[index];
  if (!item_enabled(item)) {
    return;
  }
  if (item.is_popup()) {
    open_submenu(depth, true);
  } else {
    choose(item);
  }
}

void MenuSession::step_bar(int step) {
  const int n = static_cast<int>(bar_items_.size());
  if (n == 0) {
    return;
  }
  // With no bar item lit, counting starts at item 0: for three items, step -1 gives (0 - 1 + 3) %
  // 3 = 2.
  const int next = ((bar_item_ < 0 ? 0 : bar_item_) + step + n) % n;
  if (levels_.empty()) {
    light_bar_item(next);
  } else {
    open_bar_item(next, true);
  }
}

void MenuSession::choose(const resources::MenuItem& item) {
  // The id stays in chosen_ after close, for the caller to read through chosen().
  chosen_ = item.id;
  BRIXEL_TRACE(kMenu, "chose \"%.*s\": command %u", static_cast<int>(item.text.size()), item.text.data(),
               static_cast<unsigned>(item.id));
  close();
}

void MenuSession::close() {
  close_levels_from(0);
  closed_ = true;
  // With bar_item_ at -1 the presented bar shows nothing lit, and lit_bar_item() reports -1 from
  // here on.
  bar_item_ = -1;
  bar_changed();
}

void MenuSession::bar_changed() {
  // The bar is not drawn here; the window is only asked to present again.
  request_present(window_);
}

}  // namespace brixel::user
