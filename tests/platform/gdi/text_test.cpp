// TextOutA and the system font: the opaque white cell, the text colour, clipping, and no allocation when
// warm.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gdi/font.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/gdi_testing.h"

namespace {

using brixel::gdi::measure_text;
using brixel::gdi::system_font_height;
using brixel::gdi::testing::AllocationCounter;
using brixel::gdi::testing::MemoryCanvas;

constexpr std::uint32_t green = 0x00FF00;

// A pixel between white and the text colour: each channel lies between the two.
bool between(std::uint32_t pixel, std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned p = (pixel >> shift) & 0xFF, x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    if (p < std::min(x, y) || p > std::max(x, y)) {
      return false;
    }
  }
  return true;
}

TEST(SystemFont, HasASixteenPixelCellAndEvenDigits) {
  EXPECT_EQ(system_font_height(), 16);
  const int digit = measure_text("0");
  EXPECT_GT(digit, 4);
  EXPECT_LT(digit, 16);
  EXPECT_EQ(measure_text("0000000"), 7 * digit);
  for (char c = '0'; c <= '9'; ++c) {
    EXPECT_EQ(measure_text(std::string(1, c)), digit) << "digits line up in columns";
  }
  EXPECT_EQ(measure_text("Score: "), measure_text("Score:") + measure_text(" "));
  EXPECT_EQ(measure_text(""), 0);
  // The labels, trailing space included, end before their values start 50 px to their right.
  EXPECT_LE(measure_text("Score: "), 50);
  EXPECT_LE(measure_text("Level: "), 50);
}

// Widths close to the classic system font's, whose bold letters average about 7 px in a 16 px cell, so text
// laid out for it fits: the mean advance over both alphabets and the digits.
TEST(SystemFont, AveragesAboutSevenPixelsACharacter) {
  const std::string all = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const double average = double(measure_text(all)) / double(all.size());
  std::printf("average advance %.2f px, digit %d px, \"Score: \" %d px, \"Level: \" %d px\n", average,
              measure_text("0"), measure_text("Score: "), measure_text("Level: "));
  EXPECT_GE(average, 6.5);
  EXPECT_LE(average, 8.5);
}

// The game writes its score at (280, y) in blue: a white cell exactly as wide as the text and 16 px high,
// blue and white-to-blue blends inside it, nothing changed outside.
TEST(TextOutA, DrawsTheTextColourOnAWhiteCellAtTheTopLeftCorner) {
  MemoryCanvas canvas(200, 40, green);
  EXPECT_EQ(SetTextColor(canvas.dc(), RGB(0, 0, 255)), RGB(0, 0, 0));
  const char* text = "Score: 0000000";
  ASSERT_TRUE(TextOutA(canvas.dc(), 10, 7, text, 14));
  const int width = measure_text(text);
  int blue = 0;
  int first_ink_row = INT_MAX;
  int last_ink_row = -1;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t pixel = canvas.at(x, y);
      const bool in_cell = x >= 10 && x < 10 + width && y >= 7 && y < 23;
      if (!in_cell) {
        ASSERT_EQ(pixel, green) << "outside the cell at " << x << "," << y;
        continue;
      }
      ASSERT_TRUE(between(pixel, 0xFFFFFF, 0x0000FF))
          << std::hex << pixel << " at " << std::dec << x << "," << y;
      if (pixel != 0xFFFFFF) {
        first_ink_row = std::min(first_ink_row, y);
        last_ink_row = std::max(last_ink_row, y);
      }
      blue += pixel == 0x0000FF;
    }
  }
  EXPECT_GT(blue, 100) << "a bold face has solid strokes";
  // Capitals and digits hang from near the top of the cell and sit on a baseline inside it.
  EXPECT_GE(first_ink_row, 7 + 1);
  EXPECT_LE(first_ink_row, 7 + 4);
  EXPECT_LE(last_ink_row, 7 + 13);
  EXPECT_GE(last_ink_row, 7 + 10);
  EXPECT_TRUE(canvas.surface().dirty);
}

