// Running a child program for the end-to-end tests: spawn with its own environment and folder, wait, kill.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct SpawnOptions {
  std::vector<std::string> argv;
  std::vector<std::string> extraEnvironment;  // "NAME=value", added to (or replacing in) this process's own
  std::string workingDirectory;               // empty: this process's
  std::string outputFile;                     // stdout goes here; empty: /dev/null
  std::string errorFile;                      // stderr goes here; empty: with stdout
};

class Process {
 public:
  explicit Process(const SpawnOptions& options);
  ~Process();  // kills the child if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // The exit status once it has ended, or nothing after the timeout. A child killed by a signal gives 128 +
  // n.
  std::optional<int> waitFor(std::chrono::milliseconds timeout);
  void signal(int number);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a command to its end and returns what it wrote on stdout; the exit status goes to *status.
std::string runCapture(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                       int* status = nullptr);

}  // namespace e2e
