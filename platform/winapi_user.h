// Window half of the Windows-style interface: classes, windows, messages, painting, message boxes.
#pragma once

#include "platform/winapi_types.h"

using ATOM = WORD;

// A window procedure: every message for a window goes through it.
using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// What a timer may call instead of its window's procedure: window, WM_TIMER, timer id, GetTickCount().
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

// A dialog procedure: TRUE when it handled the message (WM_INITDIALOG: FALSE when it set the focus itself).
using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

using SHORT = std::int16_t;

// An accelerator table: the program's key shortcuts, loaded from the resource script.
struct HACCEL__;
using HACCEL = HACCEL__*;

// One accelerator: fVirt's F* flags, the key (a virtual-key code with FVIRTKEY, else a character) and the
// command WM_COMMAND carries.
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// What WM_CREATE's lParam points to: the arguments CreateWindowExA was given.
struct CREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// Integer resource names (icons, cursors, menus) travel in the low word of a string pointer.
inline LPSTR MAKEINTRESOURCEA(WORD id) {
  return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDC_ARROW MAKEINTRESOURCEA(32512)

constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
// EM_LIMITTEXT (also EM_SETLIMITTEXT) and EM_GETLIMITTEXT: the most a person may type or paste into an edit
// control (0 asks for the largest, 0x7FFFFFFE). What goes past it is cut between characters and the dialog is
// told EN_MAXTEXT, then EN_UPDATE and EN_CHANGE, as Windows tells them; text the program sets is never cut.
// Difference: Windows counts TCHARs, bytes in an ANSI control; our ANSI text is UTF-8, where bytes would let
// 32 Latin letters in but only 8 of some scripts, so the limit counts characters (Unicode code points; one
// beyond U+FFFF counts once, where a Unicode control on Windows counts its two UTF-16 units).
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_USER = 0x0400;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT WM_APP = 0x8000;

// WM_SIZE's wParam, WM_NCLBUTTONDOWN's wParam (hit-test codes), mouse messages' wParam (buttons held).
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM HTCLIENT = 1;
constexpr WPARAM HTMENU = 5;
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;

// Window state from the desktop, posted to the top-level window. WM_ACTIVATE: wParam's low word WA_INACTIVE
// when the window loses the keyboard focus to another program, WA_ACTIVE when it gets it back; lParam 0 (we
// never know the other window). WM_SIZE with SIZE_MINIMIZED (lParam 0) when the window is minimised,
// SIZE_RESTORED with the client size when it comes back. WM_ENTERMENULOOP and WM_EXITMENULOOP (wParam FALSE)
// are sent as the menu bar opens and closes, before its WM_COMMAND is posted. Differences: no WA_CLICKACTIVE,
// no WM_ACTIVATEAPP, no WM_NCACTIVATE; a dialog's opening is no change of activation here.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;

// WM_DEVICECHANGE: wParam says what happened, lParam points to a header saying which kind of device. Ours are
// about the sound output only: posted, not sent, so lParam points to storage that lives as long as the
// program.
constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;
struct DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
};

// PostMessageA's window that means every top-level window.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0xffff));

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Dialog, static, button and edit styles, and what controls answer to WM_GETDLGCODE.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;
// DM_GETDEFID's answer carries this in its high word when there is a default button.
constexpr WORD DC_HASDEFID = 0x534B;
// Notifications in WM_COMMAND's high word.
constexpr WORD BN_CLICKED = 0;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;
// BM_GETSTATE: the button is drawn pushed in.
constexpr LRESULT BST_PUSHED = 0x0004;

// PeekMessageA flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// MessageBoxA types and results.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDC_STATIC = -1;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// GetWindow relations.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_CHILD = 5;

// DialogBoxA: DialogBoxParamA with a parameter of 0.
#define DialogBoxA(instance, name, owner, procedure) DialogBoxParamA(instance, name, owner, procedure, 0)

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F3 = 0x72;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F5 = 0x74;
constexpr WPARAM VK_F6 = 0x75;
constexpr WPARAM VK_F7 = 0x76;
constexpr WPARAM VK_F8 = 0x77;
constexpr WPARAM VK_F9 = 0x78;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_F12 = 0x7B;

