// What a screen reader says of a dialog, for spoken play: its caption and texts as it opens, then each
// control as it takes the focus, and a table's lines one by one as Up and Down ask for them.
#include "platform/user/dialog_speech.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/resources/translation.h"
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
const Control* label_control(const Dialog& dialog, HWND control) {
  const Control* label = nullptr;
  for (HWND handle : dialog.controls) {
    if (handle == control) {
      break;
    }
    const Control* c = find_control(handle);
    label = c != nullptr && c->kind == ControlKind::Static ? c : nullptr;
  }
  return label;
}

std::string label_of(const Dialog& dialog, HWND control) {
  const Control* label = label_control(dialog, control);
  return label != nullptr ? shown_text(label->text) : "";
}

bool is_group_box(const Control& control) {
  return control.kind == ControlKind::Button && (control.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// A dialog's table: the static texts inside its first group box, which the arrow keys read line by line.
const Control* table_frame(const Dialog& dialog) {
  for (HWND handle : dialog.controls) {
    const Control* c = find_control(handle);
    if (c != nullptr && is_group_box(*c) && (c->style & WS_VISIBLE) != 0) {
      return c;
    }
  }
  return nullptr;
}

bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

bool in_table(const Control& control, const Control* frame) {
  return frame != nullptr && control.kind == ControlKind::Static && inside(control.rect, frame->rect);
}

void add(std::string& phrase, const std::string& part, const char* between = ". ") {
  if (!part.empty()) {
    phrase += (phrase.empty() ? "" : between) + part;
  }
}

}  // namespace

std::vector<std::string> table_lines(const Dialog& dialog) {
  const Control* frame = table_frame(dialog);
  std::vector<const Control*> cells;
  for (HWND handle : dialog.controls) {
    const Control* c = find_control(handle);
    if (c != nullptr && in_table(*c, frame) && (c->style & WS_VISIBLE) != 0) {
      cells.push_back(c);
    }
  }
  // A line is the texts whose tops stand level, read from the left, as the eye reads a table's row.
  std::stable_sort(cells.begin(), cells.end(), [](const Control* a, const Control* b) {
    return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
  });
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::string line;
    const int top = cells[i]->rect.top;
    for (; i < cells.size() && cells[i]->rect.top == top; ++i) {
      add(line, shown_text(cells[i]->text), ", ");
    }
    --i;
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::string spoken_control(const Dialog& dialog, HWND handle) {
  const Control* control = find_control(handle);
  if (control == nullptr) {
    return "";
  }
  switch (control->kind) {
    case ControlKind::Button:
      // TRANSLATORS: said after a dialog button's text when it takes the focus, as a screen reader says it.
      return shown_text(control->text) + ", " + std::string(resources::translate("speech", "button"));
    case ControlKind::Edit: {
      std::string phrase = label_of(dialog, handle);
      // TRANSLATORS: said of a text box when it takes the focus, before what it holds.
      phrase += (phrase.empty() ? "" : ", ") + std::string(resources::translate("speech", "edit")) + ", ";
      if (!control->text.empty()) {
        return phrase + control->text;
      }
      // TRANSLATORS: said of a text box that holds nothing.
      return phrase + std::string(resources::translate("speech", "blank"));
    }
    case ControlKind::Static:
    case ControlKind::Other:
      return shown_text(control->text);
  }
  return "";
}

std::string spoken_dialog(const Dialog& dialog) {
  std::string phrase = dialog.caption;
  // The focused control's label is said with it, below; a table's lines are read by the arrow keys, and only
  // its title is said here.
  const Control* focus_label = nullptr;
  if (const Control* focused = find_control(dialog.focus);
      focused != nullptr && focused->kind == ControlKind::Edit) {
    focus_label = label_control(dialog, dialog.focus);
  }
  const Control* frame = table_frame(dialog);
  for (HWND handle : dialog.controls) {
    const Control* control = find_control(handle);
    if (control == nullptr || control == focus_label || in_table(*control, frame)) {
      continue;
    }
    if (control->kind == ControlKind::Static || control == frame) {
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

bool speak_table_line(Dialog& dialog, int step) {
  if (!speech::on()) {
    return false;
  }
  const std::vector<std::string> lines = table_lines(dialog);
  if (lines.empty()) {
    return false;
  }
  const int last = static_cast<int>(lines.size()) - 1;
  dialog.table_line = std::clamp(dialog.table_line < 0 ? 0 : dialog.table_line + step, 0, last);
  speech::say_if_on(lines[static_cast<std::size_t>(dialog.table_line)], SPEAK_INTERRUPT);
  return true;
}

void speak_message_box(const std::string& caption, const std::string& text) {
  speech::say_if_on(caption + ". " + text, 0);
}

}  // namespace brixel::user
