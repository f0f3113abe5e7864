// A real sound server for one test, private to it: PulseAudio, or PipeWire with its PulseAudio service, each
// with a null sink whose monitor the test records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"

namespace e2e {

class SoundServer {
 public:
  enum class Kind { PulseAudio, PipeWire };

  // Starts the server in a runtime folder of its own; check ok(), and why() when it is not.
  explicit SoundServer(Kind kind);
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  const char* name() const { return kind_ == Kind::PulseAudio ? "PulseAudio" : "PipeWire"; }

  // What a client needs to reach this server and no other ("NAME=value"); SDL is sent through its PulseAudio
  // driver, as a desktop's SDL picks it.
  std::vector<std::string> environment() const;

  // Ends the server the hard way (SIGKILL), as a crash or a session change does.
  void kill();
  // Starts it again in the same runtime folder; false when it would not come up.
  bool restart();

  // Records the null sink's monitor for `ms` milliseconds (once the recorder runs) and returns the largest
  // sample magnitude heard.
  int loudestOver(int ms) const;
  // Records the null sink's monitor from now until stopRecording(), which returns the samples heard (16-bit,
  // two channels interleaved, 44100 frames a second). What reached the sink before the stop is in them.
  void startRecording() const;
  std::vector<std::int16_t> stopRecording() const;
  static int loudest(const std::vector<std::int16_t>& samples);
  // Timing on the recording's own timeline, which the sink's clock runs whatever the processes' scheduling:
  // waitUntilRecording() returns once the recorder has begun to write (false after `ms`); recordedFrames() is
  // where "now" falls on the recording (behind by at most the recorder's 20 ms latency, which only makes a
  // time measured from it longer); heardAfterMs() is the milliseconds from frame `from` to the first sample
  // louder than `threshold`, -1 when none.
  bool waitUntilRecording(int ms = 5000) const;
  std::size_t recordedFrames() const;
  static double heardAfterMs(const std::vector<std::int16_t>& samples, std::size_t from, int threshold);
  // `pactl list sink-inputs` as text: the streams playing and their names.
  std::string streams() const;
  // The pid of the server process that clients talk to (pulseaudio, or pipewire-pulse).
  pid_t pid() const { return pulse_ ? pulse_->pid() : -1; }

 private:
  bool startPulseService();
  bool waitUntilAnswering();
  std::string pactl(const std::vector<std::string>& arguments, int* status = nullptr) const;

  Kind kind_;
  bool ok_ = false;
  std::string why_;
  std::filesystem::path folder_;
  std::string dbusAddress_;
  pid_t dbusPid_ = -1;
  std::unique_ptr<Process> pipewire_;
  std::unique_ptr<Process> wireplumber_;
  std::unique_ptr<Process> pulse_;             // pulseaudio, or pipewire-pulse
  mutable std::unique_ptr<Process> recorder_;  // a recording under way
};

}  // namespace e2e
