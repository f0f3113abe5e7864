// The window's scale: which source decides, what nonsense is passed over, the cut to the screen; and the
// enlarged pixels, each one a sharp block.
#include "platform/sdl/display_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using brixel::sdl::choose_scale;
using brixel::sdl::enlarge_pixels;
using brixel::sdl::fit_scene;
using brixel::sdl::ScaleInputs;
using brixel::sdl::SceneLayout;

// One row of the table below: the four scale sources, the usable screen size and what choose_scale
// should give. A null C string stands for a variable that is not set. A screen of 0 x 0 lets any
// factor stand, as the "screen unknown" row shows.
struct Case {
  const char* name;
  const char* brixel_scale;
  const char* gdk_scale;
  std::optional<std::string> xft_dpi;
  std::optional<float> display_dpi;
  int screen_width;
  int screen_height;
  int factor;
  const char* warning;  // what the one stderr line names, or null for none
};

TEST(DisplayScaleTest, FirstSensibleSourceDecidesAndTheScreenCutsIt) {
  const std::vector<Case> cases = {
      {"nothing set", nullptr, nullptr, std::nullopt, std::nullopt, 3840, 2160, 1, nullptr},
      {"own variable", "2", nullptr, std::nullopt, std::nullopt, 3840, 2160, 2, nullptr},
      {"own variable beats the desktop", "1", "2", "192", 200.0f, 3840, 2160, 1, nullptr},
      {"own variable with spaces", " 3 ", nullptr, std::nullopt, std::nullopt, 3840, 2160, 3, nullptr},
      {"largest", "4", nullptr, std::nullopt, std::nullopt, 3840, 2800, 4, nullptr},
      {"empty is unset", "", "2", std::nullopt, std::nullopt, 3840, 2160, 2, nullptr},
      {"zero", "0", nullptr, std::nullopt, std::nullopt, 3840, 2160, 1, "BRIXEL_SCALE=\"0\""},
      {"too big", "9", "2", std::nullopt, std::nullopt, 3840, 2160, 2, "BRIXEL_SCALE=\"9\""},
      {"letters", "abc", nullptr, "192", std::nullopt, 3840, 2160, 2, "BRIXEL_SCALE=\"abc\""},
      {"trailing junk", "2x", nullptr, std::nullopt, std::nullopt, 3840, 2160, 1, "BRIXEL_SCALE=\"2x\""},
      {"negative", "-2", nullptr, std::nullopt, std::nullopt, 3840, 2160, 1, "BRIXEL_SCALE=\"-2\""},
      {"fraction", "1.5", nullptr, std::nullopt, std::nullopt, 3840, 2160, 1, "BRIXEL_SCALE=\"1.5\""},
      // Escape sequences and bells never reach the terminal.
      {"control characters", "\x1b]0;x\a2", nullptr, std::nullopt, std::nullopt, 3840, 2160, 1,
       "BRIXEL_SCALE=\"?]0;x?2\""},
      {"control characters in the desktop's", nullptr, "\x1b[2J", std::nullopt, std::nullopt, 3840, 2160, 1,
       "GDK_SCALE=\"?[2J\""},
      {"desktop variable", nullptr, "2", "96", std::nullopt, 3840, 2160, 2, nullptr},
      {"desktop variable nonsense", nullptr, "abc", "192", std::nullopt, 3840, 2160, 2, "GDK_SCALE=\"abc\""},
      {"desktop variable zero", nullptr, "0", std::nullopt, std::nullopt, 3840, 2160, 1, "GDK_SCALE=\"0\""},
      {"xft 96", nullptr, nullptr, "96", 200.0f, 3840, 2160, 1, nullptr},
      {"xft just under 144", nullptr, nullptr, "143.9", std::nullopt, 3840, 2160, 1, nullptr},
      {"xft 144", nullptr, nullptr, "144", std::nullopt, 3840, 2160, 2, nullptr},
      {"xft 192 with fraction", nullptr, nullptr, "\t192.0", std::nullopt, 3840, 2160, 2, nullptr},
      {"xft 239", nullptr, nullptr, "239", std::nullopt, 3840, 2160, 2, nullptr},
      {"xft 240", nullptr, nullptr, "240", std::nullopt, 3840, 2160, 3, nullptr},
      {"xft 384", nullptr, nullptr, "384", std::nullopt, 3840, 2160, 3, nullptr},
      {"xft nonsense", nullptr, nullptr, "lots", 150.0f, 3840, 2160, 2, "Xft.dpi=\"lots\""},
      {"xft zero", nullptr, nullptr, "0", std::nullopt, 3840, 2160, 1, "Xft.dpi=\"0\""},
      {"display dpi", nullptr, nullptr, std::nullopt, 163.0f, 3840, 2160, 2, nullptr},
      {"display dpi low", nullptr, nullptr, std::nullopt, 96.0f, 3840, 2160, 1, nullptr},
      // 865 x 665 at 2 is 1730 x 1330; at 3 it is 2595 x 1995.
      {"too tall for 2", "2", nullptr, std::nullopt, std::nullopt, 1920, 1050, 1,
       "BRIXEL_SCALE=2 asks for a 1730x1330 window, larger than the screen's usable 1920x1050; using scale "
       "1"},
      {"exactly fits 2", "2", nullptr, std::nullopt, std::nullopt, 1730, 1330, 2, nullptr},
      {"one pixel short", "2", nullptr, std::nullopt, std::nullopt, 1729, 1330, 1, "using scale 1"},
      {"3 falls to 2", "3", nullptr, std::nullopt, std::nullopt, 2560, 1400, 2, "using scale 2"},
      {"4 falls to 3 on 4K", "4", nullptr, std::nullopt, std::nullopt, 3840, 2120, 3, "BRIXEL_SCALE=4"},
      {"desktop's 3 falls too, silently", nullptr, nullptr, "288", std::nullopt, 1920, 1080, 1, nullptr},
      {"screen unknown", "3", nullptr, std::nullopt, std::nullopt, 0, 0, 3, nullptr},
  };
  // Every row uses the same 865 x 665 window. At 4 on 3840 x 2120 that window is 3460 x 2660, too
  // tall, so the factor falls to 3, which is 2595 x 1995.
  for (const Case& c : cases) {
    ScaleInputs in;
    in.brixel_scale = c.brixel_scale;
    in.gdk_scale = c.gdk_scale;
    in.xft_dpi = c.xft_dpi;
    in.display_dpi = c.display_dpi;
    in.window_width = 865;
    in.window_height = 665;
    in.screen_width = c.screen_width;
    in.screen_height = c.screen_height;
    const auto choice = choose_scale(in);
    EXPECT_EQ(choice.factor, c.factor) << c.name;
    if (c.warning == nullptr) {
      EXPECT_EQ(choice.warnings, "") << c.name;
    } else {
      // One line, naming the variable and the value.
      EXPECT_NE(choice.warnings.find(c.warning), std::string::npos) << c.name << ": " << choice.warnings;
      // The only newline must be the last character, so the warnings form exactly one line.
      EXPECT_EQ(choice.warnings.find('\n'), choice.warnings.size() - 1) << c.name << ": " << choice.warnings;
    }
  }
}

