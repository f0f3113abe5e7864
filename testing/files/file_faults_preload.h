// For a test binary whose tests need the file-faults library (file_faults.cpp): before main, the binary runs
// itself again with the library preloaded, so the tests run the same whether ctest or a person starts them.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace file_faults {

// Whether the library is in this process.
inline bool Preloaded() {
  return dlsym(RTLD_DEFAULT, "brixel_file_faults_preloaded") != nullptr;
}

// Runs this program again with `library` preloaded, unless it is already; returns only when that cannot be
// done (the tests then skip, saying so).
inline void RunAgainPreloaded(const char* library) {
  if (Preloaded() || std::getenv("BRIXEL_FILE_FAULTS_TRIED") != nullptr || access(library, R_OK) != 0) {
    return;
  }
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>()};
  std::vector<std::string> words;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    words.push_back(all.substr(start, end - start));
    start = end == std::string::npos ? all.size() : end + 1;
  }
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const char* preload = std::getenv("LD_PRELOAD");
  setenv("LD_PRELOAD",
         (std::string(library) + (preload != nullptr ? std::string(":") + preload : "")).c_str(), 1);
  // The sanitizers' runtime wants to be first; our library only wraps file calls, so let it come first.
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
  setenv("BRIXEL_FILE_FAULTS_TRIED", "1", 1);
  execv("/proc/self/exe", argv.data());
}

}  // namespace file_faults
