// Replacing a file the game writes in one step, so a reader or a crash sees the old content or the new.
#include "platform/kernel/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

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

// The writer of `file` when it is a temporary file of `name` (".<name>.<pid>.tmp"); none for any other
// name, so other programs' files are never touched.
std::optional<pid_t> writer_of(std::string_view file, const std::string& name) {
  const std::string prefix = "." + name + ".";
  constexpr std::string_view suffix = ".tmp";
  if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) || !file.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string_view digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::stol(std::string(digits)));
}

// Whether a process of that number runs (a zombie counts as ended). EPERM: it runs as another user.
bool runs(pid_t pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
  if (fd < 0) {
    return errno != ESRCH;
  }
  pollfd ended{fd, POLLIN, 0};
  const bool still = ::poll(&ended, 1, 0) == 0;
  ::close(fd);
  return still;
}

// The temporary files of `name` in the folder left by writers that no longer run: removed, so kills leave
// nothing for ever. Never one of a running process, which may be writing it now.
void remove_dead_leftovers(int dir, const std::string& name) {
  const int listing_fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = listing_fd < 0 ? nullptr : ::fdopendir(listing_fd);
  if (listing == nullptr) {
    if (listing_fd >= 0) {
      ::close(listing_fd);
    }
    return;
  }
  std::vector<std::string> dead;
  while (const dirent* entry = ::readdir(listing)) {
    const std::optional<pid_t> writer = writer_of(entry->d_name, name);
    if (writer && *writer != ::getpid() && !runs(*writer)) {
      dead.emplace_back(entry->d_name);
    }
  }
  ::closedir(listing);
  for (const std::string& name : dead) {
    ::unlinkat(dir, name.c_str(), 0);
  }
}

// One write at a time in this process, so its one temporary name per file is never shared by two threads.
std::mutex writing;

}  // namespace

bool replace_file(const std::string& folder, const std::string& name, std::string_view content,
                  std::string& reason) {
  // Everything relative to the folder opened once: its path cannot be swapped for another mid-way.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) {
    return fail(reason, "cannot open the folder " + folder);
  }
  const std::lock_guard<std::mutex> one_writer(writing);
  remove_dead_leftovers(dir.get(), name);
  const std::string temporary = "." + name + "." + std::to_string(::getpid()) + ".tmp";
  // Ours by the number, so left by an earlier process of the same number (this one writes one at a time).
  ::unlinkat(dir.get(), temporary.c_str(), 0);
  // Created new: an existing file or a planted link of that name makes this fail, never gets written.
  const int fd =
      ::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
