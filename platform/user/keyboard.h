// The keyboard as the program sees it: which keys are held (GetKeyState) and the key data of key messages.
#pragma once

#include "platform/sdl/events.h"
#include "platform/winapi.h"

namespace brixel::user {

// A key message taken from the queue, or a desktop key event an open dialog or menu read: the key's state
// follows it (down on a press, up on a release, toggled on each press that is not a repeat).
void note_key_message(UINT message, WPARAM vk, LPARAM key_data);
void note_key_event(const sdl::Event& event);
// The window lost the keyboard: whatever is held now is released elsewhere, unseen.
void forget_held_keys();

// The keyboard's scan code of a virtual key (set 1, as Windows reports it) and whether it is an extended
// key (the arrows and the keys above them); 0 for a key without one.
struct ScanCode {
  unsigned code = 0;
  bool extended = false;
};
ScanCode scan_code(unsigned vk);

// The lParam of a key message made from a desktop key event: repeat count 1; bits 16-23 the scan code;
// bit 24 an extended key; bit 29 Alt held; bit 30 the key was down before; bit 31 the key is being released.
LPARAM key_data(const sdl::Event& event);

}  // namespace brixel::user
