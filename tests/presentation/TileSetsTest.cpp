// Tile sets: cell sizes, the twelve pictures loaded and released, and the end of the game on a missing file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "presentation/TileSets.h"
#include "testing/input/test_input.h"
#include "tests/presentation/PresentationFixture.h"

namespace presentation_test {
namespace {

namespace fs = std::filesystem;

// The slots in the order LoadTileSet fills them.
HBITMAP* const SlotsInLoadOrder[] = {
    &TilePictures[0],         &TilePictures[3],           &TilePictures[2],      &TilePictures[4],
    &TilePictures[1],         &TilePictures[5],           &NewGameButtonPicture, &SpeedGameButtonPicture,
    &NewGameButtonOffPicture, &SpeedGameButtonOffPicture, &SoundOnPicture,       &SoundOffPicture};

fs::path RunFolder() {
  const char* dir = std::getenv("BRIXEL_RUN_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path();
}

class TileSetsTest : public PresentationTest {
 protected:
  void SetUp() override {
    if (!fs::exists(RunFolder() / "sphere-red.bmp")) {
      GTEST_SKIP() << "the generated pictures are not in " << RunFolder() << "; build the assets target";
    }
    PresentationTest::SetUp();
    previous_ = fs::current_path();
    fs::current_path(RunFolder());
  }
  void TearDown() override {
    if (!previous_.empty()) {
      fs::current_path(previous_);
      PresentationTest::TearDown();
    }
  }

  fs::path previous_;
};

TEST_F(TileSetsTest, EachSetSetsItsCellSizeAndFillsEverySlot) {
  const struct {
    TileSet set;
    int cell;
  } sets[] = {{Original, 33}, {Apples, 48}, {Spheres, 48}};
  for (const auto& s : sets) {
    SCOPED_TRACE(s.set);
    LoadTileSet(s.set);
    EXPECT_EQ(CellWidth, s.cell);
    EXPECT_EQ(CellHeight, s.cell);
    HBITMAP loaded[12];
    for (int i = 0; i < 12; ++i) {
      loaded[i] = *SlotsInLoadOrder[i];
      ASSERT_NE(loaded[i], nullptr) << "slot " << i;
    }
    ReleasePictures();
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(*SlotsInLoadOrder[i], nullptr) << "slot " << i;
      EXPECT_FALSE(DeleteObject(loaded[i])) << "slot " << i << " was not deleted";
    }
    EXPECT_EQ(CellWidth, s.cell) << "releasing keeps the cell size";
  }
}

// Writes which slots hold a picture, in load order, as the process ends.
void ReportLoadedSlots() {
  std::string loaded;
  for (HBITMAP* slot : SlotsInLoadOrder) {
    loaded += *slot != NULL ? '1' : '0';
  }
  std::fprintf(stderr, "loaded: %s\n", loaded.c_str());
}

// The child's scratch folder, removed as it ends.
fs::path ScratchFolder;
void RemoveScratchFolder() {
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(ScratchFolder, ignored);
}

struct MissingFile {
  const char* name;
  TileSet set;
  int position;  // in load order
};

// Names the case in test listings by its file, not by the bytes of the structure.
void PrintTo(const MissingFile& missing, std::ostream* out) {
  *out << missing.name;
}

class MissingPictureTest : public TileSetsTest, public testing::WithParamInterface<MissingFile> {};

TEST_P(MissingPictureTest, ShowsTheMessageAndEndsWithStatusOneAfterLoadingThoseBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const MissingFile missing = GetParam();
  const std::string expected =
      "loaded: " + std::string(missing.position, '1') + std::string(12 - missing.position, '0');
  EXPECT_EXIT(
      {
        const fs::path folder = fs::temp_directory_path() / ("brixel-missing-" + std::to_string(getpid()));
        fs::create_directories(folder);
        ScratchFolder = folder;
        std::atexit(RemoveScratchFolder);
        for (const auto& entry : fs::directory_iterator(RunFolder())) {
          if (entry.path().extension() == ".bmp" && entry.path().filename() != missing.name) {
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
          }
        }
        fs::current_path(folder);
        std::atexit(ReportLoadedSlots);
        brixel::sdl::inject_key(window_, VK_RETURN);  // the player reads the message and presses Enter
        LoadTileSet(missing.set);
        std::fprintf(stderr, "LoadTileSet came back\n");
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFile, MissingPictureTest,
    testing::Values(MissingFile{"sphere-red.bmp", Spheres, 0}, MissingFile{"sphere-yellow.bmp", Spheres, 1},
                    MissingFile{"sphere-green.bmp", Spheres, 2}, MissingFile{"sphere-silver.bmp", Spheres, 3},
                    MissingFile{"sphere-blue.bmp", Spheres, 4}, MissingFile{"sphere-purple.bmp", Spheres, 5},
                    MissingFile{"apple-red.bmp", Apples, 0}, MissingFile{"apple-yellow.bmp", Apples, 1},
                    MissingFile{"apple-green.bmp", Apples, 2}, MissingFile{"apple-grey.bmp", Apples, 3},
                    MissingFile{"apple-blue.bmp", Apples, 4}, MissingFile{"apple-pink.bmp", Apples, 5},
                    MissingFile{"orig-red.bmp", Original, 0}, MissingFile{"orig-yellow.bmp", Original, 1},
                    MissingFile{"orig-green.bmp", Original, 2}, MissingFile{"orig-grey.bmp", Original, 3},
                    MissingFile{"orig-blue.bmp", Original, 4}, MissingFile{"orig-black.bmp", Original, 5},
                    MissingFile{"newgame_buttonon.bmp", Spheres, 6},
                    MissingFile{"newspdgame_buttonon.bmp", Spheres, 7},
                    MissingFile{"newgame_buttonoff.bmp", Spheres, 8},
                    MissingFile{"newspdgame_buttonoff.bmp", Spheres, 9},
                    MissingFile{"soundon.bmp", Spheres, 10}, MissingFile{"soundoff.bmp", Spheres, 11}),
    [](const testing::TestParamInfo<MissingFile>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == '-' || c == '.')
          c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace presentation_test
