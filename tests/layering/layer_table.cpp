// Reading layers.txt and answering what a file may include.
#include "tests/layering/layer_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace brixel::layering {

// Exact string match against the row's words, scanned in order.
bool Row::names(const std::string& word) const {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// "platform/" covers "platform/winapi.h" but not "platform/gdi/dc.cpp". "platform/kernel" covers
// "platform/kernel/trace.cpp" but neither "platform/kernelx/a.cpp" nor "platform/kernel" itself.
bool covers(const std::string& row, const std::string& file) {
  if (row.ends_with("/")) {
    return file.starts_with(row) && file.find('/', row.size()) == std::string::npos;
  }
  return file.starts_with(row + "/");
}

// An unopenable file gives an empty table and a single error. Other faulty lines are reported and
// skipped, and reading goes on.
LayerTable LayerTable::read(const std::string& path, std::vector<std::string>& errors) {
  LayerTable table;
  std::ifstream in(path);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return table;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const std::string where = "layers.txt:" + std::to_string(number);
    std::istringstream words(text);
    std::string first;
    // Blank lines and lines whose first word starts with "#" are skipped.
    if (!(words >> first) || first.starts_with("#")) {
      continue;
    }
    // A line that starts with spaces carries on the row above.
    const bool more = text.starts_with(" ") && !table.rows_.empty();
    if (more) {
      // Rewinding lets the first word count as a word of the row above rather than as a new row
      // name.
      words.seekg(0);
    }
    // "allow" only starts an allowance at the start of a line. On a continuation line it is just
    // another word.
    if (!more && first == "allow") {
      Allowance a;
      a.line = number;
      // std::ws strips the gap so why begins at its first word. A line missing its file or word
      // leaves why empty, and that line is reported.
      words >> a.file >> a.word >> std::ws;
      std::getline(words, a.why);
      if (a.why.empty()) {
        errors.push_back(where + ": an allowance reads: allow <file> <word> <why>");
        continue;
      }
      table.allowances_.push_back(a);
      continue;
    }
    if (!more) {
      table.rows_.push_back(Row{first, {}, number});
    }
    Row& row = table.rows_.back();
    for (std::string word; words >> word;) {
      // A "#" word ends the row's words, so the rest of the line is a comment.
      if (word.starts_with("#")) {
        break;
      }
      // "-" is dropped, so "platform/kernel -" declares a row allowed only its own files.
      if (word != "-") {
        row.words.push_back(word);
      }
    }
  }
  return table;
}

const Row* LayerTable::row_of(const std::string& file) const {
  const Row* best = nullptr;
  for (const Row& row : rows_) {
    // The longest covering name wins, and on equal lengths the earlier row stays. If rows
    // "platform" and "platform/kernel" both existed, "platform/kernel/trace.cpp" would go to
    // "platform/kernel".
    if (covers(row.name, file) && (best == nullptr || row.name.size() > best->name.size())) {
      best = &row;
    }
  }
  return best;
}

const Allowance* LayerTable::allowance_for(const std::string& file, const std::string& word) const {
  for (const Allowance& a : allowances_) {
    if (a.file == file && a.word == word) {
      return &a;
    }
  }
  return nullptr;
}

bool LayerTable::may_include(const std::string& from, const std::string& to,
                             const Allowance** allowance) const {
  if (allowance != nullptr) {
    *allowance = nullptr;
  }
  const Row* mine = row_of(from);
  const Row* theirs = row_of(to);
  if (mine == nullptr || theirs == nullptr) {
    return true;  // a file no row covers is reported once, by the folder check
  }
  // A row may name the target's row or the exact target file.
  if (mine == theirs || mine->names(theirs->name) || mine->names(to)) {
    return true;
  }
  // An allowance is sought first under the target's row name, then under the exact target file.
  const Allowance* a = allowance_for(from, theirs->name);
  if (a == nullptr) {
    a = allowance_for(from, to);
  }
  if (allowance != nullptr) {
    *allowance = a;
  }
  return a != nullptr;
}

bool LayerTable::may_use(const std::string& from, const std::string& word,
                         const Allowance** allowance) const {
  if (allowance != nullptr) {
    *allowance = nullptr;
  }
  const Row* mine = row_of(from);
  // A file no row covers may use any library.
  if (mine == nullptr || mine->names(word)) {
    return true;
  }
  const Allowance* a = allowance_for(from, word);
  if (allowance != nullptr) {
    *allowance = a;
  }
  return a != nullptr;
}

std::string LayerTable::says(const std::string& file) const {
  const Row* row = row_of(file);
  if (row == nullptr) {
    return "no row";
  }
  std::string text = "row " + row->name + " (layers.txt:" + std::to_string(row->line) + ") allows ";
  if (row->words.empty()) {
    return text + "only its own files";
  }
  for (const std::string& word : row->words) {
    // The address comparison puts no space after the last word.
    text += word + (&word != &row->words.back() ? " " : "");
  }
  return text + " and nothing else";
}

}  // namespace brixel::layering