TEST(TextOutA, WritesBlackByDefaultAndOnlyTheGivenLength) {
  MemoryCanvas canvas(60, 20, green);
  ASSERT_TRUE(TextOutA(canvas.dc(), 0, 0, "WX", 1));
  bool black = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool in_cell = x < measure_text("W");
      EXPECT_EQ(canvas.at(x, y) == green, !in_cell) << x << "," << y;
      black |= canvas.at(x, y) == 0x000000;
    }
  }
  EXPECT_TRUE(black);

  // The level before the first deal has no digit: length 0 draws nothing and succeeds.
  canvas.fill(green);
  EXPECT_TRUE(TextOutA(canvas.dc(), 0, 0, "", 0));
  EXPECT_TRUE(TextOutA(canvas.dc(), 0, 0, nullptr, 0));
  EXPECT_EQ(canvas.at(0, 0), green);
  EXPECT_FALSE(canvas.surface().dirty);
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, "A", -1));
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, nullptr, 3));
}

TEST(TextOutA, ClipsAtEveryEdge) {
  for (const auto& [x, y] : {std::pair{-30, 2}, std::pair{50, -9}, std::pair{55, 12}, std::pair{-5, -5},
                             std::pair{INT_MAX, 0}, std::pair{INT_MIN, INT_MIN}, std::pair{0, INT_MAX}}) {
    MemoryCanvas canvas(64, 20, green);
    ASSERT_TRUE(TextOutA(canvas.dc(), x, y, "Level: 12", 9));
    const long long right = (long long)x + measure_text("Level: 12");
    for (int py = 0; py < 20; ++py) {
      for (int px = 0; px < 64; ++px) {
        const bool in_cell = px >= x && px < right && py >= y && (long long)py < (long long)y + 16;
        if (!in_cell) {
          ASSERT_EQ(canvas.at(px, py), green)
              << "text at " << x << "," << y << " reached " << px << "," << py;
        }
      }
    }
  }
}

TEST(TextOutA, AcceptsEveryByte) {
  MemoryCanvas canvas(400, 16);
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  EXPECT_TRUE(TextOutA(canvas.dc(), 0, 0, all.data(), int(all.size())));
  EXPECT_GT(measure_text("\xE9\x80"), 0) << "Latin-1 and Windows-1252 letters have glyphs";
}

// The window's own widgets draw text without a background: only the glyphs' ink changes pixels.
TEST(RenderText, WithoutBackgroundBlendsOverWhatIsThere) {
  MemoryCanvas canvas(40, 16, green);
  brixel::gdi::render_text(canvas.surface(), 0, 0, "Hi", 0xFF0000, nullptr);
  int untouched = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 40; ++x) {
      EXPECT_TRUE(between(canvas.at(x, y), green, 0xFF0000));
      untouched += canvas.at(x, y) == green;
    }
  }
  EXPECT_GT(untouched, 40 * 16 / 2);
  EXPECT_LT(untouched, 40 * 16);
}

// Drawing a frame allocates nothing: the copies, the clear and the text, once the glyphs are cached.
TEST(Drawing, AllocatesNothingOnceWarm) {
  MemoryCanvas back(865, 645);
  MemoryCanvas window(865, 645);
  HDC picture_dc = CreateCompatibleDC(back.dc());
  HBITMAP tile = CreateCompatibleBitmap(back.dc(), 48, 48);
  TextOutA(window.dc(), 280, 606, "Level: Score: 0123456789", 24);

  AllocationCounter counter;
  const HGDIOBJ saved = SelectObject(picture_dc, tile);
  BitBlt(back.dc(), 48, 48, 865, 645, picture_dc, 0, 0, SRCCOPY);
  SelectObject(picture_dc, saved);
  BitBlt(window.dc(), 0, 0, 865, 645, back.dc(), 0, 0, SRCCOPY);
  const RECT client{0, 0, 865, 645};
  FillRect(back.dc(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(window.dc(), RGB(0, 0, 255));
  TextOutA(window.dc(), 230, 586, "Level: ", 7);
  TextOutA(window.dc(), 280, 606, "0004321", 7);
  EXPECT_EQ(counter.count(), 0u);

  DeleteObject(tile);
  DeleteDC(picture_dc);
}

}  // namespace
