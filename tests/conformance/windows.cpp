// Observations of windows and messages: sizes, creation order, the message loop's calls, painting, errors.
#include "tests/conformance/observe.h"
#if defined(_WIN32)
#include <windows.h>
// After windows.h, whose types it uses.
#include <dbt.h>
#else
#include "platform/winapi.h"
#endif

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// The game registers its class with the menu "Menu" from its resource script; both builds link that script.
constexpr const char* kMenuName = "Menu";
constexpr int kWindowWidth = 873;
constexpr int kWindowHeight = 696;

// What the recording procedure writes down. Only the messages the game's procedure acts on, or that carry
// what it relies on (creation, size, paint and its erase, close, destroy, commands, presses, characters, and
// our own test messages), are recorded: the rest (non-client, activation, focus, cursor, ...) the game hands
// to DefWindowProcA untouched, and each desktop sends a different set of them.
std::string recorded;

bool recorded_message(UINT message) {
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_QUIT:
    case WM_ERASEBKGND:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
      return true;
    default:
      return message >= WM_USER && message < WM_USER + 100;
  }
}

std::string message_name(UINT message) {
  switch (message) {
    case WM_CREATE:
      return "WM_CREATE";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_SIZE:
      return "WM_SIZE";
    case WM_PAINT:
      return "WM_PAINT";
    case WM_CLOSE:
      return "WM_CLOSE";
    case WM_QUIT:
      return "WM_QUIT";
    case WM_ERASEBKGND:
      return "WM_ERASEBKGND";
    case WM_COMMAND:
      return "WM_COMMAND";
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_CHAR:
      return "WM_CHAR";
    case WM_SYSCHAR:
      return "WM_SYSCHAR";
    default:
      break;
  }
  char name[32];
  if (message >= WM_USER && message < WM_USER + 100) {
    std::snprintf(name, sizeof name, "WM_USER+%u", message - WM_USER);
  } else {
    std::snprintf(name, sizeof name, "0x%04X", message);
  }
  return name;
}

std::string format(const char* pattern, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string format(const char* pattern, ...) {
  char text[256];
  std::va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(text, sizeof text, pattern, arguments);
  va_end(arguments);
  return text;
}

void record(const std::string& entry) {
  if (!recorded.empty()) {
    recorded += "; ";
  }
  recorded += entry;
}

// Takes what was recorded since the last call; "none" when nothing was.
std::string take_recorded() {
  std::string taken = recorded.empty() ? "none" : recorded;
  recorded.clear();
  return taken;
}

std::string describe_rect(const RECT& rect) {
  return format("%ld %ld %ld %ld", static_cast<long>(rect.left), static_cast<long>(rect.top),
                static_cast<long>(rect.right), static_cast<long>(rect.bottom));
}

// The client size of the window a message is for. Each desktop has its own frame metrics, so the size is
// observed once (window.client.*) and every rectangle or size in a message names the client's right and
// bottom edges as "right" and "bottom": one difference of frame shows in one place.
LONG clientRight = 0;
LONG clientBottom = 0;

void learn_client_size(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  clientRight = client.right;
  clientBottom = client.bottom;
}

std::string edge(LONG value, LONG clientEdge, const char* name) {
  return value == clientEdge ? name : format("%ld", static_cast<long>(value));
}

std::string describe_in_client(const RECT& rect) {
  return format("%ld %ld %s %s", static_cast<long>(rect.left), static_cast<long>(rect.top),
                edge(rect.right, clientRight, "right").c_str(),
                edge(rect.bottom, clientBottom, "bottom").c_str());
}

// What the procedure does with WM_CLOSE: the game's own answer (quit), or the default one (destroy).
bool closeByDefault = false;
// What the procedure returns for WM_USER+5, to see DispatchMessageA hand it back.
constexpr LRESULT kUserResult = 1234;

// Records what it is sent and answers as the game's procedure does: it paints with BeginPaint and EndPaint,
// passes everything else to DefWindowProcA.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!recorded_message(message)) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  learn_client_size(window);
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      record(format("WM_CREATE x %d y %d cx %d cy %d name \"%s\"", create->x, create->y, create->cx,
                    create->cy, create->lpszName != NULL ? create->lpszName : "(null)"));
      return 0;
    }
    case WM_SIZE:
      record(format("WM_SIZE %llu %s x %s", static_cast<unsigned long long>(wParam),
                    edge(LOWORD(lParam), clientRight, "right").c_str(),
                    edge(HIWORD(lParam), clientBottom, "bottom").c_str()));
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: {
      record("WM_PAINT");
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      record(format("BeginPaint dc %s rect %s erase %d", dc != NULL ? "yes" : "NULL",
                    describe_in_client(paint.rcPaint).c_str(), paint.fErase ? 1 : 0));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      const LRESULT erased = DefWindowProcA(window, message, wParam, lParam);
      record(format("WM_ERASEBKGND default %s", erased != 0 ? "erased" : "0"));
      return erased;
    }
    case WM_CLOSE:
      record("WM_CLOSE");
      if (closeByDefault) {
        return DefWindowProcA(window, message, wParam, lParam);
      }
      PostQuitMessage(0);
      return 0;
    default:
      record(format("%s %llu %lld", message_name(message).c_str(), static_cast<unsigned long long>(wParam),
                    static_cast<long long>(lParam)));
      if (message == WM_USER + 5) {
        return kUserResult;
      }
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Observes a failed call: its result and the error it left, or that it did not fail.
void observe_failure(const char* key, bool failed, const char* result) {
  if (failed) {
    observe("%s = %s error %lu", key, result, static_cast<unsigned long>(GetLastError()));
  } else {
    observe("%s = succeeded", key);
  }
}

