// The generators themselves: the same bytes on every run, and a clear message when they cannot write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/PictureFiles.h"
#include "tests/assets/asset_files.h"

namespace brixel::assets::test {
namespace {

namespace fs = std::filesystem;

class Generators : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brixel-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override { fs::remove_all(scratch_); }

  // Runs both generators into a new folder under the scratch folder and returns it.
  fs::path generate(const std::string& name) {
    const fs::path out = scratch_ / name;
    fs::create_directory(out);
    const CommandResult pictures =
        run_command(std::string("'") + BRIXEL_PICTURES_TOOL + "' '" + out.string() + "'");
    EXPECT_EQ(pictures.exit_code, 0) << pictures.output;
    const CommandResult music =
        run_command(std::string("'") + BRIXEL_MUSIC_TOOL + "' '" + (out / "music.mod").string() + "'");
    EXPECT_EQ(music.exit_code, 0) << music.output;
    return out;
  }

  fs::path scratch_;
};

TEST_F(Generators, TwoRunsGiveIdenticalBytesAndMatchTheRunFolder) {
  const fs::path first = generate("first");
  const fs::path second = generate("second");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(first)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const auto a = read_bytes(entry.path().string());
    const auto b = read_bytes((second / name).string());
    const auto built = read_bytes(run_file(name));
    ASSERT_TRUE(a && b && built);
    EXPECT_TRUE(*a == *b) << "two runs differ";
    EXPECT_TRUE(*a == *built) << "the run folder holds something else";
    ++files;
  }
  EXPECT_EQ(files, static_cast<int>(PictureCount) + 1);  // the pictures and the music, nothing half-written
}

// The build learns the names of the files it makes from the header's text, before anything compiles; it must
// read the same list the game and the generator compile.
TEST(PictureList, TheBuildMakesAndInstallsExactlyThePicturesTheGameLoads) {
  std::istringstream built(BRIXEL_BUILD_PICTURE_FILES);
  std::vector<std::string> from_build;
  for (std::string file; built >> file;)
    from_build.push_back(file);
  const std::vector<std::string> compiled(AllPictureFiles.begin(), AllPictureFiles.end());
  EXPECT_EQ(from_build, compiled);
  EXPECT_EQ(std::set<std::string>(compiled.begin(), compiled.end()).size(), compiled.size())
      << "a file twice";
}

TEST_F(Generators, SayClearlyWhyTheyCannotWrite) {
  const std::string missing = (scratch_ / "no-such-folder").string();
  struct Case {
    std::string command;
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {std::string("'") + BRIXEL_PICTURES_TOOL + "'", 2, "usage:"},
      {std::string("'") + BRIXEL_MUSIC_TOOL + "'", 2, "usage:"},
      {std::string("'") + BRIXEL_PICTURES_TOOL + "' '" + missing + "'", 1, "cannot write '" + missing},
      {std::string("'") + BRIXEL_MUSIC_TOOL + "' '" + missing + "/music.mod'", 1, "cannot write '" + missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const CommandResult result = run_command(c.command);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace brixel::assets::test
