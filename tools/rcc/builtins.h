// The system headers a resource script may include, which rcc knows by heart rather than reading from disk.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brixel::rcc {

struct BuiltinConstant {
  std::string_view name;
  std::uint32_t value;
};

// Window, dialog, static and button styles, extended styles, dialog button identifiers and language
// identifiers: what a script takes from <windows.h> or <winres.h>.
std::span<const BuiltinConstant> builtin_constants();

// Whether <name> is one of the system headers that stand for the table above (matched without regard to case,
// as Windows file names are).
bool is_builtin_header(std::string_view name);

// "<windows.h>, <winres.h>, ..." for messages.
std::string_view builtin_header_list();

}  // namespace brixel::rcc
