// UTF-8 stepping for dialog texts: one character forward or back, bad bytes counted as characters of their
// own.
#pragma once

#include <cstddef>
#include <string_view>

namespace brixel::gdi {

// The character at `pos`, moving `pos` past it. A byte that starts no valid sequence (a stray continuation
// byte, an overlong form, a surrogate, a code past U+10FFFF, a sequence cut short) is one character, U+FFFD,
// so any byte string can be drawn and edited without losing or hiding a byte.
char32_t next_character(std::string_view text, std::size_t& pos);
// Where the character ending at `pos` starts (0 at the start).
std::size_t previous_boundary(std::string_view text, std::size_t pos);
// The number of characters, counted as next_character steps.
std::size_t character_count(std::string_view text);
// The longest prefix of at most `limit` characters.
std::size_t prefix_of_characters(std::string_view text, std::size_t limit);

}  // namespace brixel::gdi
