// Writes compiled resources as a C++ source of constant tables that registers itself with the platform.
#pragma once

#include <string>
#include <string_view>

#include "tools/rcc/model.h"

namespace brixel::rcc {

// The whole source. `source_name` is what the tables say they came from (the script's file name).
std::string emit_cpp(const ResourceScript& script, std::string_view source_name);

// A C++ string literal of exactly these bytes, whatever they are.
std::string cpp_string_literal(std::string_view text);

}  // namespace brixel::rcc
