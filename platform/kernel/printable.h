// Text from outside (environment values, paths, X resources) made fit to quote in a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brixel::kernel {

// Control characters become '?', so escape sequences and bells never reach the terminal; beyond `limit`
// bytes the text is cut and the message says how long it was, so a huge value cannot flood the output.
// Header-only: the SDL side quotes values too and links nothing of the kernel.
inline std::string printable(std::string_view text, std::size_t limit = 120) {
  std::string out;
  const std::size_t kept = text.size() > limit ? limit : text.size();
  out.reserve(kept + 32);
  for (const char c : text.substr(0, kept)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (kept < text.size()) {
    out += "... (" + std::to_string(text.size()) + " bytes)";
  }
  return out;
}

}  // namespace brixel::kernel
