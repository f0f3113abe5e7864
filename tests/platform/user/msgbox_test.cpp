// Message boxes: modal over the owner, closed by keys or by OK, the owner painted underneath; text layout.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/msgbox.h"
#include "platform/user/widget_paint.h"
#include "platform/user/window.h"
#include "platform/winapi.h"
#include "testing/input/test_input.h"
#include "tests/platform/user/window_testing.h"

namespace brixel::testing {
namespace {

constexpr std::uint32_t kGreen = 0x00FF00;

// Every client pixel green, so anything else seen is the box.
void paint_green(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  const RECT all{0, 0, 865, 645};
  FillRect(dc, &all, green);
  DeleteObject(green);
  EndPaint(window, &paint);
}

// Pixels of the box's title bar: navy shading to mid blue.
int caption_pixels(const user::WindowPixels& p) {
  int n = 0;
  for (std::uint32_t px : p.pixels) {
    const std::uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    n += r < 0x20 && g < 0xA0 && b >= 0x80 ? 1 : 0;
  }
  return n;
}

class MessageBoxTest : public WindowTest {
 protected:
  // Shows a box on a green window and hands `while_open` what the window shows once the owner has been
  // painted under it; `while_open` then closes the box somehow. Messages from WM_USER on go to `posted`.
  int run_box(HWND owner, const std::function<void(const user::WindowPixels&)>& while_open,
              const std::function<void(UINT)>& posted = {}) {
    paints_ = 0;
    // `posted` copied: messages may still come after the box, in the test's own loop.
    hook = [&, posted](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m >= WM_USER && posted) {
        posted(m);
      }
      if (m == WM_PAINT) {
        paint_green(w);
        if (++paints_ == 1) {
          while_open(user::window_pixels(window_));
        }
        return 0;
      }
      if (m == WM_LBUTTONDOWN || m == WM_KEYDOWN) {
        ADD_FAILURE() << "the owner got input while the box was open";
      }
      return std::nullopt;
    };
    InvalidateRect(window_, nullptr, FALSE);
    return MessageBoxA(owner, "The song couldn't be loaded", "Error!", MB_OK);
  }

