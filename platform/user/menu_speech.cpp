// What a screen reader says of a menu item, for spoken play: its text, its shortcut and its state.
#include "platform/user/menu_speech.h"

#include "platform/resources/translation.h"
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
  // The state words are the layer's own, as a screen reader's are its own: translated under "speech".
  if (item.is_popup()) {
    // TRANSLATORS: said after a menu item that opens a submenu, as a screen reader says it.
    phrase += ", " + std::string(resources::translate("speech", "submenu"));
  }
  if ((item.flags & resources::kMenuChecked) != 0) {
    // TRANSLATORS: said after a menu item that carries a check mark or a radio dot.
    phrase += ", " + std::string(resources::translate("speech", "checked"));
  }
  if ((item.flags & (resources::kMenuGrayed | resources::kMenuInactive)) != 0) {
    // TRANSLATORS: said after a greyed menu item, which cannot be chosen.
    phrase += ", " + std::string(resources::translate("speech", "unavailable"));
  }
  return phrase;
}

void speak_menu_item(const resources::MenuItem& item) {
  speech::say_if_on(spoken_menu_item(item), SPEAK_INTERRUPT);
}

}  // namespace brixel::user
