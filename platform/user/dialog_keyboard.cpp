// IsDialogMessageA: the dialog keyboard (Tab order, the default button, Esc, & mnemonics).
#include <cctype>
#include <string>

#include "platform/user/dialog.h"
#include "platform/user/dialog_speech.h"

namespace brixel::user {
namespace {

bool can_take_focus(const Control& control) {
  return (control.style & WS_VISIBLE) != 0 && (control.style & WS_DISABLED) == 0;
}

bool is_push_button(const Control& control) {
  return control.kind == ControlKind::Button && (control.style & BS_TYPEMASK) != BS_GROUPBOX;
}

void focus_for_keyboard(HWND control) {
  SetFocus(control);
  // Reached by the keyboard, an edit box has its whole text selected, ready to be typed over.
  if ((SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
}

// The next (or previous) WS_TABSTOP control after the focus in the template's order, wrapping round.
void move_tab(Dialog& dialog, bool backwards) {
  const auto& controls = dialog.controls;
  const int count = static_cast<int>(controls.size());
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (controls[i] == dialog.focus) {
      at = i;
    }
  }
  for (int step = 1; step <= count; ++step) {
    const int i = backwards ? ((at < 0 ? count : at) - step + 2 * count) % count : (at + step) % count;
    const Control& c = *find_control(controls[i]);
    if ((c.style & WS_TABSTOP) != 0 && can_take_focus(c)) {
      focus_for_keyboard(c.handle);
      return;
    }
  }
}

void press(const Control& button) {
  notify_dialog(button, BN_CLICKED);
}

// Enter: the focused push button, else the default one; IDOK when the dialog has none.
void press_default(Dialog& dialog) {
  if (const Control* focused = find_control(dialog.focus); focused != nullptr && is_push_button(*focused)) {
    press(*focused);
    return;
  }
  const HWND handle = dialog.handle;
  const LRESULT answer = SendMessageA(handle, DM_GETDEFID, 0, 0);
  if (HIWORD(static_cast<std::uintptr_t>(answer)) == DC_HASDEFID) {
    const int id = LOWORD(static_cast<std::uintptr_t>(answer));
    const HWND button = GetDlgItem(handle, id);
    const Control* control = find_control(button);
    if (control != nullptr && (control->style & WS_DISABLED) != 0) {
      return;
    }
    SendMessageA(handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return;
  }
  SendMessageA(handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(handle, IDOK)));
}

// A mnemonic: the push button that has it is pressed; a static text or group box that has it sends the focus
// to the next control that takes it. Searched from the focus onwards, as the letter may be used twice.
bool use_mnemonic(Dialog& dialog, char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const auto& controls = dialog.controls;
  const int count = static_cast<int>(controls.size());
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (controls[i] == dialog.focus) {
      at = i;
    }
  }
  for (int step = 1; step <= count; ++step) {
    const int i = (at + step + count) % count;
    const Control& c = *find_control(controls[i]);
    if (!can_take_focus(c) || c.kind == ControlKind::Edit || c.kind == ControlKind::Other) {
      continue;
    }
    if (c.kind == ControlKind::Static && (c.style & SS_NOPREFIX) != 0) {
      continue;
    }
    if (mnemonic_of(c.text) != letter) {
      continue;
    }
    const HWND handle = dialog.handle;
    if (is_push_button(c)) {
      SetFocus(c.handle);
      if (Control* still = find_control(controls[i]); still != nullptr && find_dialog(handle) != nullptr) {
        press(*still);
      }
      return true;
    }
    for (int next = 1; next < count; ++next) {
      const Control& after = *find_control(controls[(i + next) % count]);
      if (after.kind != ControlKind::Static &&
          !(after.kind == ControlKind::Button && !is_push_button(after)) && can_take_focus(after)) {
        focus_for_keyboard(after.handle);
        return true;
      }
    }
    return true;
  }
  return false;
}

bool belongs_to(const Dialog& dialog, HWND window) {
  if (window == dialog.handle) {
    return true;
  }
  const Control* control = find_control(window);
  return control != nullptr && control->dialog == dialog.handle;
}

}  // namespace

void next_dialog_control(Dialog& dialog, WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) {
    move_tab(dialog, wParam != 0);
    return;
  }
  const auto control = reinterpret_cast<HWND>(wParam);
  if (const Control* c = find_control(control); c != nullptr && c->dialog == dialog.handle) {
    focus_for_keyboard(control);
  }
}

}  // namespace brixel::user

using namespace brixel::user;

// IsDialogMessageA: see the header.
BOOL IsDialogMessageA(HWND handle, MSG* message) {
  Dialog* dialog = find_dialog(handle);
  if (dialog == nullptr || message == nullptr || !belongs_to(*dialog, message->hwnd)) {
    return FALSE;
  }
  note_modifier(message->message, message->wParam);
  const LRESULT wants =
      message->hwnd != handle ? SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam, 0) : 0;
  if ((dialog = find_dialog(handle)) == nullptr) {
    return TRUE;
  }
  const bool all_keys = (wants & DLGC_WANTALLKEYS) != 0;
  switch (message->message) {
    case WM_KEYDOWN:
      if (message->wParam == VK_TAB && !all_keys && (wants & DLGC_WANTTAB) == 0) {
        // Through the dialog's procedure, as on Windows, so that a program may steer the focus itself.
        SendMessageA(handle, WM_NEXTDLGCTL, shift_down() ? 1 : 0, 0);
        return TRUE;
      }
      if (message->wParam == VK_ESCAPE && !all_keys) {
        SendMessageA(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(handle, IDCANCEL)));
        return TRUE;
      }
      if (message->wParam == VK_RETURN && !all_keys) {
        press_default(*dialog);
        return TRUE;
      }
      if ((message->wParam == VK_UP || message->wParam == VK_DOWN) && !all_keys &&
          (wants & DLGC_WANTARROWS) == 0 && speak_table_line(*dialog, message->wParam == VK_UP ? -1 : 1)) {
        return TRUE;
      }
      if (message->wParam == VK_BACK) {
        // Backspace edits as a character, as TranslateMessage makes it.
        DispatchMessageA(message);
        MSG typed = *message;
        typed.message = WM_CHAR;
        typed.wParam = 0x08;
        DispatchMessageA(&typed);
        return TRUE;
      }
      break;
    case WM_SYSKEYDOWN:
      if ((message->wParam >= 'A' && message->wParam <= 'Z') ||
          (message->wParam >= '0' && message->wParam <= '9')) {
        use_mnemonic(*dialog, static_cast<char>(message->wParam));
        return TRUE;
      }
      return TRUE;  // Alt and F10 open no menu while a dialog runs
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      return TRUE;
    case WM_CHAR:
      if ((wants & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) == 0 && message->wParam < 0x80 &&
          std::isalnum(static_cast<int>(message->wParam)) != 0) {
        use_mnemonic(*dialog, static_cast<char>(message->wParam));
        return TRUE;
      }
      break;
    default:
      break;
  }
  DispatchMessageA(message);
  return TRUE;
}
