// The real game under Xvfb given bad files and signals: each case ends as it should, in bounded time and
// memory. The memory bound is the peak of an ordinary start-up in the same run plus a margin far below what
// reading any of these files whole, or decoding the huge picture, would take.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "DesktopTest.h"
#include "Screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long MarginKiB = 32 * 1024;
constexpr int TimeBoundSeconds = 20;  // a refused file costs next to nothing; a hang is for ever

enum class Outcome {
  PictureRefused,  // the picture message box, then exit 1 after Return
  MusicRefused,    // the music message box; after Return the game plays on with the sound off
  Plays,           // the game starts as usual, music on
  EndsOnSignal,    // the game ends through its orderly shut-down, status 0
  SurvivesSignal,  // the game goes on as if nothing happened
};

struct Case {
  const char* what;
  std::function<void(const fs::path& folder)> prepare;
  int signal;  // sent once the board is up; 0 for none
  Outcome outcome;
  int exitStatus;
  const char* said = "";  // the line on stderr naming the file and the reason, for a refused file
};

void replaceWithDirectory(const fs::path& file) {
  fs::remove(file);
  fs::create_directory(file);
}

void replaceWithFifo(const fs::path& file) {
  fs::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
}

void replaceWithDevice(const fs::path& file) {
  fs::remove(file);
  fs::create_symlink("/dev/zero", file);
}

void replaceWithSocket(const fs::path& file) {
  fs::remove(file);
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(file.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, file.c_str());
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(s);
}

// A 263 KB RLE picture claiming 16384 x 4096 pixels: 256 MiB once decoded.
void replaceWithHugeRlePicture(const fs::path& file) {
  constexpr std::uint32_t width = 16384, height = 4096, dataBytes = 263 * 1024;
  std::vector<std::uint8_t> bmp(14 + 40 + 8, 0);
  auto put32 = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bmp.size()) + dataBytes);
  put32(10, static_cast<std::uint32_t>(bmp.size()));
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  bmp[26] = 1;   // planes
  bmp[28] = 8;   // bits per pixel
  put32(30, 1);  // RLE8
  put32(46, 2);  // colours used
  put32(58, 0x00FF0000);
  for (std::uint32_t i = 0; i < dataBytes / 2; ++i) {
    bmp.push_back(255);  // runs of 255 pixels of colour 1
    bmp.push_back(1);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
}

// The file as it is, followed by a long run of zero bytes that nothing in it accounts for (a sparse file).
void appendZeros(const fs::path& file, std::uintmax_t total) {
  fs::resize_file(file, total);
}

const Case Cases[] = {
    {"a picture that is a directory", [](const fs::path& f) { replaceWithDirectory(f / "sphere-red.bmp"); },
     0, Outcome::PictureRefused, 1,
     "LoadImageA: cannot open \"sphere-red.bmp\": it is a directory, not a regular file"},
    {"a picture that is a FIFO", [](const fs::path& f) { replaceWithFifo(f / "sphere-red.bmp"); }, 0,
     Outcome::PictureRefused, 1,
     "LoadImageA: cannot open \"sphere-red.bmp\": it is a FIFO, not a regular file"},
    {"a picture that is a device", [](const fs::path& f) { replaceWithDevice(f / "soundoff.bmp"); }, 0,
     Outcome::PictureRefused, 1,
     "LoadImageA: cannot open \"soundoff.bmp\": it is a device, not a regular file"},
    {"a picture that is a socket", [](const fs::path& f) { replaceWithSocket(f / "sphere-red.bmp"); }, 0,
     Outcome::PictureRefused, 1,
     "LoadImageA: cannot open \"sphere-red.bmp\": it is a socket, not a regular file"},
    {"a small RLE picture of 256 MiB of pixels",
     [](const fs::path& f) { replaceWithHugeRlePicture(f / "sphere-red.bmp"); }, 0, Outcome::PictureRefused,
     1, "LoadImageA: cannot read \"sphere-red.bmp\" as a bitmap"},
    {"a picture followed by 200 MB it does not need",
     [](const fs::path& f) { appendZeros(f / "sphere-red.bmp", 200u << 20); }, 0, Outcome::Plays, 0},
    {"music.mod that is a directory", [](const fs::path& f) { replaceWithDirectory(f / "music.mod"); }, 0,
     Outcome::MusicRefused, 0,
     "FMUSIC_LoadSong: cannot load \"music.mod\": it is a directory, not a regular file"},
    {"music.mod that is a FIFO", [](const fs::path& f) { replaceWithFifo(f / "music.mod"); }, 0,
     Outcome::MusicRefused, 0,
     "FMUSIC_LoadSong: cannot load \"music.mod\": it is a FIFO, not a regular file"},
    {"music.mod of 100 MB, over the player's limit",
     [](const fs::path& f) { appendZeros(f / "music.mod", 100u << 20); }, 0, Outcome::MusicRefused, 0,
     "FMUSIC_LoadSong: cannot load \"music.mod\": it is larger than the 64 MiB a module may take"},
    {"music.mod followed by 60 MB it does not need",
     [](const fs::path& f) { appendZeros(f / "music.mod", 60u << 20); }, 0, Outcome::Plays, 0},
    {"SIGHUP, the terminal closed", {}, SIGHUP, Outcome::EndsOnSignal, 0},
    {"SIGPIPE", {}, SIGPIPE, Outcome::SurvivesSignal, 0},
};

