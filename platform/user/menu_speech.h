// What a screen reader says of a menu item, for spoken play.
#pragma once

#include <string>

#include "platform/resources/resources.h"

namespace brixel::user {

// "Spoken Play, checked", "Sound, submenu", "Undo, Ctrl+Z, unavailable"; a separator says nothing.
std::string spoken_menu_item(const resources::MenuItem& item);

// Says the item when speech is on, cutting off what was being said.
void speak_menu_item(const resources::MenuItem& item);

}  // namespace brixel::user
