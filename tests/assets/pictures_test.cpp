// The 24 pictures: readable by an outside BMP reader, the right sizes, tiles told apart, controls covering
// the boxes the game hit-tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"

namespace brixel::assets::test {
namespace {

struct Expected {
  const char* name;  // without ".bmp"
  int width;
  int height;
};

constexpr std::array<Expected, 24> kPictures = {{
    {"sphere-red", 48, 48},
    {"sphere-blue", 48, 48},
    {"sphere-green", 48, 48},
    {"sphere-yellow", 48, 48},
    {"sphere-silver", 48, 48},
    {"sphere-purple", 48, 48},
    {"apple-red", 48, 48},
    {"apple-blue", 48, 48},
    {"apple-green", 48, 48},
    {"apple-yellow", 48, 48},
    {"apple-grey", 48, 48},
    {"apple-pink", 48, 48},
    {"orig-red", 33, 33},
    {"orig-blue", 33, 33},
    {"orig-green", 33, 33},
    {"orig-yellow", 33, 33},
    {"orig-grey", 33, 33},
    {"orig-black", 33, 33},
    {"newgame_buttonon", 78, 38},
    {"newgame_buttonoff", 78, 38},
    {"newspdgame_buttonon", 90, 38},
    {"newspdgame_buttonoff", 90, 38},
    {"soundon", 48, 48},
    {"soundoff", 48, 48},
}};

Bitmap load(const std::string& name) {
  const auto bytes = read_bytes(run_file(name + ".bmp"));
  if (!bytes) {
    ADD_FAILURE() << name << ".bmp is missing from " << run_dir();
    return {};
  }
  std::string why;
  auto bitmap = read_bmp24(*bytes, why);
  if (!bitmap) {
    ADD_FAILURE() << name << ".bmp: " << why;
    return {};
  }
  return *bitmap;
}

bool is_white(const Rgb& c) {
  return c.r == 255 && c.g == 255 && c.b == 255;
}

Rgb mean_colour(const Bitmap& b) {
  Rgb sum;
  for (const Rgb& c : b.pixels) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
  }
  const double n = std::max<double>(1, static_cast<double>(b.pixels.size()));
  return {sum.r / n, sum.g / n, sum.b / n};
}

// Mean lightness of the drawn pixels only, so a small tile on much white still shows its own lightness.
double ink_luma(const Bitmap& b) {
  double sum = 0;
  int count = 0;
  for (const Rgb& c : b.pixels) {
    if (std::min({c.r, c.g, c.b}) > 235)
      continue;
    sum += luma(c);
    ++count;
  }
  return count > 0 ? sum / count : 255;
}

double distance(const Rgb& a, const Rgb& b) {
  return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

TEST(Pictures, EveryFileIsAnUncompressedBottomUp24BitBmpOfItsSize) {
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.name);
    const Bitmap b = load(e.name);
    EXPECT_EQ(b.width, e.width);
    EXPECT_EQ(b.height, e.height);
  }
}

TEST(Pictures, AnOutsideReaderAgreesOnSizeAndDepth) {
  if (!have_program("identify"))
    GTEST_SKIP() << "ImageMagick's identify is not installed";
  std::string command = "identify -format '%f %w %h %z %m %[channels]\\n'";
  for (const Expected& e : kPictures)
    command += " '" + run_file(std::string(e.name) + ".bmp") + "'";
  const CommandResult result = run_command(command);
  ASSERT_EQ(result.exit_code, 0) << result.output;

  std::istringstream lines(result.output);
  for (const Expected& e : kPictures) {
    std::string file, format, channels;
    int width = 0, height = 0, depth = 0;
    ASSERT_TRUE(lines >> file >> width >> height >> depth >> format >> channels) << result.output;
    EXPECT_EQ(file, std::string(e.name) + ".bmp");
    EXPECT_EQ(width, e.width) << file;
    EXPECT_EQ(height, e.height) << file;
    EXPECT_EQ(depth, 8) << file;          // eight bits in each of three channels
    EXPECT_EQ(format, "BMP3") << file;    // the Windows 3 info header
    EXPECT_EQ(channels, "srgb") << file;  // no alpha channel
  }
}

