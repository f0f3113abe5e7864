// Windows and messages: creation order, painting, input as messages, quitting, closing, waiting.
#include <csignal>
#include <string>
#include <thread>

#include "platform/sdl/video.h"
#include "platform/user/window.h"
#include "platform/winapi.h"
#include "testing/input/test_input.h"
#include "tests/platform/user/window_testing.h"

namespace brixel::testing {
namespace {

// Both colours are 0xRRGGBB values, compared against pixels masked to their low 24 bits as
// on_screen does. kWhite is what the class's white background brush leaves, and kRed is what the
// RGB(255, 0, 0) fills leave.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

// The fixture asks for an 873 x 696 window, and its client area comes out 865 x 645. WM_SIZE and
// GetClientRect both report that size, the latter with a zero origin.
TEST_F(WindowTest, CreationShowAndUpdateSendTheirMessagesInOrder) {
  create_window();
  ASSERT_GE(received.size(), 2u);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(received[1].message, static_cast<UINT>(WM_SIZE));
  // MAKELPARAM puts the width 865 in the low word and the height 645 in the high word.
  EXPECT_EQ(received[1].lParam, MAKELPARAM(865, 645));
  RECT client{};
  ASSERT_TRUE(GetClientRect(window_, &client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 865);
  EXPECT_EQ(client.bottom, 645);

  // Appearing erases the background at once, before the size, as Windows does.
  received.clear();
  // ShowWindow returns whether the window was visible before, so the first show gives FALSE and
  // the second show below gives TRUE.
  EXPECT_FALSE(ShowWindow(window_, SW_SHOWDEFAULT));
  // received_of keeps only the listed kinds, in arrival order, so the missing WM_PAINT shows that
  // showing does not paint by itself.
  EXPECT_EQ(received_of({WM_ERASEBKGND, WM_SIZE, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND, WM_SIZE}));

  // The new window is still invalid: UpdateWindow paints it at once, without the queue, and with nothing
  // left to erase.
  received.clear();
  UpdateWindow(window_);
  EXPECT_EQ(received_of({WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));

  // Painted and validated: nothing waits, and neither a second show nor an update sends anything.
  received.clear();
  // UpdateWindow has validated the window, so no WM_PAINT can be generated for it.
  EXPECT_FALSE(next_message().has_value());
  EXPECT_TRUE(ShowWindow(window_, SW_SHOW));
  UpdateWindow(window_);
  EXPECT_TRUE(received.empty());

  // The SDL window is the client area with the menu bar's strip on top.
  const user::WindowPixels shown = user::window_pixels(window_);
  EXPECT_EQ(shown.width, 865);
  EXPECT_EQ(shown.height, 665);
  EXPECT_NE(shown.at(400, 10), kWhite);
  EXPECT_EQ(shown.at(400, 20), kWhite);
}

TEST_F(WindowTest, PaintIsMadeWhileInvalidAfterOtherMessagesAndOnlyForShownWindows) {
  create_window();
  // Hidden, the invalid window gets no WM_PAINT.
  EXPECT_FALSE(next_message().has_value());
  ShowWindow(window_, SW_SHOW);
  // Dispatching lets DefWindowProc handle the first paint and validate the window, so the
  // rectangle invalidated next is the whole update region.
  dispatch_all();

  const RECT part{10, 20, 30, 40};
  // FALSE asks for no erase, so the later paint sees exactly this rectangle and no background
  // work.
  InvalidateRect(window_, &part, FALSE);
  PostMessageA(window_, WM_USER, 1, 2);
  // The posted message comes out first although a paint is pending: WM_PAINT is produced only when
  // nothing else waits.
  std::optional<MSG> first = next_message();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->message, static_cast<UINT>(WM_USER));

  // WM_PAINT stays until the window is validated, whatever PM_REMOVE says.
  for (int i = 0; i < 2; ++i) {
    std::optional<MSG> paint = next_message();
    ASSERT_TRUE(paint.has_value());
    EXPECT_EQ(paint->message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(paint->hwnd, window_);
  }
  RECT painted{};
  // The hook captures painted by reference and records rcPaint. EndPaint then validates the
  // window, which leaves the queue empty at the end of the test.
  hook = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) {
      return std::nullopt;
    }
    PAINTSTRUCT paint;
    EXPECT_NE(BeginPaint(w, &paint), nullptr);
    painted = paint.rcPaint;
    EndPaint(w, &paint);
    return 0;
  };
  dispatch_all();
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.top, 20);
  EXPECT_EQ(painted.right, 30);
  EXPECT_EQ(painted.bottom, 40);
  EXPECT_FALSE(next_message().has_value());
}

// What the display was last handed for the window, at window coordinates (the menu bar's strip on top).
std::uint32_t on_screen(HWND handle, int x, int y) {
  sdl::Framebuffer frame;
  const user::Window* window = user::find_window(handle);
  if (window == nullptr || !sdl::framebuffer(window->native, frame)) {
    return 0;
  }
  // The pixels are row-major and the stride counts pixels. For (10, 30) with a stride of s, the
  // index is 30 * s + 10, and the mask drops the top byte.
  return frame.pixels[static_cast<size_t>(y) * frame.stride + x] & 0xFFFFFF;
}

TEST_F(WindowTest, UpdateWindowPutsWhatItPaintedOnTheScreenBeforeReturning) {
  // The hook is set before creation, so it answers every WM_PAINT from the first one on.
  hook = [](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) {
      return std::nullopt;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // FillRect leaves out the right and bottom edges, so client pixels 0..9 turn red. On screen
    // that is rows 20..29, below the strip: (0, 20) is red and (10, 30) is white.
    const RECT corner{0, 0, 10, 10};
    FillRect(dc, &corner, red);
    DeleteObject(red);
    EndPaint(w, &paint);
    return 0;
  };
  create_window();
  ShowWindow(window_, SW_SHOWDEFAULT);
  // After ShowWindow alone, the frame does not hold the red corner yet.
  EXPECT_NE(on_screen(window_, 0, 20), kRed) << "shown, not painted yet";

  // No message loop in between: a program that goes on loading after UpdateWindow is seen at once.
  UpdateWindow(window_);
  EXPECT_EQ(on_screen(window_, 0, 20), kRed);
  EXPECT_EQ(on_screen(window_, 10, 30), kWhite);
  EXPECT_NE(on_screen(window_, 400, 10), kWhite) << "the menu bar's strip goes with it";
}

TEST_F(WindowTest, PressesArriveInClientCoordinatesBelowTheMenuBar) {
  create_shown_window();
  // (0, 0) and (864, 644) are the first and last client pixels of an 865 x 645 client area.
  const POINT presses[] = {{0, 0}, {100, 80}, {864, 644}, {431, 300}};
  for (const POINT& at : presses) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    // inject_click takes client coordinates. Each press must come back as a down and an up, with x
    // in the low word and y in the high word of lParam.
    sdl::inject_click(window_, at.x, at.y);
    std::optional<MSG> down = next_message();
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(down->hwnd, window_);
    EXPECT_EQ(LOWORD(down->lParam), at.x);
    EXPECT_EQ(HIWORD(down->lParam), at.y);
    std::optional<MSG> up = next_message();
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->message, static_cast<UINT>(WM_LBUTTONUP));
  }
  // On the menu bar's strip a press is the menu bar's, in window coordinates.
  sdl::inject_window_click(window_, 30, 7);
  std::optional<MSG> on_bar = next_message();
  ASSERT_TRUE(on_bar.has_value());
  EXPECT_EQ(on_bar->message, static_cast<UINT>(WM_NCLBUTTONDOWN));
  EXPECT_EQ(on_bar->wParam, HTMENU);
  EXPECT_EQ(on_bar->lParam, MAKELPARAM(30, 7));
  // A press on the strip queues only WM_NCLBUTTONDOWN; no button-up follows it.
  EXPECT_FALSE(next_message().has_value());
}

