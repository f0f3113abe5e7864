// DialogBoxParamA and the dialog manager: templates made into windows, the modal loop, dialog units, focus.
#include "platform/user/dialog.h"

#include "platform/resources/text_context.h"
#include "platform/resources/translation.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "platform/gdi/font.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/trace.h"
#include "platform/resources/resources.h"
#include "platform/user/box_frame.h"
#include "platform/user/dialog_speech.h"
#include "platform/user/keyboard.h"
#include "platform/user/message.h"
#include "platform/user/widget_paint.h"
#include "platform/user/window.h"

namespace brixel::user {
namespace {

struct Registry {
  std::vector<std::unique_ptr<Dialog>> dialogs;  // running ones, the innermost last
  std::map<HWND, std::unique_ptr<Control>> controls;
};

Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

// The dialog font's base units, as Windows measures them: the average width of the 52 letters rounded, and
// the text cell's height. Fixed 6 x 13 (what the font is sized to give) when no font could be opened.
void base_units(int& x, int& y) {
  const int letters = gdi::measure_dialog_text("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  x = letters > 0 ? (letters / 26 + 1) / 2 : 6;
  y = gdi::dialog_font_height();
}

int to_pixels(int units, int base, int divisor) {
  // MulDiv: rounded to the nearest, halves away from zero.
  const long long product = static_cast<long long>(units) * base;
  return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor
                                       : -((-product + divisor / 2) / divisor));
}

ControlKind kind_of(std::string_view class_name) {
  if (class_name == "STATIC") {
    return ControlKind::Static;
  }
  if (class_name == "BUTTON") {
    return ControlKind::Button;
  }
  if (class_name == "EDIT") {
    return ControlKind::Edit;
  }
  return ControlKind::Other;
}

WNDPROC procedure_of(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return button_procedure;
    case ControlKind::Edit:
      return edit_procedure;
    default:
      return static_procedure;  // a class we do not draw takes text and shows nothing
  }
}

// Where the dialog's client area starts inside its overlay.
int client_left() {
  return kBoxBorder;
}
int client_top() {
  return kBoxBorder + box_caption_height();
}

// The control (or dialog) window's top-left corner and its client area's, in the top-level window.
bool window_origin(HWND handle, POINT& window, POINT& client) {
  if (Dialog* dialog = find_dialog(handle)) {
    window = POINT{dialog->overlay.x, dialog->overlay.y};
    client = POINT{window.x + client_left(), window.y + client_top()};
    return true;
  }
  if (Control* control = find_control(handle)) {
    POINT dialog_window{};
    POINT dialog_client{};
    if (!window_origin(control->dialog, dialog_window, dialog_client)) {
      return false;
    }
    window = POINT{dialog_client.x + control->rect.left, dialog_client.y + control->rect.top};
    client = window;
    return true;
  }
  if (const Window* top = find_window(handle); top != nullptr && !top->inner) {
    window = POINT{0, 0};
    client = POINT{0, top->menu_height};
    return true;
  }
  return false;
}

// The default push button's identifier as the dialog manager keeps it: DM_SETDEFID's, else the template's
// DEFPUSHBUTTON; 0 for none.
int default_button_id(const Dialog& dialog) {
  if (dialog.default_id != 0) {
    return dialog.default_id;
  }
  for (HWND handle : dialog.controls) {
    const Control* control = find_control(handle);
    if (control->kind == ControlKind::Button && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      return control->id;
    }
  }
  return 0;
}

LRESULT default_dialog_message(Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // As the system menu's Close: the dialog's Cancel, posted.
      PostMessageA(dialog.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog.handle, IDCANCEL)));
      return 0;
    case DM_GETDEFID: {
      const int id = default_button_id(dialog);
      return id != 0 ? static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case WM_NEXTDLGCTL:
      next_dialog_control(dialog, wParam, lParam);
      return 0;
    case DM_SETDEFID:
      dialog.default_id = static_cast<int>(wParam);
      redraw_dialog(dialog);
      return TRUE;
    default:
      (void)lParam;
      return 0;
  }
}

