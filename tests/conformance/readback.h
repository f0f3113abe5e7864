// What the drawing and picture observers share: a plain window to draw on, and reading pixels back with
// GetPixel, the one reading call both builds have, printed in a fixed form: colours as rrggbb, digests as
// FNV-1a of the R, G, B bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/winapi.h"
#endif

namespace conformance {

struct Extent {
  int width = 0;
  int height = 0;
};

// Leaves every message to the default handling.
inline LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Hands every waiting message to its window.
inline void pump_messages() {
  MSG message;
  while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
    DispatchMessageA(&message);
  }
}

// A plain, shown 320 x 240 window of a class of its own (so it meets nothing of the window observer's), for
// the calls the game makes on a window's context. Registering the class again later fails harmlessly.
inline HWND open_plain_window() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.hInstance = NULL;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = "ConformanceGdiWindow";
  RegisterClassA(&windowClass);
  const HWND window =
      CreateWindowExA(0, "ConformanceGdiWindow", "GDI", WS_SYSMENU, 0, 0, 320, 240, NULL, NULL, NULL, NULL);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  pump_messages();
  return window;
}

// The size of what a memory context holds: where GetPixel stops answering along the top row and the left
// column. Bitmaps larger than `limit` on a side are reported at the limit.
inline Extent probe_extent(HDC dc, int limit = 20000) {
  Extent extent;
  while (extent.width < limit && GetPixel(dc, extent.width, 0) != CLR_INVALID) {
    ++extent.width;
  }
  while (extent.height < limit && GetPixel(dc, 0, extent.height) != CLR_INVALID) {
    ++extent.height;
  }
  return extent;
}

// The pixels of a width x height block at the context's origin, row by row, top row first.
inline std::vector<COLORREF> read_pixels(HDC dc, int width, int height) {
  std::vector<COLORREF> pixels;
  pixels.reserve(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.push_back(GetPixel(dc, x, y));
    }
  }
  return pixels;
}

// FNV-1a (32 bits) over the red, green and blue bytes of each pixel in order.
inline std::uint32_t fnv1a(const std::vector<COLORREF>& pixels) {
  std::uint32_t hash = 2166136261u;
  for (COLORREF pixel : pixels) {
    for (BYTE byte : {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) {
      hash = (hash ^ byte) * 16777619u;
    }
  }
  return hash;
}

// "rrggbb", or "invalid" for CLR_INVALID.
inline std::string colour_text(COLORREF colour) {
  if (colour == CLR_INVALID) {
    return "invalid";
  }
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

}  // namespace conformance
