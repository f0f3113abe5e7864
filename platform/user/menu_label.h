// A menu item's text taken apart: what is shown, the underlined mnemonic letter and the right-aligned part.
#pragma once

#include <string>
#include <string_view>

namespace brixel::user {

struct MenuLabel {
  std::string text;      // shown left-aligned, with the '&' marks taken out ("&&" gives one '&')
  std::string shortcut;  // what follows the first tab, shown right-aligned; empty when there is no tab
  int underline = -1;    // index in `text` of the mnemonic letter, or -1
  char mnemonic = 0;     // that letter in lower case, or 0; the key that picks the item
};

// "E&xit" gives text "Exit", underline 1, mnemonic 'x'. Only the first marked letter counts; a '&' at the
// very end marks nothing and is dropped.
MenuLabel parse_menu_label(std::string_view text);

// Whether a pressed key (virtual-key code: 'A'..'Z', '0'..'9') is this mnemonic.
bool key_matches_mnemonic(unsigned vk, char mnemonic);

}  // namespace brixel::user
