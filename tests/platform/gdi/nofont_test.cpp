// With no font on the system, text draws nothing and the layer says so once on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"
#include "platform/winapi.h"

namespace {

TEST(NoFont, TextDrawsNothingAndTheGameGoesOn) {
  // A fontconfig setup that knows no font folders at all; read on the first text call of this process.
  const std::string config = ::testing::TempDir() + "brixel-no-fonts.conf";
  std::FILE* file = std::fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
  std::fclose(file);
  ASSERT_EQ(setenv("FONTCONFIG_FILE", config.c_str(), 1), 0);

  std::vector<std::uint32_t> pixels(100 * 20, 0x00FF00);
  brixel::gdi::Surface window{pixels.data(), 100, 20, 100, false};
  HDC dc = brixel::gdi::create_surface_dc(&window);

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(TextOutA(dc, 0, 0, "Score: 0000000", 14));
  EXPECT_TRUE(TextOutA(dc, 0, 0, "Level: 1", 8));
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(said.find("font"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line, once: " << said;
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x00FF00u), 100 * 20) << "no white box either";
  EXPECT_FALSE(window.dirty);
  EXPECT_EQ(brixel::gdi::measure_text("Score"), 0);
  EXPECT_EQ(brixel::gdi::system_font_height(), 16);
  brixel::gdi::delete_surface_dc(dc);
}

}  // namespace
