// The game's folders among the user's own (cache, configuration, data), found by the XDG base-directory
// rules.
#include "platform/kernel/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace brixel::kernel {
namespace {

struct Rule {
  const char* variable;
  const char* under_home;
};

Rule rule_for(UserFolder which) {
  switch (which) {
    case UserFolder::kCache:
      return {"XDG_CACHE_HOME", "/.cache"};
    case UserFolder::kConfig:
      return {"XDG_CONFIG_HOME", "/.config"};
    case UserFolder::kData:
      break;
  }
  return {"XDG_DATA_HOME", "/.local/share"};
}

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::string user_folder(UserFolder which) {
  const Rule rule = rule_for(which);
  const char* xdg = std::getenv(rule.variable);
  if (absolute(xdg)) {
    return std::string(xdg) + "/brixel";
  }
  const char* home = std::getenv("HOME");
  if (!absolute(home)) {
    return {};
  }
  return std::string(home) + rule.under_home + "/brixel";
}

bool make_folder(const std::string& folder, std::string& reason) {
  // Each parent in turn, from the top: a fresh account may lack ~/.cache, a chosen XDG folder its parents.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = "cannot make the folder " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) {
      break;
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    reason = folder + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace brixel::kernel