// Takes every waiting message with PeekMessageA(PM_REMOVE) and dispatches it, as the game's loop does,
// recording those of interest. A message the desktop itself sends (a mouse move, focus) is dispatched too.
std::string drain() {
  std::string seen;
  MSG message;
  int guard = 0;
  while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE) && ++guard < 1000) {
    if (recorded_message(message.message)) {
      seen += seen.empty() ? "" : ", ";
      seen += message_name(message.message);
    }
    if (message.message == WM_QUIT) {
      continue;
    }
    DispatchMessageA(&message);
  }
  return seen.empty() ? "none" : seen;
}

// Lets the desktop finish what showing a window set off (an expose, a focus change) for half a
// second, handling it as the game's loop would, so the observations after it start from a quiet, validated
// window.
void settle() {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 500) {
    drain();
  }
  take_recorded();
}

// The next message PeekMessageA gives with these flags, skipping (and dispatching) those the desktop sends.
std::string peek(UINT flags, MSG& message) {
  for (int guard = 0; guard < 1000; ++guard) {
    if (!PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE)) {
      return "none";
    }
    if (recorded_message(message.message)) {
      if (flags == PM_REMOVE) {
        PeekMessageA(&message, NULL, 0, 0, PM_REMOVE);
      }
      return message_name(message.message);
    }
    PeekMessageA(&message, NULL, 0, 0, PM_REMOVE);
    DispatchMessageA(&message);
  }
  return "endless";
}

std::string peek(UINT flags) {
  MSG message;
  return peek(flags, message);
}

ATOM register_class(const char* name, const char* menu) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hInstance = NULL;
  windowClass.hIcon = LoadIconA(NULL, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = menu;
  windowClass.lpszClassName = name;
  return RegisterClassA(&windowClass);
}

HWND create_game_window(const char* className) {
  return CreateWindowExA(0, className, "Brixel", WS_SYSMENU, 0, 0, kWindowWidth, kWindowHeight, NULL, NULL,
                         NULL, NULL);
}

void observe_client(const char* key, HWND window) {
  RECT client = {};
  const BOOL got = GetClientRect(window, &client);
  observe("%s = %s", key, got ? describe_rect(client).c_str() : "failed");
}

// The two window sizes: the game's window with its menu bar, and the same window without one.
void observe_sizes() {
  observe("class.register.menu = %s", register_class("ConformanceMenu", kMenuName) != 0 ? "atom" : "0");
  observe("class.register.plain = %s", register_class("ConformancePlain", NULL) != 0 ? "atom" : "0");

  const HWND plain = create_game_window("ConformancePlain");
  observe("window.plain.create.messages = %s", take_recorded().c_str());
  observe_client("window.client.plain", plain);
  DestroyWindow(plain);
  take_recorded();

  const HWND menu = create_game_window("conformancemenu");
  observe("window.menu.create.by-other-case = %s", menu != NULL ? "window" : "NULL");
  take_recorded();
  observe_client("window.client.menu", menu);
  ShowWindow(menu, SW_SHOWNORMAL);
  observe_client("window.client.menu.shown", menu);
  DestroyWindow(menu);
  take_recorded();
}

