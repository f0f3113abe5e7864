// The user's own folders (cache, configuration, data) and the game's folder in each, found by the XDG
// base-directory rules.
#include "platform/kernel/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace brixel::kernel {
namespace {

struct Rule {
  UserFolder which;
  const char* variable;
  const char* under_home;
};

// The one table of the rules, for the game's folders and for SHGetFolderPathA alike.
constexpr Rule kRules[] = {
    {UserFolder::kCache, "XDG_CACHE_HOME", "/.cache"},
    {UserFolder::kConfig, "XDG_CONFIG_HOME", "/.config"},
    {UserFolder::kData, "XDG_DATA_HOME", "/.local/share"},
};

const Rule& rule_for(UserFolder which) {
  for (const Rule& rule : kRules) {
    if (rule.which == which) {
      return rule;
    }
  }
  return kRules[0];
}

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::string user_base_folder(UserFolder which) {
  const Rule& rule = rule_for(which);
  const char* xdg = std::getenv(rule.variable);
  if (absolute(xdg)) {
    return xdg;
  }
  const char* home = std::getenv("HOME");
  if (!absolute(home)) {
    return {};
  }
  return std::string(home) + rule.under_home;
}

std::string user_folder(UserFolder which) {
  const std::string base = user_base_folder(which);
  return base.empty() ? base : base + "/brixel";
}

bool make_folder(const std::string& folder, std::string& reason, int* error) {
  // Each parent in turn, from the top: a fresh account may lack ~/.cache, a chosen XDG folder its parents.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error != nullptr) {
        *error = errno;
      }
      reason = "cannot make the folder " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) {
      break;
    }
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    if (error != nullptr) {
      *error = ENOTDIR;
    }
    reason = folder + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace brixel::kernel