// GetKeyState: the key's state as of the last key message the program took from its queue (or an open
// dialog or menu read from the desktop): the high bit (a negative result) while it is down, the low bit
// toggled by each press. VK_SHIFT, VK_CONTROL and VK_MENU stand for either key of the pair. Key messages
// posted by the program change nothing, as on Windows; a window that loses the focus forgets what was held.
SHORT GetKeyState(int virtualKey);

// ---- Keyboard accelerators --------------------------------------------------------------------------------

// LoadAcceleratorsA: the ACCELERATORS table compiled into the program under this name (matched without
// regard to case; "#12" or MAKEINTRESOURCEA for a number). Instance ignored. NULL, with
// ERROR_RESOURCE_NAME_NOT_FOUND, when no table has the name. The table lives as long as the program.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR tableName);

// TranslateAcceleratorA: a WM_KEYDOWN or WM_SYSKEYDOWN that matches an entry of the table (key, and Shift,
// Ctrl and Alt as GetKeyState reports them, each exactly as the entry asks) is sent to `window` at once as
// WM_COMMAND, wParam MAKEWPARAM(cmd, 1), lParam 0; the result is then nonzero, and the message must be
// neither translated nor dispatched. When the command's item in the window's menu is greyed or disabled,
// the key is taken (nonzero) and no command is sent. An entry that names a character (no FVIRTKEY) matches
// the WM_CHAR or WM_SYSCHAR that carries it. Nothing else matches: 0. Nothing is translated while a menu is
// open. A window that names nothing still takes a matching key (nonzero; the send fails with
// ERROR_INVALID_WINDOW_HANDLE). Differences: a table handle that names nothing gives 0 with
// ERROR_INVALID_HANDLE, where Wine sets no error; no WM_INITMENU is sent first.
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* message);

// ---- Classes and windows ----------------------------------------------------------------------------------

// RegisterClassA: keeps a copy of the class (names included); class names compare without regard to case.
// Returns the class atom, or 0 (GetLastError says why) for a null class, a missing procedure or name, or a
// name already registered. Extra class and window bytes are accepted and not provided.
ATOM RegisterClassA(const WNDCLASSA* windowClass);

// CreateWindowExA: top-level windows only (a parent is ignored). The layer draws no caption or border (the
// desktop does) but keeps fixed frame metrics: 4 px of border on each side, a 23 px caption and, when the
// class names a menu, a 20 px menu bar, so an 873 x 696 window has an 865 x 645 client area. Sends WM_CREATE
// (returning -1 refuses the window) and WM_SIZE before it returns; the window is invalid until painted and
// hidden unless WS_VISIBLE is given. The window cannot be resized by the user. Returns NULL with a reason for
// GetLastError/FormatMessageA when the class is unknown or no display can be reached.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParams);

// DestroyWindow: sends WM_DESTROY, then closes the window and every device context still held on it.
BOOL DestroyWindow(HWND window);

// IsWindow: whether the handle names a window that exists.
BOOL IsWindow(HWND window);

// ShowWindow: SW_HIDE hides, the minimising commands minimise, every other command shows. A hidden window
// that appears has its background erased at once (WM_ERASEBKGND), before anything else; the first show then
// sends WM_SIZE. Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int showCommand);

// UpdateWindow: sends WM_PAINT straight to the window procedure when a shown window has an invalid part.
BOOL UpdateWindow(HWND window);

// GetClientRect: {0, 0, client width, client height}.
BOOL GetClientRect(HWND window, RECT* rect);

// GetDC: a new device context on the window's client area, held until ReleaseDC or the window's end.
// Drawing through it reaches the screen when the program next asks for a message.
HDC GetDC(HWND window);

// ReleaseDC: 1 when the context was one of this window's, 0 otherwise.
int ReleaseDC(HWND window, HDC dc);

// InvalidateRect: adds the rectangle (NULL: the whole client area) to the part to repaint; a NULL window
// invalidates every window. The update part is kept as one bounding rectangle.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);

// BeginPaint: sends WM_ERASEBKGND when the background was to be erased, validates the window and returns a
// context on the client area. Differences: the context is not clipped to the update rectangle.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);

