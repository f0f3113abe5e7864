// Taking a menu item's text apart into the shown text, its mnemonic and its right-aligned part.
#include "platform/user/menu_label.h"

namespace brixel::user {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Takes the '&' marks out of one part of the text; the first marked letter becomes the mnemonic.
void strip_marks(std::string_view part, std::string& out, int* underline, char* mnemonic) {
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '&') {
      out += part[i];
      continue;
    }
    if (i + 1 == part.size()) {
      break;
    }
    ++i;
    if (part[i] != '&' && underline != nullptr && *underline < 0) {
      *underline = static_cast<int>(out.size());
      *mnemonic = lower(part[i]);
    }
    out += part[i];
  }
}

}  // namespace

MenuLabel parse_menu_label(std::string_view text) {
  MenuLabel label;
  const size_t tab = text.find('\t');
  strip_marks(text.substr(0, tab), label.text, &label.underline, &label.mnemonic);
  if (tab != std::string_view::npos) {
    // The right-aligned part shows its marks' letters but picks nothing: the mnemonic lives on the left.
    strip_marks(text.substr(tab + 1), label.shortcut, nullptr, nullptr);
  }
  return label;
}

bool key_matches_mnemonic(unsigned vk, char mnemonic) {
  if (mnemonic == 0) {
    return false;
  }
  if (vk >= 'A' && vk <= 'Z') {
    return mnemonic == static_cast<char>(vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    return mnemonic == static_cast<char>(vk);
  }
  return false;
}

}  // namespace brixel::user
