// Writing a generated file in one piece, with a readable reason when that fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brixel::assets {

// Writes bytes to path, replacing what was there. On failure returns false and sets error to a sentence that
// names the file and the reason.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace brixel::assets
