// brixel_pictures: draws every picture the game loads into a folder, as BMP files named as
// presentation/PictureFiles.h lists them.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "assets/common/image.h"
#include "assets/common/output.h"
#include "assets/pictures/controls.h"
#include "assets/pictures/text.h"
#include "assets/pictures/tiles.h"
#include "presentation/PictureFiles.h"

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
  const Mark marks[TilesPerSet] = {red, blue, green, yellow, grey, purple};  // for the codes 'a' to 'f'

  // How each set draws its tiles, in the order of TileSetTable: the colours of the codes 'a' to 'f', and the
  // drawing of one tile.
  struct TileLook {
    Colour colours[TilesPerSet];
    std::function<Image(int code, Colour colour, Mark mark)> draw;
  };
  const TileLook looks[] = {
      {{kRed, kBlue, kGreen, kYellow, kSilver, rgb8(112, 40, 180)},
       [](int code, Colour colour, Mark mark) {
         return draw_sphere(colour, code == 4 ? 1.0f : 0.0f, mark);  // the silver ball ('e') shines more
       }},
      {{kRed, kBlue, kGreen, kYellow, kSilver, rgb8(150, 24, 100)},
       [](int, Colour colour, Mark mark) { return draw_apple(colour, mark); }},
      {{kRed, kBlue, kGreen, kYellow, rgb8(206, 208, 214), rgb8(34, 34, 40)},
       [](int, Colour colour, Mark mark) { return draw_flat_tile(colour, mark); }},
  };
  if (std::size(looks) != TileSetCount) {
    std::fprintf(stderr, "brixel_pictures: %zu tile sets are listed but %zu are drawn\n", TileSetCount,
                 std::size(looks));
    return 1;
  }

  std::vector<Picture> pictures;
  for (std::size_t set = 0; set < TileSetCount; ++set) {
    for (int code = 0; code < static_cast<int>(TilesPerSet); ++code) {
      const TileLook& look = looks[set];
      pictures.push_back({TileSetTable[set].tiles[code], [&look, &marks, code] {
                            return look.draw(code, look.colours[code], marks[code]);
                          }});
    }
  }
  pictures.push_back({NewGameButtonFile,
                      [&] { return draw_button(lettering, "New Game", 78, 38, rgb8(40, 150, 70), false); }});
  pictures.push_back({NewGameButtonOffFile,
                      [&] { return draw_button(lettering, "New Game", 78, 38, rgb8(40, 150, 70), true); }});
  pictures.push_back({SpeedGameButtonFile, [&] {
                        return draw_button(lettering, "Speed Game", 90, 38, rgb8(226, 120, 28), false);
                      }});
  pictures.push_back({SpeedGameButtonOffFile, [&] {
                        return draw_button(lettering, "Speed Game", 90, 38, rgb8(226, 120, 28), true);
                      }});
  pictures.push_back({SoundOnFile, [] { return draw_sound_icon(true); }});
  pictures.push_back({SoundOffFile, [] { return draw_sound_icon(false); }});
  if (pictures.size() != PictureCount) {
    std::fprintf(stderr, "brixel_pictures: %zu pictures are listed but %zu are drawn\n", PictureCount,
                 pictures.size());
    return 1;
  }

  for (const Picture& picture : pictures) {
    std::string error;
    if (!write_file(folder + "/" + picture.file, encode_bmp24(picture.draw()), error)) {
      std::fprintf(stderr, "brixel_pictures: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
