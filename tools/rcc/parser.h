// Reads a resource script's statements (LANGUAGE, MENU, DIALOG, DIALOGEX) into the model.
#pragma once

#include <string>
#include <vector>

#include "tools/rcc/model.h"
#include "tools/rcc/preprocessor.h"

namespace brixel::rcc {

// Resources before any LANGUAGE statement are English (United States), as a Windows resource compiler
// assumes when it is not told otherwise.
inline constexpr std::uint16_t kDefaultLanguage = 0x0409;

// Compiles the script at `path`, whose text the caller has read; `reader` fetches the files it includes.
// Throws CompileError at the first fault.
ResourceScript parse_script(const std::string& path, std::string text, FileReader reader,
                            std::vector<std::string> include_dirs = {});

}  // namespace brixel::rcc
