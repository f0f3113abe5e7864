// The real game on a real sound server: music heard through it, the server killed and started again, and
// Sound On through PipeWire answered at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "DesktopTest.h"
#include "Game.h"
#include "Screen.h"
#include "SoundServer.h"

namespace e2e {
namespace {

// Louder than any noise floor a null sink has (it has none), far below the music.
constexpr int kHeard = 200;

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits up to `ms` for the sound icon to show `name`.
bool WaitForIcon(const Game& game, const std::string& name, int ms) {
  const Image wanted = picture(name);
  for (int waited = 0; waited <= ms; waited += 100) {
    if (soundIcon(game.shot()) == wanted) {
      return true;
    }
    pause(100);
  }
  return false;
}

// Listens in turns of half a second for up to `ms`; true as soon as the music is heard.
bool Hears(const SoundServer& server, int ms) {
  for (int listened = 0; listened < ms; listened += 500) {
    if (server.loudestOver(500) > kHeard) {
      return true;
    }
  }
  return false;
}

class SoundServerTest : public DesktopTest, public testing::WithParamInterface<SoundServer::Kind> {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    server_ = std::make_unique<SoundServer>(GetParam());
    if (!server_->ok()) {
      GTEST_SKIP() << "no private " << server_->name() << ": " << server_->why()
                   << " (scripts/setup.sh --with pulseaudio --with pulseaudio-utils --with pipewire-pulse "
                      "--with wireplumber --with dbus-daemon)";
    }
  }

  std::unique_ptr<Game> startOnServer(const std::vector<std::string>& more = {}) {
    std::vector<std::string> environment = server_->environment();
    environment.insert(environment.end(), more.begin(), more.end());
    auto game = std::make_unique<Game>(*desktop_, std::set<std::string>{}, nullptr, environment);
    return game;
  }

  std::unique_ptr<SoundServer> server_;
};

// Killed: the icon turns off without a box, one line says so, the game plays on. Back: the music and the icon
// return by themselves within a few seconds. The game still ends with 0.
TEST_P(SoundServerTest, TheMusicFollowsTheServerAwayAndBack) {
  auto game = startOnServer();
  ASSERT_FALSE(game->window().empty()) << game->output();
  ASSERT_TRUE(WaitForIcon(*game, "soundon.bmp", 3000));
  EXPECT_TRUE(Hears(*server_, 3000)) << "no music through " << server_->name();
  EXPECT_NE(server_->streams().find("application.name = \"Brixel\""), std::string::npos)
      << "the mixer does not show the stream as Brixel:\n"
      << server_->streams();
  // Else PipeWire's PulseAudio service wakes the game at every turn of its graph (PulseAudio ignores it).
  EXPECT_NE(server_->streams().find("pulse.min.req = \"4096/44100\""), std::string::npos)
      << "the stream does not ask for data half a buffer at a time:\n"
      << server_->streams();

  server_->kill();
  EXPECT_TRUE(WaitForIcon(*game, "soundoff.bmp", 3000)) << "the icon stayed on with the server gone";
  EXPECT_FALSE(messageBoxShown(game->shot())) << "a lost server must not stop play with a box";
  const Image before = game->shot();
  game->clickClient(NewGameX + 20, ButtonRowTop48 + 20);  // a new deal: the game still plays
  Image after;
  EXPECT_TRUE(game->waitForChange(before, after)) << "the game stopped answering";
  EXPECT_TRUE(game->process().running());

  ASSERT_TRUE(server_->restart()) << server_->why();
  EXPECT_TRUE(WaitForIcon(*game, "soundon.bmp", 8000)) << "the icon did not come back with the server";
  EXPECT_TRUE(Hears(*server_, 4000)) << "the music did not come back with the server";

  game->process().signal(SIGTERM);
  EXPECT_EQ(game->process().waitFor(std::chrono::seconds(10)), std::optional<int>(0));
  const std::string said = game->output();
  std::size_t lines = 0;
  for (std::size_t at = said.find("sound output lost"); at != std::string::npos;
       at = said.find("sound output lost", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u) << "one line for the loss; the game said:\n" << said;
}

// Sound Off, then On through the server: the icon answers the click, the music comes, and the trace shows the
// frame put on the screen before the slow open finished (the window never waited for the server).
TEST_P(SoundServerTest, SoundOnAnswersTheClickBeforeTheDeviceOpens) {
  auto game = startOnServer({"BRIXEL_TRACE=msg,paint,sound"});
  ASSERT_FALSE(game->window().empty()) << game->output();
  ASSERT_TRUE(WaitForIcon(*game, "soundon.bmp", 3000));
  game->clickClient(SoundIconX + 24, ButtonRowTop48 + 24);
  ASSERT_TRUE(WaitForIcon(*game, "soundoff.bmp", 3000));
  pause(1500);  // the device closed (it plays out what it holds first)
  const std::size_t from = game->output().size();
  game->clickClient(SoundIconX + 24, ButtonRowTop48 + 24);
  EXPECT_TRUE(WaitForIcon(*game, "soundon.bmp", 3000));
  EXPECT_TRUE(Hears(*server_, 3000));
  const std::string said = game->output().substr(from);
  const std::size_t press = said.find("deliver to");
  const std::size_t init = said.find("FSOUND_Init(44100) = no error", press);
  const std::size_t frame = said.find("on the screen", init);
  const std::size_t open = said.find("sound output open", init);
  ASSERT_NE(press, std::string::npos) << said;
  ASSERT_NE(init, std::string::npos) << said;
  EXPECT_NE(frame, std::string::npos) << said;
  EXPECT_NE(open, std::string::npos) << said;
  // Printed, not asserted: the time from the press to the frame, from the trace's own clock.
  std::printf("%s: Sound On trace:\n%s\n", server_->name(), said.substr(press, 2000).c_str());
  game->process().signal(SIGTERM);
  EXPECT_EQ(game->process().waitFor(std::chrono::seconds(10)), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerTest,
                         testing::Values(SoundServer::Kind::PulseAudio, SoundServer::Kind::PipeWire),
                         [](const testing::TestParamInfo<SoundServer::Kind>& info) {
                           return info.param == SoundServer::Kind::PulseAudio ? "PulseAudio" : "PipeWire";
                         });

}  // namespace
}  // namespace e2e
