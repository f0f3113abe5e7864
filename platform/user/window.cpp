// Window classes and windows: registration, creation, showing, destruction, the standard icon and cursor.
#include "platform/user/window.h"

#include <strings.h>
#include <algorithm>
#include <map>
#include <mutex>
#include <new>

#include "platform/gdi/objects.h"
#include "platform/kernel/last_error.h"
#include "platform/sdl/video.h"
#include "platform/user/menubar.h"
#include "platform/user/message.h"
#include "platform/user/present.h"

namespace brixel::user {
namespace {

struct WindowClass {
  ATOM atom = 0;
  std::string name;
  std::string menu_name;  // "#<id>" for an integer resource, empty for none
  WNDCLASSA fields{};     // the string pointers in here are not kept
};

// Handles are numbers we hand out, never pointers: a stale handle is looked up and refused.
constexpr std::uintptr_t kFirstWindowHandle = 0x10000;
constexpr ATOM kFirstAtom = 0xC000;

struct State {
  std::vector<WindowClass> classes;
  std::uintptr_t next_handle = kFirstWindowHandle;
  std::vector<std::unique_ptr<Window>> windows;  // oldest first
  // window_exists() may be asked from another thread (PostMessageA); the list changes on the main thread
  // only.
  std::mutex windows_mutex;
};

// Never destroyed: windows the program leaves open at exit must not be torn down behind SDL's back.
State& state() {
  static State* s = new State;
  return *s;
}

const WindowClass* find_class(LPCSTR name) {
  for (const WindowClass& c : state().classes) {
    if (IS_INTRESOURCE(name) ? c.atom == reinterpret_cast<std::uintptr_t>(name)
                             : strcasecmp(c.name.c_str(), name) == 0) {
      return &c;
    }
  }
  return nullptr;
}

std::string describe_class(LPCSTR name) {
  if (name == nullptr) {
    return "no window class given";
  }
  if (IS_INTRESOURCE(name)) {
    return "no window class with atom " + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  }
  return std::string("no window class named \"") + name + "\"";
}

int clamp_side(int side) {
  return std::clamp(side, 1, kMaxClientSide);
}

void release_resources(Window& window) {
  for (HDC dc : window.dcs) {
    gdi::delete_surface_dc(dc);
  }
  window.dcs.clear();
  sdl::destroy_window(window.native);
  window.native = nullptr;
}

void remove_window(HWND handle) {
  std::lock_guard lock(state().windows_mutex);
  auto& windows = state().windows;
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [handle](const std::unique_ptr<Window>& w) { return w->handle == handle; }),
                windows.end());
}

}  // namespace

Window::Window() = default;
Window::~Window() = default;

Window* find_window(HWND handle) {
  if (handle == nullptr) {
    return nullptr;
  }
  for (const auto& w : state().windows) {
    if (w->handle == handle) {
      return w.get();
    }
  }
  return nullptr;
}

Window* find_window_by_native_id(std::uint32_t id) {
  if (id == 0) {
    return nullptr;
  }
  for (const auto& w : state().windows) {
    if (w->native_id == id) {
      return w.get();
    }
  }
  return nullptr;
}

std::vector<HWND> window_handles() {
  std::lock_guard lock(state().windows_mutex);
  std::vector<HWND> handles;
  for (const auto& w : state().windows) {
    handles.push_back(w->handle);
  }
  return handles;
}

HWND main_window() {
  for (const auto& w : state().windows) {
    if (!w->destroying && !w->inner) {
      return w->handle;
    }
  }
  return nullptr;
}

bool window_exists(HWND handle) {
  std::lock_guard lock(state().windows_mutex);
  return std::any_of(state().windows.begin(), state().windows.end(),
                     [handle](const std::unique_ptr<Window>& w) { return w->handle == handle; });
}

HWND create_inner_window(WNDPROC proc, HWND parent, DWORD style, int width, int height) {
  auto window = std::make_unique<Window>();
  const HWND handle = reinterpret_cast<HWND>(state().next_handle++);
  window->handle = handle;
  window->proc = proc;
  window->style = style;
  window->inner = true;
  window->parent = parent;
  window->client_width = std::max(width, 0);
  window->client_height = std::max(height, 0);
  std::lock_guard lock(state().windows_mutex);
  state().windows.push_back(std::move(window));
  return handle;
}

HWND top_level_window(HWND handle) {
  // Each inner window's parent was made before it, so the chain ends; the bound guards a broken one.
  for (int depth = 0; depth < 1000; ++depth) {
    const Window* window = find_window(handle);
    if (window == nullptr) {
      return nullptr;
    }
    if (!window->inner) {
      return handle;
    }
    handle = window->parent;
  }
  return nullptr;
}

