// Spoken play's figures against a private speech-dispatcher (espeak-ng into a recorded PulseAudio null sink),
// each beside a floor measured in the same run: SpeakText's cost to the game's thread beside a lock and a
// copy of the phrase; the phrase handed to the service; the call to the first audible sample beside spd-say
// of the same phrase; this process's processor use while idle with speech on. Run:
// build/release/bench/speech/speech_bench
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Process.h"
#include "SpeechServer.h"
#include "platform/speech/speaker.h"
#include "platform/winapi.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPhrase = "red heart, group of 12, 144 points";
constexpr int kHeard = 300;

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

bool waitForQuiet(e2e::SpeechServer& server) {
  for (int waited = 0; waited < 20000; waited += 200) {
    if (server.sound().loudestOver(200) <= kHeard) {
      return true;
    }
  }
  return false;
}

// The call (or spd-say's start) to the first sample heard, on the recording's own timeline: where the
// recording stood as the call returned (or before spd-say was started) to its first sound, so that neither
// the recorder's start-up nor this process's sleeps count, for ours and the floor alike.
double callToSound(e2e::SpeechServer& server, bool bySpdSay) {
  waitForQuiet(server);
  e2e::SoundServer& sound = server.sound();
  sound.startRecording();
  if (!sound.waitUntilRecording()) {
    return -1;
  }
  pause(200);
  std::size_t called = 0;
  if (bySpdSay) {
    called = sound.recordedFrames();
    e2e::Process say(e2e::SpawnOptions{{"spd-say", kPhrase}, server.environment(), "", "", ""});
    pause(1500);
  } else {
    SpeakText(kPhrase, SPEAK_INTERRUPT);
    called = sound.recordedFrames();
    pause(1500);
  }
  return e2e::SoundServer::heardAfterMs(sound.stopRecording(), called, kHeard);
}

double processCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
         usage.ru_stime.tv_usec / 1000.0;
}

}  // namespace

int main() {
  e2e::SpeechServer server;
  if (!server.ok()) {
    std::printf("skipped: no private speech service: %s\n", server.why().c_str());
    return 77;
  }
  for (const std::string& setting : server.environment()) {
    if (setting.starts_with("SPEECHD_ADDRESS=")) {
      setenv("SPEECHD_ADDRESS", setting.substr(16).c_str(), 1);
    }
  }
  SpeakText("ready", 0);  // connected before anything is timed
  brixel::speech::settle();

  std::vector<double> call, floor, handed;
  std::mutex mutex;
  std::string slot;
  for (int i = 0; i < 200; ++i) {
    auto start = Clock::now();
    SpeakText(kPhrase, SPEAK_INTERRUPT);
    call.push_back(ms(Clock::now() - start) * 1000);
    brixel::speech::settle();
    handed.push_back(ms(Clock::now() - start));
    start = Clock::now();
    {
      std::lock_guard lock(mutex);
      slot = kPhrase;
    }
    floor.push_back(ms(Clock::now() - start) * 1000);
    pause(5);
  }
  const double c = median(call), f = median(floor);
  std::printf(
      "key press to phrase handed over, the game's side (SpeakText): %.1f us, goal under 5 ms (floor: a lock "
      "and a copy of the phrase, %.2f us; x%.0f)\n",
      c, f, f > 0 ? c / f : 0);
  std::printf("phrase handed to the service (spd_cancel + spd_say returned): %.2f ms median of 200\n",
              median(handed));

  std::vector<double> ours, theirs;
  for (int i = 0; i < 9; ++i) {
    ours.push_back(callToSound(server, false));
    theirs.push_back(callToSound(server, true));
  }
  const double o = median(ours), t = median(theirs);
  std::printf(
      "call to first audible sample: %.0f ms, goal under 150 ms (floor: spd-say of the same phrase, %.0f ms; "
      "x%.2f), medians of 9\n",
      o, t, t > 0 ? o / t : 0);

  waitForQuiet(server);
  const double before = processCpuMs();
  const auto start = Clock::now();
  pause(10000);
  const double used = processCpuMs() - before;
  std::printf(
      "idle 10 s with speech on and connected: %.2f %% of a core (%.1f ms of processor time), goal 0.00 %% "
      "(floor: 0.00 %%)\n",
      100.0 * used / ms(Clock::now() - start), used);
  return 0;
}