// EndPaint: releases the context BeginPaint gave.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// LoadIconA, LoadCursorA: the system's standard icon and cursors (instance NULL) as handles; the desktop
// draws the real ones, so nothing is loaded. Resources of the program are not supported (NULL).
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);

// LoadStringA: copies string `id` of the program's STRINGTABLE, in the player's language, into `buffer` (at
// most `bufferMax` - 1 bytes and a NUL) and returns the bytes copied; 0 when there is no such string or no
// room. Differences: the text is UTF-8 and a cut never splits a character; `bufferMax` 0 is not the wide
// call's read-only pointer but 0.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// ---- Messages ---------------------------------------------------------------------------------------------

// PeekMessageA: never waits. First hands what was drawn since the last call to the screen, then reads the
// desktop's input. Order: posted and input messages as they came, then WM_QUIT, then WM_PAINT for a shown
// window with an invalid part (made, not queued: it comes again until the window is validated).
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);

// WaitMessage: returns at once when a message is waiting, otherwise presents what was drawn and sleeps until
// input arrives or a message is posted (from any thread). Costs no CPU while it sleeps.
BOOL WaitMessage();

// MsgWaitForMultipleObjects: with no objects (count 0), WaitMessage with a limit: returns WAIT_OBJECT_0 at
// once when a message or input is waiting, or as soon as one comes, and WAIT_TIMEOUT after `milliseconds`
// (INFINITE: no limit). Presents what was drawn before it sleeps. Differences: no objects can be waited on
// (a count above 0: WAIT_FAILED, ERROR_INVALID_PARAMETER) and the wake mask is always QS_ALLINPUT.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD QS_ALLINPUT = 0x04FF;
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

// PostMessageA: queues the message; a NULL window makes a message of the thread; HWND_BROADCAST posts it to
// every top-level window. Safe from any thread.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// SendMessageA: calls the window procedure at once and returns its result.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// TranslateMessage: posts WM_CHAR (or WM_SYSCHAR with Alt) for a key press that types an ASCII character.
// TRUE for every key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP), typing or not.
BOOL TranslateMessage(const MSG* message);

// DispatchMessageA: calls the procedure of the message's window and returns its result.
LRESULT DispatchMessageA(const MSG* message);

// DefWindowProcA: WM_CLOSE destroys the window; WM_PAINT validates; WM_ERASEBKGND fills the client area with
// the class's background brush; a press on the menu bar and Alt, F10, Alt+letter go to the menu bar.
// Everything else returns 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// PostQuitMessage: WM_QUIT with the exit code comes once no other message is waiting.
void PostQuitMessage(int exitCode);

// ---- Message boxes ----------------------------------------------------------------------------------------

// MessageBoxA: a modal box drawn inside the owner window (with a NULL owner, the main window): caption, the
// text wrapped to fit, one OK button. Enter, Space, Escape or a click on OK close it; it returns IDOK. The
// owner gets no input while it is open but is still painted. Differences: only the OK button is offered
// whatever the type asks; with no shown window at all the caption and text go to standard error. An owner
// that names no window fails the call: 0, ERROR_INVALID_WINDOW_HANDLE (the text goes to standard error).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- Timers -----------------------------------------------------------------------------------------------

// Timer periods are held between these bounds, as on Windows.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// SetTimer: WM_TIMER (wParam the id, lParam the TIMERPROC or 0) every `elapse` ms, held between
// USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM. WM_TIMER is made, never queued: PeekMessageA gives it only
// when no posted message, input, WM_QUIT or WM_PAINT is waiting, and one per timer however late it is; taking
// it moves the timer on by whole periods past now, so it keeps its phase. WaitMessage sleeps until the
// nearest timer is due. Setting an id the window already has starts that timer again with the new period and
// proc. Returns the id for a window's timer; with a NULL window the id is ignored (unless it names a live
// timer of the thread, which is replaced) and a new one is returned. DispatchMessageA calls a timer's
// TIMERPROC instead of the window procedure. Main thread only. Difference: a handle that names no window
// fails with ERROR_INVALID_WINDOW_HANDLE, as in our other calls, where Wine says ERROR_INVALID_HANDLE.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);

// KillTimer: ends the timer; no WM_TIMER comes from it after, even one it was due to give. An id the window
// (or, with NULL, the thread) has no timer of: FALSE, ERROR_INVALID_PARAMETER. A window's timers also end
// when the window is destroyed.
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Menus ------------------------------------------------------------------------------------------------

