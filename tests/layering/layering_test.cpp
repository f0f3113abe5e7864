// The house's layering, read from every #include of the tree: which folder may include what.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of our own sources; build output, third-party code and data stay out.
const char* const kScannedFolders[] = {"model",  "presentation", "shell", "music", "platform", "tools",
                                       "assets", "tests",        "bench", "fuzz",  "testing"};

struct Include {
  std::string file;  // relative to the source root, with forward slashes
  int line;
  std::string text;  // the whole line, as written
  bool angled;       // <name> rather than "name"
  std::string name;  // what is between the brackets or quotes, or the macro's name (#include FT_FREETYPE_H)
};

bool starts_with(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

bool under(const std::string& file, const char* folder) {
  return starts_with(file, folder);
}

// A directive at the start of a line; a commented-out include is not one.
std::optional<Include> parse_include(const std::string& file, int line, const std::string& text) {
  static const std::regex directive(R"(^\s*#\s*include\s*(?:([<"])([^>"]+)[>"]|([A-Za-z_][A-Za-z0-9_]*)))");
  std::smatch m;
  if (!std::regex_search(text, m, directive)) {
    return std::nullopt;
  }
  if (m[3].matched) {
    return Include{file, line, text, true, m[3].str()};
  }
  return Include{file, line, text, m[1].str() == "<", m[2].str()};
}

bool names_sdl(const Include& i) {
  return starts_with(i.name, "SDL");
}

const std::vector<Include>& includes();

// The headers of platform/sdl/ that include SDL themselves (native.h): including one includes SDL.
bool is_sdl_header(const std::string& name) {
  static const std::set<std::string> headers = [] {
    std::set<std::string> found;
    for (const Include& i : includes()) {
      if (starts_with(i.file, "platform/sdl/") && i.file.ends_with(".h") && names_sdl(i)) {
        found.insert(i.file);
      }
    }
    return found;
  }();
  return headers.count(name) != 0;
}

bool is_sdl(const Include& i) {
  return names_sdl(i) || (!i.angled && is_sdl_header(i.name));
}

bool is_font_or_music_library(const Include& i) {
  return starts_with(i.name, "ft2build.h") || starts_with(i.name, "freetype/") ||
         starts_with(i.name, "FT_") || starts_with(i.name, "fontconfig/") ||
         starts_with(i.name, "libopenmpt/");
}

bool is_game_folder(const Include& i) {
  return !i.angled && (starts_with(i.name, "model/") || starts_with(i.name, "presentation/") ||
                       starts_with(i.name, "shell/") || starts_with(i.name, "music/"));
}

// The C++ standard headers have neither a folder nor an extension (<vector>, <cstdint>).
bool is_standard(const Include& i) {
  return i.angled && i.name.find_first_of("/.") == std::string::npos;
}

struct Rule {
  const char* name;  // the test's name
  const char* says;  // printed beside a breach
  bool (*applies)(const std::string& file);
  bool (*breaks)(const Include& include);
};

const Rule kRules[] = {
    {"ModelStandsAlone", "model/ includes only model/ and the standard library",
     [](const std::string& f) { return under(f, "model/"); },
     [](const Include& i) { return !is_standard(i) && (i.angled || !starts_with(i.name, "model/")); }},
    {"SdlOnlyInPlatformSdl", "SDL is included only in platform/sdl/",
     [](const std::string& f) { return !under(f, "platform/sdl/"); }, is_sdl},
    {"FontAndMusicLibrariesOnlyInPlatform",
     "FreeType, fontconfig and libopenmpt are included only in platform/",
     [](const std::string& f) { return !under(f, "platform/"); }, is_font_or_music_library},
    {"PlatformKnowsNoGame",
     "platform/ includes none of the game's folders (model, presentation, shell, music)",
     [](const std::string& f) { return under(f, "platform/"); }, is_game_folder},
    {"PresentationBelowShell", "presentation/ does not include shell/",
     [](const std::string& f) { return under(f, "presentation/"); },
     [](const Include& i) { return !i.angled && starts_with(i.name, "shell/"); }},
    {"MusicBelowShellAndPresentation", "music/ includes neither shell/ nor presentation/",
     [](const std::string& f) { return under(f, "music/"); },
     [](const Include& i) {
       return !i.angled && (starts_with(i.name, "shell/") || starts_with(i.name, "presentation/"));
     }},
    {"GameSeesOnlyThePlatformInterfaces",
     "presentation/ and shell/ include from platform/ only winapi.h; music/ only modplayer.h",
     [](const std::string& f) {
       return under(f, "presentation/") || under(f, "shell/") || under(f, "music/");
     },
     [](const Include& i) {
       if (i.angled || !starts_with(i.name, "platform/")) {
         return false;
       }
       return under(i.file, "music/") ? i.name != "platform/modplayer.h" : i.name != "platform/winapi.h";
     }},
};

// Names the rule in ctest's list, in place of its bytes.
void PrintTo(const Rule& rule, std::ostream* out) {
  *out << rule.name;
}

// The few files with a good reason to break a rule, each with its reason. A new one is added here, by name.
struct Exception {
  const char* file;
  const char* rule;
  const char* why;
};

