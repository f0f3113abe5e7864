// The house's layer order (layers.txt), checked on every #include of the tree and of the generated sources,
// and on the link graph of the build: a breach names the file and line, or the targets, and the rule.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/layering/layer_checks.h"
#include "tests/layering/layer_table.h"
#include "tests/layering/link_graph.h"
#include "tests/layering/outside_libraries.h"
#include "tests/layering/source_tree.h"

namespace fs = std::filesystem;
using namespace brixel::layering;

namespace {

const fs::path kSourceRoot = BRIXEL_SOURCE_ROOT;
const fs::path kBuildRoot = BRIXEL_BUILD_ROOT;

// The table, the tree, the link graph and every check's outcome, worked out once for all the tests.
struct World {
  std::vector<std::string> errors;  // what could not be read
  LayerTable table;
  SourceTree tree;
  LinkGraph graph;
  std::vector<fs::path>
      files;  // the checkout's sources, then the generated ones their targets and includes name
  std::vector<Breach> include_breaches;
  std::vector<Breach> link_breaches;
  std::set<const Allowance*> used;

  World()
      : table(LayerTable::read((kSourceRoot / "tests/layering/layers.txt").string(), errors)),
        tree(kSourceRoot, kBuildRoot,
             SourceTree::include_dirs_of(kBuildRoot / "compile_commands.json", kSourceRoot, kBuildRoot)),
        graph(LinkGraph::read(kBuildRoot / "layering/link-graph.txt", errors)) {
    files = tree.source_files();
    std::set<fs::path> seen(files.begin(), files.end());
    auto add_generated = [&](const fs::path& file) {
      if (tree.place(file).empty() || fs::exists(file) == false || !seen.insert(file).second) {
        return;
      }
      files.push_back(file);
    };
    for (const auto& [name, target] : graph.targets) {
      for (const fs::path& source : target.sources) {
        if (is_source(source)) {
          add_generated(source);
        }
      }
    }
    LayerChecks checks(tree, table);
    // Generated headers come in as the includes reach them, so the list grows while it is walked.
    for (size_t i = 0; i < files.size(); ++i) {
      for (const Include& include : tree.includes(files[i])) {
        for (Breach& breach : checks.check(files[i], include)) {
          include_breaches.push_back(std::move(breach));
        }
        if (auto opened = tree.resolve(files[i], include)) {
          add_generated(*opened);
        }
      }
    }
    link_breaches = checks.check(graph);
    used = checks.used();
  }
};

const World& world() {
  static const World w;
  return w;
}

std::set<std::string> places_of_files() {
  std::set<std::string> places;
  for (const fs::path& file : world().files) {
    places.insert(world().tree.place(file));
  }
  return places;
}

TEST(LayerTable, ReadsAndNamesOnlyWhatIsThere) {
  ASSERT_TRUE(fs::exists(kSourceRoot / "model/Board.h")) << "no source tree at " << kSourceRoot;
  for (const std::string& error : world().errors) {
    ADD_FAILURE() << error;
  }
  const LayerTable& table = world().table;
  const std::set<std::string> files = places_of_files();
  std::set<std::string> rows;
  for (const Row& row : table.rows()) {
    rows.insert(row.name);
    EXPECT_TRUE(fs::is_directory(kSourceRoot / row.name))
        << "layers.txt:" << row.line << ": " << row.name << " is no folder of the tree";
  }
  auto known = [&](const std::string& word) {
    return is_library_word(word) || rows.count(word) != 0 || files.count(word) != 0;
  };
  for (const Row& row : table.rows()) {
    for (const std::string& word : row.words) {
      EXPECT_TRUE(known(word)) << "layers.txt:" << row.line << ": " << word
                               << " is no row, no file of the tree and no library layers.txt knows";
    }
  }
  for (const Allowance& a : table.allowances()) {
    EXPECT_TRUE(files.count(a.file) != 0) << "layers.txt:" << a.line << ": no source file " << a.file;
    EXPECT_TRUE(known(a.word)) << "layers.txt:" << a.line << ": " << a.word
                               << " is not a word layers.txt knows";
  }
}

// A new folder is checked by the row above it, or fails here: it is never skipped.
TEST(LayerTable, CoversEveryFolderOfSources) {
  for (const std::string& folder : world().tree.source_folders()) {
    const fs::path any = fs::path(folder) / "file.cpp";
    if (world().table.row_of(any.generic_string()) == nullptr) {
      ADD_FAILURE() << folder
                    << "/ holds sources but no row of layers.txt covers it; place it in the order there";
    }
  }
}

TEST(Layering, EveryIncludeFollowsTheOrder) {
  ASSERT_GT(world().files.size(), 100u) << "too few sources found under " << kSourceRoot;
  for (const Breach& breach : world().include_breaches) {
    ADD_FAILURE() << breach.message;
  }
}

TEST(Layering, TheLinkGraphFollowsTheOrder) {
  ASSERT_FALSE(world().graph.targets.empty()) << "no link graph under " << kBuildRoot;
  for (const Breach& breach : world().link_breaches) {
    ADD_FAILURE() << breach.message;
  }
}

// An allowance for a file that is gone, or that no longer needs it, is dropped rather than left to cover a
// newcomer of the same name.
TEST(Layering, EachAllowanceIsStillNeeded) {
  for (const Allowance& a : world().table.allowances()) {
    EXPECT_TRUE(world().used.count(&a) != 0)
        << "layers.txt:" << a.line << ": " << a.file << " is allowed " << a.word << " but no longer uses it";
  }
}

// The rules the breaches break, space-separated; "" for none.
std::string rules_of(const std::vector<Breach>& breaches) {
  std::string rules;
  for (const Breach& breach : breaches) {
    rules += (rules.empty() ? "" : " ") + breach.rule;
  }
  return rules;
}

// The rules a line of a file breaks, for the table below.
std::string judged(const std::string& file, const std::string& text) {
  const auto include = parse_include(7, text);
  if (!include) {
    return "";
  }
  LayerChecks checks(world().tree, world().table);
  const fs::path real = fs::exists(kSourceRoot / file) ? kSourceRoot / file : kBuildRoot / file;
  return rules_of(checks.check(real, *include));
}

// The reader itself, on the real table and tree: what counts as an include, where it leads, which rule it
// breaks. The rows below the first few are faults that once went unseen.
TEST(LayeringReader, TellsIncludesApart) {
  struct Case {
    const char* file;
    const char* text;
    const char* rules;
  };
  const Case cases[] = {
      {"model/Board.h", "#include <vector>", ""},
      {"model/Board.h", "#include \"model/Score.h\"", ""},
      {"model/Board.h", "// #include <SDL.h>", ""},
      {"model/Board.h", "#include \"platform/winapi.h\"", "order"},
      {"model/Board.h", "#include <stdio.h>", "library"},
      {"shell/WinMain.cpp", "  #  include <SDL2/SDL_events.h>", "library"},
      {"platform/sdl/window.cpp", "#include <SDL.h>", ""},
      {"platform/user/window.cpp", "#include <SDL.h>", "library"},
      {"tests/platform/user/window_test.cpp", "#include \"platform/sdl/native.h\"", "through"},
      {"tests/platform/user/window_test.cpp", "#include \"platform/sdl/video.h\"", ""},
      {"assets/pictures/tiles.cpp", "#include FT_FREETYPE_H", "library"},
      {"assets/pictures/text.cpp", "#include FT_FREETYPE_H", ""},
      {"platform/gdi/font.cpp", "#include <fontconfig/fontconfig.h>", ""},
      {"platform/user/menubar.cpp", "#include \"shell/resource.h\"", "order"},
      {"presentation/Scene.cpp", "#include \"shell/MainWindow.h\"", "order"},
      {"shell/Sound.cpp", "#include \"platform/user/window.h\"", "order"},
      {"shell/Sound.cpp", "#include \"platform/winapi.h\"", ""},
      {"testing/desktop/Game.cpp", "#include \"Desktop.h\"", ""},
      {"tests/model/BoardTest.cpp", "#include \"model/NoSuchFile.h\"", "unknown"},
      // Once unseen: each include form, the game's folders among themselves, and the platform's parts.
      {"presentation/Scene.cpp", "#include \"music/MusicPlayer.h\"", "order"},
      {"presentation/Scene.cpp", "#include <music/MusicPlayer.h>", "order"},
      {"presentation/Scene.cpp", "#include \"../music/MusicPlayer.h\"", "dotdot order"},
      {"music/MusicPlayer.cpp", "#include \"model/Board.h\"", "order"},
      {"shell/WindowProc.cpp", "#include \"testing/input/test_input.h\"", "order"},
      {"platform/gdi/dc.cpp", "#include \"platform/user/window.h\"", "order"},
      {"platform/kernel/trace.cpp", "#include \"platform/sdl/events.h\"", "order"},
      {"platform/sdl/events.cpp", "#include \"platform/user/message.h\"", "order"},
      {"platform/sound/song.cpp", "#include \"platform/user/window.h\"", "order"},
      {"platform/entry/entry.cpp", "#include \"platform/sound/warm_up.h\"", ""},
      // A generated source is judged by its place in the tree, and a generated file reached by an include is
      // judged by its place too.
      {"shell/brixel_rc.cpp", "#include \"platform/resources/resources.h\"", ""},
      {"shell/brixel_rc.cpp", "#include \"platform/user/window.h\"", "order"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judged(c.file, c.text), c.rules) << c.file << ": " << c.text;
  }
}

// A header the build generates (into <build>/generated, on every include path) is judged by its place in the
// tree, like the checkout's own: generated/music/... is music's.
TEST(LayeringReader, JudgesGeneratedHeadersByTheirPlace) {
  const fs::path build = fs::temp_directory_path() / ("layering-" + std::to_string(::getpid()));
  fs::create_directories(build / "generated/music");
  std::ofstream(build / "generated/music/Tunes.h") << "#pragma once\n#include <SDL.h>\n";
  const SourceTree tree(kSourceRoot, build, {});
  struct Case {
    const char* file;
    const char* text;
    const char* rules;
  };
  const Case cases[] = {
      {"music/MusicPlayer.cpp", "#include \"music/Tunes.h\"", "through"},
      {"presentation/Scene.cpp", "#include \"music/Tunes.h\"", "order through"},
      {"presentation/Scene.cpp", "#include <music/Tunes.h>", "order through"},
  };
  for (const Case& c : cases) {
    LayerChecks checks(tree, world().table);
    EXPECT_EQ(rules_of(checks.check(kSourceRoot / c.file, *parse_include(1, c.text))), c.rules)
        << c.file << ": " << c.text;
  }
  fs::remove_all(build);
}

// The link checks on a small graph: one line per target, as cmake/BrixelLinkGraph.cmake writes them.
TEST(LayeringReader, TellsLinksApart) {
  const std::string root = kSourceRoot.string();
  auto line = [&](const std::string& name, const std::string& folder, const std::string& links,
                  const std::string& sources) {
    return name + "\tSTATIC_LIBRARY\t" + root + "/" + folder + "\t" + links + "\t" + sources + "\n";
  };
  const std::string base =
      line("platform_kernel", "platform/kernel", "", "trace.cpp") +
      line("test_input", "testing", "platform_kernel|PkgConfig::SDL2", "input/test_input.cpp");
  struct Case {
    const char* what;
    std::string extra;
    const char* rules;
  };
  const Case cases[] = {
      {"the SDL side links SDL and the kernel",
       line("platform_sdl", "platform/sdl", "$<LINK_ONLY:platform_kernel>|PkgConfig::SDL2", "events.cpp"),
       ""},
      {"kernel and SDL side link each other",
       line("platform_sdl", "platform/sdl", "platform_kernel", "events.cpp") +
           line("platform_kernel", "platform/kernel", "platform_sdl", "trace.cpp"),
       "cycle"},
      {"a library links itself", line("platform_kernel", "platform/kernel", "platform_kernel", "trace.cpp"),
       "cycle"},
      {"the game links SDL", line("presentation", "presentation", "PkgConfig::SDL2", "Scene.cpp"), "link"},
      {"the shell links test support", line("shell", "shell", "test_input", "WindowProc.cpp"), "link"},
      {"a test links test support", line("shell_tests", "tests/shell", "test_input", "WindowProcTest.cpp"),
       ""},
      {"an unknown library", line("music", "music", "PkgConfig::PULSE", "MusicPlayer.cpp"), "link"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const LinkGraph graph = LinkGraph::parse(base + c.extra, errors);
    EXPECT_TRUE(errors.empty()) << c.what;
    LayerChecks checks(world().tree, world().table);
    EXPECT_EQ(rules_of(checks.check(graph)), c.rules) << c.what;
  }
}

}  // namespace
