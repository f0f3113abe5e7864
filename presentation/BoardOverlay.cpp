// What is drawn over the board's tiles: the keyboard cursor's outline and the panels with words.
#include "presentation/BoardOverlay.h"

#include <algorithm>
#include <memory>

namespace {

// The game's text blue, as the level and score are written.
constexpr COLORREF PanelTextColour = RGB(0, 0, 255);
// The system font's cell height, and room enough across for any panel line.
constexpr int TextHeight = 16;
constexpr int MaxTextWidth = 600;
constexpr int PanelPadding = 16;
constexpr int LineGap = 6;
constexpr int FrameWidth = 2;
constexpr int OutlineDark = 2;  // the dark frame's width, the light one inside it is 1 px
constexpr COLORREF White = RGB(255, 255, 255);

void Fill(HDC dc, int left, int top, int right, int bottom, int stockIndex) {
  const RECT rect{left, top, right, bottom};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(stockIndex)));
}

void Frame(HDC dc, RECT r, int width, int stockIndex) {
  Fill(dc, r.left, r.top, r.right, r.top + width, stockIndex);
  Fill(dc, r.left, r.bottom - width, r.right, r.bottom, stockIndex);
  Fill(dc, r.left, r.top, r.left + width, r.bottom, stockIndex);
  Fill(dc, r.right - width, r.top, r.right, r.bottom, stockIndex);
}

// One line of text drawn once on a white strip of its own, so its width can be read and it can be copied
// onto the panel at one or two times its size.
class TextStrip {
 public:
  explicit TextStrip(const std::string& text) {
    dc_ = CreateCompatibleDC(NULL);
    bitmap_ = CreateCompatibleBitmap(dc_, MaxTextWidth, TextHeight);
    saved_ = SelectObject(dc_, bitmap_);
    Fill(dc_, 0, 0, MaxTextWidth, TextHeight, WHITE_BRUSH);
    SetTextColor(dc_, PanelTextColour);
    TextOutA(dc_, 0, 0, text.c_str(), static_cast<int>(text.size()));
    // The text's box is white like the strip, so the text is where its ink is: from the first inked column
    // to the last. Centring that, not the pen's start, keeps a line whose first letter stands off from it
    // (as many Japanese ones do) in the middle. No letter is wider than the cell height per byte of UTF-8,
    // which bounds the search.
    const int widest = std::min(MaxTextWidth, static_cast<int>(text.size()) * TextHeight);
    int right = widest - 1;
    while (right >= 0 && !ColumnIsInked(right)) {
      --right;
    }
    left_ = 0;
    while (left_ < right && !ColumnIsInked(left_)) {
      ++left_;
    }
    width_ = right + 1 - left_;
  }
  ~TextStrip() {
    SelectObject(dc_, saved_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TextStrip(const TextStrip&) = delete;
  TextStrip& operator=(const TextStrip&) = delete;

  // The inked columns' width.
  int Width(int scale) const { return width_ * scale; }

  // Copies the strip onto dc with its top-left at (x, y), each pixel a scale x scale square.
  void CopyTo(HDC dc, int x, int y, int scale) const {
    if (scale == 1) {
      BitBlt(dc, x, y, width_, TextHeight, dc_, left_, 0, SRCCOPY);
      return;
    }
    // Widened column by column into a strip of its own, then heightened row by row onto dc.
    HDC wideDC = CreateCompatibleDC(NULL);
    HBITMAP wide = CreateCompatibleBitmap(wideDC, width_ * scale, TextHeight);
    HGDIOBJ saved = SelectObject(wideDC, wide);
    for (int sx = 0; sx < width_ * scale; ++sx) {
      BitBlt(wideDC, sx, 0, 1, TextHeight, dc_, left_ + sx / scale, 0, SRCCOPY);
    }
    for (int sy = 0; sy < TextHeight * scale; ++sy) {
      BitBlt(dc, x, y + sy, width_ * scale, 1, wideDC, 0, sy / scale, SRCCOPY);
    }
    SelectObject(wideDC, saved);
    DeleteObject(wide);
    DeleteDC(wideDC);
  }

 private:
  bool ColumnIsInked(int x) const {
    for (int y = 0; y < TextHeight; ++y) {
      if (GetPixel(dc_, x, y) != White) {
        return true;
      }
    }
    return false;
  }

  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ saved_;
  int left_;   // the first inked column
  int width_;  // from it to the last
};

}  // namespace

void DrawCellOutline(HDC dc, RECT cell) {
  Frame(dc, cell, OutlineDark, BLACK_BRUSH);
  const RECT inner{cell.left + OutlineDark, cell.top + OutlineDark, cell.right - OutlineDark,
                   cell.bottom - OutlineDark};
  Frame(dc, inner, 1, WHITE_BRUSH);
}

RECT DrawWordsPanel(HDC dc, RECT area, const std::vector<std::string>& lines) {
  if (lines.empty()) {
    return RECT{};
  }
  std::vector<std::unique_ptr<TextStrip>> strips;
  int width = 0;
  int height = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    strips.push_back(std::make_unique<TextStrip>(lines[i]));
    const int scale = i == 0 ? 2 : 1;
    width = std::max(width, strips[i]->Width(scale));
    height += TextHeight * scale + (i == 0 ? 0 : LineGap);
  }
  const int panelWidth = width + 2 * (PanelPadding + FrameWidth);
  const int panelHeight = height + 2 * (PanelPadding + FrameWidth);
  const int left = (area.left + area.right - panelWidth) / 2;
  const int top = (area.top + area.bottom - panelHeight) / 2;
  const RECT panel{left, top, left + panelWidth, top + panelHeight};
  Fill(dc, panel.left, panel.top, panel.right, panel.bottom, WHITE_BRUSH);
  Frame(dc, panel, FrameWidth, BLACK_BRUSH);
  int y = top + FrameWidth + PanelPadding;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const int scale = i == 0 ? 2 : 1;
    if (i != 0) {
      y += LineGap;
    }
    strips[i]->CopyTo(dc, (area.left + area.right - strips[i]->Width(scale)) / 2, y, scale);
    y += TextHeight * scale;
  }
  return panel;
}
