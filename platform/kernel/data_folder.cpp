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

#include "platform/kernel/printable.h"

#include "platform/identity.h"

namespace brixel::kernel {
namespace {

namespace fs = std::filesystem;

// How many of `files` are regular files in `folder`, and the first that is not.
std::size_t count_present(const std::string& folder, const char* const* files, std::size_t count,
                          std::string& first_missing) {
  // stat follows links, so a link to a regular file counts as present.
  std::size_t present = 0;
  for (std::size_t i = 0; i < count; ++i) {
    struct stat info {};
    const std::string path = folder + "/" + files[i];
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      ++present;
    } else if (first_missing.empty()) {
      first_missing = files[i];
    }
  }
  return present;
}

std::string real_path(const std::string& path) {
  // Any failure (a missing path, a dangling link, a path too long) gives an empty string.
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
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
  // The user's folder is tried first, so it wins whenever it is complete.
  if (chosen != nullptr && chosen[0] != '\0') {
    candidates.emplace_back(chosen);
  }
  if (!executable.empty()) {
    // For /usr/bin/brixel this is /usr/bin, and the next two become /usr/share/brixel and
    // /usr/share/games/brixel.
    const fs::path own = fs::path(executable).parent_path();
    candidates.push_back(own.string());
    // The executable's path is real (no links), so ".." can be folded by hand.
    candidates.push_back((own / "../share/brixel").lexically_normal().string());
    candidates.push_back((own / "../share/games/brixel").lexically_normal().string());
  }
  DataFolderSearch search;
  for (const std::string& folder : candidates) {
    search.tried.push_back(folder);
    std::string missing;
    const std::size_t present = count_present(folder, files, count, missing);
    // With a count of 0 every folder counts as complete, so the first candidate wins.
    if (present == count) {
      search.found = folder;
      search.complete = true;
      // A damaged folder kept in reserve from an earlier candidate is dropped along with what it
      // lacked.
      search.missing.clear();
      search.missing_count = 0;
      break;
    }
    // A damaged folder is kept in reserve: the first that holds anything, so the program can name what is
    // missing from it.
    if (present > 0 && search.found.empty()) {
      search.found = folder;
      search.missing = missing;
      search.missing_count = count - present;
    }
  }
  return search;
}

std::string executable_path(const char* argv0) {
  // /proc/self/exe comes first because argv0 is whatever the starting process chose to pass.
  const std::string path = real_path("/proc/self/exe");
  return path.empty() ? program_path(argv0) : path;
}

std::string program_path(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') {
    return {};
  }
  const std::string_view name(argv0);
  // A name with a slash is resolved against the current folder.
  if (name.find('/') != std::string_view::npos) {
    return real_path(argv0);
  }
  // Started by bare name: the shell found it on PATH, so look where it looked.
  const char* search = std::getenv("PATH");
  std::string_view folders(search != nullptr ? search : "/usr/local/bin:/usr/bin:/bin");
  while (true) {
    const auto colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    // An empty PATH entry, as in "::" or a leading colon, stands for the current folder.
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + argv0;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return real_path(candidate);
    }
    // The last entry has no colon; substr with npos took the rest of the list.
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
  // Entering the folder makes every later read by bare name resolve inside it.
  if (::chdir(search.found.c_str()) != 0) {
    std::fprintf(stderr, "brixel: cannot enter the data folder %s: %s\n", printable(search.found).c_str(),
                 std::strerror(errno));
    return;
  }
  // When no folder is complete, the reserve is entered anyway and the message names what it lacks.
  if (!search.complete) {
    std::fprintf(stderr,
                 "brixel: no folder holds all of the game's files; using %s, which lacks %zu of them (%s "
                 "first); folders tried: %s\n",
                 printable(search.found).c_str(), search.missing_count, printable(search.missing).c_str(),
                 folder_list(search.tried).c_str());
  } else if (chosen != nullptr && chosen[0] != '\0' && search.found != chosen) {
    // The user's folder is stored verbatim as a candidate, so found differs from it only when
    // another folder won.
    std::fprintf(stderr, "brixel: BRIXEL_DATA_DIR (%s) does not hold all of the game's files; using %s\n",
                 printable(chosen).c_str(), printable(search.found).c_str());
  }
}

}  // namespace brixel::kernel
