// The layer order as tests/layering/layers.txt states it: rows of folders with what each may include, and
// the single files allowed further.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brixel::layering {

struct Row {
  bool names(const std::string& word) const;

  std::string name;  // as written: "platform/kernel", or "platform/" for that folder's own files only
  std::vector<std::string> words;  // rows, files and outside libraries it may include, as written
  int line = 0;
};

struct Allowance {
  std::string file;  // place in the tree
  std::string word;
  std::string why;
  int line = 0;
};

class LayerTable {
 public:
  // Reads the table; a line it cannot read goes into `errors` with its number.
  static LayerTable read(const std::string& path, std::vector<std::string>& errors);

  // The row a file (by its place in the tree, "platform/gdi/dc.cpp") belongs to: the longest row that covers
  // it. None when no row does.
  const Row* row_of(const std::string& file) const;

  // Whether `from` may include `to` (both places in the tree): the same row, a row or file its row names, or
  // an allowance of its own. `allowance` is set when only an allowance lets it.
  bool may_include(const std::string& from, const std::string& to, const Allowance** allowance) const;
  // Whether `from` may include the outside library `word`.
  bool may_use(const std::string& from, const std::string& word, const Allowance** allowance) const;

  // What the row of `file` may include, for a message: "platform/ platform/kernel system (layers.txt:25)".
  std::string says(const std::string& file) const;

  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<Allowance>& allowances() const { return allowances_; }

 private:
  const Allowance* allowance_for(const std::string& file, const std::string& word) const;

  std::vector<Row> rows_;
  std::vector<Allowance> allowances_;
};

// Whether the row covers the file: "platform/" only files right in platform/, "platform/kernel" any file
// below.
bool covers(const std::string& row, const std::string& file);

}  // namespace brixel::layering
