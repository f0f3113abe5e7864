// A game-sized window on SDL's dummy driver with the back buffer set up on it, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/winapi.h"
#include "presentation/BackBuffer.h"

namespace presentation_test {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Blue = 0x0000FF;

// A bitmap of the given size filled with one colour (0xRRGGBB).
HBITMAP SolidPicture(int width, int height, std::uint32_t xrgb);

// The pixels a bitmap holds, or the window's client area as the game drew it.
std::uint32_t BitmapPixel(HBITMAP bitmap, int x, int y);
std::uint32_t ClientPixel(HWND window, int x, int y);
// Every pixel of the rectangle [left, right) x [top, bottom) holds the colour.
bool ClientAreaIs(HWND window, RECT area, std::uint32_t xrgb);
bool BitmapAreaIs(HBITMAP bitmap, RECT area, std::uint32_t xrgb);

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND window_ = NULL;
};

}  // namespace presentation_test