  int paints_ = 0;
};

TEST_F(MessageBoxTest, KeysCloseTheBoxWhileTheOwnerIsRepaintedUnderIt) {
  create_shown_window();
  for (unsigned key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
    SCOPED_TRACE(key);
    // A press on the owner before the box opens is swallowed by the box, not delivered.
    sdl::inject_click(window_, 5, 5);
    user::WindowPixels seen;
    EXPECT_EQ(run_box(window_,
                      [&](const user::WindowPixels& p) {
                        seen = p;
                        sdl::inject_key(window_, key);
                      }),
              IDOK);
    EXPECT_EQ(paints_, 1);
    EXPECT_EQ(seen.at(5, 25), kGreen) << "the owner's own drawing shows around the box";
    EXPECT_GT(caption_pixels(seen), 100) << "the box's title bar is drawn over it";
    EXPECT_NE(seen.at(432, 20 + 322), kGreen);

    // Gone with its close, leaving the owner's surface as the owner drew it.
    dispatch_all();
    const user::WindowPixels after = user::window_pixels(window_);
    EXPECT_EQ(caption_pixels(after), 0);
    EXPECT_EQ(after.at(432, 20 + 322), kGreen);
  }
}

// The middle of OK, in window coordinates: it sits centred under the text, so its black outline is found
// walking up from the box's bottom edge along the middle column. {0, 0} when not found.
POINT ok_button(const user::WindowPixels& p) {
  const int x = p.width / 2;
  int y = p.height - 1;
  while (y > 0 && p.at(x, y) == kGreen) {
    --y;
  }
  while (y > 0 && p.at(x, y) != user::kFace) {  // the box's own face
    --y;
  }
  while (y > 0 && p.at(x, y) != user::kDarkShadow) {  // the button's outline
    --y;
  }
  return y > 11 ? POINT{x, y - 11} : POINT{0, 0};
}

TEST_F(MessageBoxTest, OnlyAClickOnOkClosesIt) {
  create_shown_window();
  int clicks_sent = 0;
  EXPECT_EQ(run_box(window_,
                    [&](const user::WindowPixels& p) {
                      const POINT ok = ok_button(p);
                      ASSERT_GT(ok.y, 0);
                      // First beside the box (ignored), then on the button's middle.
                      sdl::inject_window_click(window_, 5, 300);
                      sdl::inject_window_click(window_, ok.x, ok.y);
                      clicks_sent = 2;
                    }),
            IDOK);
  EXPECT_EQ(clicks_sent, 2);
}

// As with any push button, a press on OK taken back (moved off, let go elsewhere) does not close the box. A
// message posted after the press tells when the box has seen it; Escape then closes the box, and must not
// reach the owner.
TEST_F(MessageBoxTest, PressingOkMovingOffAndLettingGoKeepsItOpen) {
  create_shown_window();
  received.clear();
  bool taken_back = false;
  EXPECT_EQ(run_box(
                window_,
                [&](const user::WindowPixels& p) {
                  const POINT ok = ok_button(p);
                  ASSERT_GT(ok.y, 0);
                  sdl::inject_window_drag(window_, ok.x, ok.y, 5, 300);
                  PostMessageA(window_, WM_USER + 2, 0, 0);
                },
                [&](UINT m) {
                  if (m == WM_USER + 2) {
                    taken_back = true;
                    sdl::inject_key(window_, VK_ESCAPE);
                  }
                }),
            IDOK);
  EXPECT_TRUE(taken_back);
  dispatch_all();
  EXPECT_TRUE(received_of({WM_KEYDOWN, WM_KEYUP, WM_LBUTTONUP}).empty())
      << "the press taken back closed the box";
}

// What is posted to the owner while the box is up (a timer's work, a command) still arrives, once, whether
// the box's loop dispatches it or the owner's own loop after the box has closed.
TEST_F(MessageBoxTest, MessagesPostedWhileItIsOpenAreNotLost) {
  create_shown_window();
  received.clear();
  EXPECT_EQ(run_box(window_,
                    [&](const user::WindowPixels&) {
                      PostMessageA(window_, WM_USER + 1, 0, 0);
                      PostMessageA(window_, WM_COMMAND, 40001, 0);
                      PostMessageA(window_, WM_USER + 3, 0, 0);
                      sdl::inject_key(window_, VK_RETURN);
                    }),
            IDOK);
  dispatch_all();
  EXPECT_EQ(received_of({WM_USER + 1}).size(), 1u);
  EXPECT_EQ(received_of({WM_COMMAND}).size(), 1u);
  EXPECT_EQ(received_of({WM_USER + 3}).size(), 1u);
}

// Presses and keys already queued for the owner when the box opens were meant for the owner, which takes no
// input while the box is up: they are dropped. Posted messages of other kinds still reach it.
TEST_F(MessageBoxTest, InputQueuedForTheOwnerBeforeItOpensIsDropped) {
  create_shown_window();
  PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  PostMessageA(window_, WM_KEYDOWN, 'N', 0);
  PostMessageA(window_, WM_CHAR, 'n', 0);
  PostMessageA(window_, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(10, 5));
  PostMessageA(window_, WM_USER + 1, 0, 0);
  received.clear();
  EXPECT_EQ(run_box(window_, [&](const user::WindowPixels&) { sdl::inject_key(window_, VK_RETURN); }), IDOK);
  dispatch_all();
  EXPECT_TRUE(received_of({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR, WM_NCLBUTTONDOWN}).empty());
  EXPECT_EQ(received_of({WM_USER + 1}).size(), 1u);
}

TEST_F(MessageBoxTest, WithoutOwnerItSitsOnTheMainWindow) {
  create_shown_window();
  user::WindowPixels seen;
  EXPECT_EQ(run_box(nullptr,
                    [&](const user::WindowPixels& p) {
                      seen = p;
                      sdl::inject_key(window_, VK_RETURN);
                    }),
            IDOK);
  // Centred: as much green left of the box as right of it, on the row through the middle.
  const int y = 20 + 322;
  int left = 0;
  while (seen.at(left, y) == kGreen) {
    ++left;
  }
  int right = 0;
  while (seen.at(seen.width - 1 - right, y) == kGreen) {
    ++right;
  }
  EXPECT_LE(std::abs(left - right), 1);
  EXPECT_GT(left, 100);
}

TEST_F(MessageBoxTest, AQuitOrTheOwnersEndClosesItAndTheQuitIsKept) {
  create_shown_window();
  EXPECT_EQ(run_box(window_, [](const user::WindowPixels&) { PostQuitMessage(3); }), IDOK);
  std::optional<MSG> quit = next_message();
  ASSERT_TRUE(quit.has_value());
  EXPECT_EQ(quit->message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(quit->wParam, 3u);

  EXPECT_EQ(run_box(window_, [this](const user::WindowPixels&) { DestroyWindow(window_); }), IDOK);
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(MessageBoxTest, AnOwnerThatIsNoWindowFailsTheCallWithoutABox) {
  create_shown_window();
  const HWND stale = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7A5C));
  SetLastError(0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_box(stale,
                    [&](const user::WindowPixels&) {
                      ADD_FAILURE() << "a box opened for an owner that is no window";
                      sdl::inject_key(window_, VK_RETURN);
                    }),
            0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error!: The song couldn't be loaded\n");
}

TEST_F(MessageBoxTest, WithNoWindowTheTextGoesToStandardError) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "Required Graphics file(s) could not be found", "Error", MB_OK), IDOK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: Required Graphics file(s) could not be found\n");
}

TEST(WrapText, BreaksBetweenWordsThenInsideWordsTooLong) {
  // Every character 10 px wide, lines of at most 100 px (10 characters).
  const user::MeasureText measure = [](std::string_view s) { return static_cast<int>(s.size()) * 10; };
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"short", {"short"}},
      {"The song couldn't be loaded", {"The song", "couldn't", "be loaded"}},
      {"two  spaces\tand tab", {"two spaces", "and tab"}},
      {"line\r\nbreak\n\nkept", {"line", "break", "", "kept"}},
      {"abcdefghijklmnopqrstuvwxyz end", {"abcdefghij", "klmnopqrst", "uvwxyz end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(user::wrap_text(c.text, 100, 50, measure), c.lines);
  }
  // A text longer than the window can show stops at the lines that fit.
  EXPECT_EQ(user::wrap_text(std::string(1000, 'x'), 100, 3, measure).size(), 3u);
}

}  // namespace
}  // namespace brixel::testing
