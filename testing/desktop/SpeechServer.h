// A real speech service for one test, private to it: speech-dispatcher with the espeak-ng output module,
// speaking into a private PulseAudio's null sink, its own socket and log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"
#include "SoundServer.h"

namespace e2e {

class SpeechServer {
 public:
  // Starts the sound server, then speech-dispatcher, and has it say one word so that its output module is
  // running (its first start takes seconds); check ok(), and why() when it is not.
  SpeechServer();
  ~SpeechServer();
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  // What a client needs to reach this service and this sound server only ("NAME=value").
  std::vector<std::string> environment() const;
  SoundServer& sound() { return *sound_; }

  // Every phrase the service was handed since it started (or since forget()), in order, from its log.
  std::vector<std::string> phrases() const;
  // Every language a client asked for ("de", "pt-BR"), in order, from the log.
  std::vector<std::string> languages() const;
  // How many times a client of the given name ("brixel") connected, from the log.
  int connectionsOf(const std::string& client) const;
  // Phrases and connections before this call are no longer counted.
  void forget();

  // Ends the service the hard way (SIGKILL), as a crash does.
  void kill();
  // Stops the service where it is (SIGSTOP), as a hung one would be, and lets it go on (SIGCONT).
  void freeze();
  void thaw();

 private:
  std::string log() const;

  bool ok_ = false;
  std::string why_;
  std::unique_ptr<SoundServer> sound_;
  std::filesystem::path folder_;
  std::unique_ptr<Process> dispatcher_;
  std::size_t forgotten_ = 0;  // bytes of the log before the last forget()
};

}  // namespace e2e
