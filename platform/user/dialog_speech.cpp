// What a screen reader says of a dialog, for spoken play: its caption and texts as it opens, then each
// control as it takes the focus.
#include "platform/user/dialog_speech.h"

#include <string>

#include "platform/speech/speaker.h"
#include "platform/user/dialog.h"
#include "platform/winapi_speech.h"

namespace brixel::user {
namespace {

std::string shown_text(const std::string& text) {
  std::size_t underlined = 0;
  return without_prefixes(text, underlined);
}

// An edit box's label is the static text just before it in the template, as a sighted player reads it.
std::string label_of(const Dialog& dialog, HWND control) {
  std::string label;
  for (HWND handle : dialog.controls) {
    if (handle == control) {
      break;
    }
    const Control* c = find_control(handle);
    label = c != nullptr && c->kind == ControlKind::Static ? shown_text(c->text) : "";
  }
  return label;
}

void add(std::string& phrase, const std::string& part) {
  if (!part.empty()) {
    phrase += (phrase.empty() ? "" : ". ") + part;
  }
}

}  // namespace

std::string spoken_control(const Dialog& dialog, HWND handle) {
  const Control* control = find_control(handle);
  if (control == nullptr) {
    return "";
  }
  switch (control->kind) {
    case ControlKind::Button:
      return shown_text(control->text) + ", button";
    case ControlKind::Edit: {
      std::string phrase = label_of(dialog, handle);
      phrase += (phrase.empty() ? "" : ", ") + std::string("edit, ");
      return phrase + (control->text.empty() ? std::string("blank") : control->text);
    }
    case ControlKind::Static:
    case ControlKind::Other:
      return shown_text(control->text);
  }
  return "";
}

std::string spoken_dialog(const Dialog& dialog) {
  std::string phrase = dialog.caption;
  for (HWND handle : dialog.controls) {
    const Control* control = find_control(handle);
    if (control != nullptr && control->kind == ControlKind::Static) {
      add(phrase, shown_text(control->text));
    }
  }
  if (dialog.focus != nullptr) {
    add(phrase, spoken_control(dialog, dialog.focus));
  }
  return phrase;
}

void speak_dialog_opened(const Dialog& dialog) {
  // Queued after what is being said: the game's last words (a game's end) lead to the dialog.
  speech::say_if_on(spoken_dialog(dialog), 0);
}

void speak_focus(const Dialog& dialog) {
  if (dialog.shown && dialog.focus != nullptr) {
    speech::say_if_on(spoken_control(dialog, dialog.focus), SPEAK_INTERRUPT);
  }
}

void speak_message_box(const std::string& caption, const std::string& text) {
  speech::say_if_on(caption + ". " + text, 0);
}

}  // namespace brixel::user
