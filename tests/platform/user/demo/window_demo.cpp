// A small program built only on winapi.h: a window with a bitmap and blue text, clicks reported on standard
// output, a message box on a click at the right, and a quiet wait for input. The Xvfb test drives it.
#include <cstdio>

#include "platform/winapi.h"

namespace {

// Taken once in WinMain and kept for the window's life; DrawFrame paints through it instead of the
// paint DC, so the blue text color set on it once holds for every frame.
HDC windowDC = nullptr;
HDC pictureDC = nullptr;
HBITMAP picture = nullptr;

// A 64 x 48 picture: red on the left half, green on the right.
void MakePicture() {
  // The memory DC and bitmap are made compatible with windowDC, so GetDC must come first; both
  // live until after the message loop.
  pictureDC = CreateCompatibleDC(windowDC);
  picture = CreateCompatibleBitmap(windowDC, 64, 48);
  SelectObject(pictureDC, picture);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  RECT left{0, 0, 32, 48};
  RECT right{32, 0, 64, 48};
  FillRect(pictureDC, &left, red);
  FillRect(pictureDC, &right, green);
  DeleteObject(red);
  DeleteObject(green);
}

void DrawFrame() {
  // Copies the whole 64 x 48 picture to client 20,20; it ends at y 68, so the text at y 100 sits
  // clear below it.
  BitBlt(windowDC, 20, 20, 64, 48, pictureDC, 0, 0, SRCCOPY);
  const char text[] = "Level: 1  Score: 0000000";
  // sizeof counts the closing zero, so minus one passes the 24 visible characters.
  TextOutA(windowDC, 20, 100, text, static_cast<int>(sizeof text - 1));
}

LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      DrawFrame();
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const int x = LOWORD(lParam);
      const int y = HIWORD(lParam);
      // Flushing after each line lets the reading process see it at once rather than when the
      // buffer fills.
      std::printf("click %d %d\n", x, y);
      std::fflush(stdout);
      // Only clicks at client x 400 or more open the box; MessageBoxA returns once the box is
      // closed, so "box closed" follows it.
      if (x >= 400) {
        MessageBoxA(window, "A message from the demo.", "Demo", MB_OK);
        std::printf("box closed\n");
        std::fflush(stdout);
      }
      return 0;
    }
    case WM_CLOSE:
      std::printf("close\n");
      std::fflush(stdout);
      // Posts WM_QUIT with code 0, which ends the loop in WinMain and becomes the exit status.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = DemoWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = "BrixelDemo";
  RegisterClassA(&windowClass);

  HWND window = CreateWindowExA(0, "BrixelDemo", "Brixel demo", WS_SYSMENU, 0, 0, 873, 696, nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr) {
    char reason[256];
    // The system's text for the error goes into the single stderr line, and the program exits with
    // 1.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                   reason, sizeof reason, nullptr);
    std::fprintf(stderr, "window_demo: cannot open the window: %s\n", reason);
    return 1;
  }
  windowDC = GetDC(window);
  SetTextColor(windowDC, RGB(0, 0, 255));
  MakePicture();
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  std::printf("ready\n");
  std::fflush(stdout);

  MSG message;
  for (;;) {
    // When the queue is empty, WaitMessage blocks until something arrives, so the program idles
    // without spinning.
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) {
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The loop has ended on WM_QUIT, whose wParam is the code given to PostQuitMessage.
  ReleaseDC(window, windowDC);
  DeleteDC(pictureDC);
  DeleteObject(picture);
  std::printf("quit %d\n", static_cast<int>(message.wParam));
  std::fflush(stdout);
  return static_cast<int>(message.wParam);
}