TEST_F(WindowTest, KeysOfTheMenuBarAreSystemKeys) {
  create_shown_window();
  struct Case {
    unsigned vk;
    bool alt;
    std::vector<std::pair<UINT, WPARAM>> expected;
  };
  // Plain keys give a key-down, a character and a key-up. F10 and Alt alone become system keys
  // with no character. Alt+O wraps O's system messages inside Alt's down and up and types
  // WM_SYSCHAR.
  const Case cases[] = {
      {VK_RETURN, false, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_KEYUP, VK_RETURN}}},
      {'N', false, {{WM_KEYDOWN, 'N'}, {WM_CHAR, 'n'}, {WM_KEYUP, 'N'}}},
      {VK_F10, false, {{WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}}},
      {VK_MENU, false, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}}},
      {'O',
       true,
       {{WM_SYSKEYDOWN, VK_MENU},
        {WM_SYSKEYDOWN, 'O'},
        {WM_SYSCHAR, 'o'},
        {WM_SYSKEYUP, 'O'},
        {WM_SYSKEYUP, VK_MENU}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    received.clear();
    sdl::inject_key(window_, c.vk, c.alt);
    // dispatch_all calls TranslateMessage, so the characters it posts also reach the recording
    // procedure.
    dispatch_all();
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const Received& r : received) {
      seen.emplace_back(r.message, r.wParam);
      // Bit 29 of lParam is the context code, set while Alt is held; it is checked only on the
      // Alt+O key-down.
      if (r.message == WM_SYSKEYDOWN && r.wParam == 'O') {
        EXPECT_NE(r.lParam & (1 << 29), 0) << "Alt is flagged in the key data";
      }
    }
    EXPECT_EQ(seen, c.expected);
  }
}

