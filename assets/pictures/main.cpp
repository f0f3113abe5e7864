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

  // Each set's six colours differ in lightness as well as hue, so players who confuse hues can still tell
  // them apart: from light to dark, yellow, silver, green, violet, red, blue for the spheres; yellow, green,
  // pink, grey, red, blue for the apples; yellow, grey, green, red, blue, black for the flat tiles.
  const std::vector<Picture> pictures = {
      {"sphere-red.bmp", [] { return draw_sphere(rgb8(226, 46, 36), 0); }},
      {"sphere-blue.bmp", [] { return draw_sphere(rgb8(30, 52, 192), 0); }},
      {"sphere-green.bmp", [] { return draw_sphere(rgb8(60, 194, 72), 0); }},
      {"sphere-yellow.bmp", [] { return draw_sphere(rgb8(250, 212, 36), 0); }},
      {"sphere-silver.bmp", [] { return draw_sphere(rgb8(176, 182, 194), 1); }},
      {"sphere-purple.bmp", [] { return draw_sphere(rgb8(176, 94, 222), 0); }},
      {"apple-red.bmp", [] { return draw_apple(rgb8(214, 42, 36)); }},
      {"apple-blue.bmp", [] { return draw_apple(rgb8(28, 44, 160)); }},
      {"apple-green.bmp", [] { return draw_apple(rgb8(130, 208, 50)); }},
      {"apple-yellow.bmp", [] { return draw_apple(rgb8(250, 214, 44)); }},
      {"apple-grey.bmp", [] { return draw_apple(rgb8(122, 122, 128)); }},
      {"apple-pink.bmp", [] { return draw_apple(rgb8(244, 118, 176)); }},
      {"orig-red.bmp", [] { return draw_flat_tile(rgb8(236, 56, 40)); }},
      {"orig-blue.bmp", [] { return draw_flat_tile(rgb8(36, 56, 196)); }},
      {"orig-green.bmp", [] { return draw_flat_tile(rgb8(34, 164, 54)); }},
      {"orig-yellow.bmp", [] { return draw_flat_tile(rgb8(242, 212, 34)); }},
      {"orig-grey.bmp", [] { return draw_flat_tile(rgb8(170, 170, 175)); }},
      {"orig-black.bmp", [] { return draw_flat_tile(rgb8(34, 34, 40)); }},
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
