// brixel_music: composes the game's background music and writes it as a ProTracker module.
#include <cstdio>
#include <exception>
#include <string>

#include "assets/common/output.h"
#include "assets/music/module.h"
#include "assets/music/song.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FILE\n", argc > 0 ? argv[0] : "brixel_music");
    return 2;
  }
  try {
    std::string error;
    if (!brixel::assets::write_file(argv[1], brixel::assets::encode_mod(brixel::assets::compose_song()),
                                    error)) {
      std::fprintf(stderr, "brixel_music: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    // Only a mistake in the score itself lands here.
    std::fprintf(stderr, "brixel_music: %s\n", e.what());
    return 1;
  }
  return 0;
}
