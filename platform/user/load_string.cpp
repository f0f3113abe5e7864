// LoadStringA: the program's strings, from its compiled STRINGTABLE, in the player's language.
#include <algorithm>
#include <cstring>

#include "platform/resources/resources.h"
#include "platform/resources/text_context.h"
#include "platform/resources/translation.h"
#include "platform/winapi.h"

int LoadStringA(HINSTANCE /*instance*/, UINT id, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) {
    return 0;
  }
  buffer[0] = '\0';
  if (id > 0xFFFF) {
    return 0;
  }
  const brixel::resources::StringEntry* entry =
      brixel::resources::find_string(static_cast<std::uint16_t>(id));
  if (entry == nullptr) {
    return 0;
  }
  const std::string_view text =
      brixel::resources::translate(brixel::resources::text_context("STRING", "", entry->id), entry->text);
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(bufferMax - 1));
  // Back to the start of a character, so a short buffer never ends in half of one.
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
    --n;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
