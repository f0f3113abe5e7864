// libFuzzer target: any bytes as a resource script through the lexer, preprocessor and parser, then the dump,
// the emitter and the translators' template. A fault must come out as a CompileError with a "file:line: "
// message; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "tools/rcc/diagnostic.h"
#include "tools/rcc/dump.h"
#include "tools/rcc/emitter.h"
#include "tools/rcc/parser.h"
#include "tools/rcc/pot.h"

namespace {

// The one header a fuzzed script can include, so #include and the macros it brings get exercised too.
constexpr const char* kHeader =
    "#pragma once\n"
    "#define IDM_A 40001\n"
    "#define IDM_B (IDM_A + 1)\n"
    "#define TITLE \"Brixel\"\n"
    "#define IDD_ABOUT 103\n";

std::optional<std::string> read_header(const std::string& path) {
  if (path == "resource.h") {
    return std::string(kHeader);
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const brixel::rcc::ResourceScript script =
        brixel::rcc::parse_script("fuzz.rc", std::move(text), read_header);
    const std::string listing = brixel::rcc::dump(script);
    const std::string source = brixel::rcc::emit_cpp(script, "fuzz.rc");
    const std::string pot = brixel::rcc::write_pot(script, "fuzz");
    if (source.empty() || pot.empty() ||
        (listing.empty() && !(script.menus.empty() && script.dialogs.empty()))) {
      std::abort();
    }
  } catch (const brixel::rcc::CompileError& error) {
    const std::string message = error.what();
    if (message.rfind("fuzz.rc:", 0) != 0 && message.rfind("resource.h:", 0) != 0) {
      std::abort();  // every message names the file at fault
    }
  }
  return 0;
}
