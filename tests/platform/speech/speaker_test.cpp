// SpeakText against a real speech-dispatcher of the test's own: heard within a moment, handed over as given,
// and a service that is missing or dies costs one line and never a wait.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "SpeechServer.h"
#include "platform/speech/speaker.h"
#include "platform/winapi.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHeard = 300;  // a sample louder than this is speech, not the null sink's silence

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// This process reaches the given service only; speech starts afresh.
void useService(const std::string& address) {
  SpeakText(nullptr, 0);
  brixel::speech::settle();
  setenv("SPEECHD_ADDRESS", address.c_str(), 1);
}

void useService(const e2e::SpeechServer& server) {
  for (const std::string& setting : server.environment()) {
    if (setting.starts_with("SPEECHD_ADDRESS=")) {
      useService(setting.substr(setting.find('=') + 1));
    }
  }
}

int linesSaying(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

class SpeakTextTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.ok()) {
      GTEST_SKIP() << "no private speech service: " << server_.why();
    }
    useService(server_);
  }
  e2e::SpeechServer server_;
};

// Heard within 300 ms of the call, timed on the recording from where it stood when the call returned: a busy
// machine's late wake-ups of this process or of the recorder add nothing, and whatever the voice took still
// counts. A loaded machine can still slow the voice itself once, so the best of three tries is what counts.
TEST_F(SpeakTextTest, APhraseIsHeardWithin300MsAndHandedOverAsGiven) {
  const char* phrase = "red heart, group of 12, 144 points";
  e2e::SoundServer& sound = server_.sound();
  double best = -1;
  for (int attempt = 0; attempt < 3 && !(best >= 0 && best < 300); ++attempt) {
    if (attempt > 0) {
      pause(4000);  // the last try's phrase (about 2.5 s) is over: each try starts from silence
    }
    sound.startRecording();
    ASSERT_TRUE(sound.waitUntilRecording()) << "the recorder never started";
    EXPECT_TRUE(SpeakText(phrase, SPEAK_INTERRUPT));
    const std::size_t called = sound.recordedFrames();
    brixel::speech::settle();
    pause(1000);
    const double heard = e2e::SoundServer::heardAfterMs(sound.stopRecording(), called, kHeard);
    if (heard >= 0 && (best < 0 || heard < best)) {
      best = heard;
    }
  }
  EXPECT_GE(best, 0) << "nothing heard after the call";
  EXPECT_LT(best, 300) << "the first sound came " << best << " ms after the call at best";
  const auto phrases = server_.phrases();
  ASSERT_FALSE(phrases.empty());
  EXPECT_EQ(phrases.back(), phrase);
  EXPECT_EQ(server_.connectionsOf("brixel"), 1);
}

// The caller never waits for the service: a stopped one cannot answer at all, yet the call returns, and the
// phrase is heard and handed over as given once the service goes on.
TEST_F(SpeakTextTest, TheCallerDoesNotWaitForAStoppedService) {
  const char* phrase = "red heart, group of 12, 144 points";
  server_.sound().startRecording();
  pause(300);  // the recorder is running
  server_.freeze();
  std::packaged_task<BOOL()> speak([phrase] { return SpeakText(phrase, SPEAK_INTERRUPT); });
  std::future<BOOL> spoken = speak.get_future();
  std::thread caller(std::move(speak));
  // Far longer than handing a phrase over takes even on a loaded machine; a caller that waited for the
  // stopped service would still be waiting.
  const bool returned = spoken.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  server_.thaw();
  caller.join();
  EXPECT_TRUE(returned) << "the caller waited for the service";
  EXPECT_TRUE(spoken.get());
  brixel::speech::settle();
  // The phrase lasts some seconds: its first second is there to be heard once the service has it.
  for (int waited = 0; server_.phrases().empty() && waited < 10000; waited += 50) {
    pause(50);
  }
  pause(1000);
  const int loudest = e2e::SoundServer::loudest(server_.sound().stopRecording());
  EXPECT_GT(loudest, kHeard) << "nothing heard once the service had the phrase";
  const auto phrases = server_.phrases();
  ASSERT_FALSE(phrases.empty());
  EXPECT_EQ(phrases.back(), phrase);
  EXPECT_EQ(server_.connectionsOf("brixel"), 1);
}

TEST_F(SpeakTextTest, EachConnectionAsksForTheLanguageOfTheTexts) {
  const struct {
    const char* texts;  // as gettext names the catalogue; empty: the script's English
    const char* asked;  // as the service names it
    const char* phrase;
  } rows[] = {
      {"de", "de", "rotes Herz, Gruppe aus 12, 144 Punkte"},
      {"pt_BR", "pt-BR", "coração vermelho, grupo de 12, 144 pontos"},
      {"ja", "ja", "赤いハート、12 個のグループ、144 点"},
      {"", "en", "red heart, group of 12, 144 points"},
  };
  for (const auto& row : rows) {
    brixel::speech::speak_in(row.texts);
    useService(server_);  // a fresh connection
    server_.forget();
    SpeakText(row.phrase, SPEAK_INTERRUPT);
    brixel::speech::settle();
    EXPECT_EQ(server_.languages(), std::vector<std::string>{row.asked}) << row.texts;
    const auto phrases = server_.phrases();
    ASSERT_FALSE(phrases.empty()) << row.texts;
    EXPECT_EQ(phrases.back(), row.phrase);
  }
}

TEST_F(SpeakTextTest, TheNewestPhraseIsTheOneThatStays) {
  for (int i = 1; i <= 50; ++i) {
    SpeakText(("column " + std::to_string(i)).c_str(), SPEAK_INTERRUPT);
  }
  brixel::speech::settle();
  const auto phrases = server_.phrases();
  ASSERT_FALSE(phrases.empty());
  EXPECT_EQ(phrases.back(), "column 50");
  EXPECT_EQ(server_.connectionsOf("brixel"), 1) << "one connection for every phrase";
}

TEST_F(SpeakTextTest, AServiceThatDiesCostsOneLineAndNoWait) {
  SpeakText("Level 3, plus 5000", 0);
  brixel::speech::settle();
  ASSERT_TRUE(brixel::speech::connected());
  server_.kill();

  testing::internal::CaptureStderr();
  const auto before = Clock::now();
  for (int i = 0; i < 5; ++i) {
    SpeakText("Empty", SPEAK_INTERRUPT);
    brixel::speech::settle();
  }
  const auto took = Clock::now() - before;
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(linesSaying(said, "speech:"), 1) << said;
  EXPECT_FALSE(brixel::speech::connected());
  EXPECT_FALSE(SpeakText("Empty", 0)) << "a failed service is told to the caller";
  EXPECT_LT(took, std::chrono::seconds(2));
}

TEST(SpeakText, AMissingServiceCostsOneLineUntilSpeechIsTurnedOnAgain) {
  useService("unix_socket:/nonexistent/brixel-test/speechd.sock");
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    SpeakText("Empty", 0);
    brixel::speech::settle();
  }
  SpeakText(nullptr, 0);  // off, and on again: tried afresh
  SpeakText("Empty", 0);
  brixel::speech::settle();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(linesSaying(said, "speech: the speech service could not be reached"), 2) << said;
  EXPECT_FALSE(brixel::speech::connected());
}

TEST(SpeakText, TurningSpeechOffBeforeItWasOnStartsNothing) {
  SpeakText(nullptr, 0);
  brixel::speech::settle();
  EXPECT_FALSE(brixel::speech::connected());
}

}  // namespace