// The game's start-up, step by step, then its message loop's calls on that window.
HWND observe_start_up() {
  const HWND window = create_game_window("ConformanceMenu");
  observe("start.create = %s", window != NULL ? "window" : "NULL");
  observe("start.create.messages = %s", take_recorded().c_str());

  const HDC dc = GetDC(window);
  observe("start.getdc = %s", dc != NULL ? "dc" : "NULL");
  observe("start.settextcolor.previous = 0x%06lX",
          static_cast<unsigned long>(SetTextColor(dc, RGB(0, 0, 255))));
  observe("start.settextcolor.now = 0x%06lX", static_cast<unsigned long>(SetTextColor(dc, RGB(0, 0, 255))));

  observe("start.show.result = %d", ShowWindow(window, SW_SHOWDEFAULT) ? 1 : 0);
  observe("start.show.messages = %s", take_recorded().c_str());
  observe("start.update.result = %d", UpdateWindow(window) ? 1 : 0);
  observe("start.update.messages = %s", take_recorded().c_str());
  observe("start.update.again.messages = %s", (UpdateWindow(window), take_recorded()).c_str());
  observe("start.show.again.result = %d", ShowWindow(window, SW_SHOWDEFAULT) ? 1 : 0);
  observe("start.show.again.messages = %s", take_recorded().c_str());
  settle();
  observe("start.settled.peek = %s", peek(PM_NOREMOVE).c_str());

  observe("start.releasedc = %d", ReleaseDC(window, dc));
  observe("start.releasedc.again = %d", ReleaseDC(window, dc));
  return window;
}

