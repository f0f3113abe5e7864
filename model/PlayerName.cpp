// The rules for a player's name in the high-score tables: what is kept of typed text, and the default name.
#include "model/PlayerName.h"

#include <cstddef>
#include <vector>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes UTF-8 the way browsers and Unicode's recommendation do: a lead byte and the continuation bytes that
// fit it are one character; where a sequence breaks off, what was read of it is one U+FFFD and decoding goes
// on at the byte that broke it. Overlong forms, surrogates and values past U+10FFFF never decode.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      characters.push_back(lead);
      ++i;
      continue;
    }
    int following = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      following = 1;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      following = 2;
      value = lead & 0x0F;
      low = lead == 0xE0 ? 0xA0 : 0x80;   // shorter forms are overlong
      high = lead == 0xED ? 0x9F : 0xBF;  // U+D800 .. U+DFFF are surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      following = 3;
      value = lead & 0x07;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
      characters.push_back(ReplacementCharacter);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool whole = true;
    for (int k = 0; k < following; ++k, ++next) {
      if (next >= text.size()) {
        whole = false;
        break;
      }
      const auto byte = static_cast<unsigned char>(text[next]);
      if (byte < (k == 0 ? low : 0x80) || byte > (k == 0 ? high : 0xBF)) {
        whole = false;
        break;
      }
      value = (value << 6) | (byte & 0x3F);
    }
    characters.push_back(whole ? value : ReplacementCharacter);
    i = next;
  }
  return characters;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Unicode's control characters (general category Cc): C0, DEL and C1. Tab and newline are among them.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Unicode's white space that is not a control character: the spaces of every script, and the line and
// paragraph separators.
bool IsSpace(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

void TrimEnd(std::vector<char32_t>& characters) {
  while (!characters.empty() && IsSpace(characters.back())) {
    characters.pop_back();
  }
}

}  // namespace

std::string CleanName(std::string_view raw) {
  std::vector<char32_t> kept;
  for (const char32_t c : DecodeUtf8(raw)) {
    if (IsControl(c) || (kept.empty() && IsSpace(c))) {
      continue;
    }
    kept.push_back(c);
  }
  TrimEnd(kept);
  if (kept.size() > static_cast<std::size_t>(MaxNameCharacters)) {
    kept.resize(MaxNameCharacters);
    TrimEnd(kept);
  }
  std::string name;
  for (const char32_t c : kept) {
    AppendUtf8(name, c);
  }
  return name;
}

std::string NameOrDefault(std::string_view typed, const std::string& defaultName) {
  std::string name = CleanName(typed);
  return name.empty() ? defaultName : name;
}

bool IsCleanName(std::string_view name) {
  return !name.empty() && CleanName(name) == name;
}

std::string DefaultName(std::string_view lastEntered, std::string_view realName, std::string_view loginName) {
  for (const std::string_view source : {lastEntered, realName, loginName}) {
    std::string name = CleanName(source);
    if (!name.empty()) {
      return name;
    }
  }
  return FallbackName;
}
