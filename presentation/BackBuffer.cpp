// The back buffer: three device contexts and a client-sized surface, held for the whole run.
#include "presentation/BackBuffer.h"

BackBuffer GameBackBuffer;

namespace {

// A fresh surface is black; painting it white once keeps the first frame after a start or a resize free of
// black where no picture lies.
void WhitenNewSurface(BackBuffer& buffer) {
  FillWithStockBrush(buffer.backDC, buffer.clientRect, WHITE_BRUSH);
}

}  // namespace

void InitBackBuffer(BackBuffer& buffer, HWND window) {
  buffer.window = window;
  GetClientRect(window, &buffer.clientRect);
  buffer.screenDC = GetDC(window);
  buffer.backDC = CreateCompatibleDC(buffer.screenDC);
  buffer.pictureDC = CreateCompatibleDC(buffer.screenDC);
  // Compatible with the window, not with the memory context: the surface takes the display's format.
  buffer.backBitmap =
      CreateCompatibleBitmap(buffer.screenDC, buffer.clientRect.right, buffer.clientRect.bottom);
  buffer.savedBackObject = SelectObject(buffer.backDC, buffer.backBitmap);
  WhitenNewSurface(buffer);
}

HBITMAP LoadPicture(const char* fileName) {
  return static_cast<HBITMAP>(LoadImageA(NULL, fileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

void DrawPicture(BackBuffer& buffer, HBITMAP picture, int x, int y) {
  buffer.savedPictureObject = SelectObject(buffer.pictureDC, picture);
  // The extent is the whole client area; the copy stops at the picture's own edges.
  BitBlt(buffer.backDC, x, y, buffer.clientRect.right, buffer.clientRect.bottom, buffer.pictureDC, 0, 0,
         SRCCOPY);
  SelectObject(buffer.pictureDC, buffer.savedPictureObject);
}

void FillWithStockBrush(HDC dc, RECT rect, int stockIndex) {
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(stockIndex)));
}

void PresentBackBuffer(BackBuffer& buffer, int clear) {
  const RECT& client = buffer.clientRect;
  BitBlt(buffer.screenDC, client.left, client.top, client.right, client.bottom, buffer.backDC, 0, 0, SRCCOPY);
  if (clear != 0) {
    FillWithStockBrush(buffer.backDC, client, WHITE_BRUSH);
  }
}

void ResizeBackBuffer(BackBuffer& buffer) {
  // A size notification can arrive while the window is being created, before the buffer exists.
  if (buffer.window == NULL) {
    return;
  }
  GetClientRect(buffer.window, &buffer.clientRect);
  SelectObject(buffer.backDC, buffer.savedBackObject);
  DeleteObject(buffer.backBitmap);
  buffer.backBitmap =
      CreateCompatibleBitmap(buffer.screenDC, buffer.clientRect.right, buffer.clientRect.bottom);
  buffer.savedBackObject = SelectObject(buffer.backDC, buffer.backBitmap);
  WhitenNewSurface(buffer);
}