// WM_PAINT: made while part of the window is invalid, after every posted message, until BeginPaint validates.
void observe_painting(HWND window) {
  InvalidateRect(window, NULL, FALSE);
  observe("paint.whole.peek-noremove = %s", peek(PM_NOREMOVE).c_str());
  observe("paint.whole.peek-remove = %s", peek(PM_REMOVE).c_str());
  MSG message;
  observe("paint.whole.peek-remove.again = %s", peek(PM_REMOVE, message).c_str());
  observe("paint.whole.message.hwnd = %s", message.hwnd == window ? "window" : "other");
  DispatchMessageA(&message);
  observe("paint.whole.dispatch = %s", take_recorded().c_str());
  observe("paint.whole.after = %s", peek(PM_NOREMOVE).c_str());

  const RECT part = {10, 20, 30, 40};
  InvalidateRect(window, &part, FALSE);
  const RECT other = {100, 5, 120, 25};
  InvalidateRect(window, &other, FALSE);
  observe("paint.two-rects = %s", drain().c_str());
  observe("paint.two-rects.dispatch = %s", take_recorded().c_str());

  InvalidateRect(window, &part, TRUE);
  observe("paint.erase = %s", drain().c_str());
  observe("paint.erase.dispatch = %s", take_recorded().c_str());

  // Beyond the client area: clipped to it.
  const RECT beyond = {800, 600, 2000, 2000};
  InvalidateRect(window, &beyond, FALSE);
  drain();
  observe("paint.beyond.dispatch = %s", take_recorded().c_str());

  // An empty rectangle invalidates nothing.
  const RECT empty = {50, 50, 50, 80};
  InvalidateRect(window, &empty, FALSE);
  observe("paint.empty-rect = %s", drain().c_str());
  take_recorded();

  // A WM_PAINT handed to DefWindowProcA validates the window as BeginPaint would.
  InvalidateRect(window, NULL, FALSE);
  if (PeekMessageA(&message, NULL, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    observe("paint.defwindowproc.result = %lld",
            static_cast<long long>(DefWindowProcA(window, WM_PAINT, message.wParam, message.lParam)));
  } else {
    observe("paint.defwindowproc.result = no WM_PAINT");
  }
  observe("paint.defwindowproc.after = %s", peek(PM_NOREMOVE).c_str());

  // UpdateWindow paints at once, before any posted message.
  PostMessageA(window, WM_USER + 1, 0, 0);
  InvalidateRect(window, NULL, FALSE);
  UpdateWindow(window);
  observe("paint.update.before-posted = %s", take_recorded().c_str());
  observe("paint.update.queue = %s", drain().c_str());
  take_recorded();
  observe("paint.invalidate-invalid-window = %s",
          InvalidateRect(reinterpret_cast<HWND>(0x7A5C), NULL, FALSE) ? "1" : "0");
  drain();
  take_recorded();
}

// The queue: posted messages in order with their parameters, WM_QUIT after them, WM_PAINT last.
void observe_queue(HWND window) {
  MSG message;
  observe("queue.empty.peek = %d", PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE) ? 1 : 0);

  PostMessageA(window, WM_USER + 1, 11, 12);
  PostMessageA(window, WM_USER + 2, 21, -22);
  observe("queue.post.peek-noremove = %s", peek(PM_NOREMOVE, message).c_str());
  observe("queue.post.peek-noremove.params = %llu %lld %s", static_cast<unsigned long long>(message.wParam),
          static_cast<long long>(message.lParam), message.hwnd == window ? "window" : "other");
  observe("queue.post.peek-noremove.again = %s", peek(PM_NOREMOVE).c_str());
  observe("queue.post.order = %s", drain().c_str());
  observe("queue.post.dispatched = %s", take_recorded().c_str());

  // Posted messages, the quit message and a paint, all waiting at once.
  InvalidateRect(window, NULL, FALSE);
  PostQuitMessage(7);
  PostMessageA(window, WM_USER + 3, 0, 0);
  observe("queue.quit.order.1 = %s", peek(PM_REMOVE, message).c_str());
  DispatchMessageA(&message);
  observe("queue.quit.order.2 = %s", peek(PM_NOREMOVE, message).c_str());
  observe("queue.quit.peek-noremove.again = %s", peek(PM_NOREMOVE).c_str());
  observe("queue.quit.order.3 = %s", peek(PM_REMOVE, message).c_str());
  observe("queue.quit.params = %llu %s", static_cast<unsigned long long>(message.wParam),
          message.hwnd == NULL ? "NULL" : "window");
  observe("queue.quit.order.4 = %s", peek(PM_REMOVE, message).c_str());
  DispatchMessageA(&message);
  observe("queue.quit.order.5 = %s", peek(PM_REMOVE).c_str());
  take_recorded();

  // A second PostQuitMessage replaces the first one's code; one WM_QUIT comes.
  PostQuitMessage(1);
  PostQuitMessage(2);
  observe("queue.quit.twice = %s", peek(PM_REMOVE, message).c_str());
  observe("queue.quit.twice.code = %llu", static_cast<unsigned long long>(message.wParam));
  observe("queue.quit.twice.after = %s", peek(PM_REMOVE).c_str());

  // A message of the thread (no window) is taken like any other; dispatching it calls nobody.
  PostMessageA(NULL, WM_USER + 4, 41, 42);
  observe("queue.thread-message = %s", peek(PM_REMOVE, message).c_str());
  observe("queue.thread-message.hwnd = %s", message.hwnd == NULL ? "NULL" : "window");
  observe("queue.thread-message.dispatch = %lld", static_cast<long long>(DispatchMessageA(&message)));
  observe("queue.thread-message.recorded = %s", take_recorded().c_str());

  // DispatchMessageA returns what the procedure returned.
  PostMessageA(window, WM_USER + 5, 0, 0);
  peek(PM_REMOVE, message);
  observe("queue.dispatch.result = %lld", static_cast<long long>(DispatchMessageA(&message)));
  take_recorded();

  // WaitMessage returns at once when a message was posted since the queue was last looked at.
  PostMessageA(window, WM_USER + 6, 0, 0);
  observe("queue.waitmessage.posted = %d", WaitMessage() ? 1 : 0);
  observe("queue.waitmessage.then = %s", drain().c_str());
  take_recorded();
}

