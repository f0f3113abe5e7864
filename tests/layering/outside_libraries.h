// The outside libraries layers.txt names, known by their headers and by the names CMake links them under.
#pragma once

#include <string>

namespace brixel::layering {

// "std" for the C++ standard library (<vector>), a library word (sdl, freetype, ..., system) for another
// header, or "" for a name of no library we know. `macro` is set for `#include FT_FREETYPE_H`.
std::string library_of_header(const std::string& name, bool macro);

// The library word of an item of a target's link libraries that is not one of our targets
// ("PkgConfig::SDL2" -> "sdl", "Threads::Threads" -> "system"), or "" when it is of no library we know.
std::string library_of_link(const std::string& item);

// Whether a word of layers.txt names an outside library.
bool is_library_word(const std::string& word);

}  // namespace brixel::layering
