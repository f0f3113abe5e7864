// The remembered font files: fontconfig's set-up costs a few milliseconds of every start, while its answer
// for our two patterns rarely changes. A line per pattern in $XDG_CACHE_HOME/brixel/fonts holds the answer
// and a stamp of everything that could change it; any difference, or any doubt, means asking fontconfig.
#include "platform/gdi/font_path_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/regular_file.h"
#include "platform/kernel/user_folders.h"

namespace brixel::gdi {
namespace {

constexpr const char* kCacheName = "fonts";
// Two lines in practice; anything much longer is not ours.
constexpr std::size_t kMaxCacheBytes = 64 * 1024;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

struct Stamp {
  std::uint64_t value = 1469598103934665603ull;  // FNV-1a offset basis

  void mix(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (8 * i)) & 0xFF;
      value *= 1099511628211ull;
    }
  }

  // A path's kind, size, inode and modification time, or that it is absent.
  void mix_text(const std::string& text) {
    mix(text.size());
    for (const char c : text) {
      mix(static_cast<unsigned char>(c));
    }
  }

  void mix_path(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) {
      mix(0);
      return;
    }
    mix(static_cast<std::uint64_t>(info.st_mode));
    mix(static_cast<std::uint64_t>(info.st_size));
    mix(static_cast<std::uint64_t>(info.st_ino));
    mix(static_cast<std::uint64_t>(info.st_mtim.tv_sec));
    mix(static_cast<std::uint64_t>(info.st_mtim.tv_nsec));
  }
};

// The face file itself, and what decides which face fontconfig picks: its configuration (system and user),
// the folders where a new font would appear, and the language asked for.
std::uint64_t stamp_for(const std::string& face_path) {
  Stamp stamp;
  stamp.mix_path(face_path);
  const std::string slash =
      face_path.rfind('/') != std::string::npos ? face_path.substr(0, face_path.rfind('/')) : std::string();
  stamp.mix_path(slash);
  const std::string home = environment("HOME");
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) {
    config = home + "/.config";
  }
  std::string data = environment("XDG_DATA_HOME");
  if (data.empty() && !home.empty()) {
    data = home + "/.local/share";
  }
  const std::string paths[] = {"/etc/fonts/fonts.conf",
                               "/etc/fonts/conf.d",
                               "/etc/fonts/local.conf",
                               "/usr/share/fonts",
                               "/usr/local/share/fonts",
                               config.empty() ? std::string() : config + "/fontconfig",
                               config.empty() ? std::string() : config + "/fontconfig/fonts.conf",
                               config.empty() ? std::string() : config + "/fontconfig/conf.d",
                               data.empty() ? std::string() : data + "/fonts",
                               home.empty() ? std::string() : home + "/.fonts",
                               home.empty() ? std::string() : home + "/.fonts.conf"};
  for (const std::string& path : paths) {
    stamp.mix_path(path);
  }
  // fontconfig prefers faces covering the user's language, which it takes from these.
  for (const char* language : {"FC_LANG", "LC_ALL", "LC_CTYPE", "LANG"}) {
    stamp.mix_text(environment(language));
  }
  return stamp.value;
}

// These point fontconfig at another configuration, which the stamp does not follow (a test's empty
// configuration, for one): then fontconfig answers every time.
bool fontconfig_redirected() {
  return std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr ||
         std::getenv("FONTCONFIG_SYSROOT") != nullptr;
}

// The cache file's content, at most kMaxCacheBytes of it; empty when it is missing, is not a regular file (a
// FIFO there must not stall a start) or cannot be read.
std::string read_cache_file() {
  const std::string folder = kernel::user_folder(kernel::UserFolder::kCache);
  kernel::RegularFile file;
  std::string reason;
  if (folder.empty() || !file.open((folder + "/" + kCacheName).c_str(), reason)) {
    return {};
  }
  std::string content(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kMaxCacheBytes)), '\0');
  if (!file.read(0, content.data(), content.size(), reason)) {
    return {};
  }
  return content;
}

// Failures are ignored: the next start only loses its shortcut and asks fontconfig.
void replace_cache_file(const std::string& content) {
  const std::string folder = kernel::user_folder(kernel::UserFolder::kCache);
  std::string reason;
  if (!folder.empty() && kernel::make_folder(folder, reason)) {
    kernel::replace_file(folder, kCacheName, content, reason);
  }
}

struct Entry {
  std::string wanted;
  std::uint64_t stamp = 0;
  int index = 0;
  std::string path;
};

// Lines of "pattern TAB stamp TAB index TAB path"; malformed lines are skipped.
std::vector<Entry> read_entries() {
  std::vector<Entry> entries;
  std::istringstream in(read_cache_file());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry entry;
    std::string stamp, index;
    if (std::getline(fields, entry.wanted, '\t') && std::getline(fields, stamp, '\t') &&
        std::getline(fields, index, '\t') && std::getline(fields, entry.path) && !entry.path.empty()) {
      char* end = nullptr;
      entry.stamp = std::strtoull(stamp.c_str(), &end, 16);
      if (*end != '\0') {
        continue;
      }
      entry.index = static_cast<int>(std::strtol(index.c_str(), &end, 10));
      if (*end != '\0') {
        continue;
      }
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

}  // namespace

bool remembered_face_file(const char* wanted, FaceFile& face) {
  if (fontconfig_redirected()) {
    return false;
  }
  for (const Entry& entry : read_entries()) {
    if (entry.wanted == wanted && entry.stamp == stamp_for(entry.path)) {
      face.path = entry.path;
      face.index = entry.index;
      return true;
    }
  }
  return false;
}

void remember_face_file(const char* wanted, const FaceFile& face) {
  if (fontconfig_redirected() || face.path.find_first_of("\t\n") != std::string::npos) {
    return;
  }
  std::vector<Entry> entries = read_entries();
  std::erase_if(entries, [&](const Entry& entry) { return entry.wanted == wanted; });
  entries.push_back({wanted, stamp_for(face.path), face.index, face.path});
  std::ostringstream content;
  for (const Entry& entry : entries) {
    char stamp[17];
    std::snprintf(stamp, sizeof stamp, "%016" PRIx64, entry.stamp);
    content << entry.wanted << '\t' << stamp << '\t' << entry.index << '\t' << entry.path << '\n';
  }
  replace_cache_file(content.str());
}

}  // namespace brixel::gdi