// TranslateMessage: a key press that types a letter gives its character; anything else gives nothing.
// A device that came or went is told with a pointer in lParam, and a message with a pointer is sent, never
// posted: the sound output tells the windows this way.
void observe_device_change(HWND window) {
  static DEV_BROADCAST_HDR audio = {sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_DEVICEINTERFACE, 0};
  SetLastError(12345);
  const BOOL posted =
      PostMessageA(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&audio));
  observe(
      "devicechange.post = %s",
      posted ? "posted" : format("refused, error %lu", static_cast<unsigned long>(GetLastError())).c_str());
  drain();
  take_recorded();
  const LRESULT sent =
      SendMessageA(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&audio));
  observe("devicechange.send = %lld", static_cast<long long>(sent));
  take_recorded();
}

void observe_translate(HWND window) {
  MSG message = {};
  message.hwnd = window;
  message.message = WM_LBUTTONDOWN;
  observe("translate.not-a-key = %d", TranslateMessage(&message) ? 1 : 0);
  observe("translate.not-a-key.queue = %s", drain().c_str());
  take_recorded();

  // A press of A as the desktop would post it (repeat count 1, the key's scan code), taken as the game's loop
  // takes it; then a key that types nothing.
  const struct {
    const char* name;
    WPARAM key;
    LPARAM data;
  } keys[] = {{"letter", 'A', 0x001E0001}, {"f1", VK_F1, 0x003B0001}};
  for (const auto& key : keys) {
    PostMessageA(window, WM_KEYDOWN, key.key, key.data);
    MSG pressed;
    observe("translate.%s.posted = %s", key.name,
            PeekMessageA(&pressed, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) ? "taken" : "none");
    observe("translate.%s.result = %d", key.name, TranslateMessage(&pressed) ? 1 : 0);
    MSG typed;
    if (PeekMessageA(&typed, NULL, WM_CHAR, WM_CHAR, PM_REMOVE)) {
      observe("translate.%s.char = %llu %lld %s", key.name, static_cast<unsigned long long>(typed.wParam),
              static_cast<long long>(typed.lParam), typed.hwnd == window ? "window" : "other");
    } else {
      observe("translate.%s.char = none", key.name);
    }
    drain();
    take_recorded();
  }
}

// DefWindowProcA's answers to what the game's procedure hands it.
void observe_default_handling(HWND window) {
  observe("defwindowproc.size = %lld",
          static_cast<long long>(DefWindowProcA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(865, 645))));
  observe("defwindowproc.command = %lld",
          static_cast<long long>(DefWindowProcA(window, WM_COMMAND, MAKEWPARAM(40001, 0), 0)));
  observe("defwindowproc.lbuttondown = %lld",
          static_cast<long long>(DefWindowProcA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5))));
  observe("defwindowproc.user = %lld", static_cast<long long>(DefWindowProcA(window, WM_USER + 9, 1, 2)));
  observe("defwindowproc.messages = %s", take_recorded().c_str());

  // WM_CLOSE by default destroys the window: WM_DESTROY comes, and the handle is gone.
  closeByDefault = true;
  observe("defwindowproc.close = %lld", static_cast<long long>(DefWindowProcA(window, WM_CLOSE, 0, 0)));
  closeByDefault = false;
  observe("defwindowproc.close.messages = %s", take_recorded().c_str());
  observe("defwindowproc.close.iswindow = %d", IsWindow(window) ? 1 : 0);
  observe("defwindowproc.close.queue = %s", drain().c_str());
  take_recorded();
}

