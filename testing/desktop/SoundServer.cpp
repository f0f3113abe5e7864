// A private PulseAudio or PipeWire for one test: started, killed and started again, its null sink recorded.
#include "SoundServer.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

#include "Desktop.h"

namespace e2e {
namespace {

// The same sink name is used for pulseaudio's -L module, PipeWire's load-module and parecord's
// monitor device.
constexpr const char* kSink = "brixel_test";

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// An empty path on failure, which the constructor reports as "no temporary folder".
std::filesystem::path makeFolder() {
  char pattern[] = "/tmp/brixel-sound-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? made : "";
}

}  // namespace

SoundServer::SoundServer(Kind kind) : kind_(kind), folder_(makeFolder()) {
  // Every tool is checked before anything starts. The first missing one is named in why_, and the
  // constructor returns before ok_ is set.
  const std::vector<const char*> needed =
      kind == Kind::PulseAudio ? std::vector<const char*>{"pulseaudio", "pactl", "parecord"}
                               : std::vector<const char*>{"pipewire",    "wireplumber", "pipewire-pulse",
                                                          "dbus-daemon", "pactl",       "parecord"};
  for (const char* program : needed) {
    if (!haveProgram(program)) {
      why_ = std::string(program) + " is not installed";
      return;
    }
  }
  if (folder_.empty()) {
    why_ = "no temporary folder";
    return;
  }
  std::filesystem::create_directories(folder_ / "runtime");
  std::filesystem::create_directories(folder_ / "home");
  // The runtime folder is made private (0700), as an XDG runtime folder is expected to be.
  chmod((folder_ / "runtime").c_str(), 0700);
  // A client must never start a server of its own (libpulse does, for a user without one running).
  std::ofstream(folder_ / "client.conf") << "autospawn = no\n";
  if (kind == Kind::PipeWire) {
    // With --fork, dbus-daemon prints its address and then its pid, one per line, and the
    // foreground process exits, so runCapture returns.
    const std::string bus = runCapture(
        {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1", "--nopidfile"},
        {"HOME=" + (folder_ / "home").string()});
    std::istringstream lines(bus);
    std::string pid;
    std::getline(lines, dbusAddress_);
    std::getline(lines, pid);
    // An empty pid line gives -1, which fails the check below.
    dbusPid_ = pid.empty() ? -1 : std::atoi(pid.c_str());
    if (dbusAddress_.empty() || dbusPid_ <= 0) {
      why_ = "a private dbus-daemon would not start";
      return;
    }
    // Since dbusAddress_ is set by now, the environment includes DBUS_SESSION_BUS_ADDRESS for
    // pipewire and wireplumber.
    const std::vector<std::string> env = environment();
    pipewire_ = std::make_unique<Process>(
        SpawnOptions{{"pipewire"}, env, folder_.string(), (folder_ / "pipewire.log").string(), ""});
    // wireplumber is started only after a fixed 300 ms pause following pipewire.
    pause(300);
    wireplumber_ = std::make_unique<Process>(
        SpawnOptions{{"wireplumber"}, env, folder_.string(), (folder_ / "wireplumber.log").string(), ""});
  }
  ok_ = startPulseService();
}

SoundServer::~SoundServer() {
  // Processes are stopped in the reverse order of their start. dbus-daemon is not a Process child,
  // since it forked away, so it gets SIGTERM by pid.
  recorder_.reset();
  pulse_.reset();
  wireplumber_.reset();
  pipewire_.reset();
  if (dbusPid_ > 0) {
    ::kill(dbusPid_, SIGTERM);
  }
  std::error_code ignored;
  if (!folder_.empty()) {
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::vector<std::string> SoundServer::environment() const {
  // Every tool started here (pactl, parecord and the services) and a game given this environment
  // reach the private server through runtime/pulse/native and never the user's own.
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + (folder_ / "runtime").string(),
                                  "HOME=" + (folder_ / "home").string(),
                                  "PULSE_CLIENTCONFIG=" + (folder_ / "client.conf").string(),
                                  "PULSE_SERVER=unix:" + (folder_ / "runtime" / "pulse" / "native").string(),
                                  "SDL_AUDIODRIVER=pulseaudio"};
  if (!dbusAddress_.empty()) {
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + dbusAddress_);
  }
  return env;
}

// Used both by the constructor and by restart; it sets why_ on failure.
bool SoundServer::startPulseService() {
  std::vector<std::string> argv;
  if (kind_ == Kind::PulseAudio) {
    argv = {"pulseaudio",
            "-n",
            "--daemonize=no",
            "--exit-idle-time=-1",
            "--log-target=stderr",
            "-L",
            std::string("module-null-sink sink_name=") + kSink,
            "-L",
            "module-native-protocol-unix auth-anonymous=1",
            "-L",
            "module-always-sink"};
  } else {
    argv = {"pipewire-pulse"};
  }
  pulse_ = std::make_unique<Process>(
      SpawnOptions{argv, environment(), folder_.string(), (folder_ / "pulse.log").string(), ""});
  if (!waitUntilAnswering()) {
    why_ = std::string(name()) + "'s PulseAudio service would not answer";
    return false;
  }
  if (kind_ == Kind::PipeWire) {
    int status = 0;
    // Only load-module's status is checked; set-default-sink's result is not.
    pactl({"load-module", "module-null-sink", std::string("sink_name=") + kSink}, &status);
    pactl({"set-default-sink", kSink});
    if (status != 0) {
      why_ = "PipeWire would not make a null sink";
      return false;
    }
  }
  return true;
}

bool SoundServer::waitUntilAnswering() {
  // Up to 100 tries, 50 ms apart (about 5 s plus pactl's own time). It gives up early once the
  // service has exited.
  for (int tries = 0; tries < 100; ++tries) {
    int status = 1;
    pactl({"info"}, &status);
    if (status == 0) {
      return true;
    }
    if (!pulse_->running()) {
      return false;
    }
    pause(50);
  }
  return false;
}

std::string SoundServer::pactl(const std::vector<std::string>& arguments, int* status) const {
  std::vector<std::string> argv = {"pactl"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runCapture(argv, environment(), status);
}

// Only the PulseAudio service is killed. pipewire, wireplumber and dbus keep running, so restart
// brings back just that service.
void SoundServer::kill() {
  if (pulse_) {
    pulse_->signal(SIGKILL);
    pulse_->waitFor(std::chrono::seconds(5));
  }
}

bool SoundServer::restart() {
  kill();
  ok_ = startPulseService();
  return ok_;
}

// Listens for `ms` after the first frame arrives, then returns the largest absolute sample heard.
int SoundServer::loudestOver(int ms) const {
  startRecording();
  waitUntilRecording();  // the recorder's start-up is not part of the span listened to
  pause(ms);
  return loudest(stopRecording());
}

void SoundServer::startRecording() const {
  const std::filesystem::path file = folder_ / "monitor.raw";
  // The old file is removed so that waitUntilRecording only sees new frames; a missing file is not
  // an error.
  std::filesystem::remove(file);
  // 16-bit stereo at 44100 Hz, the format that the frame arithmetic in recordedFrames and
  // heardAfterMs assumes.
  recorder_ = std::make_unique<Process>(
      SpawnOptions{{"parecord", std::string("--device=") + kSink + ".monitor", "--raw", "--format=s16le",
                    "--rate=44100", "--channels=2", "--latency-msec=20", file.string()},
                   environment(),
                   folder_.string(),
                   "",
                   ""});
}

std::vector<std::int16_t> SoundServer::stopRecording() const {
  if (recorder_) {
    // SIGINT lets parecord end its recording itself; it gets up to 2 s before the Process is
    // destroyed.
    recorder_->signal(SIGINT);
    recorder_->waitFor(std::chrono::seconds(2));
    recorder_.reset();
  }
  std::ifstream in(folder_ / "monitor.raw", std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    samples.push_back(sample);
  }
  return samples;
}

bool SoundServer::waitUntilRecording(int ms) const {
  // Polls every 10 ms until a frame appears, and returns false if none does within `ms`.
  for (int waited = 0; waited <= ms; waited += 10) {
    if (recordedFrames() > 0) {
      return true;
    }
    pause(10);
  }
  return false;
}

std::size_t SoundServer::recordedFrames() const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(folder_ / "monitor.raw", error);
  // A frame is 2 channels × 2 bytes = 4 bytes, so 17640 bytes gives 4410 frames, which is 100 ms.
  return error ? 0 : static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
}

// `from` is a frame index and samples are interleaved, so the scan starts at sample from × 2. With
// from 0, a first loud sample at index 882 is frame 441, which is 10 ms. The sample must exceed
// the threshold strictly; -1 means nothing did.
double SoundServer::heardAfterMs(const std::vector<std::int16_t>& samples, std::size_t from, int threshold) {
  for (std::size_t i = from * 2; i < samples.size(); ++i) {
    if (samples[i] > threshold || samples[i] < -threshold) {
      return static_cast<double>(i / 2 - from) * 1000.0 / 44100.0;
    }
  }
  return -1;
}

int SoundServer::loudest(const std::vector<std::int16_t>& samples) {
  int loudest = 0;
  for (const std::int16_t sample : samples) {
    // The absolute value is taken in int, so -32768 becomes 32768 without overflowing int16.
    loudest = std::max(loudest, sample < 0 ? -static_cast<int>(sample) : static_cast<int>(sample));
  }
  return loudest;
}

// pactl's text listing of the streams currently playing into the private server.
std::string SoundServer::streams() const {
  return pactl({"list", "sink-inputs"});
}

}  // namespace e2e