// The dialog window's procedure: the program's dialog procedure first, the dialog manager's defaults for
// what it leaves.
LRESULT CALLBACK dialog_window_procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog = find_dialog(handle);
  if (dialog == nullptr) {
    return 0;
  }
  const INT_PTR handled = dialog->proc(handle, message, wParam, lParam);
  dialog = find_dialog(handle);
  if (dialog == nullptr) {
    return handled;
  }
  if (handled != 0) {
    // DM_GETDEFID answered by the procedure itself is its answer; anything else handled is just TRUE.
    return handled;
  }
  return default_dialog_message(*dialog, message, wParam, lParam);
}

bool takes_tab(const Control& control) {
  return (control.style & WS_TABSTOP) != 0 && (control.style & WS_VISIBLE) != 0 &&
         (control.style & WS_DISABLED) == 0;
}

// The control under a point of the dialog's client area that takes the mouse (buttons and edit boxes; group
// boxes and static texts let presses through), or NULL.
HWND control_at(const Dialog& dialog, int x, int y) {
  for (HWND handle : dialog.controls) {
    const Control* c = find_control(handle);
    if (c->kind != ControlKind::Edit &&
        !(c->kind == ControlKind::Button && (c->style & BS_TYPEMASK) != BS_GROUPBOX)) {
      continue;
    }
    if ((c->style & WS_VISIBLE) == 0 || (c->style & WS_DISABLED) != 0) {
      continue;
    }
    if (x >= c->rect.left && x < c->rect.right && y >= c->rect.top && y < c->rect.bottom && x >= 0 &&
        y >= 0 && x < dialog.client_width && y < dialog.client_height) {
      return handle;
    }
  }
  return nullptr;
}

// The desktop's input while a dialog runs, as messages to it: keys and typed text to the focus, the mouse
// to the control under it (or the one a held button belongs to).
// Keys and typed text from the desktop are posted to the dialog marked with this bit (above the 32 that key
// messages use) and given to the window that has the focus when they are taken from the queue, as Windows
// does: a Tab moves the focus before the keys typed after it are read.
constexpr LPARAM kToFocus = LPARAM{1} << 40;

void on_input(Dialog& dialog, const sdl::Event& event, HWND window) {
  static bool alt_or_ctrl = false;
  const HWND target = dialog.handle;
  switch (event.kind) {
    case sdl::EventKind::KeyDown:
    case sdl::EventKind::KeyUp: {
      alt_or_ctrl = event.alt || event.ctrl;
      const bool down = event.kind == sdl::EventKind::KeyDown;
      const bool system = event.alt || event.vk == VK_MENU || event.vk == VK_F10;
      const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      PostMessageA(target, message, event.vk, key_data(event) | kToFocus);
      return;
    }
    case sdl::EventKind::TextInput:
      // With Alt or Ctrl held a letter is a command (a mnemonic, a paste), not text.
      if (!alt_or_ctrl) {
        for (const char* c = event.text; *c != '\0'; ++c) {
          PostMessageA(target, WM_CHAR, static_cast<unsigned char>(*c), 1 | kToFocus);
        }
      }
      return;
    default:
      break;
  }
  const bool mouse = event.kind == sdl::EventKind::MouseDown || event.kind == sdl::EventKind::MouseUp ||
                     event.kind == sdl::EventKind::MouseMove;
  if (!mouse || window != dialog.top) {
    return;
  }
  const int x = event.x - dialog.overlay.x - client_left();
  const int y = event.y - dialog.overlay.y - client_top();
  HWND to = dialog.capture;
  if (event.kind == sdl::EventKind::MouseDown) {
    if (event.button != sdl::MouseButton::Left) {
      return;
    }
    to = control_at(dialog, x, y);
    dialog.capture = to;
  }
  const Control* control = find_control(to);
  if (control == nullptr) {
    return;
  }
  const LPARAM where =
      MAKELPARAM(static_cast<WORD>(x - control->rect.left), static_cast<WORD>(y - control->rect.top));
  if (event.kind == sdl::EventKind::MouseDown) {
    PostMessageA(to, WM_LBUTTONDOWN, MK_LBUTTON, where);
  } else if (event.kind == sdl::EventKind::MouseMove) {
    PostMessageA(to, WM_MOUSEMOVE, MK_LBUTTON, where);
  } else if (event.button == sdl::MouseButton::Left) {
    PostMessageA(to, WM_LBUTTONUP, 0, where);
    dialog.capture = nullptr;
  }
}

