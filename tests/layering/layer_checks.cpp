// The checks of the layer order, and the messages that name the line or the targets and the rule.
#include "tests/layering/layer_checks.h"

#include "tests/layering/outside_libraries.h"

namespace fs = std::filesystem;

namespace brixel::layering {
namespace {

// Builds the message prefix "<shown path>:<line>: <include text>" and then a newline and two
// spaces, so the rule text that follows sits indented on its own line.
std::string at(const SourceTree& tree, const fs::path& file, const Include& include) {
  return tree.shown(file) + ":" + std::to_string(include.line) + ": " + include.text + "\n  ";
}

// Matches a bare "..", a leading "../" or an inner "/../". For example "../music/MusicPlayer.h"
// matches, but "a/..b" does not.
bool has_parent_step(const std::string& name) {
  return name == ".." || name.starts_with("../") || name.find("/../") != std::string::npos;
}

// Test support: the targets built from testing/.
bool is_test_support(const std::string& place) {
  return place.starts_with("testing/");
}

}  // namespace

// Returns the table's answer and records any allowance that decided it in used_. used() later
// exposes that set, so an allowance no check ever needed can be reported.
bool LayerChecks::may_include(const std::string& from, const std::string& to) {
  const Allowance* allowance = nullptr;
  const bool yes = table_.may_include(from, to, &allowance);
  if (allowance != nullptr) {
    used_.insert(allowance);
  }
  return yes;
}

bool LayerChecks::may_use(const std::string& from, const std::string& word) {
  const Allowance* allowance = nullptr;
  const bool yes = table_.may_use(from, word, &allowance);
  if (allowance != nullptr) {
    used_.insert(allowance);
  }
  return yes;
}

// Memoised per resolved file. It recurses through every include that resolves to a file and maps
// each unresolved include to a library word. Empty (unknown) and "std" words are dropped. Each
// word is paired with the shown path of the file that first named it, because emplace keeps the
// earliest entry.
const std::map<std::string, std::string>& LayerChecks::libraries_of(const fs::path& file) {
  if (auto known = libraries_.find(file); known != libraries_.end()) {
    return known->second;
  }
  // The empty entry exists before the recursion, so a loop of includes ends at the empty map
  // instead of recursing without end.
  libraries_[file];  // a header that includes itself round a loop stops here
  std::map<std::string, std::string> found;
  for (const Include& include : tree_.includes(file)) {
    if (auto opened = tree_.resolve(file, include)) {
      // Iterating a reference into libraries_ while the recursion inserts into it is fine, because
      // std::map insertion leaves existing references valid.
      for (const auto& [word, via] : libraries_of(*opened)) {
        found.emplace(word, via);
      }
    } else if (const std::string word = library_of_header(include.name, include.macro);
               !word.empty() && word != "std") {
      found.emplace(word, tree_.shown(file));
    }
  }
  // Overwrites the placeholder. The returned reference points into libraries_, so it outlives this
  // call.
  return libraries_[file] = found;
}

std::vector<Breach> LayerChecks::check(const fs::path& file, const Include& include) {
  std::vector<Breach> breaches;
  const std::string from = tree_.place(file);
  if (table_.row_of(from) == nullptr) {
    return breaches;  // the folder check names a file no row covers
  }
  // Only quoted, literal names are tested. A quoted ".." include can then also break the order,
  // which gives the rules "dotdot order".
  if (!include.angled && !include.macro && has_parent_step(include.name)) {
    breaches.push_back({"dotdot", at(tree_, file, include) +
                                      "climbs out of its folder with \"..\": write the path from the top of "
                                      "the tree, so the line shows the layer it reaches"});
  }
  // A resolved include, whether a checkout file or a generated one, is judged by its place in the
  // tree. Library checks then cover everything it brings in at any depth.
  const std::optional<fs::path> opened = tree_.resolve(file, include);
  if (opened) {
    const std::string to = tree_.place(*opened);
    if (!may_include(from, to)) {
      const Row* theirs = table_.row_of(to);
      breaches.push_back({"order", at(tree_, file, include) + "reaches " + tree_.shown(*opened) + " (row " +
                                       (theirs != nullptr ? theirs->name : "none") + "), but " +
                                       table_.says(from)});
    }
    for (const auto& [word, via] : libraries_of(*opened)) {
      if (!may_use(from, word)) {
        breaches.push_back({"through", at(tree_, file, include) + "brings in " + word + " (" + via +
                                           " includes it), but " + table_.says(from)});
      }
    }
    // A resolved include never reaches the library lookup below.
    return breaches;
  }
  const std::string word = library_of_header(include.name, include.macro);
  // A quoted name that resolves to no file counts as unknown, even when it matches a system or std
  // header. Only the angled form may name those.
  if (word.empty() || (!include.angled && (word == "system" || word == "std"))) {
    breaches.push_back({"unknown", at(tree_, file, include) +
                                       "names no file of the tree or the build, nor a header of a library "
                                       "layers.txt knows (tests/layering/outside_libraries.cpp)"});
  } else if (word != "std" && !may_use(from, word)) {
    breaches.push_back(
        {"library", at(tree_, file, include) + "includes " + word + ", but " + table_.says(from)});
  }
  return breaches;
}

// Emits cycles first, then one breach per offending link. Each link is either a target of the
// graph or an outside library word.
std::vector<Breach> LayerChecks::check(const LinkGraph& graph) {
  std::vector<Breach> breaches;
  for (const std::string& cycle : graph.cycles()) {
    breaches.push_back({"cycle", "targets " + cycle +
                                     ": they link each other round a cycle; the layer "
                                     "beneath must not link the one above it"});
  }
  // A target is judged by its sources; one with none (an interface library) by its folder.
  auto places_of = [&](const Target& target) {
    std::vector<std::string> places;
    for (const fs::path& source : target.sources) {
      if (const std::string place = tree_.place(source); !place.empty()) {
        places.push_back(place);
      }
    }
    if (places.empty()) {
      places.push_back(tree_.place(target.folder / "CMakeLists.txt"));
    }
    return places;
  };
  // mine is computed once per target and shared by all of its links.
  for (const auto& [name, target] : graph.targets) {
    const std::vector<std::string> mine = places_of(target);
    for (const std::string& link : target.links) {
      if (auto other = graph.targets.find(link); other != graph.targets.end()) {
        const std::vector<std::string> theirs = places_of(other->second);
        // Among links to other targets of the graph, only those to test support are judged here.
        // Other links between targets are left to the cycle check.
        if (!is_test_support(theirs.front())) {
          continue;
        }
        bool allowed = false;
        for (const std::string& from : mine) {
          for (const std::string& to : theirs) {
            // The link passes if any source place may include any place of the linked target.
            // Because || short-circuits, no allowance is recorded once the first pair passes.
            allowed = allowed || may_include(from, to);
          }
        }
        if (!allowed) {
          breaches.push_back({"link", "targets " + name + " -> " + link + ": " + link +
                                          " is test support, linked only by tests and benchmarks, but " +
                                          table_.says(mine.front())});
        }
        // A link that names a target of the graph never goes on to the library lookup.
        continue;
      }
      // An empty word means library_of_link knows no library for this link name.
      const std::string word = library_of_link(link);
      if (word.empty()) {
        breaches.push_back(
            {"link", "targets " + name + " -> " + link +
                         ": a library layers.txt does not know (tests/layering/outside_libraries.cpp)"});
        continue;
      }
      bool allowed = false;
      for (const std::string& from : mine) {
        // One source allowed the library is enough for the link to pass.
        allowed = allowed || may_use(from, word);
      }
      if (!allowed) {
        breaches.push_back(
            {"link", "targets " + name + " -> " + link + ": links " + word +
                         ", which none of its sources may include: " + table_.says(mine.front())});
      }
    }
  }
  return breaches;
}

}  // namespace brixel::layering