// Every key message counts as translated, whether or not it types a character; nothing else does.
TEST_F(WindowTest, TranslateMessageSaysTrueForEveryKeyMessageAndTypesOnlyCharacters) {
  create_shown_window();
  dispatch_all();
  struct Case {
    UINT message;
    WPARAM vk;
    BOOL result;
    UINT typed;  // WM_CHAR, WM_SYSCHAR or 0 for nothing
  };
  // Every key message returns TRUE, but only key-downs that make a character post one. Mouse and
  // user messages return FALSE and post nothing.
  const Case cases[] = {
      {WM_KEYDOWN, 'A', TRUE, WM_CHAR},       {WM_KEYDOWN, VK_F1, TRUE, 0},     {WM_KEYUP, 'A', TRUE, 0},
      {WM_SYSKEYDOWN, 'O', TRUE, WM_SYSCHAR}, {WM_SYSKEYDOWN, VK_F10, TRUE, 0}, {WM_SYSKEYUP, 'O', TRUE, 0},
      {WM_LBUTTONDOWN, 0, FALSE, 0},          {WM_USER, 'A', FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "message " << c.message << ", key " << c.vk);
    // The message is built by hand and never queued, so whatever next_message finds was posted by
    // TranslateMessage.
    MSG m{};
    m.hwnd = window_;
    m.message = c.message;
    m.wParam = c.vk;
    EXPECT_EQ(TranslateMessage(&m), c.result);
    const std::optional<MSG> typed = next_message();
    // 0u stands for an empty queue, which matches the cases whose typed is 0.
    EXPECT_EQ(typed.has_value() ? typed->message : 0u, c.typed);
    // Draining leaves the queue empty, so the next case sees only what its own TranslateMessage
    // posts.
    dispatch_all();
  }
}

TEST_F(WindowTest, QuitComesAfterQueuedMessagesWithItsCode) {
  create_shown_window();
  PostMessageA(window_, WM_USER, 0, 0);
  // The quit waits behind the WM_USER already queued. It carries no window, and its wParam is the
  // code 7.
  PostQuitMessage(7);
  std::optional<MSG> first = next_message();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->message, static_cast<UINT>(WM_USER));
  std::optional<MSG> quit = next_message();
  ASSERT_TRUE(quit.has_value());
  EXPECT_EQ(quit->message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(quit->hwnd, nullptr);
  EXPECT_EQ(quit->wParam, 7u);
  // WM_QUIT is taken only once; it does not reappear like WM_PAINT.
  EXPECT_FALSE(next_message().has_value());
}

