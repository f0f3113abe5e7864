// The build's targets and what each links, as the configure wrote them (cmake/BrixelLinkGraph.cmake).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace brixel::layering {

struct Target {
  std::string name;
  std::string type;                            // STATIC_LIBRARY, EXECUTABLE, ...
  std::filesystem::path folder;                // where its CMakeLists.txt is
  std::vector<std::string> links;              // its direct link items, as given to target_link_libraries
  std::vector<std::filesystem::path> sources;  // real paths; object libraries' objects left out
};

struct LinkGraph {
  std::map<std::string, Target> targets;

  // Reads the configure's file; a line it cannot read goes into `errors`.
  static LinkGraph read(const std::filesystem::path& file, std::vector<std::string>& errors);
  // The same from text, for the tests of the checks themselves.
  static LinkGraph parse(const std::string& text, std::vector<std::string>& errors);

  // Each cycle of targets linking each other, as "a -> b -> a"; one per group of targets caught in cycles.
  std::vector<std::string> cycles() const;
};

}  // namespace brixel::layering