// DestroyWindow, and the calls that fail on a window that is gone or never was, with the error each leaves.
void observe_destroy_and_errors() {
  const HWND window = create_game_window("ConformanceMenu");
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  settle();
  PostMessageA(window, WM_USER + 7, 0, 0);
  observe("destroy.result = %d", DestroyWindow(window) ? 1 : 0);
  observe("destroy.messages = %s", take_recorded().c_str());
  observe("destroy.iswindow = %d", IsWindow(window) ? 1 : 0);
  observe("destroy.queue = %s", drain().c_str());
  take_recorded();

  const HWND gone = window;
  RECT rect;
  PAINTSTRUCT paint;
  SetLastError(0);
  observe_failure("error.destroywindow.gone", !DestroyWindow(gone), "0");
  SetLastError(0);
  observe_failure("error.destroywindow.never", !DestroyWindow(reinterpret_cast<HWND>(0x7A5C)), "0");
  SetLastError(0);
  observe_failure("error.showwindow.gone", !ShowWindow(gone, SW_SHOWNORMAL) && GetLastError() != 0, "0");
  SetLastError(0);
  observe_failure("error.updatewindow.gone", !UpdateWindow(gone), "0");
  SetLastError(0);
  observe_failure("error.getclientrect.gone", !GetClientRect(gone, &rect), "0");
  SetLastError(0);
  observe_failure("error.getdc.gone", GetDC(gone) == NULL, "NULL");
  SetLastError(0);
  observe_failure("error.beginpaint.gone", BeginPaint(gone, &paint) == NULL, "NULL");
  SetLastError(0);
  observe_failure("error.postmessage.gone", !PostMessageA(gone, WM_USER + 8, 0, 0), "0");
  SetLastError(0);
  observe_failure("error.getclientrect.null", !GetClientRect(NULL, &rect), "0");
  SetLastError(0);
  observe("error.releasedc.gone = %d", ReleaseDC(gone, reinterpret_cast<HDC>(0x7A5C)));
  // With no window left, so that a box that did open would have no main window to stand in for its owner.
  SetLastError(0);
  const int boxResult = MessageBoxA(gone, "never shown", "Conformance", MB_OK);
  observe("error.messagebox.gone-owner = %s error %lu",
          boxResult == IDOK ? "IDOK"
          : boxResult <= 0  ? "failed"
                            : "other",
          static_cast<unsigned long>(GetLastError()));
  observe("error.messagebox.gone-owner.result = %d", boxResult);
  take_recorded();

  SetLastError(0);
  observe_failure("error.createwindow.unknown-class",
                  CreateWindowExA(0, "NoSuchConformanceClass", "x", WS_SYSMENU, 0, 0, 100, 100, NULL, NULL,
                                  NULL, NULL) == NULL,
                  "NULL");
  SetLastError(0);
  observe_failure("error.registerclass.again", register_class("ConformanceMenu", kMenuName) == 0, "0");
  SetLastError(0);
  observe_failure("error.registerclass.again.other-case", register_class("CONFORMANCEMENU", NULL) == 0, "0");
  SetLastError(0);
  observe_failure("error.loadicon.unknown-system-icon", LoadIconA(NULL, MAKEINTRESOURCEA(1)) == NULL, "NULL");
  SetLastError(0);
  observe_failure("error.loadicon.named", LoadIconA(NULL, "NoSuchIcon") == NULL, "NULL");
  SetLastError(0);
  observe_failure("error.loadcursor.unknown-system-cursor", LoadCursorA(NULL, MAKEINTRESOURCEA(1)) == NULL,
                  "NULL");

  char text[256];
  SetLastError(0);
  observe_failure("error.formatmessage.unknown-code",
                  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, 0x2FFFFFFF,
                                 0, text, sizeof text, NULL) == 0,
                  "0");
  SetLastError(0);
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                      ERROR_CANNOT_FIND_WND_CLASS, 0, text, sizeof text, NULL);
  observe("formatmessage.known-code = %s", length > 0 ? "text" : "0");
  std::string shown;
  for (DWORD i = 0; i < length; ++i) {
    shown += text[i] == '\r'   ? std::string("\\r")
             : text[i] == '\n' ? std::string("\\n")
                               : std::string(1, text[i]);
  }
  observe("formatmessage.known-code.text = %s", shown.c_str());
}

// The process side: the icon and cursor the class takes, and the tick count the game seeds its dealer with.
void observe_process() {
  observe("loadicon.application = %s", LoadIconA(NULL, IDI_APPLICATION) != NULL ? "handle" : "NULL");
  observe("loadcursor.arrow = %s", LoadCursorA(NULL, IDC_ARROW) != NULL ? "handle" : "NULL");
  const DWORD first = GetTickCount();
  DWORD later = first;
  while (later == first) {
    later = GetTickCount();
  }
  observe("tick.advances = %s", later > first && later - first < 100 ? "yes" : "no");
}

}  // namespace

void observe_windows() {
  observe_process();
  observe_sizes();
  const HWND window = observe_start_up();
  observe_painting(window);
  observe_queue(window);
  observe_device_change(window);
  observe_translate(window);
  observe_default_handling(window);
  observe_destroy_and_errors();
}
