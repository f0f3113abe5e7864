// LoadAcceleratorsA and TranslateAcceleratorA: the program's shortcut keys, from its compiled resource
// script.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/last_error.h"
#include "platform/kernel/trace.h"
#include "platform/resources/resources.h"
#include "platform/user/menubar.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

// Accelerator handles count up from here, far from window and menu handles, so neither names a table.
constexpr std::uintptr_t kFirstAcceleratorHandle = 0x300000;

// Tables handed out so far; a table loaded twice keeps its handle, as a resource does.
std::vector<const resources::AcceleratorTable*>& loaded_tables() {
  static std::vector<const resources::AcceleratorTable*> tables;
  return tables;
}

const resources::AcceleratorTable* find_table(HACCEL handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const auto& tables = loaded_tables();
  if (value < kFirstAcceleratorHandle || value - kFirstAcceleratorHandle >= tables.size()) {
    return nullptr;
  }
  return tables[value - kFirstAcceleratorHandle];
}

bool any_menu_open() {
  for (HWND handle : window_handles()) {
    const Window* w = find_window(handle);
    if (w != nullptr && w->menu_bar != nullptr && w->menu_bar->session != nullptr) {
      return true;
    }
  }
  return false;
}

bool held(WPARAM vk) {
  return GetKeyState(static_cast<int>(vk)) < 0;
}

// Whether an entry is the key of this message: a virtual key on a key press with exactly the modifiers it
// names; a character on the character message that carries it, with Alt as it names.
bool matches(const resources::Accelerator& entry, const MSG& message) {
  const bool alt = held(VK_MENU);
  if ((entry.flags & resources::kAccelVirtKey) != 0) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
      return false;
    }
    return entry.key == message.wParam && held(VK_SHIFT) == ((entry.flags & resources::kAccelShift) != 0) &&
           held(VK_CONTROL) == ((entry.flags & resources::kAccelControl) != 0) &&
           alt == ((entry.flags & resources::kAccelAlt) != 0);
  }
  if (message.message != WM_CHAR && message.message != WM_SYSCHAR) {
    return false;
  }
  return entry.key == message.wParam && alt == ((entry.flags & resources::kAccelAlt) != 0);
}

}  // namespace
}  // namespace brixel::user

// LoadAcceleratorsA: see the header.
HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR tableName) {
  const brixel::resources::AcceleratorTable* table = nullptr;
  const auto number = reinterpret_cast<std::uintptr_t>(tableName);
  if (number != 0 && number <= 0xFFFF) {
    table = brixel::resources::find_accelerators(static_cast<std::uint16_t>(number));
  } else if (tableName != nullptr) {
    table = brixel::resources::find_accelerators(std::string_view(tableName));
  }
  if (table == nullptr) {
    brixel::kernel::set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND, "no accelerator table has that name");
    return nullptr;
  }
  auto& tables = brixel::user::loaded_tables();
  std::size_t index = 0;
  while (index < tables.size() && tables[index] != table) {
    ++index;
  }
  if (index == tables.size()) {
    tables.push_back(table);
  }
  return reinterpret_cast<HACCEL>(brixel::user::kFirstAcceleratorHandle + index);
}

// TranslateAcceleratorA: see the header.
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* message) {
  const brixel::resources::AcceleratorTable* entries = brixel::user::find_table(table);
  if (entries == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (message == nullptr || brixel::user::any_menu_open()) {
    return 0;
  }
  for (const brixel::resources::Accelerator& entry : entries->entries) {
    if (!brixel::user::matches(entry, *message)) {
      continue;
    }
    // A shortcut whose menu item is greyed or disabled is taken and does nothing, as the item itself would.
    // A window that names nothing takes the key as well; the command goes nowhere (SendMessageA says why).
    const HMENU menu = brixel::user::find_window(window) != nullptr ? GetMenu(window) : nullptr;
    const UINT state = menu != nullptr ? GetMenuState(menu, entry.id, MF_BYCOMMAND) : static_cast<UINT>(-1);
    if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0) {
      BRIXEL_TRACE(kMsg, "shortcut for command %u taken: its menu item is greyed", entry.id);
      return 1;
    }
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.id, 1), 0);
    return 1;
  }
  return 0;
}
