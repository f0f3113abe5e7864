// Writes a generated file whole, so that a failed run never leaves a half-written picture or song behind.
#include "assets/common/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brixel::assets {

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  // Written beside the target and renamed over it: the build never sees a truncated file.
  const std::string temp = path + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int saved_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write '" + path + "': " + std::strerror(written ? errno : saved_errno);
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace brixel::assets
