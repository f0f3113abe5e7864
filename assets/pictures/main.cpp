// brixel_pictures: draws the game's 24 pictures into a folder, as BMP files named as the game loads them.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assets/common/image.h"
#include "assets/common/output.h"
#include "assets/pictures/controls.h"
#include "assets/pictures/text.h"
#include "assets/pictures/tiles.h"

using namespace brixel::assets;

namespace {

struct Picture {
  const char* file;
  std::function<Image()> draw;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argc > 0 ? argv[0] : "brixel_pictures");
    return 2;
  }
  const std::string folder = argv[1];

  Lettering lettering;
  if (!lettering.ok()) {
    std::fprintf(stderr, "brixel_pictures: %s\n", lettering.error().c_str());
    return 1;
  }

  // Each colour carries its own emblem, lighter on the dark tiles and darker on the light ones, and the six
  // colours of a set are spread in lightness: players who confuse hues, or see none, tell the tiles apart by
  // shape and tone. The same colour has the same emblem in every set; the sixth colour is purple, pink or
  // black by set. In grey, from light to dark: silver, yellow, red, green, purple (pink), blue.
  const Colour kRed = rgb8(232, 84, 40);  // vermilion
  const Colour kBlue = rgb8(16, 34, 120);
  const Colour kGreen = rgb8(0, 142, 104);  // a bluish green
  const Colour kYellow = rgb8(240, 190, 30);
  const Colour kSilver = rgb8(224, 227, 234);
  const Mark red{Emblem::kHeart, true};
  const Mark blue{Emblem::kDiamond, true};
  const Mark green{Emblem::kCrescent, false};
  const Mark yellow{Emblem::kStar, false};
  const Mark grey{Emblem::kRing, false};
  const Mark purple{Emblem::kFourDots, true};
  const std::vector<Picture> pictures = {
      {"sphere-red.bmp", [&] { return draw_sphere(kRed, 0, red); }},
      {"sphere-blue.bmp", [&] { return draw_sphere(kBlue, 0, blue); }},
      {"sphere-green.bmp", [&] { return draw_sphere(kGreen, 0, green); }},
      {"sphere-yellow.bmp", [&] { return draw_sphere(kYellow, 0, yellow); }},
      {"sphere-silver.bmp", [&] { return draw_sphere(kSilver, 1, grey); }},
      {"sphere-purple.bmp", [&] { return draw_sphere(rgb8(112, 40, 180), 0, purple); }},
      {"apple-red.bmp", [&] { return draw_apple(kRed, red); }},
      {"apple-blue.bmp", [&] { return draw_apple(kBlue, blue); }},
      {"apple-green.bmp", [&] { return draw_apple(kGreen, green); }},
      {"apple-yellow.bmp", [&] { return draw_apple(kYellow, yellow); }},
      {"apple-grey.bmp", [&] { return draw_apple(kSilver, grey); }},
      {"apple-pink.bmp", [&] { return draw_apple(rgb8(150, 24, 100), purple); }},
      {"orig-red.bmp", [&] { return draw_flat_tile(kRed, red); }},
      {"orig-blue.bmp", [&] { return draw_flat_tile(kBlue, blue); }},
      {"orig-green.bmp", [&] { return draw_flat_tile(kGreen, green); }},
      {"orig-yellow.bmp", [&] { return draw_flat_tile(kYellow, yellow); }},
      {"orig-grey.bmp", [&] { return draw_flat_tile(rgb8(206, 208, 214), grey); }},
      {"orig-black.bmp", [&] { return draw_flat_tile(rgb8(34, 34, 40), purple); }},
      {"newgame_buttonon.bmp",
       [&] { return draw_button(lettering, "New Game", 78, 38, rgb8(40, 150, 70), false); }},
      {"newgame_buttonoff.bmp",
       [&] { return draw_button(lettering, "New Game", 78, 38, rgb8(40, 150, 70), true); }},
      {"newspdgame_buttonon.bmp",
       [&] { return draw_button(lettering, "Speed Game", 90, 38, rgb8(226, 120, 28), false); }},
      {"newspdgame_buttonoff.bmp",
       [&] { return draw_button(lettering, "Speed Game", 90, 38, rgb8(226, 120, 28), true); }},
      {"soundon.bmp", [] { return draw_sound_icon(true); }},
      {"soundoff.bmp", [] { return draw_sound_icon(false); }},
  };

  for (const Picture& picture : pictures) {
    std::string error;
    if (!write_file(folder + "/" + picture.file, encode_bmp24(picture.draw()), error)) {
      std::fprintf(stderr, "brixel_pictures: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
