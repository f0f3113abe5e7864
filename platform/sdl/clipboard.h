// The desktop's clipboard as text, with no SDL type in sight.
#pragma once

#include <string>

namespace brixel::sdl {

// The clipboard's text as UTF-8; empty when it holds none or the video side is not running.
std::string clipboard_text();
// Puts UTF-8 text on the clipboard; false when that failed.
bool set_clipboard_text(const std::string& text);

}  // namespace brixel::sdl
