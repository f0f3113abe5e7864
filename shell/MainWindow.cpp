// Registering the window class and opening the main window.
#include "shell/MainWindow.h"

#include "presentation/BackBuffer.h"
#include "presentation/Scene.h"

bool InitMainWindow(HINSTANCE instance, const char* className, int showCommand, HWND& window) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(NULL, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = "Menu";
  windowClass.lpszClassName = className;
  // A failed registration shows up as a failed creation below.
  RegisterClassA(&windowClass);

  window = CreateWindowExA(0, className, "Brixel", WS_SYSMENU, 0, 0, WindowWidth, WindowHeight, NULL, NULL,
                           instance, NULL);
  if (window == NULL) {
    return false;
  }
  WindowDC = GetDC(window);
  if (WindowDC == NULL) {
    return false;
  }
  SetTextColor(WindowDC, RGB(0, 0, 255));
  // The buffer must exist before the size notifications that showing the window brings.
  InitBackBuffer(GameBackBuffer, window);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return true;
}