void destroy_dialog(HWND handle) {
  Dialog* dialog = find_dialog(handle);
  if (dialog == nullptr) {
    return;
  }
  // The control with the focus loses it while its dialog still exists (an edit box tells EN_KILLFOCUS).
  if (const HWND focus = dialog->focus; focus != nullptr) {
    dialog->focus = nullptr;
    SendMessageA(focus, WM_KILLFOCUS, 0, 0);
    if ((dialog = find_dialog(handle)) == nullptr) {
      return;
    }
  }
  hide_overlay(dialog->top, dialog->overlay);
  const std::vector<HWND> controls = dialog->controls;
  for (HWND control : controls) {
    DestroyWindow(control);
    registry().controls.erase(control);
  }
  DestroyWindow(handle);
  auto& dialogs = registry().dialogs;
  dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                               [handle](const std::unique_ptr<Dialog>& d) { return d->handle == handle; }),
                dialogs.end());
}

// Keys that reached a disabled dialog below the running one are dropped, as its windows take no input.
bool is_input(UINT message) {
  return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
         (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP);
}

}  // namespace

Dialog* find_dialog(HWND handle) {
  if (handle == nullptr) {
    return nullptr;
  }
  for (const auto& d : registry().dialogs) {
    if (d->handle == handle) {
      return d.get();
    }
  }
  return nullptr;
}

Control* find_control(HWND handle) {
  if (handle == nullptr) {
    return nullptr;
  }
  const auto it = registry().controls.find(handle);
  return it != registry().controls.end() ? it->second.get() : nullptr;
}

Dialog* dialog_of(HWND window) {
  if (Dialog* dialog = find_dialog(window)) {
    return dialog;
  }
  const Control* control = find_control(window);
  return control != nullptr ? find_dialog(control->dialog) : nullptr;
}

Dialog* active_dialog() {
  return registry().dialogs.empty() ? nullptr : registry().dialogs.back().get();
}

HWND default_look_button(const Dialog& dialog) {
  if (const Control* focused = find_control(dialog.focus); focused != nullptr &&
                                                           focused->kind == ControlKind::Button &&
                                                           (focused->style & BS_TYPEMASK) != BS_GROUPBOX) {
    return focused->handle;
  }
  // The button's look follows the dialog manager's default, as a button's style does on Windows; the
  // program's procedure is asked (DM_GETDEFID) only when Enter is pressed.
  const int id = default_button_id(dialog);
  if (id == 0) {
    return nullptr;
  }
  for (HWND handle : dialog.controls) {
    const Control* c = find_control(handle);
    if (c->id == id && c->kind == ControlKind::Button && (c->style & BS_TYPEMASK) != BS_GROUPBOX) {
      return handle;
    }
  }
  return nullptr;
}

void redraw_dialog(Dialog& dialog) {
  if (!dialog.shown) {
    return;
  }
  gdi::Surface& s = dialog.overlay.surface;
  fill_box(s, 0, 0, s.width, s.height, kFace);
  draw_box_frame(s, dialog.caption);
  int ox = 0;
  int oy = 0;
  gdi::Surface client = clipped_view(s, client_left(), client_top(), client_left() + dialog.client_width,
                                     client_top() + dialog.client_height, &ox, &oy);
  const HWND default_button = default_look_button(dialog);
  for (HWND handle : dialog.controls) {
    const Control& c = *find_control(handle);
    if ((c.style & WS_VISIBLE) == 0) {
      continue;
    }
    int cx = 0;
    int cy = 0;
    gdi::Surface view = clipped_view(client, ox + c.rect.left, oy + c.rect.top, ox + c.rect.right,
                                     oy + c.rect.bottom, &cx, &cy);
    if (view.width == 0 || view.height == 0) {
      continue;
    }
    const bool focused = dialog.focus == handle;
    switch (c.kind) {
      case ControlKind::Static:
        paint_static(c, view, cx, cy);
        break;
      case ControlKind::Button:
        paint_button(c, view, cx, cy, focused, handle == default_button);
        break;
      case ControlKind::Edit:
        paint_edit(c, view, cx, cy, focused);
        break;
      case ControlKind::Other:
        break;
    }
  }
  s.dirty = true;
}

void redraw_of(HWND control) {
  if (Dialog* dialog = dialog_of(control)) {
    redraw_dialog(*dialog);
  }
}

