// The checks of the layer order: each include of a file, and each link of a target.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/layering/layer_table.h"
#include "tests/layering/link_graph.h"
#include "tests/layering/source_tree.h"

namespace brixel::layering {

struct Breach {
  std::string rule;     // order, library, through, dotdot, unknown, cycle, link
  std::string message;  // where, the line or the targets, and the rule it breaks
};

class LayerChecks {
 public:
  LayerChecks(const SourceTree& tree, const LayerTable& table) : tree_(tree), table_(table) {}

  // What one include of `file` breaks, if anything.
  std::vector<Breach> check(const std::filesystem::path& file, const Include& include);
  // What the links of the targets break: cycles, outside libraries, test support outside the tests.
  std::vector<Breach> check(const LinkGraph& graph);

  // The allowances some check needed so far.
  const std::set<const Allowance*>& used() const { return used_; }

 private:
  // The outside libraries a file of ours brings in, itself or through the headers of ours it includes, each
  // with the header of ours that includes it.
  const std::map<std::string, std::string>& libraries_of(const std::filesystem::path& file);
  bool may_include(const std::string& from, const std::string& to);
  bool may_use(const std::string& from, const std::string& word);

  const SourceTree& tree_;
  const LayerTable& table_;
  std::set<const Allowance*> used_;
  std::map<std::filesystem::path, std::map<std::string, std::string>> libraries_;
};

}  // namespace brixel::layering
