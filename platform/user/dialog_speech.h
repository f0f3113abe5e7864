// What a screen reader says of dialogs and message boxes, for spoken play.
#pragma once

#include <string>
#include <vector>

#include "platform/winapi.h"

namespace brixel::user {

struct Dialog;

// A control as it takes the focus: "Close Window, button"; "Your name, edit, Ada" (its label, then its text).
std::string spoken_control(const Dialog& dialog, HWND control);
// A dialog as it opens: its caption, its static texts and its table's title, then the control with the focus
// (an edit box's label is said there, not among the texts).
std::string spoken_dialog(const Dialog& dialog);
// A dialog's table, the static texts inside its group box, line by line as drawn: "Rank, Name, Score",
// "1, Ada, 144". Lines without text are left out; empty for a dialog without a table.
std::vector<std::string> table_lines(const Dialog& dialog);

// Said when speech is on: an opened dialog (after what is being said), the focus moved (cutting it off), a
// message box.
void speak_dialog_opened(const Dialog& dialog);
void speak_focus(const Dialog& dialog);
// Up and Down while speech is on: the table's next line (step 1) or the one before (-1), the first line at
// the first key; false, with nothing said, when speech is off or the dialog has no table.
bool speak_table_line(Dialog& dialog, int step);
void speak_message_box(const std::string& caption, const std::string& text);

}  // namespace brixel::user
