// Writes the translators' catalogue template (a gettext .pot) of a compiled script's texts.
#pragma once

#include <string>

#include "tools/rcc/model.h"

namespace brixel::rcc {

// Every menu, dialog and string-table text that holds a letter, in the script's order, each under its
// resource's context (platform/resources/text_context.h) with the script's translators' note. Equal texts of
// one resource are one entry. Texts with a printf-style directive are marked c-format, so msgfmt -c refuses a
// translation that changes them. The header has no date, so the file changes only when the texts do.
std::string write_pot(const ResourceScript& script, const std::string& package);

}  // namespace brixel::rcc