class BadFilesTest : public DesktopTest {
 protected:
  bool boardUp(const Game& game, Image& shot, int timeoutMs) {
    return waitForScreen(
        game, [&](const Image& s) { return isFullBoard(game.readBoard(s, sphereTiles())); }, shot, timeoutMs);
  }
};

TEST_F(BadFilesTest, EachEndsAsItShouldInBoundedTimeAndMemory) {
  long baselineKiB = 0;
  {
    Game game(*desktop_);
    Image shot;
    ASSERT_TRUE(boardUp(game, shot, TimeBoundSeconds * 1000)) << game.output();
    baselineKiB = peakResidentKiB(game.process().pid());
    ASSERT_GT(baselineKiB, 0) << "no memory figures in /proc";
  }
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    const auto started = Clock::now();
    Game game(*desktop_, {}, c.prepare);
    ASSERT_FALSE(game.window().empty()) << game.output();
    const int boundMs = TimeBoundSeconds * 1000;
    Image shot;
    const bool boxExpected = c.outcome == Outcome::PictureRefused || c.outcome == Outcome::MusicRefused;
    const bool reached =
        boxExpected ? waitForScreen(game, messageBoxShown, shot, boundMs) : boardUp(game, shot, boundMs);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_TRUE(reached) << (boxExpected ? "no message box" : "no board") << " within " << TimeBoundSeconds
                         << " s; the game said:\n"
                         << game.output();
    const long peakKiB = peakResidentKiB(game.process().pid());
    EXPECT_LE(peakKiB, baselineKiB + MarginKiB) << "peak memory " << peakKiB / 1024 << " MiB against "
                                                << baselineKiB / 1024 << " MiB for an ordinary start";
    if (!reached) {
      continue;
    }
    std::printf("%s: reached in %.1f s, peak memory %ld MiB (ordinary start %ld MiB)\n", c.what, seconds,
                peakKiB / 1024, baselineKiB / 1024);

    switch (c.outcome) {
      case Outcome::PictureRefused:
        EXPECT_NE(game.output().find(c.said), std::string::npos) << game.output();
        game.keys("Return");
        break;
      case Outcome::MusicRefused:
        EXPECT_NE(game.output().find(c.said), std::string::npos) << game.output();
        game.keys("Return");
        EXPECT_TRUE(boardUp(game, shot, 5000));
        EXPECT_EQ(soundIcon(shot), picture("soundoff.bmp"));
        game.process().signal(SIGTERM);
        break;
      case Outcome::Plays:
        EXPECT_EQ(soundIcon(shot), picture("soundon.bmp"));
        game.process().signal(SIGTERM);
        break;
      case Outcome::EndsOnSignal:
        game.process().signal(c.signal);
        break;
      case Outcome::SurvivesSignal:
        game.process().signal(c.signal);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(game.process().running()) << "the signal ended the game";
        game.process().signal(SIGTERM);
        break;
    }
    EXPECT_EQ(game.process().waitFor(std::chrono::seconds(TimeBoundSeconds)), c.exitStatus) << game.output();
  }
}

}  // namespace
}  // namespace e2e