// The six tiles of a set must differ clearly in colour, and in lightness too for players who cannot rely on
// hue.
TEST(Pictures, TilesOfASetAreToldApartByColourAndByLightness) {
  const std::array<std::array<const char*, 6>, 3> sets = {{
      {"sphere-red", "sphere-blue", "sphere-green", "sphere-yellow", "sphere-silver", "sphere-purple"},
      {"apple-red", "apple-blue", "apple-green", "apple-yellow", "apple-grey", "apple-pink"},
      {"orig-red", "orig-blue", "orig-green", "orig-yellow", "orig-grey", "orig-black"},
  }};
  for (const auto& set : sets) {
    std::vector<Bitmap> tiles;
    for (const char* name : set)
      tiles.push_back(load(name));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      for (std::size_t j = i + 1; j < tiles.size(); ++j) {
        SCOPED_TRACE(std::string(set[i]) + " against " + set[j]);
        EXPECT_GT(distance(mean_colour(tiles[i]), mean_colour(tiles[j])), 30.0);
        EXPECT_GT(std::abs(ink_luma(tiles[i]) - ink_luma(tiles[j])), 12.0);
      }
    }
  }
}

// Round tiles and the sound icon leave the corners of their cell to the board's white background, so no
// frame or dark square shows between neighbouring tiles.
TEST(Pictures, RoundPicturesLeaveTheirCornersWhite) {
  for (const char* name :
       {"sphere-red", "sphere-blue", "sphere-green", "sphere-yellow", "sphere-silver", "sphere-purple",
        "apple-red", "apple-blue", "apple-green", "apple-yellow", "apple-grey", "apple-pink", "soundon",
        "soundoff", "newgame_buttonon", "newspdgame_buttonon"}) {
    SCOPED_TRACE(name);
    const Bitmap b = load(name);
    if (b.pixels.empty())
      continue;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{b.width - 1, 0}, std::pair{0, b.height - 1},
                               std::pair{b.width - 1, b.height - 1}}) {
      EXPECT_TRUE(is_white(b.at(x, y))) << "corner " << x << "," << y;
    }
  }
}

// The game hit-tests the new-game button over 78 x 38 pixels and the sound icon over one cell; the button's
// face must reach the edges of that box, so every pixel that responds to a click looks like the button.
TEST(Pictures, ButtonsAndSoundIconCoverTheirPressBoxes) {
  for (const char* name : {"newgame_buttonon", "newgame_buttonoff"}) {
    SCOPED_TRACE(name);
    const Bitmap b = load(name);
    ASSERT_GE(b.width, 78);
    ASSERT_GE(b.height, 38);
    EXPECT_FALSE(is_white(b.at(39, 0)));
    EXPECT_FALSE(is_white(b.at(39, 37)));
    EXPECT_FALSE(is_white(b.at(0, 19)));
    EXPECT_FALSE(is_white(b.at(77, 19)));
  }
  for (const char* name : {"soundon", "soundoff"}) {
    const Bitmap b = load(name);
    EXPECT_GE(b.width, 48) << name;
    EXPECT_GE(b.height, 48) << name;
  }
}

TEST(Pictures, OffPicturesLookDifferentFromOnPictures) {
  for (const auto& [on, off] :
       {std::pair{"newgame_buttonon", "newgame_buttonoff"},
        std::pair{"newspdgame_buttonon", "newspdgame_buttonoff"}, std::pair{"soundon", "soundoff"}}) {
    SCOPED_TRACE(off);
    EXPECT_GT(distance(mean_colour(load(on)), mean_colour(load(off))), 12.0);
  }
}

}  // namespace
}  // namespace brixel::assets::test
