// Reading the game's data files on Windows: the C runtime's descriptors, checked as on Linux (a regular file
// only, its size from the file system), with a seek before each read where Linux has pread.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kernel/read_exactly.h"
#include "platform/kernel/regular_file.h"

namespace brixel::kernel {

RegularFile::~RegularFile() {
  if (fd_ >= 0) {
    ::_close(fd_);
  }
}

bool RegularFile::open(const char* path, std::string& reason, int* error) {
  int ignored = 0;
  int& code = error != nullptr ? *error : ignored;
  fd_ = ::_open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  struct _stat64 opened;
  if (fd_ < 0 || ::_fstat64(fd_, &opened) != 0) {
    code = errno;
    reason = std::strerror(code);
    return false;
  }
  if ((opened.st_mode & _S_IFMT) != _S_IFREG) {
    code = EINVAL;
    reason = (opened.st_mode & _S_IFMT) == _S_IFDIR ? "it is a directory, not a regular file"
                                                    : "it is not a regular file";
    return false;
  }
  size_ = static_cast<std::uint64_t>(opened.st_size);
  return true;
}

bool RegularFile::read(std::uint64_t offset, void* out, std::size_t count, std::string& reason) const {
  if (::_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) {
    reason = std::strerror(errno);
    return false;
  }
  auto* bytes = static_cast<unsigned char*>(out);
  // One read takes at most an unsigned int's worth.
  return read_exactly(count, reason, [&](std::size_t done, std::size_t left) {
    return ::_read(fd_, bytes + done, static_cast<unsigned>(std::min<std::size_t>(left, 1u << 30)));
  });
}

}  // namespace brixel::kernel