TEST_F(WindowTest, CloseRequestsArriveAsWmClose) {
  struct Case {
    const char* name;
    std::function<void(HWND)> request;
  };
  // The close button, SDL's quit event, and SIGTERM and SIGINT raised in-process must each reach
  // the procedure as WM_CLOSE.
  const Case cases[] = {
      {"close button", [](HWND w) { sdl::inject_close(w); }},
      {"session quit", [](HWND) { sdl::inject_quit(); }},
      {"SIGTERM", [](HWND) { std::raise(SIGTERM); }},
      {"SIGINT", [](HWND) { std::raise(SIGINT); }},
  };
  create_shown_window();
  // The hook answers WM_CLOSE itself and posts a quit, so DefWindowProc never destroys the window.
  // That quit also ends the loop below.
  hook = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CLOSE) {
      PostQuitMessage(0);
      return 0;
    }
    return std::nullopt;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received.clear();
    c.request(window_);
    std::optional<MSG> m;
    // The loop dispatches until it meets WM_QUIT or finds the queue empty. An empty m means no
    // quit was ever posted, which the assertion below reports.
    while ((m = next_message()) && m->message != WM_QUIT) {
      DispatchMessageA(&*m);
    }
    ASSERT_TRUE(m.has_value()) << "the close request must end the loop";
    EXPECT_EQ(received_of({WM_CLOSE}), (std::vector<UINT>{WM_CLOSE}));
    // The window must survive every case, so the next request still targets a live window.
    EXPECT_TRUE(IsWindow(window_)) << "closing is the program's decision";
  }
}

// The desktop's changes of focus and state, as the messages Windows sends for them.
TEST_F(WindowTest, FocusAndMinimisingArriveAsWmActivateAndWmSize) {
  struct Case {
    sdl::WindowChange change;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {sdl::WindowChange::FocusLost, WM_ACTIVATE, WA_INACTIVE},
      {sdl::WindowChange::FocusGained, WM_ACTIVATE, WA_ACTIVE},
      {sdl::WindowChange::Minimized, WM_SIZE, SIZE_MINIMIZED},
      {sdl::WindowChange::Restored, WM_SIZE, SIZE_RESTORED},
  };
  create_shown_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SCOPED_TRACE(c.wParam);
    // Draining and clearing first means only the messages caused by this change are looked at.
    dispatch_all();
    received.clear();
    sdl::inject_window_change(window_, c.change);
    std::vector<MSG> got;
    std::optional<MSG> m;
    // Every message is dispatched, but only those of the expected kind are collected, and exactly
    // one of them is required.
    while ((m = next_message())) {
      if (m->message == c.message) {
        got.push_back(*m);
      }
      DispatchMessageA(&*m);
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, window_);
    EXPECT_EQ(got[0].wParam, c.wParam);
  }
}

TEST_F(WindowTest, WmCloseLeftToDefWindowProcDestroysTheWindowAndItsContexts) {
  create_shown_window();
  HDC dc = GetDC(window_);
  ASSERT_NE(dc, nullptr);
  // SetUp left no hook, so WM_CLOSE reaches DefWindowProc, which destroys the window and sends
  // WM_DESTROY.
  sdl::inject_close(window_);
  dispatch_all();
  EXPECT_EQ(received_of({WM_CLOSE, WM_DESTROY}), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(window_));
  // The context died with the window: drawing through it is refused, not a write into freed memory.
  RECT all{0, 0, 10, 10};
  // Both calls on the dead context return 0.
  EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(ReleaseDC(window_, dc), 0);
  // Posting to the destroyed handle fails and sets ERROR_INVALID_WINDOW_HANDLE as the last error.
  EXPECT_FALSE(PostMessageA(window_, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, WaitMessageWakesForAMessagePostedFromAnotherThread) {
  create_shown_window();
  // The 50 ms delay makes it likely that the main thread is already blocked in WaitMessage when
  // the post arrives.
  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessageA(window_, WM_USER + 5, 0, 0);
  });
  // Would hang (and time out) if the post did not wake it.
  for (;;) {
    EXPECT_TRUE(WaitMessage());
    std::optional<MSG> m = next_message();
    if (m.has_value()) {
      EXPECT_EQ(m->message, static_cast<UINT>(WM_USER + 5));
      break;
    }
  }
  // The join comes before TearDown, so the poster never posts to a destroyed window.
  poster.join();
}

