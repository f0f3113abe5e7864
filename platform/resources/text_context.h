// The context that keeps a resource's texts apart in the translations: the kind of resource and its name or
// number, as "MENU MENU", "DIALOG 103" or "STRING 7". rcc writes it into the catalogue template; the layer
// looks each text up under it, so two equal English texts of different resources may be translated apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brixel::resources {

inline std::string text_context(std::string_view kind, std::string_view name, std::uint16_t number) {
  std::string context(kind);
  context += ' ';
  if (name.empty()) {
    context += std::to_string(number);
  } else {
    context += name;
  }
  return context;
}

}  // namespace brixel::resources
