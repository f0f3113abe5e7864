// The off-screen surface each frame is composed on before it is copied to the window in one piece.
#pragma once

#include "platform/winapi.h"

// Three device contexts and one client-sized bitmap, set up once by InitBackBuffer and kept for the whole
// run.
struct BackBuffer {
  HWND window;                 // the main window, whose client area the buffer covers; null until set up
  RECT clientRect;             // the client area, {0, 0, width, height}; read again on every resize
  HBITMAP backBitmap;          // the frame's surface, the size of clientRect; remade on a resize
  HGDIOBJ savedBackObject;     // what backDC held before backBitmap, given back when the bitmap is replaced
  HGDIOBJ savedPictureObject;  // what pictureDC held before the picture being drawn, given back after it
  HDC screenDC;                // the window's own context, which a present copies onto
  HDC backDC;                  // memory context holding backBitmap: every picture of a frame lands here
  HDC pictureDC;               // memory context that holds one picture at a time while it is copied
};

// The game's one back buffer; zero until InitBackBuffer. The scene draws into it; the window procedure
// resizes it.
extern BackBuffer GameBackBuffer;

// Takes the window's context, makes the two memory contexts and a white client-sized surface. Called once by
// the start-up, after the window exists and before it is shown (showing it sends WM_SIZE).
void InitBackBuffer(BackBuffer& buffer, HWND window);
// Reads a BMP file by name into a new bitmap; null when it is missing or not a picture. The caller owns it.
HBITMAP LoadPicture(const char* fileName);
// Copies a whole picture into the frame with its top-left corner at (x, y), client pixels.
void DrawPicture(BackBuffer& buffer, HBITMAP picture, int x, int y);
// Fills a rectangle of `dc` with a stock brush (WHITE_BRUSH, say); left and top edges in, right and bottom
// out.
void FillWithStockBrush(HDC dc, RECT rect, int stockIndex);
// Copies the whole frame to the window. With `clear` non-zero the surface is then painted white, so the next
// frame starts from nothing; with 0 it keeps the frame (to present it again, say).
void PresentBackBuffer(BackBuffer& buffer, int clear);
// Remakes the surface at the window's new client size, white. Called on WM_SIZE; does nothing before
// InitBackBuffer, since CreateWindowExA sends WM_SIZE before the buffer exists.
void ResizeBackBuffer(BackBuffer& buffer);
