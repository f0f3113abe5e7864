// The menu bar: for now a plain strip that takes no action; the menus themselves come with the compiled
// resources.
#include "platform/user/menubar.h"

namespace brixel::user {

std::unique_ptr<MenuBar> create_menu_bar(HWND window, const std::string& menu_name) {
  if (menu_name.empty()) {
    return nullptr;
  }
  auto bar = std::make_unique<MenuBar>();
  bar->window = window;
  bar->menu_name = menu_name;
  return bar;
}

int menu_bar_height(const MenuBar* bar) {
  return bar != nullptr ? kMenuBarHeight : 0;
}

void paint_menu_bar(MenuBar& /*bar*/, gdi::Surface& strip) {
  constexpr std::uint32_t kLightGrey = 0xD4D0C8;
  for (int y = 0; y < strip.height; ++y) {
    std::uint32_t* row = strip.pixels + static_cast<size_t>(y) * strip.stride;
    for (int x = 0; x < strip.width; ++x) {
      row[x] = kLightGrey;
    }
  }
}

LRESULT menu_bar_press(MenuBar& /*bar*/, int /*x*/, int /*y*/) {
  return 0;
}

LRESULT menu_bar_key(MenuBar& /*bar*/, UINT /*message*/, WPARAM /*vk*/, LPARAM /*key_data*/) {
  return 0;
}

}  // namespace brixel::user
