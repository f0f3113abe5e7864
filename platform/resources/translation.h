// The player's language: finds the game's gettext catalogue and looks the resources' texts up in it.
//
// The game's texts live in its resource script in English; translations are gettext catalogues
// (<locale dir>/<language>/LC_MESSAGES/<domain>.mo), each text kept under its resource's context
// (text_context.h). The language is the one LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose, as in any gettext
// program, with two allowances for machines whose locales are not generated: a LANG (or LC_ALL,
// LC_MESSAGES) that names a locale the system lacks still picks its language, and LANGUAGE alone, with no
// locale set at all, is honoured too. "C", "POSIX" and English mean the script's own texts.
#pragma once

#include <string>
#include <string_view>

namespace brixel::resources {

// Chooses the language and opens its catalogue. `domain` empty: the program identity's text domain (no
// translation when it has none); `locale_dir` empty: share/locale beside the executable (a build's run
// folder), else ../share/locale (installed). A missing catalogue for a language the program ships, or a
// damaged one, is one line on standard error and the texts stay English. Called by the process entry
// before any thread starts (it may set LANGUAGE); later calls change nothing.
void start_translations(std::string_view domain = {}, const std::string& locale_dir = {});

// The translation of `text` under `context`, or `text` itself; NUL-terminated and valid for the process's
// life. Before start_translations, or without a catalogue, always `text`.
std::string_view translate(std::string_view context, std::string_view text);

// The language whose catalogue is in use ("de", "pt_BR"), or empty for the script's English.
const std::string& translation_language();

}  // namespace brixel::resources
