// Drawing half of the Windows-style interface: device contexts, bitmaps, brushes, text.
#pragma once

#include "platform/winapi_types.h"

// Every device-dependent bitmap is 32-bit XRGB in memory, whatever context it is made compatible with.
// Handles are looked up in a table, so a null, deleted or wrong-kind handle makes a call fail without effect.

// Raster operation for BitBlt: the source pixels replace the destination pixels.
constexpr DWORD SRCCOPY = 0x00CC0020;

// Stock object indices for GetStockObject.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;

// LoadImageA: image types and load flags.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x00000000;
constexpr UINT LR_LOADFROMFILE = 0x00000010;
constexpr UINT LR_CREATEDIBSECTION = 0x00002000;

// What SetTextColor returns when it fails.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// CreateCompatibleDC: a memory context holding the shared default bitmap until another is selected.
// A null context means "compatible with the screen", as on Windows; every context is 32-bit XRGB.
// Deliberate difference: the default bitmap (Windows' 1 x 1 monochrome one) holds no pixels here, so copying
// from or into a context that holds it changes nothing.
HDC CreateCompatibleDC(HDC dc);

// DeleteDC: deletes a memory context; the bitmap it held becomes free to delete. Contexts of windows are
// handed back with ReleaseDC instead, so DeleteDC refuses them (FALSE).
BOOL DeleteDC(HDC dc);

// CreateCompatibleBitmap: a zeroed (black) XRGB bitmap of the given size. Deliberate differences: the format
// never depends on the context (no monochrome bitmap from a fresh memory context); a width or height of 0
// gives an empty bitmap that draws nothing; negative sizes, sides over 16384 or more than 256 MiB give NULL.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// CreateSolidBrush: a brush of one colour, for FillRect.
HBRUSH CreateSolidBrush(COLORREF color);

// GetStockObject: the stock brushes WHITE_BRUSH to NULL_BRUSH; NULL for any other index. Stock objects live
// for the whole process.
HGDIOBJ GetStockObject(int index);

// SelectObject: selects a bitmap into a memory context, or a brush into any context, and returns the object
// of that kind held before (a fresh memory context holds the default bitmap). A bitmap can be selected
// into one context at a time; window contexts take no bitmap. NULL on failure, and nothing changes.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// DeleteObject: frees a bitmap or brush. Stock objects are never freed (TRUE, as deleting them is harmless);
// an object still selected into a context is not freed (FALSE).
BOOL DeleteObject(HGDIOBJ object);

// FillRect: fills the rectangle with the brush, covering its left and top edges and not its right and bottom
// ones, clipped to the context's surface. A null brush paints nothing. Returns 0 on failure.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// BitBlt: SRCCOPY only; any other raster operation fails. The extent is clipped to the source bitmap and to
// the destination; nothing wraps. Source and destination may be the same context, overlapping.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD raster_operation);

// SetTextColor: the colour of later TextOutA calls (black in a new context); returns the previous colour,
// or CLR_INVALID for a bad context.
COLORREF SetTextColor(HDC dc, COLORREF color);

// GetPixel: the colour of the pixel at (x, y) of what the context draws on: the selected bitmap of a memory
// context, the client area of a window's. CLR_INVALID for a bad context or a point outside that surface (a
// memory context holding only the default bitmap has no pixels here, so every point is outside).
COLORREF GetPixel(HDC dc, int x, int y);

// TextOutA: draws the first `length` bytes of the text (Windows-1252) in the system font, a bold sans-serif
// face with a 16 px cell, in the context's text colour on an opaque white box as wide as the text and as
// high as the cell, with (x, y) as the box's top-left corner. Always opaque white and top-left aligned: we
// have no SetBkMode, SetBkColor or SetTextAlign. Without any font on the system it draws nothing (TRUE).
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

// LoadImageA: only bitmaps from files, LoadImageA(NULL, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE). Reads a
// BMP file with our own decoder and gives a bitmap of the file's size, or NULL (with one line on standard
// error saying why). A file that cannot be opened sets GetLastError as Windows does (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND for a missing folder or an empty name, ERROR_ACCESS_DENIED for a folder); a file that
// opens but is no bitmap we read leaves the code as it was. Any instance, another type, a requested size or a
// missing LR_LOADFROMFILE gives NULL; colour-mapping flags are ignored.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
