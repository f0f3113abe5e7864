// The remembered font files: an answer comes back only while nothing it depends on has changed.
#include "platform/gdi/font_path_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using brixel::gdi::FaceFile;
using brixel::gdi::remember_face_file;
using brixel::gdi::remembered_face_file;

// An ASSERT failing inside a void helper only returns from the helper; the test goes on, then
// fails on its later checks.
void write_file(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

class FontPathCache : public ::testing::Test {
 protected:
  // Each test gets its own folder named after it, wiped first so leftovers from an earlier run
  // cannot answer a lookup.
  void SetUp() override {
    const std::string base = ::testing::TempDir() + "brixel-font-cache-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base + "/cache");
    std::filesystem::create_directories(base + "/fonts");
    // Pointing XDG_CACHE_HOME into the folder keeps the cache file private to the test.
    ASSERT_EQ(setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1), 0);
    // A FONTCONFIG_FILE set in the outer environment would count as another setup and turn every
    // lookup into a miss.
    unsetenv("FONTCONFIG_FILE");
    face_ = base + "/fonts/Face.ttf";
    write_file(face_, "a stand-in for a font file");
  }
  // Only the two variables that tests set are cleared; XDG_CACHE_HOME is replaced by the next
  // SetUp anyway.
  void TearDown() override {
    unsetenv("FONTCONFIG_FILE");
    unsetenv("FC_LANG");
  }

  std::string face_;
};

TEST_F(FontPathCache, NothingIsRememberedAtFirst) {
  FaceFile face;
  EXPECT_FALSE(remembered_face_file("sans-serif:weight=bold", face));
}

// A FIFO where the cache file should be would block a reader: it counts as nothing remembered.
TEST_F(FontPathCache, ACacheThatIsNoFileIsIgnored) {
  // The path used here is where this test expects the cache file: $XDG_CACHE_HOME/brixel/fonts.
  const std::string folder = std::string(std::getenv("XDG_CACHE_HOME")) + "/brixel";
  std::filesystem::create_directories(folder);
  // A FIFO opened for reading would wait for a writer; the lookup must still return at once with a
  // miss.
  ASSERT_EQ(mkfifo((folder + "/fonts").c_str(), 0600), 0);
  FaceFile face;
  EXPECT_FALSE(remembered_face_file("sans-serif:weight=bold", face));
}

TEST_F(FontPathCache, EachPatternGetsItsOwnAnswerBack) {
  const std::string other = face_ + ".regular";
  write_file(other, "another stand-in");
  // The face index is stored with the path and returned unchanged, here 2.
  remember_face_file("sans-serif:weight=bold", FaceFile{face_, 2});
  remember_face_file("sans-serif:weight=regular", FaceFile{other, 0});

  FaceFile face;
  ASSERT_TRUE(remembered_face_file("sans-serif:weight=bold", face));
  EXPECT_EQ(face.path, face_);
  EXPECT_EQ(face.index, 2);
  ASSERT_TRUE(remembered_face_file("sans-serif:weight=regular", face));
  EXPECT_EQ(face.path, other);
  // A pattern never stored misses even when other entries exist.
  EXPECT_FALSE(remembered_face_file("monospace", face));
}

TEST_F(FontPathCache, AChangedOrMissingFontFileSendsBackToFontconfig) {
  remember_face_file("sans-serif", FaceFile{face_, 0});
  // The rewrite changes the file's size, which must invalidate the stored answer.
  write_file(face_, "the same font file, rewritten longer than before");
  FaceFile face;
  EXPECT_FALSE(remembered_face_file("sans-serif", face));

  // Storing again after the change makes the entry valid once more; removing the file then misses.
  remember_face_file("sans-serif", FaceFile{face_, 0});
  ASSERT_TRUE(remembered_face_file("sans-serif", face));
  std::remove(face_.c_str());
  EXPECT_FALSE(remembered_face_file("sans-serif", face));
}

// A new font in the same folder may be the better match now.
TEST_F(FontPathCache, AFontAddedBesideItSendsBackToFontconfig) {
  remember_face_file("sans-serif", FaceFile{face_, 0});
  // Any new file in the font's folder invalidates the answer, even though the remembered file
  // itself is unchanged.
  write_file(face_ + ".new", "a font installed later");
  FaceFile face;
  EXPECT_FALSE(remembered_face_file("sans-serif", face));
}

TEST_F(FontPathCache, AnotherLanguageSendsBackToFontconfig) {
  // The entry is stored under FC_LANG=en. A different value misses, and returning to en hits
  // again, so the miss did not erase it.
  ASSERT_EQ(setenv("FC_LANG", "en", 1), 0);
  remember_face_file("sans-serif", FaceFile{face_, 0});
  ASSERT_EQ(setenv("FC_LANG", "ja", 1), 0);
  FaceFile face;
  EXPECT_FALSE(remembered_face_file("sans-serif", face));
  ASSERT_EQ(setenv("FC_LANG", "en", 1), 0);
  EXPECT_TRUE(remembered_face_file("sans-serif", face));
}

TEST_F(FontPathCache, AnotherFontconfigSetupIsAlwaysAsked) {
  remember_face_file("sans-serif", FaceFile{face_, 0});
  // The path need not exist; a differing FONTCONFIG_FILE alone causes the miss.
  ASSERT_EQ(setenv("FONTCONFIG_FILE", "/nowhere/fonts.conf", 1), 0);
  FaceFile face;
  EXPECT_FALSE(remembered_face_file("sans-serif", face));
}

}  // namespace
