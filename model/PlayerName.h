// The rules for a player's name in the high-score tables: what is kept of typed text, and the default name.
#pragma once

#include <string>
#include <string_view>

// A name holds at most this many characters (Unicode code points, whatever their script).
inline constexpr int MaxNameCharacters = 32;

// The name used when every source of a default is empty.
inline constexpr const char* FallbackName = "Player";

// The name kept of raw UTF-8 text: bytes that are not UTF-8 become U+FFFD (one per maximal ill-formed
// subpart, as Unicode recommends), control characters (tab, newline, C0, DEL, C1) are removed, white space
// is trimmed from both ends, and the rest is cut to MaxNameCharacters and trimmed again. May be empty.
std::string CleanName(std::string_view raw);

// The name for typed text: its clean form, or defaultName when nothing is left of it.
std::string NameOrDefault(std::string_view typed, const std::string& defaultName);

// True when the text is already a clean, non-empty name (what the score file may hold).
bool IsCleanName(std::string_view name);

// The default name: the first of the last name entered, the account's real name and the login name that is
// not empty once cleaned; FallbackName when none is.
std::string DefaultName(std::string_view lastEntered, std::string_view realName, std::string_view loginName);
