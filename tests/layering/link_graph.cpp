// Reading the link graph the configure wrote, and finding its cycles.
#include "tests/layering/link_graph.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace brixel::layering {
namespace {

// Splits on every separator, keeping empty fields between separators. std::getline drops a final
// empty field, so one is appended when the text ends with the separator: "a|" gives {"a", ""} and
// "a||b" gives {"a", "", "b"}. An empty text gives no parts at all. A line's trailing empty
// sources field still counts toward the five, and the last empty line after a final newline is
// skipped by parse.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) {
    parts.push_back(part);
  }
  if (!text.empty() && text.back() == separator) {
    parts.emplace_back();
  }
  return parts;
}

// A link item as CMake keeps it: a PRIVATE link of a static library reads $<LINK_ONLY:x>, and a link made
// from another folder is framed by "::@(...)" markers.
std::string link_item(std::string item) {
  // 12 is the length of "$<LINK_ONLY:" and 13 also takes the closing '>'. For example,
  // "$<LINK_ONLY:core>" (17 characters) becomes substr(12, 4), which is "core".
  if (item.starts_with("$<LINK_ONLY:") && item.ends_with(">")) {
    item = item.substr(12, item.size() - 13);
  }
  // An empty result tells parse to drop the item.
  return item.starts_with("::@") ? "" : item;
}

}  // namespace

LinkGraph LinkGraph::read(const fs::path& file, std::vector<std::string>& errors) {
  std::ifstream in(file);
  // A missing file yields an empty graph plus one error, rather than throwing.
  if (!in) {
    errors.push_back(file.string() + ": cannot be read (configure the build first)");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), errors);
}

LinkGraph LinkGraph::parse(const std::string& text, std::vector<std::string>& errors) {
  LinkGraph graph;
  // Counts every line, empty ones included, so the numbers in error messages match the file's own
  // line numbers.
  int number = 0;
  for (const std::string& line : split(text, '\n')) {
    ++number;
    if (line.empty()) {
      continue;
    }
    const std::vector<std::string> fields = split(line, '\t');
    // The fields are name, type, folder, links and sources, separated by tabs; links and sources
    // are '|'-separated lists. A bad line is reported and skipped, and parsing goes on.
    if (fields.size() != 5) {
      errors.push_back("link graph line " + std::to_string(number) + ": not five fields: " + line);
      continue;
    }
    Target target{fields[0], fields[1], fs::path(fields[2]), {}, {}};
    for (const std::string& item : split(fields[3], '|')) {
      if (const std::string name = link_item(item); !name.empty()) {
        target.links.push_back(name);
      }
    }
    for (const std::string& source : split(fields[4], '|')) {
      // Generator expressions ("$<...>") and empty items are not paths. A relative source is taken
      // against the target's folder and then normalised.
      if (!source.empty() && !source.starts_with("$<")) {
        const fs::path path(source);
        target.sources.push_back((path.is_absolute() ? path : target.folder / path).lexically_normal());
      }
    }
    // A repeated target name replaces the earlier line's target.
    graph.targets[target.name] = target;
  }
  return graph;
}

std::vector<std::string> LinkGraph::cycles() const {
  // Tarjan's strongly connected components over the links between our own targets.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::vector<std::string>> groups;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    index[name] = low[name] = next++;
    stack.push_back(name);
    on_stack.insert(name);
    // Only names present in targets are ever visited, so at() cannot throw here. Links to anything
    // else, such as outside libraries, are skipped below.
    for (const std::string& link : targets.at(name).links) {
      if (targets.count(link) == 0) {
        continue;
      }
      if (index.count(link) == 0) {
        visit(link);
        low[name] = std::min(low[name], low[link]);
      } else if (on_stack.count(link) != 0) {
        low[name] = std::min(low[name], index[link]);
      }
    }
    // Only the root of a component has low == index; everything above it on the stack belongs to
    // its component.
    if (low[name] == index[name]) {
      std::vector<std::string> group;
      std::string member;
      do {
        member = stack.back();
        stack.pop_back();
        on_stack.erase(member);
        group.push_back(member);
      } while (member != name);
      const auto& self = targets.at(name).links;
      // A single target forms a cycle only if it links to itself.
      if (group.size() > 1 || std::find(self.begin(), self.end(), name) != self.end()) {
        groups.push_back(group);
      }
    }
  };
  // std::map iterates by name, so the groups, and therefore the output, come out in the same order
  // on every run.
  for (const auto& [name, target] : targets) {
    if (index.count(name) == 0) {
      visit(name);
    }
  }
  // Each group as one cycle through its first member, found breadth-first inside the group.
  std::vector<std::string> found;
  for (const std::vector<std::string>& group : groups) {
    const std::set<std::string> members(group.begin(), group.end());
    // The start is the alphabetically first member, taken from the std::set, not the first member
    // popped.
    const std::string start = *members.begin();
    std::map<std::string, std::string> came_from;
    std::vector<std::string> frontier = {start};
    std::string last;
    // Because the group is strongly connected, some member links back to start, so the search
    // always sets last. A self-linking single target finds start at once, with last = start.
    while (last.empty() && !frontier.empty()) {
      std::vector<std::string> further;
      for (const std::string& name : frontier) {
        for (const std::string& link : targets.at(name).links) {
          if (link == start) {
            last = name;
            break;
          }
          if (members.count(link) != 0 && came_from.count(link) == 0) {
            // start is never recorded here, since a link to it breaks off first. This lets the
            // walk below stop at start.
            came_from[link] = name;
            further.push_back(link);
          }
        }
        if (!last.empty()) {
          break;
        }
      }
      frontier = further;
    }
    std::string path = start;
    // Follows came_from back from last, inserting each name just after start so that the path
    // reads forwards. For a -> b -> c -> a, last = c and came_from holds {b: a, c: b}: "a" becomes
    // "a -> c", then "a -> b -> c", and ending with " -> a" completes the cycle.
    for (std::string at = last; at != start; at = came_from.at(at)) {
      path.insert(start.size(), " -> " + at);
    }
    found.push_back(path + " -> " + start);
  }
  return found;
}

}  // namespace brixel::layering
