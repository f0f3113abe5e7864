// Walking the checkout for sources, reading their includes, and following each to its file.
#include "tests/layering/source_tree.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace brixel::layering {
namespace {

// lexically_relative gives an empty path when the two cannot be related, and one beginning with
// ".." when the file lies outside. The folder itself gives ".", which counts as inside.
bool inside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// A build folder of any configuration: CMake leaves its cache at the top of each.
bool is_build_folder(const fs::path& folder) {
  return fs::exists(folder / "CMakeCache.txt");
}

}  // namespace

bool is_source(const fs::path& file) {
  // A template is judged by the name it fills in: "x.cpp.in" has stem "x.cpp", which has extension
  // ".cpp", so it passes. "config.in" has stem "config", which has no extension, so it fails.
  static const std::set<std::string> kinds = {".h", ".hpp", ".cpp", ".cc", ".c", ".inc", ".rc"};
  const fs::path name = file.extension() == ".in" ? file.stem() : file.filename();
  return kinds.count(name.extension().string()) != 0;
}

std::optional<Include> parse_include(int line, const std::string& text) {
  // Group 1 is the opening mark, group 2 the name, and group 3 a macro identifier when no brackets
  // or quotes follow.
  static const std::regex directive(R"(^\s*#\s*include\s*(?:([<"])([^>"]+)[>"]|([A-Za-z_][A-Za-z0-9_]*)))");
  // Only a line whose first mark is '#' can be one; the pattern is tried on those alone, as it is slow.
  const size_t first = text.find_first_not_of(" \t");
  std::smatch m;
  if (first == std::string::npos || text[first] != '#' || !std::regex_search(text, m, directive)) {
    return std::nullopt;
  }
  if (m[3].matched) {
    // A macro include is marked both angled and macro; resolve ignores it.
    return Include{line, text, true, true, m[3].str()};
  }
  return Include{line, text, m[1].str() == "<", false, m[2].str()};
}

SourceTree::SourceTree(fs::path source_root, fs::path build_root, std::vector<fs::path> include_dirs)
    : source_root_(source_root.lexically_normal()), build_root_(build_root.lexically_normal()) {
  // The order here is the order in which resolve searches. Extra folders are compared after
  // normalisation, so "a/./b" and "a/b" are added only once.
  search_ = {source_root_, build_root_ / "generated"};
  for (const fs::path& dir : include_dirs) {
    if (std::find(search_.begin(), search_.end(), dir.lexically_normal()) == search_.end()) {
      search_.push_back(dir.lexically_normal());
    }
  }
}

std::vector<fs::path> SourceTree::include_dirs_of(const fs::path& compile_commands,
                                                  const fs::path& source_root, const fs::path& build_root) {
  // An unreadable file reads as empty text and yields no folders.
  std::ifstream in(compile_commands);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // Matches "-I<dir>" or "-iquote <dir>", up to whitespace, a quote or a backslash;
  // "-I/co/testing/desktop" gives "/co/testing/desktop". Folders outside both roots are dropped,
  // and the set removes repeats and sorts.
  static const std::regex flag(R"((?:-I|-iquote\s*)([^\s"\\]+))");
  std::set<fs::path> found;
  for (std::sregex_iterator it(all.begin(), all.end(), flag), end; it != end; ++it) {
    const fs::path dir = fs::path((*it)[1].str()).lexically_normal();
    if (inside(dir, source_root) || inside(dir, build_root) || dir == source_root) {
      found.insert(dir);
    }
  }
  return {found.begin(), found.end()};
}

std::vector<std::string> SourceTree::source_folders() const {
  std::set<std::string> folders;
  for (const fs::path& file : source_files()) {
    // Only files directly in the source root would give "."; source_files already leaves those
    // out.
    const std::string folder = file.parent_path().lexically_relative(source_root_).generic_string();
    if (folder != ".") {
      folders.insert(folder);
    }
  }
  return {folders.begin(), folders.end()};
}

std::vector<fs::path> SourceTree::source_files() const {
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(source_root_); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    if (it->is_directory()) {
      const std::string name = path.filename().string();
      // Skips hidden folders, any folder holding a CMakeCache.txt, this configuration's build
      // root, and a top-level "build" folder even when it is not yet configured.
      // disable_recursion_pending stops the iterator from descending into the folder.
      if (name.starts_with(".") || is_build_folder(path) || path == build_root_ ||
          path == source_root_ / "build") {
        it.disable_recursion_pending();
      }
      continue;
    }
    // The top folder's own files are the build's (CMakeLists.txt); sources live in folders.
    if (it->is_regular_file() && is_source(path) && path.parent_path() != source_root_) {
      files.push_back(path);
    }
  }
  // Directory iteration order is unspecified, so the files are sorted to keep the output stable
  // between runs.
  std::sort(files.begin(), files.end());
  return files;
}

std::string SourceTree::place(const fs::path& file) const {
  const fs::path normal = file.lexically_normal();
  fs::path relative;
  // The build root is checked first, because it may lie inside the checkout.
  // "<build>/generated/shell/brixel_rc.cpp" becomes "shell/brixel_rc.cpp", and "a/x.cpp.in"
  // becomes "a/x.cpp".
  if (inside(normal, build_root_)) {
    relative = normal.lexically_relative(build_root_);
    // Guards the dereference: an empty relative path has begin() == end().
    if (relative.begin() != relative.end() && *relative.begin() == "generated") {
      relative = relative.lexically_relative("generated");
    }
  } else if (inside(normal, source_root_)) {
    relative = normal.lexically_relative(source_root_);
  } else {
    return "";
  }
  if (relative.extension() == ".in") {
    relative.replace_extension();
  }
  return relative.generic_string();
}

std::string SourceTree::shown(const fs::path& file) const {
  const fs::path normal = file.lexically_normal();
  // Unlike place, this keeps "generated/", so the message shows the file's real location in the
  // build.
  if (inside(normal, build_root_)) {
    return "(build) " + normal.lexically_relative(build_root_).generic_string();
  }
  return normal.lexically_relative(source_root_).generic_string();
}

std::optional<fs::path> SourceTree::resolve(const fs::path& from, const Include& include) const {
  if (include.macro) {
    return std::nullopt;
  }
  std::vector<fs::path> where;
  // Only a quoted include looks first in the including file's own folder.
  if (!include.angled) {
    where.push_back(from.parent_path());
  }
  where.insert(where.end(), search_.begin(), search_.end());
  for (const fs::path& dir : where) {
    const fs::path candidate = (dir / include.name).lexically_normal();
    std::error_code error;
    // The first regular file found wins. The error_code form keeps filesystem errors from
    // throwing; they count as not found.
    if (fs::is_regular_file(candidate, error)) {
      return candidate;
    }
  }
  return std::nullopt;
}

const std::vector<Include>& SourceTree::includes(const fs::path& file) const {
  // The cache is mutable so that a const method can fill it. References returned stay valid,
  // because std::map never moves its nodes when it inserts. A file that cannot be read caches an
  // empty list.
  auto known = includes_.find(file);
  if (known != includes_.end()) {
    return known->second;
  }
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (auto include = parse_include(line, text)) {
      found.push_back(*include);
    }
  }
  return includes_.emplace(file, std::move(found)).first->second;
}

}  // namespace brixel::layering
