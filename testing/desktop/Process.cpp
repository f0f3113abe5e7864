// Child processes for the end-to-end tests, on fork and exec.
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

// Copies this process's environment, leaving out any variable that an entry of `extra` names, then
// appends `extra`. With HOME=/a in environ and HOME=/b in extra, only HOME=/b is kept.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& add : extra) {
      replaced = replaced || add.substr(0, add.find('=')) == name;
    }
    if (!replaced) {
      result.push_back(text);
    }
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

// The pointers point into the strings' own buffers, so `strings` must outlive them unchanged; the
// trailing null ends the list, as exec requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) {
    result.push_back(s.data());
  }
  result.push_back(nullptr);
  return result;
}

// A normal exit gives its own code, and a death by signal gives 128 plus the signal: SIGKILL (9)
// gives 137.
int decodeStatus(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

Process::Process(const SpawnOptions& options) {
  // Every string and pointer array is built before the fork, so the child only uses buffers that
  // are already prepared.
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> environment = mergedEnvironment(options.extraEnvironment);
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> environmentPointers = pointers(environment);
  const std::string output = options.outputFile.empty() ? "/dev/null" : options.outputFile;
  const std::string errors = options.errorFile;

  pid_ = fork();
  if (pid_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    // The child gets a process group of its own, with itself as leader.
    setpgid(0, 0);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With no error file, stderr shares the stdout descriptor, so both streams land in the same
    // file.
    const int err = errors.empty() ? out : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out >= 0) {
      dup2(out, 1);
    }
    if (err >= 0) {
      dup2(err, 2);
    }
    if (in >= 0) {
      dup2(in, 0);
    }
    // Exit code 126 tells the parent that the working folder could not be entered.
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    // The path is tried as given first; if that fails, execvpe searches PATH, so bare names like
    // "pactl" work. If both fail, the child exits with 127.
    execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
    execvpe(argvPointers[0], argvPointers.data(), environmentPointers.data());
    _exit(127);
  }
}

Process::~Process() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitFor(std::chrono::seconds(5));
  }
}

// Once the child is reaped, status_ is cached and waitpid is never called for that pid again.
bool Process::running() {
  if (status_ || pid_ <= 0) {
    return false;
  }
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) == pid_) {
    status_ = decodeStatus(raw);
    return false;
  }
  return true;
}

// Polls every 10 ms. It returns the cached status as soon as the child has ended, and nothing once
// the deadline passes.
std::optional<int> Process::waitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

// Sends the signal only while the child is running, so a pid that has already been reaped is never
// signalled.
void Process::signal(int number) {
  if (running()) {
    kill(pid_, number);
  }
}

std::string runCapture(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                       int* status) {
  // mkstemp creates the file; it is closed at once because the child reopens it with truncation.
  char path[] = "/tmp/brixel-e2e-capture-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    throw std::runtime_error("mkstemp failed");
  }
  close(fd);
  int code = -1;
  {
    // The inner scope destroys the Process, killing a child still running after 30 s, before the
    // file is read, so no writer remains.
    Process child({argv, extraEnvironment, "", path, "/dev/null"});
    // A timeout reports -1 as the status.
    code = child.waitFor(std::chrono::seconds(30)).value_or(-1);
  }
  std::string text;
  if (FILE* file = std::fopen(path, "rb")) {
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      text.append(chunk, got);
    }
    std::fclose(file);
  }
  std::remove(path);
  if (status != nullptr) {
    *status = code;
  }
  return text;
}

}  // namespace e2e