// A huge value gives a short line that says how long it was, and so does Xft.dpi's.
TEST(DisplayScaleTest, LongValuesAreCutShort) {
  // BRIXEL_SCALE is 100000 sevens and Xft.dpi is the same with a leading 9, making 100001 bytes.
  // With no other source both are rejected and the factor falls back to 1. Each warning echoes a
  // shortened value plus its byte count, so the output stays under 500 characters.
  const std::string huge(100000, '7');
  ScaleInputs in;
  in.brixel_scale = huge.c_str();
  in.xft_dpi = "9" + huge;
  in.window_width = 865;
  in.window_height = 665;
  const auto choice = choose_scale(in);
  EXPECT_EQ(choice.factor, 1);
  EXPECT_LT(choice.warnings.size(), 500u) << choice.warnings;
  EXPECT_NE(choice.warnings.find("... (100000 bytes)\": expected a whole number"), std::string::npos);
  EXPECT_NE(choice.warnings.find("... (100001 bytes)\": expected dots per inch"), std::string::npos);
}

// "9" is out of range and "x" is not a number. Each gets its own line, in source order, and with
// no valid source the factor is 1.
TEST(DisplayScaleTest, BothVariablesWrongGiveALineEach) {
  ScaleInputs in;
  in.brixel_scale = "9";
  in.gdk_scale = "x";
  in.window_width = 865;
  in.window_height = 665;
  const auto choice = choose_scale(in);
  EXPECT_EQ(choice.factor, 1);
  EXPECT_EQ(choice.warnings,
            "brixel: ignoring BRIXEL_SCALE=\"9\": expected a whole number from 1 to 4\n"
            "brixel: ignoring GDK_SCALE=\"x\": expected a whole number from 1 to 4\n");
}

