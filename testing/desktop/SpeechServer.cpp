// A private speech-dispatcher for one test: its own configuration, socket and log, espeak-ng speaking into a
// private PulseAudio that the test records.
#include "SpeechServer.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "Desktop.h"

namespace e2e {
namespace {

// mkdtemp fills in the X's of `pattern` in place, and the name is copied into the path before
// `pattern` goes away. An empty path marks failure, and the constructor checks for it.
std::filesystem::path makeFolder() {
  char pattern[] = "/tmp/brixel-speech-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? made : "";
}

// The service's module configurations are read from its configuration folder; the system's are used as they
// are.
constexpr const char* kSystemModules = "/etc/speech-dispatcher/modules";

}  // namespace

// Each early return leaves ok_ false with why_ set. The checks that need no process come first, so
// a missing program costs no started server.
SpeechServer::SpeechServer() : folder_(makeFolder()) {
  for (const char* program : {"speech-dispatcher", "spd-say"}) {
    if (!haveProgram(program)) {
      why_ = std::string(program) + " is not installed";
      return;
    }
  }
  // Both the module program and the system's configuration for it must exist, because the copy
  // below takes that configuration folder whole.
  if (!std::filesystem::exists("/usr/lib/speech-dispatcher-modules/sd_espeak-ng") ||
      !std::filesystem::exists(std::filesystem::path(kSystemModules) / "espeak-ng.conf")) {
    why_ = "speech-dispatcher's espeak-ng module is not installed (speech-dispatcher-espeak-ng)";
    return;
  }
  if (folder_.empty()) {
    why_ = "no temporary folder";
    return;
  }
  // The sound server comes first because the dispatcher is launched with its environment, so
  // espeak-ng speaks into this private PulseAudio.
  sound_ = std::make_unique<SoundServer>(SoundServer::Kind::PulseAudio);
  if (!sound_->ok()) {
    why_ = "no private sound server for the speech: " + sound_->why();
    return;
  }
  const std::filesystem::path config = folder_ / "config";
  std::filesystem::create_directories(config);
  std::filesystem::create_directories(folder_ / "log");
  std::filesystem::copy(kSystemModules, config / "modules", std::filesystem::copy_options::recursive);
  // Log level 5 is the one at which the service writes down each text it is handed.
  std::ofstream(config / "speechd.conf") << "LogLevel 5\n"
                                         << "LogDir \"" << (folder_ / "log").string() << "\"\n"
                                         << "AudioOutputMethod \"pulse\"\n"
                                         << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                                         << "DefaultModule espeak-ng\n"
                                         << "DefaultLanguage \"en\"\n";
  dispatcher_ = std::make_unique<Process>(
      SpawnOptions{{"speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config.string(),
                    "--socket-path", (folder_ / "speechd.sock").string(), "--pid-file",
                    (folder_ / "speechd.pid").string(), "--log-dir", (folder_ / "log").string()},
                   sound_->environment(),
                   folder_.string(),
                   (folder_ / "speechd.out").string(),
                   ""});
  // Status starts at 1, so a run of spd-say that reports no status counts as a failure.
  int status = 1;
  // The wait for the socket is at most 100 × 50 ms = 5 s and stops early if the dispatcher exits.
  // A timeout is not an error in itself; the spd-say check below decides.
  for (int tries = 0; tries < 100 && !std::filesystem::exists(folder_ / "speechd.sock"); ++tries) {
    if (!dispatcher_->running()) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  runCapture({"timeout", "30", "spd-say", "--wait", "ready"}, environment(), &status);
  if (status != 0) {
    why_ = "the private speech-dispatcher would not speak (its log: " + (folder_ / "log").string() + ")";
    return;
  }
  // Puts the warm-up "ready" and its connection behind the mark, so phrases() and connectionsOf()
  // start from zero.
  forget();
  ok_ = true;
}

SpeechServer::~SpeechServer() {
  // The dispatcher is ended before the sound server it plays into, and both before their folder is
  // removed. The error_code keeps a failed removal from throwing in a destructor.
  dispatcher_.reset();
  sound_.reset();
  std::error_code ignored;
  if (!folder_.empty()) {
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::vector<std::string> SpeechServer::environment() const {
  // When construction stopped before the sound server, only the speech address is given.
  std::vector<std::string> env = sound_ ? sound_->environment() : std::vector<std::string>{};
  env.push_back("SPEECHD_ADDRESS=unix_socket:" + (folder_ / "speechd.sock").string());
  return env;
}

std::string SpeechServer::log() const {
  std::ifstream in(folder_ / "log" / "speech-dispatcher.log", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // A log shorter than the mark, or one that cannot be read, gives an empty text rather than a bad
  // substr.
  return all.size() > forgotten_ ? all.substr(forgotten_) : "";
}

std::vector<std::string> SpeechServer::phrases() const {
  // "Queueing message |the phrase| with priority 3"
  const std::string head = "Queueing message |";
  const std::string tail = "| with priority";
  std::vector<std::string> found;
  std::istringstream lines(log());
  for (std::string line; std::getline(lines, line);) {
    const auto start = line.find(head);
    // rfind takes the last tail, so a phrase that itself holds "| with priority" stays whole. For
    // "Queueing message |hi| with priority 3" the text between the bar after "message " and the
    // last tail is "hi". An empty phrase passes the length check.
    const auto end = line.rfind(tail);
    if (start != std::string::npos && end != std::string::npos && end >= start + head.size()) {
      found.push_back(line.substr(start + head.size(), end - start - head.size()));
    }
  }
  return found;
}

std::vector<std::string> SpeechServer::languages() const {
  // "17:DATA:|SET SELF LANGUAGE de"
  const std::string head = "SET SELF LANGUAGE ";
  std::vector<std::string> found;
  std::istringstream lines(log());
  for (std::string line; std::getline(lines, line);) {
    const auto start = line.find(head);
    if (start != std::string::npos) {
      std::string language = line.substr(start + head.size());
      // Trailing spaces and carriage returns go, so "SET SELF LANGUAGE de\r" gives "de". A line
      // with only spaces after the head gives "", since npos + 1 wraps to 0.
      language.erase(language.find_last_not_of(" \r") + 1);
      found.push_back(language);
    }
  }
  return found;
}

int SpeechServer::connectionsOf(const std::string& client) const {
  // SET SELF CLIENT_NAME "user:client:connection"
  const std::string mark = ":" + client + ":";
  int count = 0;
  std::istringstream lines(log());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("SET SELF CLIENT_NAME") != std::string::npos && line.find(mark) != std::string::npos) {
      ++count;
    }
  }
  return count;
}

void SpeechServer::forget() {
  std::error_code error;
  const auto size = std::filesystem::file_size(folder_ / "log" / "speech-dispatcher.log", error);
  // No log yet counts as size 0, so everything written later is counted.
  forgotten_ = error ? 0 : static_cast<std::size_t>(size);
}

void SpeechServer::kill() {
  if (dispatcher_) {
    dispatcher_->signal(SIGKILL);
    // The wait lets the process be gone before the caller goes on.
    dispatcher_->waitFor(std::chrono::seconds(5));
  }
}

void SpeechServer::freeze() {
  if (dispatcher_) {
    // SIGSTOP cannot be caught, so the dispatcher stops even while it is busy. Only thaw() lets it
    // go on.
    dispatcher_->signal(SIGSTOP);
  }
}

void SpeechServer::thaw() {
  if (dispatcher_) {
    dispatcher_->signal(SIGCONT);
  }
}

}  // namespace e2e
