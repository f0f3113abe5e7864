// Menu trees: copying a compiled menu so it can be marked, and handing out handles for it and its pop-ups.
#include "platform/user/menu_tree.h"

#include "platform/resources/translation.h"

#include <map>

namespace brixel::user {
namespace {

// Handles are numbers, never pointers, and never reused: a stale handle is refused, not mistaken for a new
// menu. They start far above window handles, so a window handle passed as a menu names nothing.
constexpr std::uintptr_t kFirstMenuHandle = 0x200000;

struct Registry {
  std::uintptr_t next = kFirstMenuHandle;
  std::map<HMENU, MenuTree*> trees;
};

// Main thread only, like every window call.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

MenuTree::MenuTree(HWND window, std::span<const resources::MenuItem> compiled, const std::string& context)
    : window_(window),
      handle_(reinterpret_cast<HMENU>(registry().next++)),
      items_(compiled.begin(), compiled.end()) {
  registry().trees[handle_] = this;
  submenus_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!context.empty()) {
      items_[i].text = resources::translate(context, items_[i].text);
    }
    if (items_[i].is_popup()) {
      submenus_[i] = std::make_unique<MenuTree>(window, items_[i].children, context);
      items_[i].children = submenus_[i]->items_;
    }
  }
}

MenuTree::~MenuTree() {
  registry().trees.erase(handle_);
}

MenuTree* MenuTree::submenu(size_t position) const {
  return position < submenus_.size() ? submenus_[position].get() : nullptr;
}

MenuTree* find_menu_tree(HMENU handle) {
  const auto found = registry().trees.find(handle);
  return found != registry().trees.end() ? found->second : nullptr;
}

}  // namespace brixel::user
