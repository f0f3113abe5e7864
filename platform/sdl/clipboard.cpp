// The desktop's clipboard through SDL (which keeps its own copy where the driver has no clipboard).
#include "platform/sdl/clipboard.h"

#include "platform/sdl/native.h"

namespace brixel::sdl {

std::string clipboard_text() {
  if (!video_started() || SDL_HasClipboardText() != SDL_TRUE) {
    return {};
  }
  char* text = SDL_GetClipboardText();
  std::string result = text != nullptr ? text : "";
  SDL_free(text);
  return result;
}

bool set_clipboard_text(const std::string& text) {
  return video_started() && SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace brixel::sdl