HDC window_dc(Window& window) {
  HDC dc = gdi::create_surface_dc(&window.client);
  if (dc != nullptr) {
    window.dcs.push_back(dc);
  }
  return dc;
}

void shut_down() {
  for (const auto& w : state().windows) {
    release_resources(*w);
  }
  {
    std::lock_guard lock(state().windows_mutex);
    state().windows.clear();
  }
  sdl::stop_video();
}

}  // namespace brixel::user

using brixel::user::find_window;
using brixel::user::state;
using brixel::user::Window;

// RegisterClassA: string class names only (an atom as the name is refused).
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
      windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
      windowClass->lpszClassName[0] == '\0') {
    brixel::kernel::set_last_error(ERROR_INVALID_PARAMETER, "a window class needs a procedure and a name");
    return 0;
  }
  if (brixel::user::find_class(windowClass->lpszClassName) != nullptr) {
    brixel::kernel::set_last_error(
        ERROR_CLASS_ALREADY_EXISTS,
        std::string("the window class \"") + windowClass->lpszClassName + "\" is already registered");
    return 0;
  }
  auto& classes = state().classes;
  brixel::user::WindowClass c;
  c.atom = static_cast<ATOM>(brixel::user::kFirstAtom + classes.size());
  c.name = windowClass->lpszClassName;
  if (windowClass->lpszMenuName != nullptr) {
    if (IS_INTRESOURCE(windowClass->lpszMenuName)) {
      // Built this way round because g++ 12 warns falsely (-Wrestrict) on "#" + std::to_string(...).
      c.menu_name = std::to_string(reinterpret_cast<std::uintptr_t>(windowClass->lpszMenuName));
      c.menu_name.insert(c.menu_name.begin(), '#');
    } else {
      c.menu_name = windowClass->lpszMenuName;
    }
  }
  c.fields = *windowClass;
  c.fields.lpszClassName = nullptr;
  c.fields.lpszMenuName = nullptr;
  classes.push_back(std::move(c));
  return classes.back().atom;
}

// CreateWindowExA: see the header for the frame metrics and the messages sent.
HWND CreateWindowExA(DWORD /*exStyle*/, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND /*parent*/, HMENU menu, HINSTANCE instance,
                     LPVOID createParams) {
  using namespace brixel::user;
  const WindowClass* window_class = className != nullptr ? find_class(className) : nullptr;
  if (window_class == nullptr) {
    brixel::kernel::set_last_error(ERROR_CANNOT_FIND_WND_CLASS, describe_class(className));
    return nullptr;
  }

  // The display first: a program that cannot show a window hears only that reason, nothing else.
  std::string reason;
  if (!brixel::sdl::start_video(reason)) {
    brixel::kernel::set_last_error(ERROR_DEVICE_NOT_CONNECTED, reason);
    return nullptr;
  }

  auto window = std::make_unique<Window>();
  const HWND handle = reinterpret_cast<HWND>(state().next_handle++);
  window->handle = handle;
  window->proc = window_class->fields.lpfnWndProc;
  window->background = window_class->fields.hbrBackground;
  window->title = windowName != nullptr ? windowName : "";
  window->style = style;
  window->menu_bar = create_menu_bar(handle, window_class->menu_name);
  window->menu_height = menu_bar_height(window->menu_bar.get());

  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  window->client_width = clamp_side(width - 2 * kFrameBorder);
  window->client_height = clamp_side(height - 2 * kFrameBorder - kCaptionHeight - window->menu_height);
  try {
    // New windows start white, the colour a game's background brush almost always has.
    window->client_pixels.assign(static_cast<size_t>(window->client_width) * window->client_height, 0xFFFFFF);
  } catch (const std::bad_alloc&) {
    brixel::kernel::set_last_error(ERROR_NOT_ENOUGH_MEMORY, "not enough memory for the window's client area");
    return nullptr;
  }
  window->client.pixels = window->client_pixels.data();
  window->client.width = window->client_width;
  window->client.height = window->client_height;
  window->client.stride = window->client_width;

  const bool default_position = x == CW_USEDEFAULT;
  window->native = brixel::sdl::create_window(
      window->title, x + kFrameBorder, y + kFrameBorder + kCaptionHeight, default_position,
      window->client_width, window->client_height + window->menu_height, reason);
  if (window->native == nullptr) {
    brixel::kernel::set_last_error(ERROR_DEVICE_NOT_CONNECTED, reason);
    return nullptr;
  }
  window->native_id = brixel::sdl::window_id(window->native);
  const brixel::gdi::Brush* brush = brixel::gdi::find_brush(window->background);
  if (brush != nullptr && !brush->hollow) {
    brixel::sdl::set_window_background(window->native, brush->xrgb);
  }
  invalidate(*window, nullptr, true);
  {
    std::lock_guard lock(state().windows_mutex);
    state().windows.push_back(std::move(window));
  }

  CREATESTRUCTA create{};
  create.lpCreateParams = createParams;
  create.hInstance = instance;
  create.hMenu = menu;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    brixel::kernel::set_last_error(ERROR_INVALID_PARAMETER, "the window procedure refused WM_CREATE");
    return nullptr;
  }
  Window* created = find_window(handle);
  if (created == nullptr) {
    return nullptr;
  }
  SendMessageA(
      handle, WM_SIZE, SIZE_RESTORED,
      MAKELPARAM(static_cast<WORD>(created->client_width), static_cast<WORD>(created->client_height)));
  if ((style & WS_VISIBLE) != 0 && find_window(handle) != nullptr) {
    ShowWindow(handle, SW_SHOW);
  }
  return find_window(handle) != nullptr ? handle : nullptr;
}