const Exception kAllowed[] = {
    {"bench/window/bare_window.cpp", "SdlOnlyInPlatformSdl",
     "the start-up benchmark's floor: the least an SDL window costs, measured beside the game"},
    {"assets/pictures/text.cpp", "FontAndMusicLibrariesOnlyInPlatform",
     "a build-time generator, not the game: it draws the buttons' text with FreeType and fontconfig"},
    {"testing/input/test_input.cpp", "SdlOnlyInPlatformSdl",
     "the tests' synthetic input: it pushes SDL events so that no test has to include SDL"},
    {"tests/assets/music_test.cpp", "FontAndMusicLibrariesOnlyInPlatform",
     "plays the generated music.mod with libopenmpt as an outside tool would, apart from our own player"},
};

bool allowed(const Include& i, const Rule& rule) {
  return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Exception& e) {
    return i.file == e.file && std::string(rule.name) == e.rule;
  });
}

fs::path source_root() {
  return fs::path(BRIXEL_SOURCE_ROOT);
}

bool is_source(const fs::path& p) {
  static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".c", ".inc"};
  return extensions.count(p.extension().string()) != 0;
}

// Every include of every source file under the scanned folders: new files are covered without a word here.
std::vector<Include> all_includes() {
  std::vector<Include> found;
  const fs::path root = source_root();
  for (const char* folder : kScannedFolders) {
    const fs::path top = root / folder;
    if (!fs::is_directory(top)) {
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      if (!entry.is_regular_file() || !is_source(entry.path())) {
        continue;
      }
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        if (auto include = parse_include(file, line, text)) {
          found.push_back(*include);
        }
      }
    }
  }
  return found;
}

const std::vector<Include>& includes() {
  static const std::vector<Include> found = all_includes();
  return found;
}

class LayeringTest : public testing::TestWithParam<Rule> {};

TEST_P(LayeringTest, Holds) {
  ASSERT_TRUE(fs::exists(source_root() / "model/Board.h")) << "no source tree at " << source_root();
  const Rule& rule = GetParam();
  for (const Include& i : includes()) {
    if (rule.applies(i.file) && rule.breaks(i) && !allowed(i, rule)) {
      ADD_FAILURE() << i.file << ":" << i.line << ": " << i.text << "\n  breaks the rule: " << rule.says;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, LayeringTest, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<Rule>& info) {
                           return std::string(info.param.name);
                         });

// An allowance for a file that is gone, or that no longer needs it, is dropped rather than left to cover a
// newcomer of the same name.
TEST(LayeringAllowances, EachIsStillNeeded) {
  for (const Exception& e : kAllowed) {
    const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                   [&](const Rule& r) { return std::string(r.name) == e.rule; });
    ASSERT_NE(rule, std::end(kRules)) << e.file << ": no rule named " << e.rule;
    const bool needed = std::any_of(includes().begin(), includes().end(), [&](const Include& i) {
      return i.file == e.file && rule->applies(i.file) && rule->breaks(i);
    });
    EXPECT_TRUE(needed) << e.file << " is allowed to break " << e.rule << " but no longer does";
  }
}

// The reader itself: what counts as an include, and what each kind of include is taken for.
TEST(LayeringReader, TellsIncludesApart) {
  struct Case {
    const char* file;
    const char* text;
    const char* rule;  // the rule it breaks, or "" for none
  };
  const Case cases[] = {
      {"model/Board.h", "#include <vector>", ""},
      {"model/Board.h", "#include \"model/Score.h\"", ""},
      {"model/Board.h", "#include \"platform/winapi.h\"", "ModelStandsAlone"},
      {"model/Board.h", "#include <stdio.h>", "ModelStandsAlone"},
      {"model/Board.h", "// #include <SDL.h>", ""},
      {"shell/WinMain.cpp", "  #  include <SDL2/SDL_events.h>", "SdlOnlyInPlatformSdl"},
      {"platform/sdl/window.cpp", "#include <SDL.h>", ""},
      {"platform/user/window.cpp", "#include <SDL.h>", "SdlOnlyInPlatformSdl"},
      {"tests/platform/user/window_test.cpp", "#include \"platform/sdl/native.h\"", "SdlOnlyInPlatformSdl"},
      {"tests/platform/user/window_test.cpp", "#include \"platform/sdl/video.h\"", ""},
      {"assets/pictures/tiles.cpp", "#include FT_FREETYPE_H", "FontAndMusicLibrariesOnlyInPlatform"},
      {"tests/music/MusicPlayerTest.cpp", "#include <libopenmpt/libopenmpt.h>",
       "FontAndMusicLibrariesOnlyInPlatform"},
      {"platform/gdi/font.cpp", "#include <fontconfig/fontconfig.h>", ""},
      {"platform/user/menubar.cpp", "#include \"shell/resource.h\"", "PlatformKnowsNoGame"},
      {"presentation/Scene.cpp", "#include \"shell/MainWindow.h\"", "PresentationBelowShell"},
      {"music/MusicPlayer.cpp", "#include \"presentation/Scene.h\"", "MusicBelowShellAndPresentation"},
      {"music/MusicPlayer.cpp", "#include \"platform/winapi.h\"", "GameSeesOnlyThePlatformInterfaces"},
      {"shell/Sound.cpp", "#include \"platform/user/window.h\"", "GameSeesOnlyThePlatformInterfaces"},
      {"shell/Sound.cpp", "#include \"platform/winapi.h\"", ""},
  };
  for (const Case& c : cases) {
    std::string broken;
    if (auto include = parse_include(c.file, 1, c.text)) {
      for (const Rule& rule : kRules) {
        if (rule.applies(include->file) && rule.breaks(*include)) {
          broken += broken.empty() ? rule.name : std::string(" ") + rule.name;
        }
      }
    }
    EXPECT_EQ(broken, c.rule) << c.file << ": " << c.text;
  }
}

}  // namespace
