// What each outside library's headers and link names look like. A new library is one row here, and a word
// in the rows of layers.txt that may use it.
#include "tests/layering/outside_libraries.h"

#include <initializer_list>

namespace brixel::layering {
namespace {

struct Library {
  const char* word;
  std::initializer_list<const char*> header_prefixes;  // of the name between the brackets or the macro
  std::initializer_list<const char*> link_prefixes;    // of a CMake link item
};

const Library kLibraries[] = {
    {"sdl", {"SDL"}, {"PkgConfig::SDL2", "SDL2"}},
    {"freetype", {"ft2build.h", "freetype/", "FT_"}, {"Freetype::", "freetype"}},
    {"fontconfig", {"fontconfig/"}, {"Fontconfig::", "fontconfig"}},
    {"openmpt", {"libopenmpt/"}, {"PkgConfig::OPENMPT", "openmpt"}},
    {"speechd", {"libspeechd", "speech-dispatcher/"}, {"PkgConfig::SPEECHD", "speechd"}},
    {"x11", {"X11/"}, {"X11::", "PkgConfig::X11", "X11", "Xtst"}},
    {"zlib", {"zlib.h"}, {"ZLIB::", "z"}},
    {"gtest", {"gtest/", "gmock/"}, {"GTest::", "gtest", "gmock"}},
    {"benchmark", {"benchmark/"}, {"benchmark::", "benchmark"}},
    {"wayland", {"wayland-"}, {"PkgConfig::WAYLAND", "wayland-client"}},
    {"windows", {"windows.h", "winres.h"}, {}},
    // The C and POSIX headers have one name each (<unistd.h>); Linux's come in a few folders.
    {"system",
     {"sys/", "linux/", "asm/", "netinet/", "arpa/"},
     {"Threads::Threads", "pthread", "dl", "m", "rt"}},
};

bool starts_with_any(const std::string& name, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes) {
    if (name.starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string library_of_header(const std::string& name, bool macro) {
  if (!macro && name.find_first_of("/.") == std::string::npos) {
    return "std";
  }
  for (const Library& library : kLibraries) {
    if (starts_with_any(name, library.header_prefixes)) {
      return library.word;
    }
  }
  if (!macro && name.ends_with(".h") && name.find('/') == std::string::npos) {
    return "system";
  }
  return "";
}

std::string library_of_link(const std::string& item) {
  std::string name = item;
  if (name.starts_with("-l")) {
    name = name.substr(2);
  }
  for (const Library& library : kLibraries) {
    // A target name ("GTest::gtest") by its prefix; a bare library name ("z", "m") only whole.
    for (const char* prefix : library.link_prefixes) {
      const std::string p = prefix;
      if (p.find("::") != std::string::npos ? name.starts_with(p) : name == p) {
        return library.word;
      }
    }
  }
  return "";
}

bool is_library_word(const std::string& word) {
  for (const Library& library : kLibraries) {
    if (word == library.word) {
      return true;
    }
  }
  return false;
}

}  // namespace brixel::layering
