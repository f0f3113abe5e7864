// A home folder of its own for every program a test or benchmark starts, so none reads or writes the home
// folder of whoever runs it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class PrivateHome {
 public:
  // Makes a fresh folder under the system's temporary folder with the XDG folders inside it (the runtime
  // folder private, as the rules ask); empty root() when it could not be made.
  PrivateHome();
  ~PrivateHome();  // removes it with everything the programs left there
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR, as "NAME=value".
  std::vector<std::string> environment() const;
  // Puts those variables in this process's own environment, for benchmarks that run the layer in-process.
  void enter() const;

 private:
  std::filesystem::path root_;
};

}  // namespace e2e
