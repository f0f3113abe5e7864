// Reading a file to the last byte asked for, on any system: one read may give fewer bytes than asked.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace brixel::kernel {

// Calls `read_some(done, left)` until `count` bytes have come in all. It reads at most `left` bytes, those
// that follow the `done` already read, and returns how many it read: 0 at the file's end, below 0 on failure
// with errno set (EINTR, an interrupted read, is tried again). False with `reason` when the file ends first
// or a read fails.
template <typename ReadSome>
bool read_exactly(std::size_t count, std::string& reason, ReadSome read_some) {
  std::size_t done = 0;
  while (done < count) {
    const auto got = read_some(done, count - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      reason = std::strerror(errno);
      return false;
    }
    if (got == 0) {
      reason = "the file ended early";
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace brixel::kernel
