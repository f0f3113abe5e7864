// The window fixture and pixel helpers shared by the presentation tests.
#include "tests/presentation/PresentationFixture.h"

#include <cstdlib>
#include <cstring>

#include "model/Board.h"
#include "model/GameState.h"
#include "model/Score.h"
#include "platform/gdi/objects.h"
#include "platform/user/window.h"
#include "presentation/Scene.h"
#include "presentation/TileSets.h"

namespace presentation_test {

HBITMAP SolidPicture(int width, int height, std::uint32_t xrgb) {
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP picture = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ saved = SelectObject(dc, picture);
  HBRUSH brush = CreateSolidBrush(RGB((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF));
  const RECT all{0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, saved);
  DeleteDC(dc);
  return picture;
}

// Indexes the bitmap's pixels row by row, with the stride counted in pixels, and masks off the top
// byte so the result compares directly with a 0xRRGGBB value such as White.
std::uint32_t BitmapPixel(HBITMAP bitmap, int x, int y) {
  const brixel::gdi::Surface* surface = brixel::gdi::bitmap_surface(bitmap);
  return surface->pixels[static_cast<size_t>(y) * surface->stride + x] & 0xFFFFFF;
}

std::uint32_t ClientPixel(HWND window, int x, int y) {
  // Reads the window's client surface as the game last drew it, rather than through a device
  // context.
  const brixel::gdi::Surface& surface = brixel::user::find_window(window)->client;
  return surface.pixels[static_cast<size_t>(y) * surface.stride + x] & 0xFFFFFF;
}

bool ClientAreaIs(HWND window, RECT area, std::uint32_t xrgb) {
  // Stops at the first pixel that differs; an empty rectangle, where right <= left or bottom <=
  // top, yields true.
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (ClientPixel(window, x, y) != xrgb) {
        return false;
      }
    }
  }
  return true;
}

bool BitmapAreaIs(HBITMAP bitmap, RECT area, std::uint32_t xrgb) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (BitmapPixel(bitmap, x, y) != xrgb) {
        return false;
      }
    }
  }
  return true;
}

namespace {

LRESULT CALLBACK QuietWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void PresentationTest::SetUp() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The window class is registered once per process, and every later test reuses it.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = QuietWindowProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = "Menu";
    windowClass.lpszClassName = "PresentationTestWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    registered = true;
  }
  window_ = CreateWindowExA(0, "PresentationTestWindow", "Brixel", WS_SYSMENU, 0, 0, 873, 696, NULL, NULL,
                            NULL, NULL);
  ASSERT_NE(window_, nullptr);
  // Starts from an empty back buffer so nothing from an earlier test's buffer carries into this
  // one.
  GameBackBuffer = BackBuffer{};
  InitBackBuffer(GameBackBuffer, window_);
  WindowDC = GetDC(window_);
  // Blue text on the window matches what ExpectedText draws in SceneTest, so pixels can be
  // compared one to one.
  SetTextColor(WindowDC, RGB(0, 0, 255));
}

void PresentationTest::TearDown() {
  // Puts back every global a test may change (cell size 48, empty board, level digits, score,
  // sound on), so each test starts from the same state.
  ReleasePictures();
  CellWidth = CellHeight = 48;
  Board.Resize(0, 0);
  std::memset(LevelDigit, 0, sizeof LevelDigit);
  ResetScore();
  SoundFlag = 1;
  ReleaseDC(window_, WindowDC);
  DestroyWindow(window_);
  GameBackBuffer = BackBuffer{};
}

}  // namespace presentation_test