// DestroyWindow: WM_DESTROY, then the window, its contexts and its queued messages are gone.
BOOL DestroyWindow(HWND handle) {
  Window* window = find_window(handle);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (window->destroying) {
    return TRUE;
  }
  window->destroying = true;
  SendMessageA(handle, WM_DESTROY, 0, 0);
  window = find_window(handle);
  if (window != nullptr) {
    brixel::user::release_resources(*window);
    brixel::user::forget_messages(handle);
    brixel::user::remove_window(handle);
  }
  return TRUE;
}

// IsWindow: whether the handle names an open window.
BOOL IsWindow(HWND handle) {
  return find_window(handle) != nullptr ? TRUE : FALSE;
}

// ShowWindow: see the header.
// SetWindowTextA: a window's text; for a top-level window, the title the desktop shows. Difference: set
// directly, without WM_SETTEXT passing through the window procedure.
BOOL SetWindowTextA(HWND handle, LPCSTR text) {
  Window* window = find_window(handle);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  window->title = text != nullptr ? text : "";
  brixel::sdl::set_window_title(window->native, window->title);
  return TRUE;
}

BOOL ShowWindow(HWND handle, int showCommand) {
  Window* window = find_window(handle);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const BOOL was_visible = window->visible ? TRUE : FALSE;
  if (window->inner) {
    // Dialogs and controls are shown by their dialog, which draws them.
    return was_visible;
  }
  bool appears = false;
  switch (showCommand) {
    case SW_HIDE:
      brixel::sdl::hide_window(window->native);
      window->visible = false;
      return was_visible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      brixel::sdl::minimize_window(window->native);
      break;
    default:
      brixel::sdl::show_window(window->native);
      appears = !window->visible;
      break;
  }
  window->visible = true;
  window->needs_present = true;
  if (appears && window->erase) {
    // Erased now, as Windows does when a window appears: what the procedure draws from WM_SIZE on is not
    // wiped by the erase of a later BeginPaint.
    brixel::user::erase_background(*window);
    window = find_window(handle);
    if (window == nullptr) {
      return was_visible;
    }
  }
  if (!window->shown_before) {
    window->shown_before = true;
    SendMessageA(
        handle, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(window->client_width), static_cast<WORD>(window->client_height)));
  }
  return was_visible;
}

// GetClientRect: left and top are always 0.
BOOL GetClientRect(HWND handle, RECT* rect) {
  Window* window = find_window(handle);
  if (window == nullptr || rect == nullptr) {
    SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = RECT{0, 0, window->client_width, window->client_height};
  return TRUE;
}

namespace {

// The system's own icons and cursors are named by these numbers (IDI_APPLICATION, IDC_ARROW, ...).
bool is_system_resource(LPCSTR name, std::uintptr_t first, std::uintptr_t last) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  return IS_INTRESOURCE(name) && id >= first && id <= last;
}

}  // namespace

// LoadIconA: the system icons only; the handle is the icon's number, there being nothing to load.
HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (instance != nullptr || !is_system_resource(name, 32512, 32518)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HICON>(const_cast<LPSTR>(name));
}

// LoadCursorA: the system cursors only; the desktop's arrow is what the window shows.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance != nullptr || !is_system_resource(name, 32512, 32651)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(const_cast<LPSTR>(name));
}