// Each source row has three filler pixels after it. Each destination row has two spare pixels, and
// there is one spare row, all prefilled with kOutside. Every destination pixel is checked: inside
// the block area it must equal the source pixel at (x / factor, y / factor). For example, factor 3
// at (7, 4) reads from[1 * 9 + 2]. Everything outside must stay kOutside.
TEST(DisplayScaleTest, EveryPixelBecomesASharpBlockAndNothingBeyondIsTouched) {
  constexpr int kWidth = 6;  // four at a time and two left over
  constexpr int kHeight = 2;
  constexpr int kFromStride = 9;  // room after each row that must not be read as pixels
  constexpr std::uint32_t kOutside = 0xDEADBEEF;
  std::vector<std::uint32_t> from(kFromStride * kHeight, 0x777777);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Each pixel's value encodes its column and row, so a pixel copied from the wrong place, or
      // from the filler value 0x777777, shows up as a mismatch.
      from[y * kFromStride + x] = 0x010000u * (x + 1) + 0x000100u * (y + 1);
    }
  }
  for (int factor = 1; factor <= 4; ++factor) {
    const int stride = kWidth * factor + 2;
    std::vector<std::uint32_t> to(static_cast<size_t>(stride) * (kHeight * factor + 1), kOutside);
    enlarge_pixels(from.data(), kWidth, kHeight, kFromStride, to.data(), stride, factor);
    for (int y = 0; y < kHeight * factor + 1; ++y) {
      for (int x = 0; x < stride; ++x) {
        const bool inside = x < kWidth * factor && y < kHeight * factor;
        const std::uint32_t want = inside ? from[(y / factor) * kFromStride + x / factor] : kOutside;
        ASSERT_EQ(to[y * stride + x], want) << "factor " << factor << " at " << x << "," << y;
      }
    }
  }
}

// The game's 865 x 665 scene on surfaces a desktop may give it.
TEST(DisplayScaleTest, ASceneOnALargerSurfaceIsCentredAtTheLargestWholeFactorThatFits) {
  // The expected layout is written as {scale, left, top}, in that order.
  struct Fit {
    const char* name;
    int surface_width;
    int surface_height;
    SceneLayout want;
  };
  // Margins are halved and round down. For 1280 x 720 at 1 they are (1280 - 865) / 2 = 207 and
  // (720 - 665) / 2 = 27. For 4K at 3 they are (3840 - 2595) / 2 = 622 and (2160 - 1995) / 2 = 82.
  // The scale never goes below 1 nor above 4. Offsets never go below 0, so on 700 x 1000 only the
  // top margin is set: (1000 - 665) / 2 = 167.
  const std::vector<Fit> cases = {
      {"as asked", 865, 665, {1, 0, 0}},
      {"as asked at 2", 1730, 1330, {2, 0, 0}},
      {"a tile wider and taller, short of 2", 1280, 720, {1, 207, 27}},
      {"odd margins round down", 866, 666, {1, 0, 0}},
      {"a full-HD output: 2 is too tall", 1920, 1080, {1, 527, 207}},
      {"2 fits one way only", 1730, 1329, {1, 432, 332}},
      {"a 4K output: 3 fits", 3840, 2160, {3, 622, 82}},
      {"no more than 4", 8000, 8000, {4, 2270, 2670}},
      {"smaller than the scene: its corner stays", 600, 400, {1, 0, 0}},
      {"narrower only", 700, 1000, {1, 0, 167}},
  };
  for (const Fit& c : cases) {
    // The arguments are the scene's width and height, then the surface's.
    const SceneLayout got = fit_scene(865, 665, c.surface_width, c.surface_height);
    EXPECT_EQ(got, c.want) << c.name << ": got scale " << got.scale << " at " << got.left << "," << got.top;
  }
}

}  // namespace