TEST_F(WindowTest, DrawingThroughAWindowContextIsWhatTheWindowShows) {
  create_shown_window();
  // GetDC draws outside BeginPaint, and window_pixels shows the result without any paint message.
  HDC dc = GetDC(window_);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT corner{0, 0, 10, 10};
  FillRect(dc, &corner, red);
  DeleteObject(red);
  const user::WindowPixels shown = user::window_pixels(window_);
  EXPECT_EQ(shown.at(0, 20), kRed) << "client (0, 0) lies below the 20 px menu bar";
  // (9, 29) is client (9, 9), the last red pixel. (10, 30) is client (10, 10), just past the
  // rectangle's right and bottom edges.
  EXPECT_EQ(shown.at(9, 29), kRed);
  EXPECT_EQ(shown.at(10, 30), kWhite);
  // The first release returns 1 and a second release of the same context returns 0.
  EXPECT_EQ(ReleaseDC(window_, dc), 1);
  EXPECT_EQ(ReleaseDC(window_, dc), 0) << "a context is handed back once";
}

TEST_F(WindowTest, CreationFailuresSayWhy) {
  EXPECT_EQ(
      CreateWindowExA(0, "NoSuchClass", "x", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  // FormatMessageA turns this error into a text that names the missing class.
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  char text[128];
  ASSERT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           GetLastError(), 0, text, sizeof text, nullptr),
            0u);
  EXPECT_STREQ(text, "no window class named \"NoSuchClass\"");

  // A procedure that refuses WM_CREATE leaves no window behind.
  hook = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    return m == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
  };
  const std::vector<HWND> before = user::window_handles();
  EXPECT_EQ(CreateWindowExA(0, "BrixelTestWindow", "x", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  EXPECT_EQ(user::window_handles(), before);

  WNDCLASSA again{};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = "brixeltestwindow";  // names compare without case
  // SetUp already registered "BrixelTestWindow", so the lower-case name is refused.
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST(FormatMessage, GivesSystemTextsIntoTheCallersBuffer) {
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  char text[64] = "untouched";
  // 22 is the length of "Invalid window handle." without its terminator.
  EXPECT_EQ(FormatMessageA(flags, nullptr, ERROR_INVALID_WINDOW_HANDLE, 0, text, sizeof text, nullptr), 22u);
  EXPECT_STREQ(text, "Invalid window handle.");

  // Five bytes are too few: the call returns 0, sets ERROR_INSUFFICIENT_BUFFER and leaves an empty
  // string in the buffer.
  EXPECT_EQ(FormatMessageA(flags, nullptr, ERROR_INVALID_WINDOW_HANDLE, 0, text, 5, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(text, "");

  // A code with no text fails with ERROR_MR_MID_NOT_FOUND.
  EXPECT_EQ(FormatMessageA(flags, nullptr, 0xDEAD, 0, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);

  // FORMAT_MESSAGE_ALLOCATE_BUFFER is refused as an invalid parameter, and so is a null buffer on
  // the next call.
  EXPECT_EQ(FormatMessageA(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 0, 0, text, sizeof text, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(FormatMessageA(flags, nullptr, 0, 0, nullptr, 10, nullptr), 0u);
}

// No display must be a failure the program can explain, never a window on a driver that shows nothing.
TEST(NoDisplayDeathTest, CreateWindowFailsWithTheReason) {
  // The threadsafe style runs the child as a fresh run of the test binary, so the environment is
  // unset only in the child. Exit code 3 means no window was made, and stderr must carry the
  // reason.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "NoDisplay";
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(0, "NoDisplay", "x", WS_SYSMENU, 0, 0, 873, 696, nullptr, nullptr,
                                      nullptr, nullptr);
        char text[256] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                       text, sizeof text, nullptr);
        std::fprintf(stderr, "window=%s reason=%s\n", window == nullptr ? "null" : "made", text);
        std::exit(window == nullptr ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "window=null reason=no display: DISPLAY and WAYLAND_DISPLAY are not set");
}

}  // namespace
}  // namespace brixel::testing
