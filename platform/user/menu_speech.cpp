// What a screen reader says of a menu item, for spoken play: its text, its shortcut and its state.
#include "platform/user/menu_speech.h"

#include "platform/speech/speaker.h"
#include "platform/user/menu_label.h"
#include "platform/winapi_speech.h"

namespace brixel::user {

std::string spoken_menu_item(const resources::MenuItem& item) {
  if (item.is_separator()) {
    return "";
  }
  const MenuLabel label = parse_menu_label(item.text);
  std::string phrase = label.text;
  if (!label.shortcut.empty()) {
    phrase += ", " + label.shortcut;
  }
  if (item.is_popup()) {
    phrase += ", submenu";
  }
  if ((item.flags & resources::kMenuChecked) != 0) {
    phrase += ", checked";
  }
  if ((item.flags & (resources::kMenuGrayed | resources::kMenuInactive)) != 0) {
    phrase += ", unavailable";
  }
  return phrase;
}

void speak_menu_item(const resources::MenuItem& item) {
  speech::say_if_on(spoken_menu_item(item), SPEAK_INTERRUPT);
}

}  // namespace brixel::user
