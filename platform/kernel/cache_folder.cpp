// The cache folder: located by the XDG rules, made on first use, files replaced in one step.
#include "platform/kernel/cache_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/kernel/regular_file.h"

namespace brixel::kernel {

std::string cache_folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // The XDG rules ignore a relative value.
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/brixel";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    return {};
  }
  return std::string(home) + "/.cache/brixel";
}

std::string read_cache_file(const char* name, std::size_t limit) {
  const std::string folder = cache_folder();
  if (folder.empty()) {
    return {};
  }
  RegularFile file;
  std::string reason;
  if (!file.open((folder + "/" + name).c_str(), reason)) {
    return {};
  }
  std::string content(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), limit)), '\0');
  if (!file.read(0, content.data(), content.size(), reason)) {
    return {};
  }
  return content;
}

bool replace_cache_file(const char* name, const std::string& content) {
  const std::string folder = cache_folder();
  if (folder.empty()) {
    return false;
  }
  // The cache base (~/.cache) may not exist yet on a fresh account; the XDG rules have us make it.
  const std::string base = folder.substr(0, folder.rfind('/'));
  for (const std::string& made : {base, folder}) {
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
  }
  const std::string file = folder + "/" + name;
  const std::string temporary = file + "." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    out << content;
    if (!out.flush()) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace brixel::kernel