void notify_dialog(const Control& control, WORD code) {
  SendMessageA(control.dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.id), code),
               reinterpret_cast<LPARAM>(control.handle));
}

bool text_message(Control& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_SETTEXT:
      control.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      result = TRUE;
      return true;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) {
        result = 0;
        return true;
      }
      const std::size_t n = std::min<std::size_t>(control.text.size(), wParam - 1);
      std::copy_n(control.text.data(), n, buffer);
      buffer[n] = '\0';
      result = static_cast<LRESULT>(n);
      return true;
    }
    case WM_GETTEXTLENGTH:
      result = static_cast<LRESULT>(control.text.size());
      return true;
    default:
      return false;
  }
}

namespace {

bool shift_state = false;
bool ctrl_state = false;

}  // namespace

bool shift_down() {
  return shift_state;
}
bool ctrl_down() {
  return ctrl_state;
}
void note_modifier(UINT message, WPARAM vk) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  if (!down && !up) {
    return;
  }
  if (vk == VK_SHIFT) {
    shift_state = down;
  } else if (vk == VK_CONTROL) {
    ctrl_state = down;
  }
}

// Opens the dialog's windows from the template; null with GetLastError set when it cannot.
Dialog* open_dialog(const resources::DialogTemplate& tmpl, HWND owner, HWND top, DLGPROC proc) {
  Window* top_window = find_window(top);
  auto dialog = std::make_unique<Dialog>();
  dialog->owner = owner;
  dialog->top = top;
  dialog->proc = proc;
  const std::string context = resources::text_context("DIALOG", tmpl.id.name, tmpl.id.number);
  dialog->caption = std::string(resources::translate(context, tmpl.caption));
  base_units(dialog->base_x, dialog->base_y);
  // A dialog bigger than its window is cut to the window: it could show no more, and its memory stays
  // bounded.
  const int max_width = top_window->client_width;
  const int max_height = top_window->client_height + top_window->menu_height;
  const int frame_width = 2 * kBoxBorder;
  const int frame_height = 2 * kBoxBorder + box_caption_height();
  dialog->client_width = std::clamp(to_pixels(tmpl.width, dialog->base_x, 4), 0, max_width);
  dialog->client_height = std::clamp(to_pixels(tmpl.height, dialog->base_y, 8), 0, max_height);
  const int width = std::min(dialog->client_width + frame_width, max_width);
  const int height = std::min(dialog->client_height + frame_height, max_height);
  dialog->handle = create_inner_window(dialog_window_procedure, owner, tmpl.style, dialog->client_width,
                                       dialog->client_height);
  dialog->overlay.resize(width, height, kFace);
  // Centred on the window's client area, as the message box is, kept inside the window.
  dialog->overlay.x = std::max(0, (top_window->client_width - width) / 2);
  dialog->overlay.y = std::max(0, top_window->menu_height + (top_window->client_height - height) / 2);
  Dialog* made = dialog.get();
  registry().dialogs.push_back(std::move(dialog));

  for (const resources::DialogControl& item : tmpl.controls) {
    auto control = std::make_unique<Control>();
    control->dialog = made->handle;
    control->kind = kind_of(item.class_name);
    // A DIALOG template keeps 16 bits of an identifier: IDC_STATIC's -1 is 65535, as GetDlgCtrlID says.
    control->id = tmpl.extended ? item.id : static_cast<WORD>(item.id);
    control->style = item.style;
    control->text = std::string(resources::translate(context, item.text));
    // Position and size each mapped on its own, as the dialog manager does: the right edge is x + width.
    const int x = to_pixels(item.x, made->base_x, 4);
    const int y = to_pixels(item.y, made->base_y, 8);
    control->rect =
        RECT{x, y, x + to_pixels(item.width, made->base_x, 4), y + to_pixels(item.height, made->base_y, 8)};
    control->handle = create_inner_window(procedure_of(control->kind), made->handle, item.style,
                                          control->rect.right - control->rect.left,
                                          control->rect.bottom - control->rect.top);
    made->controls.push_back(control->handle);
    registry().controls[control->handle] = std::move(control);
  }
  return made;
}

}  // namespace brixel::user

using namespace brixel::user;