// How a menu call names an item, and the item flags GetMenuState reports.
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_HELP = 0x00004000;

// GetMenu: the window's menu bar (its own copy of the class's compiled menu), or NULL for a window without
// one. A handle that names no window: NULL, ERROR_INVALID_WINDOW_HANDLE. The menu lives as long as its
// window.
HMENU GetMenu(HWND window);

// GetSubMenu: the pop-up menu that the item at `position` opens; NULL for a plain item, a separator or a
// position past the end. A handle that names no menu: NULL, ERROR_INVALID_MENU_HANDLE.
HMENU GetSubMenu(HMENU menu, int position);

// The item calls below name an item by MF_BYPOSITION (its place in this menu) or MF_BYCOMMAND (its command
// id, looked for in this menu and, depth first, in every pop-up below it). A menu handle that names no menu
// fails with ERROR_INVALID_MENU_HANDLE.

// GetMenuState: the item's MF_ and MFT_RADIOCHECK flags; for an item that opens a pop-up, its flags in the
// low byte and the pop-up's item count in the next. No such item: (UINT)-1. Differences: MF_HILITE is never
// reported; a handle that names no menu also sets ERROR_INVALID_MENU_HANDLE, where Wine sets nothing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// CheckMenuItem: MF_CHECKED or MF_UNCHECKED in `check` sets the item's mark, leaving its type (tick or radio
// dot) as it was. Returns the mark it had (MF_CHECKED or MF_UNCHECKED), or (DWORD)-1 for no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

// EnableMenuItem: MF_ENABLED, MF_GRAYED or MF_DISABLED in `enable` (with MF_BYCOMMAND or MF_BYPOSITION)
// sets how the item may be used: a greyed item is drawn greyed, a disabled one drawn as usual; neither can
// be chosen (mouse, mnemonic or Enter), though the keyboard's light still passes over them. Returns the
// item's previous MF_GRAYED and MF_DISABLED bits, or -1 for no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);

// CheckMenuRadioItem: among the items from `first` to `last` of one menu, `check` gets the radio dot and
// every other loses its mark and its radio type (as documented; Wine keeps the type). By command the three
// ids must lie in the same menu, `first` no later than `last`. FALSE, with nothing changed, when an item is
// missing or `check` lies outside the group.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);

// ---- Dialog boxes -----------------------------------------------------------------------------------------
//
// Dialogs are drawn inside the owner's top-level window, over its client area, with a classic frame and
// caption; their controls are windows of their own (handles for GetDlgItem, SendMessageA, SetFocus) that the
// dialog draws. Texts of dialogs and controls are UTF-8, as in a program whose ANSI code page is UTF-8.
// "Screen" coordinates (GetWindowRect, ClientToScreen) are those of the top-level window's drawable area,
// menu bar included: the desktop, not the layer, knows where that window is.

// DialogBoxParamA: a modal dialog from the template compiled into the program (instance ignored; name as a
// string or MAKEINTRESOURCEA). The owner (with NULL, the main window) and any dialog below it take no input
// while it runs but are still painted. Sends WM_INITDIALOG (wParam the first tab stop, lParam `param`): TRUE
// gives that control the focus, FALSE keeps the focus the procedure set. The dialog is centred on the owner's
// top-level client area and drawn at once; its loop sleeps until input or a posted message comes. Returns
// what EndDialog was given, or -1 (GetLastError says why): no such template (ERROR_RESOURCE_NAME_NOT_FOUND),
// an owner that names no window or no shown window to draw in (ERROR_INVALID_WINDOW_HANDLE), a null procedure
// (ERROR_INVALID_PARAMETER). EndDialog from WM_INITDIALOG ends it before it is ever drawn; a WM_QUIT ends it
// with 0 and is posted again for the loop outside. Differences: the dialog is never a desktop window of its
// own and cannot be moved; it has no system menu or close box (the desktop's close button on the owner's
// window closes the owner, not the dialog).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param);

