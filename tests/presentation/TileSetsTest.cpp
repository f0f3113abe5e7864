// Tile sets: cell sizes, the twelve pictures loaded and released, and the end of the game on a missing file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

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
    if (!fs::exists(RunFolder() / TileSetTable[0].tiles[0])) {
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
  // From the last set back to the first, so each load changes the cell size from the one before.
  for (auto s = std::rbegin(TileSetTable); s != std::rend(TileSetTable); ++s) {
    SCOPED_TRACE(s->name);
    LoadTileSet(s->set);
    EXPECT_EQ(CellWidth, s->cellSize);
    EXPECT_EQ(CellHeight, s->cellSize);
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
    EXPECT_EQ(CellWidth, s->cellSize) << "releasing keeps the cell size";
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

// Every picture the list names, each missing in turn: a set's tiles with that set, the shared pictures with
// the first set. A picture the loader does not load lets LoadTileSet come back, and its case fails.
std::vector<MissingFile> EveryListedPicture() {
  std::vector<MissingFile> cases;
  for (const TileSetFiles& row : TileSetTable) {
    for (int code = 0; code < 6; ++code) {
      const auto slot =
          std::find(std::begin(SlotsInLoadOrder), std::end(SlotsInLoadOrder), &TilePictures[code]);
      cases.push_back({row.tiles[code], row.set, static_cast<int>(slot - std::begin(SlotsInLoadOrder))});
    }
  }
  // The shared pictures load after the six tiles, in the list's order.
  for (std::size_t i = 0; i < std::size(SharedPictureFiles); ++i) {
    cases.push_back({SharedPictureFiles[i], TileSetTable[0].set, static_cast<int>(6 + i)});
  }
  return cases;
}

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
        std::fprintf(stderr, "LoadTileSet came back: it does not load %s\n", missing.name);
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, MissingPictureTest, testing::ValuesIn(EveryListedPicture()),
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
