// Dialogs and their controls as the layer keeps them: the state behind their handles, shared by the dialog
// manager, the dialog keyboard and the control procedures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/present.h"
#include "platform/winapi.h"

namespace brixel::user {

enum class ControlKind { Static, Button, Edit, Other };

// What a single-line edit box lets a person type before EM_LIMITTEXT says otherwise, in characters.
constexpr std::size_t kDefaultEditLimit = 32767;
// EM_LIMITTEXT with 0: as much as an edit box can hold.
constexpr std::size_t kLargestEditLimit = 0x7FFFFFFE;

struct Control {
  HWND handle = nullptr;
  HWND dialog = nullptr;
  ControlKind kind = ControlKind::Other;
  int id = 0;
  DWORD style = 0;
  RECT rect{};       // in the dialog's client pixels, as the template placed it
  std::string text;  // UTF-8, as set; never more than the text a person could see or type

  // Buttons.
  bool pushed = false;      // drawn pushed in
  bool mouse_held = false;  // the left button went down on it and is still down
  bool space_held = false;

  // Edit boxes: byte offsets into text, on character boundaries.
  std::size_t caret = 0;
  std::size_t anchor = 0;  // the selection runs from anchor to caret
  std::size_t limit = kDefaultEditLimit;
  int scroll = 0;  // pixels of text scrolled out at the left
  bool mouse_selecting = false;
  std::string partial;  // the first bytes of a character typed as WM_CHAR bytes, until it is whole
};

struct Dialog {
  HWND handle = nullptr;
  HWND owner = nullptr;  // the window (or dialog) it is modal to
  HWND top = nullptr;    // the desktop window it is drawn in
  DLGPROC proc = nullptr;
  std::vector<HWND> controls;  // the template's order, which is the tab order
  HWND focus = nullptr;
  int default_id = 0;  // 0 until DM_SETDEFID; then DM_GETDEFID answers it
  bool ended = false;
  INT_PTR result = 0;
  bool shown = false;
  std::string caption;
  int base_x = 0;  // the dialog font's base units
  int base_y = 0;
  int client_width = 0;
  int client_height = 0;
  Overlay overlay;
  HWND capture = nullptr;  // the control a held left button belongs to
  int table_line = -1;     // the line of its table that Up and Down read last, for spoken play
};

// The running dialog a handle names, or null; the dialog a window is or belongs to.
Dialog* find_dialog(HWND handle);
Dialog* dialog_of(HWND window);
// The innermost running dialog (the one taking input), or null.
Dialog* active_dialog();
Control* find_control(HWND handle);

// The dialog is drawn again, whole, into its overlay: after any change a control or the focus makes.
void redraw_dialog(Dialog& dialog);
// Same, for the dialog a control belongs to.
void redraw_of(HWND control);

// WM_COMMAND to the control's dialog with the control's id and a notification code.
void notify_dialog(const Control& control, WORD code);

// The window procedures of the standard controls.
LRESULT CALLBACK static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH for any control; false for other messages.
bool text_message(Control& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Drawing a control onto the dialog's client surface (a view clipped to the dialog's client area); (x, y) is
// where the control's top-left corner falls on it.
void paint_static(const Control& control, gdi::Surface& surface, int x, int y);
void paint_button(const Control& control, gdi::Surface& surface, int x, int y, bool focused,
                  bool default_look);
void paint_edit(const Control& control, gdi::Surface& surface, int x, int y, bool focused);

// Text as a static control lays it out in a box `width` wide at (x, y): wrapped at words (or not), aligned
// (SS_LEFT, SS_CENTER, SS_RIGHT), tabs at fixed stops, with prefixes the '&' markers hidden and the mnemonic
// underlined.
void draw_label(gdi::Surface& surface, int x, int y, int width, const std::string& text, DWORD alignment,
                bool wrap, bool prefixes, std::uint32_t colour);

// The room text takes when a static control lays it out in a box `width` wide, as draw_label draws it: the
// widest line and the height of all lines. For checks that every text fits its control.
struct LabelExtent {
  int width = 0;
  int height = 0;
};
LabelExtent measure_label(const std::string& text, int width, bool wrap, bool prefixes);

// Mnemonic letters: the character after a lone '&' (upper-cased for ASCII), 0 for none. Display text drops
// the '&' markers ("&&" shows one) and gives the byte offset of the underlined character, or npos.
char mnemonic_of(const std::string& text);
std::string without_prefixes(const std::string& text, std::size_t& underlined);

// Which button of the dialog is drawn as the default one: the focused push button, else DM_GETDEFID's.
HWND default_look_button(const Dialog& dialog);

// WM_NEXTDLGCTL as the dialog manager answers it: lParam 0 moves the focus to the next WS_TABSTOP control
// (wParam 0) or the previous one; otherwise wParam is the control to focus. A reached edit box is selected.
void next_dialog_control(Dialog& dialog, WPARAM wParam, LPARAM lParam);

// Modifier keys as the dialog's messages have told them, read by the controls as GetKeyState would.
bool shift_down();
bool ctrl_down();
void note_modifier(UINT message, WPARAM vk);

}  // namespace brixel::user
