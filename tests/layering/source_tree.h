// Our sources and their #include lines: found by walking the tree (a new folder comes in by itself), the
// generated ones from the build, and each include followed to the file the compiler would open.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brixel::layering {

struct Include {
  int line = 0;
  std::string text;     // the whole line, as written
  bool angled = false;  // <name> rather than "name"
  bool macro = false;   // #include FT_FREETYPE_H
  std::string name;     // between the brackets or quotes, or the macro's name
};

// A directive at the start of a line; a commented-out include is not one.
std::optional<Include> parse_include(int line, const std::string& text);

class SourceTree {
 public:
  // `source_root` is the checkout, `build_root` the build folder of this configuration (inside the checkout
  // or not); `include_dirs` the compiler's -I folders of ours beyond the two roots.
  SourceTree(std::filesystem::path source_root, std::filesystem::path build_root,
             std::vector<std::filesystem::path> include_dirs);

  // The -I folders of ours that compile_commands.json gives the compiler (testing/desktop for "Game.h").
  static std::vector<std::filesystem::path> include_dirs_of(const std::filesystem::path& compile_commands,
                                                            const std::filesystem::path& source_root,
                                                            const std::filesystem::path& build_root);

  // Every folder of the checkout that holds a source file, by its place in the tree; build folders, hidden
  // folders and the checkout's top folder itself are left out.
  std::vector<std::string> source_folders() const;
  // Every source file of the checkout (a template "x.cpp.in" included), by its real path.
  std::vector<std::filesystem::path> source_files() const;

  // A file's place in the tree, the name the layer table knows it by: relative to the checkout, or for a
  // generated file to the build folder ("shell/brixel_rc.cpp"; "generated/" left out), a template by the file
  // it becomes. Empty for a file in neither.
  std::string place(const std::filesystem::path& file) const;
  // How a message names the file: its place, or the build-relative path for a generated one.
  std::string shown(const std::filesystem::path& file) const;

  // The file an include opens: beside the including file (quoted only), then the checkout's root, the
  // generated headers' folder and the other -I folders of ours. None for an outside header.
  std::optional<std::filesystem::path> resolve(const std::filesystem::path& from,
                                               const Include& include) const;

  // The includes of a file, read once.
  const std::vector<Include>& includes(const std::filesystem::path& file) const;

  const std::filesystem::path& source_root() const { return source_root_; }
  const std::filesystem::path& build_root() const { return build_root_; }

 private:
  std::filesystem::path source_root_;
  std::filesystem::path build_root_;
  std::vector<std::filesystem::path> search_;
  mutable std::map<std::filesystem::path, std::vector<Include>> includes_;
};

// Whether a file name is one of our source kinds: C++ sources and headers, resource scripts, and templates
// of them that the configure fills in.
bool is_source(const std::filesystem::path& file);

}  // namespace brixel::layering
