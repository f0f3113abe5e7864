// UTF-8 stepping for dialog texts.
#include "platform/gdi/utf8.h"

namespace brixel::gdi {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A continuation byte has the form 10xxxxxx, for example 0xA9 & 0xC0 == 0x80; any lead byte or
// ASCII byte fails this test.
bool continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid sequence at pos, 0 when the byte there starts none.
std::size_t sequence_length(std::string_view text, std::size_t pos, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  // The lead byte's high bits give the length and its low bits start the code, for example 0xC3
  // gives length 2 and code 0x03.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence whose lead promises more bytes than remain is cut short and starts nothing.
  if (text.size() - pos < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!continuation(byte)) {
      return 0;
    }
    code = (code << 6) | (byte & 0x3F);
  }
  // Overlong forms are refused by the minimum: C0 80 decodes to 0, below 0x80, so each of those
  // bytes becomes its own U+FFFD.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

char32_t next_character(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) {
    return 0;
  }
  char32_t code = 0;
  const std::size_t length = sequence_length(text, pos, code);
  // An invalid byte advances by one, so the next byte is tried again as a start.
  pos += length == 0 ? 1 : length;
  return length == 0 ? kReplacement : code;
}

std::size_t previous_boundary(std::string_view text, std::size_t pos) {
  if (pos == 0) {
    return 0;
  }
  // A valid sequence is at most four bytes; the first start from which one step lands exactly on pos wins.
  for (std::size_t back = pos < 4 ? pos : 4; back > 1; --back) {
    std::size_t at = pos - back;
    char32_t code = 0;
    // For "é" (C3 A9) and pos 2, back 2 gives at 0 with a two-byte sequence, so 0 is returned.
    if (sequence_length(text, at, code) == back) {
      return at;
    }
  }
  // A one-byte step is left: an ASCII byte or a byte next_character turns into U+FFFD.
  return pos - 1;
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    next_character(text, pos);
  }
  return count;
}

std::size_t prefix_of_characters(std::string_view text, std::size_t limit) {
  std::size_t pos = 0;
  for (std::size_t count = 0; count < limit && pos < text.size(); ++count) {
    next_character(text, pos);
  }
  return pos;
}

}  // namespace brixel::gdi
