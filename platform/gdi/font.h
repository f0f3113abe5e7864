// The system font: one bold sans-serif face, 13 px high in a 16 px cell, for TextOutA and the layer's own
// widgets; the lighter face the menus use; and the dialogs' face, which reads UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gdi/surface.h"

namespace brixel::gdi {

// Height of a line of text in the system font, in pixels (the text cell).
int system_font_height();
// Advance width of the text in the system font, in pixels.
int measure_text(std::string_view text);
// Draws the text with its cell's top-left corner at (x, y), anti-aliased in text_xrgb. With a background
// colour the whole text cell is filled first (opaque); with none the text blends over what is there.
// Clipped to the surface; marks it dirty.
void render_text(Surface& surface, int x, int y, std::string_view text, std::uint32_t text_xrgb,
                 const std::uint32_t* background_xrgb);

// The menu font: the same family at regular weight in a 15 px cell, as desktop menus are set lighter than
// captions and dialog text. Same rules as the calls above.
int menu_font_height();
// The baseline's distance below the top of the menu font's cell, for underlining mnemonic letters.
int menu_font_ascent();
int measure_menu_text(std::string_view text);
void render_menu_text(Surface& surface, int x, int y, std::string_view text, std::uint32_t text_xrgb,
                      const std::uint32_t* background_xrgb);

// The dialog font, for dialogs and their controls: DejaVu Sans in a 13 px cell, sized to the dialog units of
// "MS Sans Serif" 8 point. Texts are UTF-8; a byte that starts no valid character draws as U+FFFD.
int dialog_font_height();
int dialog_font_ascent();
int measure_dialog_text(std::string_view text);
void render_dialog_text(Surface& surface, int x, int y, std::string_view text, std::uint32_t text_xrgb,
                        const std::uint32_t* background_xrgb);

}  // namespace brixel::gdi