// EndDialog: the dialog ends with `result` once its procedure returns (its windows are destroyed and the
// owner takes input again). FALSE with ERROR_INVALID_WINDOW_HANDLE for a handle that is no running dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// GetDlgItem: the dialog's control with that identifier; with the identifier used twice, the first in the
// template's order. NULL with ERROR_CONTROL_ID_NOT_FOUND when none has it.
HWND GetDlgItem(HWND dialog, int id);

// GetDlgCtrlID: a control's identifier (0 for a window that is no control).
int GetDlgCtrlID(HWND control);

// GetWindow: a running dialog's controls, in the template's order (their order on Windows too, where it is
// the Z order): GW_CHILD of the dialog is the first control, GW_HWNDNEXT and GW_HWNDPREV of a control its
// neighbours. NULL at either end and for every other window or relation (top-level windows have no child
// windows here).
HWND GetWindow(HWND window, UINT relation);

// SetWindowTextA: a window's text; for a top-level window, the title the desktop shows. Difference: set
// directly, without WM_SETTEXT passing through the window procedure.
BOOL SetWindowTextA(HWND window, LPCSTR text);

// SetDlgItemTextA, GetDlgItemTextA: WM_SETTEXT and WM_GETTEXT on the control with that identifier.
// GetDlgItemTextA copies at most size - 1 bytes and a terminating zero and returns the bytes copied (0, with
// an empty buffer, when there is no such control).
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);

// SendDlgItemMessageA: SendMessageA to the control with that identifier; 0 when there is none.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// SetFocus: keyboard input goes to this control (or dialog) of the running dialog; WM_KILLFOCUS and
// WM_SETFOCUS are sent. Returns the window that had the focus. NULL means nobody has it. A window outside a
// running dialog cannot take the focus here: NULL, nothing changes.
HWND SetFocus(HWND window);
// GetFocus: the window with the keyboard focus inside the innermost running dialog, else NULL.
HWND GetFocus();

// IsDialogMessageA: the dialog keyboard for a message meant for the dialog or one of its controls: Tab and
// Shift+Tab move between WS_TABSTOP controls in the template's order, Enter presses the focused push button
// or else the default one (DM_GETDEFID; IDOK when there is none), Esc sends IDCANCEL, Alt+letter (and a plain
// letter where the focused control takes no characters) presses the button whose text has that & mnemonic or
// focuses the control after a static text with it. Everything else for the dialog is dispatched. TRUE when
// the message was the dialog's. Differences: arrow keys do not move within groups; while speech is on
// (SpeakText), Up and Down read a dialog's table, the static texts inside its group box, line by line as a
// screen reader's review does.
BOOL IsDialogMessageA(HWND dialog, MSG* message);

// MapDialogRect: dialog units to pixels with the dialog's font (x * base width / 4, y * base height / 8).
// The template's "MS Sans Serif" 8 point is drawn with DejaVu Sans (fonts-dejavu-core) at the size whose
// base units are 6 x 13, as that font gives at 96 dots per inch.
BOOL MapDialogRect(HWND dialog, RECT* rect);

// GetDialogBaseUnits: the system font's average character width (low word) and height (high word).
LONG GetDialogBaseUnits();

// GetWindowRect: a dialog's or control's rectangle in the top-level window's coordinates (see above); a
// top-level window's is {0, 0, client width, client height + menu bar}.
BOOL GetWindowRect(HWND window, RECT* rect);
// ClientToScreen, ScreenToClient: between a window's client coordinates and the top-level window's.
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

// WM_SETTINGCHANGE: a desktop setting changed; wParam names it (an SPI_SET... action). Posted to every
// top-level window.
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT SPI_GETSCREENREADER = 0x0046;
constexpr UINT SPI_SETSCREENREADER = 0x0047;

// SystemParametersInfoA: SPI_GETSCREENREADER only (`param` a BOOL*): whether the desktop says a screen reader
// runs (GNOME's org.gnome.desktop.a11y.applications screen-reader-enabled, read by the desktop's own
// gsettings program when it is installed). Difference: the desktop is asked on a thread, so the first call
// answers FALSE at once; when the answer turns out TRUE, WM_SETTINGCHANGE with SPI_SETSCREENREADER is posted
// to every top-level window, as Windows does when a screen reader starts, and later calls answer TRUE. Any
// other action fails with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID param, UINT winIni);
