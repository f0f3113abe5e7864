// Reading the game's data files safely: only regular files are opened, and only the bytes asked for are read.
#include "platform/kernel/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/kernel/read_exactly.h"

namespace brixel::kernel {
namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a directory";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

}  // namespace

RegularFile::~RegularFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool RegularFile::open(const char* path, std::string& reason, int* error) {
  int ignored = 0;
  int& code = error != nullptr ? *error : ignored;
  // Looked at before opening: opening a FIFO waits for a writer, and opening a device can act on it.
  struct stat named;
  if (::stat(path, &named) != 0) {
    code = errno;
    reason = std::strerror(code);
    return false;
  }
  if (!S_ISREG(named.st_mode)) {
    code = EINVAL;
    reason = std::string("it is ") + kind_of(named.st_mode) + ", not a regular file";
    return false;
  }
  // Non-blocking and checked again once open, in case the name was swapped in between.
  fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat opened;
  if (fd_ < 0 || ::fstat(fd_, &opened) != 0) {
    code = errno;
    reason = std::strerror(code);
    return false;
  }
  if (!S_ISREG(opened.st_mode)) {
    code = EINVAL;
    reason = std::string("it is ") + kind_of(opened.st_mode) + ", not a regular file";
    return false;
  }
  size_ = static_cast<std::uint64_t>(opened.st_size);
  return true;
}

bool RegularFile::read(std::uint64_t offset, void* out, std::size_t count, std::string& reason) const {
  auto* bytes = static_cast<unsigned char*>(out);
  return read_exactly(count, reason, [&](std::size_t done, std::size_t left) {
    return ::pread(fd_, bytes + done, left, static_cast<off_t>(offset + done));
  });
}

}  // namespace brixel::kernel
