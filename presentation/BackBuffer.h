// The off-screen surface each frame is composed on before it is copied to the window in one piece.
#pragma once

#include "platform/winapi.h"

struct BackBuffer {
  HWND window;
  RECT clientRect;
  HBITMAP backBitmap;
  HGDIOBJ savedBackObject;
  HGDIOBJ savedPictureObject;
  HDC screenDC;
  HDC backDC;
  HDC pictureDC;
};

// The game's one back buffer; zero until InitBackBuffer.
extern BackBuffer GameBackBuffer;

void InitBackBuffer(BackBuffer& buffer, HWND window);
HBITMAP LoadPicture(const char* fileName);
void DrawPicture(BackBuffer& buffer, HBITMAP picture, int x, int y);
void FillWithStockBrush(HDC dc, RECT rect, int stockIndex);
void PresentBackBuffer(BackBuffer& buffer, int clear);
void ResizeBackBuffer(BackBuffer& buffer);
