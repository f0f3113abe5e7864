// Finding and entering the data folder at start-up, before the program reads any file by bare name.
#include "platform/kernel/data_folder.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/identity.h"

namespace brixel::kernel {
namespace {

namespace fs = std::filesystem;

bool holds_any(const std::string& folder, const char* const* files, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    struct stat info {};
    const std::string path = folder + "/" + files[i];
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      return true;
    }
  }
  return false;
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// A folder as the user should read it in a one-line message: control characters would garble the terminal.
std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return out;
}

std::string folder_list(const std::vector<std::string>& folders) {
  std::string list;
  for (const std::string& folder : folders) {
    list += list.empty() ? "" : ", ";
    list += printable(folder);
  }
  return list;
}

}  // namespace

DataFolderSearch find_data_folder(const char* chosen, const std::string& executable, const char* const* files,
                                  std::size_t count) {
  std::vector<std::string> candidates;
  if (chosen != nullptr && chosen[0] != '\0') {
    candidates.emplace_back(chosen);
  }
  if (!executable.empty()) {
    const fs::path own = fs::path(executable).parent_path();
    candidates.push_back(own.string());
    // The executable's path is real (no links), so ".." can be folded by hand.
    candidates.push_back((own / "../share/brixel").lexically_normal().string());
    candidates.push_back((own / "../share/games/brixel").lexically_normal().string());
  }
  DataFolderSearch search;
  for (const std::string& folder : candidates) {
    search.tried.push_back(folder);
    if (holds_any(folder, files, count)) {
      search.found = folder;
      break;
    }
  }
  return search;
}

std::string executable_path(const char* argv0) {
  const std::string path = real_path("/proc/self/exe");
  return path.empty() ? program_path(argv0) : path;
}

std::string program_path(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') {
    return {};
  }
  const std::string_view name(argv0);
  if (name.find('/') != std::string_view::npos) {
    return real_path(argv0);
  }
  // Started by bare name: the shell found it on PATH, so look where it looked.
  const char* search = std::getenv("PATH");
  std::string_view folders(search != nullptr ? search : "/usr/local/bin:/usr/bin:/bin");
  while (true) {
    const auto colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + argv0;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return real_path(candidate);
    }
    if (colon == std::string_view::npos) {
      return {};
    }
    folders.remove_prefix(colon + 1);
  }
}

void enter_data_folder(const char* argv0) {
  const platform::ProgramIdentity& identity = platform::program_identity();
  if (identity.data_file_count == 0) {
    return;
  }
  const char* chosen = std::getenv("BRIXEL_DATA_DIR");
  const DataFolderSearch search =
      find_data_folder(chosen, executable_path(argv0), identity.data_files, identity.data_file_count);
  if (search.found.empty()) {
    std::fprintf(
        stderr,
        "brixel: the game's files are in none of these folders: %s; set BRIXEL_DATA_DIR to the folder "
        "that holds them\n",
        folder_list(search.tried).c_str());
    return;
  }
  if (::chdir(search.found.c_str()) != 0) {
    std::fprintf(stderr, "brixel: cannot enter the data folder %s: %s\n", printable(search.found).c_str(),
                 std::strerror(errno));
    return;
  }
  if (chosen != nullptr && chosen[0] != '\0' && search.found != chosen) {
    std::fprintf(stderr, "brixel: BRIXEL_DATA_DIR (%s) holds none of the game's files; using %s\n",
                 printable(chosen).c_str(), printable(search.found).c_str());
  }
}

}  // namespace brixel::kernel
