// Reading the game's data files safely: only regular files are opened, and only the bytes asked for are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brixel::kernel {

// A file opened for reading only once it proved to be a regular file. A directory, a FIFO, a device or a
// socket of that name is refused before it is opened, so nothing can block or read without end; the size is
// the file system's, never found by reading.
class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // False with `reason` (and `error`, an errno value) when `path` is missing, unreadable or not a regular
  // file.
  bool open(const char* path, std::string& reason, int* error = nullptr);
  std::uint64_t size() const { return size_; }
  // Reads exactly `count` bytes from `offset`; false with `reason` when the file gives fewer.
  bool read(std::uint64_t offset, void* out, std::size_t count, std::string& reason) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace brixel::kernel