// DialogBoxParamA: see the header.
INT_PTR DialogBoxParamA(HINSTANCE /*instance*/, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM param) {
  const brixel::resources::DialogTemplate* tmpl =
      templateName == nullptr        ? nullptr
      : IS_INTRESOURCE(templateName) ? brixel::resources::find_dialog(static_cast<std::uint16_t>(
                                           reinterpret_cast<std::uintptr_t>(templateName)))
                                     : brixel::resources::find_dialog(std::string_view(templateName));
  if (tmpl == nullptr) {
    brixel::kernel::set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND, "no dialog template of that name");
    return -1;
  }
  if (procedure == nullptr) {
    brixel::kernel::set_last_error(ERROR_INVALID_PARAMETER, "a dialog needs a dialog procedure");
    return -1;
  }
  if (owner != nullptr && find_window(owner) == nullptr) {
    brixel::kernel::set_last_error(ERROR_INVALID_WINDOW_HANDLE, "the dialog's owner is no window");
    return -1;
  }
  if (owner == nullptr) {
    owner = main_window();
  }
  const HWND top = top_level_window(owner);
  const Window* top_window = find_window(top);
  if (top_window == nullptr || !top_window->visible) {
    brixel::kernel::set_last_error(ERROR_INVALID_WINDOW_HANDLE, "no shown window to draw the dialog in");
    return -1;
  }
  Dialog* dialog = open_dialog(*tmpl, owner, top, procedure);
  const HWND handle = dialog->handle;
  BRIXEL_TRACE(kMsg, "dialog %p opened over %p", static_cast<void*>(handle), static_cast<void*>(owner));

  HWND first = nullptr;
  for (HWND control : dialog->controls) {
    if (takes_tab(*find_control(control))) {
      first = control;
      break;
    }
  }
  const LRESULT give_focus = SendMessageA(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  dialog = find_dialog(handle);
  if (dialog != nullptr && !dialog->ended) {
    if (give_focus != 0 && first != nullptr) {
      SetFocus(first);
      if ((SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessageA(first, EM_SETSEL, 0, -1);
      }
    }
    dialog->shown = true;
    speak_dialog_opened(*dialog);
    redraw_dialog(*dialog);
    show_overlay(top, dialog->overlay);
    {
      ModalInput input([handle](const brixel::sdl::Event& event, HWND where) {
        if (Dialog* d = find_dialog(handle)) {
          on_input(*d, event, where);
        }
      });
      run_modal_loop(
          [handle, top] {
            const Dialog* d = find_dialog(handle);
            return d == nullptr || d->ended || find_window(top) == nullptr;
          },
          top,
          [handle](MSG& m) {
            Dialog* running = dialog_of(m.hwnd);
            if (running != nullptr && running->handle != handle && is_input(m.message)) {
              return true;  // for a dialog below this one, which takes no input now
            }
            if (running != nullptr && running->handle == handle && (m.lParam & kToFocus) != 0) {
              m.lParam &= ~kToFocus;
              m.hwnd = running->focus != nullptr ? running->focus : handle;
            }
            return running != nullptr && running->handle == handle && IsDialogMessageA(handle, &m) != FALSE;
          });
    }
  }
  dialog = find_dialog(handle);
  const INT_PTR result = dialog != nullptr && dialog->ended ? dialog->result : 0;
  destroy_dialog(handle);
  BRIXEL_TRACE(kMsg, "dialog %p ended: %ld", static_cast<void*>(handle), static_cast<long>(result));
  return result;
}

// EndDialog: see the header.
BOOL EndDialog(HWND handle, INT_PTR result) {
  Dialog* dialog = find_dialog(handle);
  if (dialog == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  dialog->ended = true;
  dialog->result = result;
  return TRUE;
}

// GetDlgItem: see the header.
HWND GetDlgItem(HWND handle, int id) {
  const Dialog* dialog = find_dialog(handle);
  if (dialog == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND control : dialog->controls) {
    if (find_control(control)->id == id) {
      return control;
    }
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

// GetDlgCtrlID: see the header.
int GetDlgCtrlID(HWND handle) {
  const Control* control = find_control(handle);
  if (control == nullptr) {
    SetLastError(find_window(handle) == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_CONTROL_ID_NOT_FOUND);
    return 0;
  }
  return control->id;
}

// GetWindow: see the header.
HWND GetWindow(HWND handle, UINT relation) {
  if (relation == GW_CHILD) {
    const Dialog* dialog = find_dialog(handle);
    return dialog != nullptr && !dialog->controls.empty() ? dialog->controls.front() : nullptr;
  }
  const Control* control = find_control(handle);
  const Dialog* dialog = control != nullptr ? find_dialog(control->dialog) : nullptr;
  if (dialog == nullptr || (relation != GW_HWNDNEXT && relation != GW_HWNDPREV)) {
    return nullptr;
  }
  const auto& controls = dialog->controls;
  const auto at = std::find(controls.begin(), controls.end(), handle);
  if (relation == GW_HWNDNEXT) {
    return at + 1 < controls.end() ? *(at + 1) : nullptr;
  }
  return at != controls.begin() ? *(at - 1) : nullptr;
}

// SetDlgItemTextA: see the header.
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    return FALSE;
  }
  return SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

// GetDlgItemTextA: see the header.
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    if (buffer != nullptr && size > 0) {
      buffer[0] = '\0';
    }
    return 0;
  }
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  return static_cast<UINT>(
      SendMessageA(control, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// SendDlgItemMessageA: see the header.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

// SetFocus: see the header.
HWND SetFocus(HWND window) {
  Dialog* dialog = window != nullptr ? dialog_of(window) : active_dialog();
  if (dialog == nullptr) {
    return nullptr;
  }
  const HWND before = dialog->focus;
  if (before == window) {
    return before;
  }
  const HWND dialog_handle = dialog->handle;
  if (before != nullptr) {
    SendMessageA(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  }
  dialog = find_dialog(dialog_handle);
  if (dialog == nullptr) {
    return before;
  }
  dialog->focus = window;
  if (window != nullptr) {
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
  }
  if ((dialog = find_dialog(dialog_handle)) != nullptr) {
    speak_focus(*dialog);
    redraw_dialog(*dialog);
  }
  return before;
}

// GetFocus: see the header.
HWND GetFocus() {
  const Dialog* dialog = active_dialog();
  return dialog != nullptr ? dialog->focus : nullptr;
}

// MapDialogRect: see the header.
BOOL MapDialogRect(HWND handle, RECT* rect) {
  const Dialog* dialog = find_dialog(handle);
  if (dialog == nullptr || rect == nullptr) {
    SetLastError(dialog == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  rect->left = to_pixels(rect->left, dialog->base_x, 4);
  rect->right = to_pixels(rect->right, dialog->base_x, 4);
  rect->top = to_pixels(rect->top, dialog->base_y, 8);
  rect->bottom = to_pixels(rect->bottom, dialog->base_y, 8);
  return TRUE;
}

// GetDialogBaseUnits: see the header.
LONG GetDialogBaseUnits() {
  const int letters = brixel::gdi::measure_text("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int width = letters > 0 ? (letters / 26 + 1) / 2 : 8;
  return static_cast<LONG>(
      MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(brixel::gdi::system_font_height())));
}

// GetWindowRect: see the header.
BOOL GetWindowRect(HWND handle, RECT* rect) {
  POINT window{};
  POINT client{};
  if (rect == nullptr || !window_origin(handle, window, client)) {
    SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (const Dialog* dialog = find_dialog(handle)) {
    *rect = RECT{window.x, window.y, window.x + dialog->overlay.surface.width,
                 window.y + dialog->overlay.surface.height};
  } else if (const Control* control = find_control(handle)) {
    *rect = RECT{window.x, window.y, window.x + (control->rect.right - control->rect.left),
                 window.y + (control->rect.bottom - control->rect.top)};
  } else {
    const Window* top = find_window(handle);
    *rect = RECT{0, 0, top->client_width, top->client_height + top->menu_height};
  }
  return TRUE;
}

// ClientToScreen: see the header.
BOOL ClientToScreen(HWND handle, POINT* point) {
  POINT window{};
  POINT client{};
  if (point == nullptr || !window_origin(handle, window, client)) {
    return FALSE;
  }
  point->x += client.x;
  point->y += client.y;
  return TRUE;
}

// ScreenToClient: see the header.
BOOL ScreenToClient(HWND handle, POINT* point) {
  POINT window{};
  POINT client{};
  if (point == nullptr || !window_origin(handle, window, client)) {
    return FALSE;
  }
  point->x -= client.x;
  point->y -= client.y;
  return TRUE;
}
