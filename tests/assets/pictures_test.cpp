// Every picture the game loads: readable by an outside BMP reader, the right sizes, tiles told apart,
// controls covering the boxes the game hit-tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/PictureFiles.h"
#include "tests/assets/asset_files.h"

namespace brixel::assets::test {
namespace {

struct Expected {
  std::string file;
  int width;
  int height;
};

// The shared pictures are drawn to their press boxes (the speed-game button has none and fits its caption).
struct SharedSize {
  const char* file;
  int width;
  int height;
};
constexpr SharedSize kSharedSizes[] = {
    {NewGameButtonFile, 78, 38},      {NewGameButtonOffFile, 78, 38}, {SpeedGameButtonFile, 90, 38},
    {SpeedGameButtonOffFile, 90, 38}, {SoundOnFile, 48, 48},          {SoundOffFile, 48, 48},
};

// Every picture the game loads with its size: tiles of their set's cell size, the shared ones as above.
std::vector<Expected> expected_pictures() {
  std::vector<Expected> all;
  for (const TileSetFiles& set : TileSetTable) {
    for (const char* file : set.tiles)
      all.push_back({file, set.cellSize, set.cellSize});
  }
  for (const char* file : SharedPictureFiles) {
    const auto size = std::find_if(std::begin(kSharedSizes), std::end(kSharedSizes),
                                   [&](const SharedSize& s) { return std::string(s.file) == file; });
    if (size == std::end(kSharedSizes)) {
      ADD_FAILURE() << file << " has no expected size here";
      continue;
    }
    all.push_back({file, size->width, size->height});
  }
  return all;
}

// The file's name without ".bmp", for naming the views written as PPM files.
std::string stem(const std::string& file) {
  return file.substr(0, file.rfind('.'));
}

Bitmap load(const std::string& file) {
  const auto bytes = read_bytes(run_file(file));
  if (!bytes) {
    ADD_FAILURE() << file << " is missing from " << run_dir();
    return {};
  }
  std::string why;
  auto bitmap = read_bmp24(*bytes, why);
  if (!bitmap) {
    ADD_FAILURE() << file << ": " << why;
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

double distance(const Rgb& a, const Rgb& b) {
  return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

TEST(Pictures, EveryFileIsAnUncompressedBottomUp24BitBmpOfItsSize) {
  for (const Expected& e : expected_pictures()) {
    SCOPED_TRACE(e.file);
    const Bitmap b = load(e.file);
    EXPECT_EQ(b.width, e.width);
    EXPECT_EQ(b.height, e.height);
  }
}

TEST(Pictures, AnOutsideReaderAgreesOnSizeAndDepth) {
  if (!have_program("identify"))
    GTEST_SKIP() << "ImageMagick's identify is not installed";
  const std::vector<Expected> pictures = expected_pictures();
  std::string command = "identify -format '%f %w %h %z %m %[channels]\\n'";
  for (const Expected& e : pictures)
    command += " '" + run_file(e.file) + "'";
  const CommandResult result = run_command(command);
  ASSERT_EQ(result.exit_code, 0) << result.output;

  std::istringstream lines(result.output);
  for (const Expected& e : pictures) {
    std::string file, format, channels;
    int width = 0, height = 0, depth = 0;
    ASSERT_TRUE(lines >> file >> width >> height >> depth >> format >> channels) << result.output;
    EXPECT_EQ(file, e.file);
    EXPECT_EQ(width, e.width) << file;
    EXPECT_EQ(height, e.height) << file;
    EXPECT_EQ(depth, 8) << file;          // eight bits in each of three channels
    EXPECT_EQ(format, "BMP3") << file;    // the Windows 3 info header
    EXPECT_EQ(channels, "srgb") << file;  // no alpha channel
  }
}

// The six tiles of a set must differ clearly in their overall colour. (Their lightness is judged pixel by
// pixel in the grey view below: a dark tile with a pale emblem may average the same grey as a mid tile and
// still look nothing like it.)
TEST(Pictures, TilesOfASetAreToldApartByColour) {
  for (const TileSetFiles& set : TileSetTable) {
    std::vector<Bitmap> tiles;
    for (const char* file : set.tiles)
      tiles.push_back(load(file));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      for (std::size_t j = i + 1; j < tiles.size(); ++j) {
        SCOPED_TRACE(std::string(set.tiles[i]) + " against " + set.tiles[j]);
        EXPECT_GT(distance(mean_colour(tiles[i]), mean_colour(tiles[j])), 30.0);
      }
    }
  }
}

// How far apart two tiles look to a player, as the mean absolute difference of their pixels over the whole
// tile, background included, on a 0 to 255 scale. The colour views simulate a full dichromacy with the
// Machado, Oliveira and Fernandes (2009) matrices at severity 1.0, applied to linear RGB; the result is
// re-encoded to sRGB, clamped, and the difference is averaged over the pixels and their three channels.
// The grey view is the Rec. 709 relative luminance (from linear RGB) re-encoded to sRGB, so a mid grey
// stays mid; its difference is averaged over the pixels.
enum class View { kGrey, kDeuteranopia, kProtanopia, kTritanopia };
constexpr std::array<View, 4> kViews = {View::kGrey, View::kDeuteranopia, View::kProtanopia,
                                        View::kTritanopia};
const char* view_name(View v) {
  switch (v) {
    case View::kGrey:
      return "grey";
    case View::kDeuteranopia:
      return "deuteranopia";
    case View::kProtanopia:
      return "protanopia";
    case View::kTritanopia:
      return "tritanopia";
  }
  return "?";
}

double to_linear(double v255) {
  const double v = v255 / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double to_srgb255(double linear) {
  const double v = std::clamp(linear, 0.0, 1.0);
  return 255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kTritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

Rgb seen_as(const Rgb& c, View view) {
  const std::array<double, 3> lin = {to_linear(c.r), to_linear(c.g), to_linear(c.b)};
  if (view == View::kGrey) {
    const double y = to_srgb255(0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]);
    return {y, y, y};
  }
  const Matrix& m = view == View::kDeuteranopia ? kDeuteranopia
                    : view == View::kProtanopia ? kProtanopia
                                                : kTritanopia;
  std::array<double, 3> out{};
  for (std::size_t i = 0; i < 3; ++i)
    out[i] = to_srgb255(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
  return {out[0], out[1], out[2]};
}

Bitmap seen_as(const Bitmap& b, View view) {
  Bitmap out = b;
  for (Rgb& c : out.pixels)
    c = seen_as(c, view);
  return out;
}

// Both pictures already in the view; grey pictures have three equal channels, so one formula serves.
double mean_difference(const Bitmap& a, const Bitmap& b) {
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty())
    return 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    sum += std::abs(a.pixels[i].r - b.pixels[i].r) + std::abs(a.pixels[i].g - b.pixels[i].g) +
           std::abs(a.pixels[i].b - b.pixels[i].b);
  }
  return sum / (3.0 * double(a.pixels.size()));
}

// Writes a picture as a binary PPM, for looking at the views with any image viewer.
void write_ppm(const std::string& path, const Bitmap& b) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << b.width << " " << b.height << "\n255\n";
  for (const Rgb& c : b.pixels) {
    for (const double v : {c.r, c.g, c.b})
      out.put(static_cast<char>(std::lround(std::clamp(v, 0.0, 255.0))));
  }
}

// The simulation itself: the grey of pure white and black stays put, and a dichromat sees red and green
// alike but yellow and blue apart.
TEST(TileViews, SimulationsBehaveAsDichromatsSee) {
  for (const View v : kViews) {
    SCOPED_TRACE(view_name(v));
    EXPECT_NEAR(seen_as(Rgb{255, 255, 255}, v).g, 255, 1.0);
    EXPECT_NEAR(seen_as(Rgb{0, 0, 0}, v).g, 0, 1e-9);
  }
  EXPECT_NEAR(seen_as(Rgb{128, 128, 128}, View::kGrey).r, 128, 0.5);
  auto gap = [](Rgb a, Rgb b, View v) {
    const Rgb x = seen_as(a, v), y = seen_as(b, v);
    return std::hypot(x.r - y.r, x.g - y.g, x.b - y.b);
  };
  const Rgb red{200, 60, 40}, green{110, 110, 40}, yellow{240, 220, 40}, blue{30, 60, 200};
  EXPECT_LT(gap(red, green, View::kDeuteranopia), 0.3 * std::hypot(90.0, 50.0, 0.0));
  EXPECT_GT(gap(yellow, blue, View::kDeuteranopia), 150);
  EXPECT_GT(gap(yellow, blue, View::kTritanopia), 60);
}

// Every player tells the six tiles of a set apart: the weakest pair of each set, in grey and in each
// dichromat's view, still differs by at least 30 on average over the whole tile. The table is printed so
// a change of colours or marks shows how much room is left; BRIXEL_TILE_VIEWS=folder also writes every
// tile in every view there as PPM files.
TEST(TileViews, TilesOfASetAreToldApartInGreyAndByEveryDichromat) {
  const char* dump = std::getenv("BRIXEL_TILE_VIEWS");
  std::ostringstream table;
  table << "weakest pair of each set (mean absolute pixel difference, 0-255, whole tile):\n";
  for (const TileSetFiles& set : TileSetTable) {
    std::vector<Bitmap> tiles;
    for (const char* file : set.tiles)
      tiles.push_back(load(file));
    for (const View v : kViews) {
      std::vector<Bitmap> seen;
      for (std::size_t i = 0; i < tiles.size(); ++i) {
        seen.push_back(seen_as(tiles[i], v));
        if (dump != nullptr && *dump != '\0')
          write_ppm(std::string(dump) + "/" + stem(set.tiles[i]) + "-" + view_name(v) + ".ppm", seen.back());
      }
      double weakest = 1e9;
      std::string pair;
      for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
          const double d = mean_difference(seen[i], seen[j]);
          if (d < weakest) {
            weakest = d;
            pair = stem(set.tiles[i]) + " / " + stem(set.tiles[j]);
          }
        }
      }
      char line[160];
      std::snprintf(line, sizeof line, "  %-11s %-13s %5.1f  %s\n", set.name, view_name(v), weakest,
                    pair.c_str());
      table << line;
      EXPECT_GE(weakest, 30.0) << pair << " in " << view_name(v);
    }
  }
  std::cout << table.str();
}

// Round tiles and the sound icon leave the corners of their cell to the board's white background, so no
// frame or dark square shows between neighbouring tiles.
TEST(Pictures, RoundPicturesLeaveTheirCornersWhite) {
  std::vector<const char*> round = {SoundOnFile, SoundOffFile, NewGameButtonFile, SpeedGameButtonFile};
  for (const TileSet set : {Spheres, Apples})
    round.insert(round.end(), std::begin(TileSetTable[set].tiles), std::end(TileSetTable[set].tiles));
  for (const char* file : round) {
    SCOPED_TRACE(file);
    const Bitmap b = load(file);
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
  for (const char* file : {NewGameButtonFile, NewGameButtonOffFile}) {
    SCOPED_TRACE(file);
    const Bitmap b = load(file);
    ASSERT_GE(b.width, 78);
    ASSERT_GE(b.height, 38);
    EXPECT_FALSE(is_white(b.at(39, 0)));
    EXPECT_FALSE(is_white(b.at(39, 37)));
    EXPECT_FALSE(is_white(b.at(0, 19)));
    EXPECT_FALSE(is_white(b.at(77, 19)));
  }
  for (const char* file : {SoundOnFile, SoundOffFile}) {
    const Bitmap b = load(file);
    EXPECT_GE(b.width, 48) << file;
    EXPECT_GE(b.height, 48) << file;
  }
}

TEST(Pictures, OffPicturesLookDifferentFromOnPictures) {
  for (const auto& [on, off] :
       {std::pair{NewGameButtonFile, NewGameButtonOffFile},
        std::pair{SpeedGameButtonFile, SpeedGameButtonOffFile}, std::pair{SoundOnFile, SoundOffFile}}) {
    SCOPED_TRACE(off);
    EXPECT_GT(distance(mean_colour(load(on)), mean_colour(load(off))), 12.0);
  }
}

}  // namespace
}  // namespace brixel::assets::test
