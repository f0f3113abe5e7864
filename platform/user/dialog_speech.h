// What a screen reader says of dialogs and message boxes, for spoken play.
#pragma once

#include <string>

#include "platform/winapi.h"

namespace brixel::user {

struct Dialog;

// A control as it takes the focus: "Close Window, button"; "Your name, edit, Ada" (its label, then its text).
std::string spoken_control(const Dialog& dialog, HWND control);
// A dialog as it opens: its caption, its static texts, then the control with the focus.
std::string spoken_dialog(const Dialog& dialog);

// Said when speech is on: an opened dialog (after what is being said), the focus moved (cutting it off), a
// message box.
void speak_dialog_opened(const Dialog& dialog);
void speak_focus(const Dialog& dialog);
void speak_message_box(const std::string& caption, const std::string& text);

}  // namespace brixel::user
