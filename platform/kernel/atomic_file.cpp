// Replacing a file the game writes in one step, so a reader or a crash sees the old content or the new.
#include "platform/kernel/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace brixel::kernel {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, for the error close reports (a delayed write failing).
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool fail(std::string& reason, const std::string& what) {
  reason = what + ": " + std::strerror(errno);
  return false;
}

bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t done = ::write(fd, content.data(), content.size());
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

// ".name.0123456789abcdef": random, so two writers (two games ending together) never share one.
std::string temporary_name(const std::string& name) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    random = static_cast<std::uint64_t>(::getpid()) << 32 ^
             static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016" PRIx64, random);
  return "." + name + "." + suffix;
}

}  // namespace

bool replace_file(const std::string& folder, const std::string& name, std::string_view content,
                  std::string& reason) {
  // Everything relative to the folder opened once: its path cannot be swapped for another mid-way.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) {
    return fail(reason, "cannot open the folder " + folder);
  }
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = temporary_name(name);
    // Created new: an existing file or a planted link of that name makes this fail, never gets written.
    fd = ::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    return fail(reason, "cannot create a temporary file in " + folder);
  }
  Descriptor file(fd);
  const auto abandon = [&](const std::string& what) {
    const int saved = errno;
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    errno = saved;
    return fail(reason, what);
  };
  if (!write_all(file.get(), content)) {
    return abandon("cannot write " + temporary);
  }
  if (::fsync(file.get()) != 0) {
    return abandon("cannot flush " + temporary);
  }
  if (file.close() != 0) {
    return abandon("cannot close " + temporary);
  }
  if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) {
    return abandon("cannot rename " + temporary + " to " + name);
  }
  // The rename itself lives in the folder: without this a crash can bring the old file back.
  if (::fsync(dir.get()) != 0) {
    return fail(reason, "cannot flush the folder " + folder);
  }
  return true;
}

}  // namespace brixel::kernel
