// SpeakText against a real speech-dispatcher of the test's own: heard within a moment, handed over as given,
// and a service that is missing or dies costs one line and never a wait.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>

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

// How quickly a phrase is heard is speech_bench's figure; here, that the caller never waits for the service
// (a stopped one cannot answer at all) and that the phrase is heard and handed over as given.
TEST_F(SpeakTextTest, APhraseIsHeardAndHandedOverAsGivenWithoutTheCallerWaiting) {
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
